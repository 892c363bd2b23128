#pragma once
// The game's scenes and the start of a run.
//
// "Boot" holds the game host (it is loaded once; the host survives every switch), "Title"
// and "Completed" are the title and end screens, "Loading" leads into the play scene.
#include <optional>

// Registers the scenes above, the play scene "Inside" (and, until the menus exist, a stand-in
// "Menu") and the resources the host needs.
void RegisterGameScenes();

// Loads "Boot", which creates the host. With a level the run starts at once at that level,
// as the menu's start button does; otherwise the title screen comes first.
void BeginGame(std::optional<int> level = std::nullopt);

// The levels a run can start at: 1..22, 99 (the tutorial) and 100 (the custom map).
bool IsStartableLevel(int level);
