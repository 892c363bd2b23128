/*
 * Runs a level from a key script and turns the world it leaves into JSON. ParseReplayScript makes
 * events that already carry the engine's key names; RunReplay checks the given texts, sets shared
 * LoadMap and PlatformerGame state, starts the game and passes the events to PlayScript, whose
 * ScriptFeed hands them to the input tick by tick. A failed level start is seen through LoadMap's
 * two failure strings, which are looked at after each tick and once more after the run. DumpState
 * reads the global map state, so it must be called while that state still stands.
 */
#include "game/Replay.h"

#include <algorithm>
#include <charconv>
#include <sstream>

#include "engine/core/InputFile.h"
#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "game/GameMode.h"
#include "game/GameScenes.h"
#include "game/LoadMap.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "mobs/Ball.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"
#include "mobs/Skulls.h"
#include "mobs/Spiders.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/LevelText.h"

namespace {

// The keys a script names and the engine's names of the keys they press.
struct Name {
  std::string_view script;
  const char* engine;
};
// ReplayKeyNames answers the script names in this order. The mouse rows must keep the form "mouse
// " plus one digit, because ScriptFeed::Feed tells buttons from keys by that prefix and takes the
// button number from the last character.
constexpr Name kKeyNames[] = {{"Up", "up"},
                              {"Down", "down"},
                              {"Left", "left"},
                              {"Right", "right"},
                              {"Space", "space"},
                              {"Q", "q"},
                              {"E", "e"},
                              {"Return", "return"},
                              {"Escape", "escape"},
                              {"Tab", "tab"},
                              {"Backspace", "backspace"},
                              {"PageUp", "page up"},
                              {"PageDown", "page down"},
                              {"W", "w"},
                              {"A", "a"},
                              {"S", "s"},
                              {"D", "d"},
                              {"M", "m"},
                              {"LeftShift", "left shift"},
                              {"RightShift", "right shift"},
                              {"LeftAlt", "left alt"},
                              {"LeftCtrl", "left ctrl"},
                              {"Enter", "enter"},
                              {"F2", "f2"},
                              {"F3", "f3"},
                              {"MouseLeft", "mouse 0"},
                              {"MouseRight", "mouse 1"},
                              {"MouseMiddle", "mouse 2"}};

// The spelling must match exactly, case included: "Up" gives "up", but "UP" gives nullptr, which
// the parser reports as a bad key.
const char* EngineKey(std::string_view k) {
  for (const Name& n : kKeyNames)
    if (n.script == k) return n.engine;
  return nullptr;
}

// The words are views into the caller's line, so they hold only while that string lives unchanged.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> w;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
    // Trailing blanks end with j equal to i and add nothing. No word is ever empty, so the parser
    // can look at w[0].front() once it knows there is a word.
    if (j > i) w.push_back(line.substr(i, j - i));
    i = j;
  }
  return w;
}

}  // namespace

std::vector<std::string_view> ReplayKeyNames() {
  std::vector<std::string_view> out;
  for (const Name& n : kKeyNames) out.push_back(n.script);
  return out;
}

bool ParseReplayScript(const std::string& text, std::vector<ReplayEvent>& events, std::string& error) {
  // When a later line is malformed, the events read before it stay in the list; error is written
  // only on failure.
  events.clear();
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    // getline drops only the line feed. A carriage return left by a Windows line end would stick
    // to the last word, and "Up" would no longer match its key.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto w = Words(line);
    if (w.empty() || w[0].front() == '#') continue;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(lineNo) + ": " + why + " (\"" + ck::Excerpt(line) +
              "\"); a line is <tick> <press|release> <key>";
      return false;
    };
    // Only typed text may run past three words: "12 type ann lee" passes, "12 press Up now" and
    // "12 press" do not.
    if (w.size() < 3 || (w.size() != 3 && w[1] != "type")) return fail("three words expected");
    ReplayEvent e;
    auto [p, ec] = std::from_chars(w[0].data(), w[0].data() + w[0].size(), e.tick);
    // "12x" fails because parsing stops before the x, a number too big for the tick sets ec, and
    // "-1" parses but is refused by its sign.
    if (ec != std::errc() || p != w[0].data() + w[0].size() || e.tick < 0)
      return fail("the tick must be a whole number from 0");
    // w[2] points into line, so the pointer difference is its offset: 7 in "5 type ann  lee",
    // which keeps both inner blanks.
    if (w[1] == "type") {
      // The rest of the line, as typed (a name for the high-score table, say).
      e.text = line.substr(static_cast<size_t>(w[2].data() - line.data()));
      events.push_back(std::move(e));
      continue;
    }
    if (w[1] == "press")
      e.press = true;
    else if (w[1] == "release")
      e.press = false;
    else
      return fail("\"press\", \"release\" or \"type\" expected");
    const char* key = EngineKey(w[2]);
    // This list is written by hand, apart from kKeyNames; a key added to the table has to be added
    // here too.
    if (!key)
      return fail(
          "the key must be one of Up Down Left Right Space Q E W A S D M Return Enter Escape Tab Backspace PageUp "
          "PageDown LeftShift RightShift LeftAlt LeftCtrl F2 F3 MouseLeft MouseRight MouseMiddle");
    e.key = key;
    events.push_back(std::move(e));
  }
  return true;
}

