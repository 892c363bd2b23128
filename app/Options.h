#pragma once
// The program's command-line flags.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AppOptions {
  bool help = false;
  bool headless = false;
  bool autoplay = false;         // the soak bot plays the shipped levels (headless)
  std::optional<int64_t> ticks;  // run this many fixed steps, then exit
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;
  std::optional<int> level;  // start a new game at once at this level (no title, no menu)
  // The window.
  bool windowed = false;  // --windowed: a window even after --fullscreen
  bool fullscreen = false;
  int width = 1280, height = 720;
  bool sizeGiven = false;  // --size: the stored window size does not apply
  bool vsync = true;
  std::string screenshot;  // --screenshot FILE.png: save the last of --frames N frames
  int frames = 0;
  std::string scene;          // --scene NAME: the first scene
  std::string view = "eyes";  // --view eyes|overview: how a level is seen
  std::string levelType;      // --level-type TYPE: the rule the level is played under
  // The replay (headless, with --dump-state).
  std::string levelFile;    // --level-file FILE: played in place of level 1's text
  std::string colourFile;   // --colour-file FILE: its colours
  std::string inputScript;  // --input SCRIPT: key presses by tick
  std::string dumpState;    // --dump-state FILE or "-": the world state after the ticks
  // The headless view of the screens: the widgets of the screen after the ticks.
  std::string dumpUi;   // --dump-ui FILE or "-"
  std::string webPage;  // --web-page URL: stores the makers' web page the menu opens
  bool webPageGiven = false;
  std::vector<std::string> errors;
};

AppOptions ParseOptions(int argc, char** argv);
std::string UsageText();
