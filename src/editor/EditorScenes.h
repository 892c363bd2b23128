#pragma once
// The "CustomMap" scene: the level editor on the 90 x 90 custom map, its palette of the tiles
// a custom map can hold (each pictured from above from the real pieces of the tile set), and the
// custom map's buttons (play, keep, load the kept map, the worked example, the menu).
#include <string>
#include <vector>

// Registers the scene and the editor's interface prefab "LevelEditorUI".
void RegisterEditorScenes();

// The palette of the custom-map editor, in the order of the translation table, with the eraser
// "Delete" last: each entry's name as the palette shows it.
const std::vector<std::string>& CustomMapTileNames();
