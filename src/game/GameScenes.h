#pragma once
// The game's scenes and the start of a run.
//
// "Boot" holds the game host (it is loaded once; the host survives every switch); the front
// end's screens are in game/menus; "Inside" is the play scene.
#include <optional>
#include <string>

// Registers the scenes above, the front end's and the resources the host needs.
void RegisterGameScenes();

// Loads "Boot", which creates the host. With a level the run starts at once at that level,
// as the menu's start button does; otherwise the title screen comes first.
void BeginGame(std::optional<int> level = std::nullopt);

// Loads "Boot" and then at once one of the front end's screens (a headless look at a screen):
// the host is there as it would be, the title runs its course, any other screen owns the
// screen (mode Nothing, or NewHighScore for the name entry).
void BeginGameAtScene(const std::string& scene);

// The levels a run can start at: 1..22, 99 (the tutorial) and 100 (the custom map).
bool IsStartableLevel(int level);
