#pragma once
// The headless replay: a level played without a window or sound for a number of ticks, with
// key presses from a script, then one JSON object of the world state. For tests, bug reports
// and level authors; the same seed and script always give the same dump.
//
// Script lines are "<tick> <press|release> <key>" with every key the game binds (Up Down Left
// Right W A S D Q E Space M Return Enter Escape Tab Backspace PageUp PageDown LeftShift
// RightShift LeftAlt LeftCtrl F2 F3) and the mouse buttons MouseLeft MouseRight MouseMiddle;
// "<tick> type <text>" types text; blank lines and lines starting with "#" are ignored. Tick 0 is the first tick of the
// run: an event of tick t reaches the input before the t-th tick runs.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ReplayEvent {
  int64_t tick = 0;
  bool press = true;
  std::string key;   // the engine's key name ("up", "space" ...)
  std::string text;  // "<tick> type <words>": typed text instead of a key
};

// The most a script may be (a press and a release per tick for an hour is under 4 MiB).
inline constexpr size_t kMaxReplayScriptBytes = 4u << 20;

// The key names a script may press, in the order the help lists them.
std::vector<std::string_view> ReplayKeyNames();

// Parses a script; on a malformed line answers false with a message naming the line (and
// quoting at most 80 characters of it).
bool ParseReplayScript(const std::string& text, std::vector<ReplayEvent>& events, std::string& error);

struct ReplayOptions {
  int level = 1;
  std::string levelText;                  // plays in place of the built-in text of level 1
  std::optional<std::string> colourText;  // and its colour file
  int64_t ticks = 0;
  std::vector<ReplayEvent> events;
  uint64_t seed = 0;
  std::string levelType;  // replaces the per-level table's type for the level played ("" none)
  // Called after every tick with the number of ticks run (tests watch the run with it).
  std::function<void(int64_t)> afterTick;
};

// Hands a script's events to the input as the ticks come: Feed(t) just before tick t runs (the
// first tick is 0) gives every event of the ticks up to t not given yet. Mouse buttons are keys
// "mouse 0" (left), "mouse 1", "mouse 2" here.
class ScriptFeed {
 public:
  explicit ScriptFeed(std::vector<ReplayEvent> events);
  void Feed(int64_t tick);

 private:
  std::vector<ReplayEvent> events_;
  size_t next_ = 0;
};

// Plays a level text (and its colour text, none when not given) in place of level 1's.
void UseLevelTexts(const std::string& levelText, const std::optional<std::string>& colourText);

// Runs `ticks` fixed steps (fewer when the game quits, or when `stop` answers true after a
// tick), feeding each event of the script just before the tick it belongs to.
void PlayScript(const std::vector<ReplayEvent>& events, int64_t ticks,
                const std::function<void(int64_t)>& afterTick = {}, const std::function<bool()>& stop = {});

// Why a replay could not play its level: the given level text or colour text does not parse
// (checked before the run), or the level start failed (a built-in level whose files are
// missing, a level it cannot build). A replay never plays on from a level that failed.
struct ReplayFailure {
  enum class Source { LevelText, ColourText, Level };
  Source source = Source::Level;
  int level = 0;
  std::string reason;
};

// Starts a run at the level and plays it headless; the world state stays for DumpState.
// The store, the mixer and the seed are the caller's to set up. Stops at the tick a level
// start fails and answers why; nullopt when every tick ran.
std::optional<ReplayFailure> RunReplay(const ReplayOptions& options);

// The world state as one JSON object: "mode", "levelIndex", "currentlevel", "score", "lv",
// "firef", "starCount", "goldCount", "starProgress", "wizard" {"mapPosition", "height", "ko",
// "kx", "ky"}, "mobs" (every monster in the tick's list order: {"kind", "index", "state", "lv",
// "mapPosition", "height"}), "shots" (monster shots in flight) and "cells", every non-zero cell
// code of the live grid by storage index.
std::string DumpState();