std::optional<ReplayFailure> RunReplay(const ReplayOptions& o) {
  using Source = ReplayFailure::Source;
  // The texts given are read before the run: one that does not parse ends it at once.
  if (!o.levelText.empty()) {
    // The parsed object is thrown away; only a format error matters here. Returning at this point
    // leaves the shared game state untouched.
    try {
      Level().ParseFile(o.levelText);
    } catch (const LevelFormatError& e) {
      return ReplayFailure{Source::LevelText, o.level, e.what()};
    }
  }
  if (o.colourText && !o.colourText->empty()) {
    try {
      LevelColour().Load(*o.colourText);
    } catch (const LevelFormatError& e) {
      return ReplayFailure{Source::ColourText, o.level, e.what()};
    }
  }
  LoadMap::levelTypeOverride = o.levelType;
  // Seeded ahead of BeginGame, so random draws made during the level start repeat as well.
  ck::SeedGameRandom(o.seed);
  // Both strings outlive a run. A text left from an earlier one would make failed() true and stop
  // this run after its first tick.
  LoadMap::buildFailure.clear();
  LoadMap::textProblem.clear();
  // A failure ends the run and is the caller's to report, once.
  LoadMap::failureReporter = [](const std::string&) {};
  // Undoes the silent reporter and the progress switch on every way out from here, an exception
  // included.
  struct Restore {
    ~Restore() {
      LoadMap::failureReporter = nullptr;
      PlatformerGame::KeepProgress(true);
    }
  } restore;
  // The texts have to be registered before BeginGame starts the level that reads them.
  UseLevelTexts(o.levelText, o.colourText);
  PlatformerGame::KeepProgress(o.levelText.empty());  // an author's level books no progress
  RegisterGameScenes();
  BeginGame(o.level);
  auto failed = [] { return !LoadMap::buildFailure.empty() || !LoadMap::textProblem.empty(); };
  PlayScript(o.events, o.ticks, o.afterTick, failed);
  // Asked again because PlayScript asks only after a tick: with 0 ticks, a failure in BeginGame
  // would otherwise go unseen.
  if (failed()) {
    // Play may have moved on from the level asked for, so the map state's own number is preferred
    // when there is one.
    const int level = MapLoad::gMapState ? MapLoad::gMapState->_currentlevel : o.level;
    return ReplayFailure{Source::Level, level,
                         LoadMap::buildFailure.empty() ? LoadMap::textProblem : LoadMap::buildFailure};
  }
  return std::nullopt;
}

ScriptFeed::ScriptFeed(std::vector<ReplayEvent> events) : events_(std::move(events)) {
  // In the order of their ticks; equal ticks keep the script's order.
  std::stable_sort(events_.begin(), events_.end(),
                   [](const ReplayEvent& a, const ReplayEvent& b) { return a.tick < b.tick; });
}

void ScriptFeed::Feed(int64_t tick) {
  // next_ only moves forward, so each event is given once, and one whose tick was passed over is
  // still given at the next call.
  for (; next_ < events_.size() && events_[next_].tick <= tick; ++next_) {
    const ReplayEvent& e = events_[next_];
    // Text is tested first because a typed event has an empty key and press still at its default
    // of true; it would otherwise go in as a key press.
    if (!e.text.empty())
      ck::InputFeed::Text(e.text);
    else if (e.key.rfind("mouse ", 0) == 0)
      ck::InputFeed::MouseButton(e.key.back() - '0', e.press);
    else if (e.press)
      ck::InputFeed::KeyDown(e.key);
    else
      ck::InputFeed::KeyUp(e.key);
  }
}

