#pragma once
// The run-wide game mode.
#include <cstdint>
#include <string_view>

enum class GameMode : int32_t {
  Title = 0,         // start of the process; the scene "Title"
  LevelSelect = 1,   // one-tick step that opens the scene "Menu"
  Settings = 2,      // not entered by any transition
  Playing = 3,       // a level is running
  Dead = 4,          // the wizard died, or the last level was passed
  End = 5,           // not entered by any transition; handled like Title
  HighScore = 6,     // not entered by any transition
  NewHighScore = 7,  // the player enters a name for a new high score
  NextLevel = 8,     // a level is being loaded; input is not read
  Paused = 9,        // the quit panel is open
  Nothing = 10,      // a menu or front-end scene owns the screen; the tick does nothing
  DeadMenu = 11,     // the player chose to quit the running level
};

constexpr std::string_view GameModeName(GameMode m) {
  switch (m) {
    case GameMode::Title:
      return "Title";
    case GameMode::LevelSelect:
      return "LevelSelect";
    case GameMode::Settings:
      return "Settings";
    case GameMode::Playing:
      return "Playing";
    case GameMode::Dead:
      return "Dead";
    case GameMode::End:
      return "End";
    case GameMode::HighScore:
      return "HighScore";
    case GameMode::NewHighScore:
      return "NewHighScore";
    case GameMode::NextLevel:
      return "NextLevel";
    case GameMode::Paused:
      return "Paused";
    case GameMode::Nothing:
      return "Nothing";
    case GameMode::DeadMenu:
      return "DeadMenu";
  }
  return "?";
}
