#pragma once
// The front end's scenes: "Title", "Menu", "Settings", "HighScore", "NewHighScore", "Credits",
// "Completed" and "Loading", all in one look (game/menus/MenuLook.h).
#include <string>

void RegisterFrontEndScenes();

// Whether the scene is one of the front end's screens (a headless run may start in one).
bool IsFrontEndScene(const std::string& name);