void PlayScript(const std::vector<ReplayEvent>& events, int64_t ticks, const std::function<void(int64_t)>& afterTick,
                const std::function<bool()>& stop) {
  ScriptFeed feed(events);
  // Ticks run from 0 to ticks - 1, so with 10 ticks an event of tick 10 is never fed.
  for (int64_t t = 0; t < ticks && !ck::Engine::Get().quitRequested(); ++t) {
    feed.Feed(t);
    ck::Engine::Get().FrameWithOneTick();
    // Called before stop is asked, so the watcher also sees the tick that ends the run.
    if (afterTick) afterTick(t + 1);
    if (stop && stop()) break;
  }
}

void UseLevelTexts(const std::string& levelText, const std::optional<std::string>& colourText) {
  // With no level text nothing is registered, even if a colour text was given.
  if (levelText.empty()) return;
  ck::Resources::RegisterText("Content/Levels/LEVEL1", levelText);
  // Without a colour file of its own the given level has no colours, not level 1's.
  ck::Resources::RegisterText("Content/Levels/LEVEL1C", colourText.value_or(""));
}

std::string DumpState() {
  MapState* s = MapLoad::gMapState.get();
  ck::Json j;
  j["mode"] = GameModeName(PlatformerGame::_gameMode);
  j["levelIndex"] = PlatformerGame::levelIndex;
  // -1 marks a missing map state; the counters then read 0 and the mobs and cells stay empty, so
  // the dump keeps the same fields.
  j["currentlevel"] = s ? s->_currentlevel : -1;
  j["score"] = s ? s->_score : 0;
  j["lv"] = s ? s->_lv : 0;
  j["firef"] = s ? s->_firef : 0;
  j["starCount"] = s ? s->starCount : 0;
  j["goldCount"] = s ? s->goldCount : 0;
  j["starProgress"] = s ? s->starProgress : 0;
  if (s && s->_wizard) {
    const Wizard& w = *s->_wizard;
    ck::Json& wizard = j["wizard"];
    wizard["mapPosition"] = {w.mapPosition.x, w.mapPosition.y};
    wizard["height"] = w.height;
    wizard["ko"] = static_cast<int>(w.ko);
    wizard["kx"] = w.kx;
    wizard["ky"] = w.ky;
  } else {
    j["wizard"] = nullptr;
  }
  ck::Json& mobs = j["mobs"] = ck::Json::array();
  if (s) {
    auto add = [&mobs](const auto& list) {
      for (const auto& m : list) {
        if (!m) continue;
        ck::Json o;
        o["kind"] = std::string(1, MobLetter(m->kind()));
        // The slot in its own list, not a running count: with slot 1 empty, the monster in slot 2
        // still reports 2. This needs m to be a reference into the list.
        o["index"] = static_cast<int>(&m - list.data());
        o["state"] = m->wobject_on();
        o["lv"] = m->lv;
        o["mapPosition"] = {m->mapPosition.x, m->mapPosition.y};
        o["height"] = m->height;
        mobs.push_back(std::move(o));
      }
    };
    // The tick's order of the lists.
    add(s->_acid);
    add(s->_KingSkull);
    add(s->_smallskull);
    add(s->_spider);
    add(s->_knight);
    add(s->_spiderKing);
    add(s->_Boss);
    add(s->_skull);
    add(s->_Ball);
  }
  j["shots"] = s ? s->ShotsInFlight() : 0;
  ck::Json& cells = j["cells"] = ck::Json::object();
  if (s && s->_level) {
    for (int x = 0; x < Level::Columns; ++x) {
      for (int y = 0; y < Level::Rows; ++y) {
        const int code = s->_level->GetValue(x, y);
        // The key joins both coordinates: column 3, row 7 becomes "307". Keys stay distinct as
        // long as rows are below 100.
        if (code != 0) ck::AppendField(cells, std::to_string(x * 100 + y), code);
      }
    }
  }
  return ck::JsonLine(j);
}
