// The headless replay: its script, its dump, and whole runs over small fixture levels.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "PlayFixture.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/scene/Resources.h"
#include "engine/store/Store.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Replay.h"
#include "game/Wizard.h"
#include "world/Level.h"
#include "world/TileType.h"

namespace {

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::filesystem::path ReplayData() { return std::filesystem::path(CK_TEST_DATA) / "replay"; }

std::string Fixture(const std::string& name) { return ReadFile(ReplayData() / name); }

// Golden replays: each tests/data/replay/*.json names a run ("run": the level file, its colour
// file, the input script, the ticks and the seed, files beside it) and holds the dump that run
// gives ("dump"), field by field in the dump's order. With CK_UPDATE_GOLDEN=1 in the environment
// the in-process test writes the dumps it sees into the files instead of comparing them
// (scripts/update-golden.sh).
struct Golden {
  std::filesystem::path file;
  ck::Json document;
  const ck::Json& run() const { return document.at("run"); }
  std::string Text(const char* field) const { return run().contains(field) ? run()[field].get<std::string>() : ""; }
};

std::vector<Golden> GoldenFiles() {
  std::vector<Golden> out;
  for (const auto& entry : std::filesystem::directory_iterator(ReplayData()))
    if (entry.path().extension() == ".json") out.push_back({entry.path(), ck::Json::parse(ReadFile(entry.path()))});
  std::sort(out.begin(), out.end(), [](const Golden& a, const Golden& b) { return a.file < b.file; });
  return out;
}

bool UpdatingGolden() {
  const char* v = std::getenv("CK_UPDATE_GOLDEN");
  return v && *v && std::string_view(v) != "0";
}

// Where two documents differ, one line each: "/wizard/height: expected 100, got 180".
void Differences(const ck::Json& want, const ck::Json& got, const std::string& path, std::vector<std::string>& out) {
  const std::string here = path.empty() ? "/" : path;
  if (want.is_object() && got.is_object()) {
    const size_t before = out.size();
    for (const auto& [name, value] : want.items()) {
      if (!got.contains(name))
        out.push_back(path + "/" + name + ": missing (expected " + ck::JsonLine(value) + ")");
      else
        Differences(value, got.at(name), path + "/" + name, out);
    }
    for (const auto& [name, value] : got.items())
      if (!want.contains(name)) out.push_back(path + "/" + name + ": not expected (got " + ck::JsonLine(value) + ")");
    if (out.size() == before && want != got) out.push_back(here + ": the same fields in another order");
  } else if (want.is_array() && got.is_array()) {
    for (size_t i = 0; i < std::min(want.size(), got.size()); ++i)
      Differences(want[i], got[i], path + "/" + std::to_string(i), out);
    if (want.size() != got.size())
      out.push_back(here + ": expected " + std::to_string(want.size()) + " items, got " + std::to_string(got.size()));
  } else if (want != got) {
    out.push_back(here + ": expected " + ck::JsonLine(want) + ", got " + ck::JsonLine(got));
  }
}

void ExpectGolden(const Golden& golden, const std::string& dumpText) {
  ASSERT_TRUE(golden.document.contains("dump"))
      << golden.file << " has no \"dump\" yet: write it with scripts/update-golden.sh";
  const ck::Json got = ck::Json::parse(dumpText);
  std::vector<std::string> diff;
  Differences(golden.document["dump"], got, "", diff);
  std::string lines;
  for (size_t i = 0; i < diff.size() && i < 40; ++i) lines += "\n  " + diff[i];
  if (diff.size() > 40) lines += "\n  ... and " + std::to_string(diff.size() - 40) + " more";
  EXPECT_TRUE(diff.empty()) << golden.file.filename().string() << ": the dump differs from the golden file in "
                            << diff.size() << " places:" << lines
                            << "\nIf the change is meant, rewrite the golden files with scripts/update-golden.sh";
}

TEST(ReplayScript, ReadsTicksPressesAndKeys) {
  std::vector<ReplayEvent> events;
  std::string error;
  ASSERT_TRUE(
      ParseReplayScript("# a comment\n\n  \n0 press Up\r\n12   release  Space\n7 press Escape\n", events, error))
      << error;
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].tick, 0);
  EXPECT_TRUE(events[0].press);
  EXPECT_EQ(events[0].key, "up");
  EXPECT_EQ(events[1].tick, 12);
  EXPECT_FALSE(events[1].press);
  EXPECT_EQ(events[1].key, "space");
  EXPECT_EQ(events[2].key, "escape");
  for (const char* k : {"Up", "Down", "Left", "Right", "Space", "Q", "E", "Return", "Escape"}) {
    EXPECT_TRUE(ParseReplayScript(std::string("1 press ") + k, events, error)) << k;
  }
}

TEST(ReplayScript, KnowsEveryKeyTheGameBindsAndTheMouseButtons) {
  const std::pair<const char*, const char*> keys[] = {{"W", "w"},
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
  for (const auto& [script, engine] : keys) {
    std::vector<ReplayEvent> events;
    std::string error;
    ASSERT_TRUE(ParseReplayScript(std::string("4 press ") + script, events, error)) << script << ": " << error;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].key, engine) << script;
  }
}

TEST(ReplayScript, AScriptFeedsTheMouseAndKeysBeforeTheirTick) {
  ck::Input::Reset();
  std::vector<ReplayEvent> events;
  std::string error;
  ASSERT_TRUE(ParseReplayScript("2 press MouseLeft\n1 press M\n3 release MouseLeft\n", events, error)) << error;
  ScriptFeed feed(events);
  feed.Feed(0);
  EXPECT_FALSE(ck::Input::GetKey("m"));
  feed.Feed(1);
  EXPECT_TRUE(ck::Input::GetKey("m"));
  EXPECT_FALSE(ck::Input::GetMouseButton(0));
  feed.Feed(2);
  EXPECT_TRUE(ck::Input::GetMouseButton(0));
  feed.Feed(5);
  EXPECT_FALSE(ck::Input::GetMouseButton(0));
  ck::Input::Reset();
}

TEST(ReplayScript, AMalformedLineIsAnErrorNamingTheLine) {
  const char* bad[] = {"3 press",    "3 push Up",      "x press Up",   "-1 press Up",
                       "3 press up", "3 press Up now", "3.5 press Up", "3 press Shift"};
  for (const char* line : bad) {
    std::vector<ReplayEvent> events;
    std::string error;
    EXPECT_FALSE(ParseReplayScript(std::string("# header\n1 press Up\n") + line + "\n", events, error)) << line;
    EXPECT_EQ(error.rfind("line 3: ", 0), 0u) << error;
    EXPECT_NE(error.find(line), std::string::npos) << error;
  }
}

class ReplayRun : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() { ClearReplayState(); }
  static std::string Run(const std::string& level, const std::string& script, int64_t ticks, uint64_t seed = 7,
                         std::function<void(int64_t)> watch = {}, std::optional<std::string> colours = {}) {
    Clean();
    ReplayOptions o;
    o.afterTick = std::move(watch);
    o.levelText = level;
    o.colourText = std::move(colours);
    o.ticks = ticks;
    o.seed = seed;
    std::string error;
    EXPECT_TRUE(ParseReplayScript(script, o.events, error)) << error;
    RunReplay(o);
    return DumpState();
  }
};

TEST_F(ReplayRun, ALevelTypeGivenForTheRunReplacesTheTablesAndAWLevelKeepsItsDead) {
  // The acid monster of the fixture falls to the wizard's fireballs; under the table's type it is
  // counting down to its respawn, under "W1" it lies where it fell, and the kill handed out a key.
  Clean();
  ReplayOptions o;
  o.levelText = Fixture("acid-kill.txt");
  o.ticks = 400;
  o.seed = 7;
  o.levelType = "W1";
  std::string error;
  ASSERT_TRUE(ParseReplayScript(Fixture("fire-held.txt"), o.events, error)) << error;
  RunReplay(o);
  const ck::Json w = ck::Json::parse(DumpState());
  EXPECT_EQ(MapLoad::gMapState->currentleveltype, "W");
  ASSERT_EQ(w.at("mobs").size(), 1u);
  EXPECT_EQ(w.at("mobs")[0].at("kind"), "A");
  EXPECT_EQ(w.at("mobs")[0].at("state"), 1);
  EXPECT_LE(w.at("mobs")[0].at("lv").get<int>(), 0);
  EXPECT_EQ(w.at("score"), 1);
  const ck::Json table = ck::Json::parse(Run(Fixture("acid-kill.txt"), Fixture("fire-held.txt"), 400));
  EXPECT_GT(table.at("mobs")[0].at("state").get<int>(), 7);
  EXPECT_EQ(table.at("mobs")[0].at("lv"), 3);
}

TEST_F(ReplayRun, TheSameSeedAndScriptGiveTheSameDump) {
  const std::string level = Fixture("corridor.txt");
  const std::string script = Fixture("walk-east.txt") + "60 press Left\n80 release Left\n90 press Q\n";
  const std::string a = Run(level, script, 160);
  const std::string b = Run(level, script, 160);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, Run(level, "", 160));  // and the script does change what happens
}

TEST_F(ReplayRun, DumpNamesTheModeTheCountersAndTheCellsOfTheLevelFile) {
  const std::string dump = Run(Fixture("corridor.txt"), "", 20);
  EXPECT_EQ(dump.rfind("{\"mode\": \"Playing\", \"levelIndex\": 1, \"currentlevel\": 1, \"score\": 0, \"lv\": 50, "
                       "\"firef\": 1, \"starCount\": 0, \"goldCount\": 0, \"starProgress\": 0, \"wizard\": {",
                       0),
            0u)
      << dump;
  // The corridor of row 10 from column 5 to the exit at 18: storage index x * 100 + y.
  EXPECT_NE(dump.find("\"cells\": {\"510\": 1, \"610\": 1, \"710\": 4, \"810\": 4, \"910\": 1, \"1010\": 44, "),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("\"1810\": 3}}"), std::string::npos) << dump;
  EXPECT_NE(dump.find("\"ko\": 1, \"kx\": 0, \"ky\": 0}"), std::string::npos) << dump;
}

TEST_F(ReplayRun, TheScriptsKeysReachTheWizard) {
  // Turning on the spot: the start faces the exit (east); a held Left turns him north-ish.
  Run(Fixture("corridor.txt"), "10 press Left\n", 40);
  const Wizard& w = *MapLoad::gMapState->_wizard;
  EXPECT_GT(w.direction.z, 0.5f);  // north is +z in the scene
}

TEST_F(ReplayRun, WalkingDownTheCorridorReachesTheExitAndBooksTheLevel) {
  int64_t exitTick = -1;
  int score = -1, gold = -1, stars = -1;
  bool booked = false;
  float startX = 0;
  Run(Fixture("corridor.txt"), Fixture("walk-east.txt"), 400, 7, [&](int64_t t) {
    MapState& s = *MapLoad::gMapState;
    if (t == 10) startX = s._wizard->mapPosition.x;
    if (exitTick < 0 && s._currentlevel == 2) {
      exitTick = t;
      score = s._score;
      gold = s.goldCount;
      stars = s.starCount;
    }
    if (PlatformerGame::prevIndex == 1 && PlatformerGame::levelIndex == 2) booked = true;
  });
  // From (5, 10) to the exit at (18, 10): 13 cells, 65 units at 10 a second, starting at tick 5
  // once the level is built; the exit's trigger is met a little before its centre.
  EXPECT_GT(startX, 25.0f);
  EXPECT_LT(startX, 30.0f);
  EXPECT_GT(exitTick, 280);
  EXPECT_LT(exitTick, 345);
  EXPECT_TRUE(booked);  // the next tick booked level 1 and moved on to level 2
  // The level file stood in for level 1: the player's stored progress is left alone.
  EXPECT_FALSE(ck::PlayerPrefs().HasKey("MaxLevel"));
  EXPECT_FALSE(ck::PlayerPrefs().HasKey("Stars"));
  // On the way: two gold (2 each) and a star (5).
  EXPECT_EQ(gold, 2);
  EXPECT_EQ(stars, 1);
  EXPECT_EQ(score, 9);
}

TEST_F(ReplayRun, TheKeyOpensItsDoorOnTheWayToTheExit) {
  // The key-door fixture: gold, key 1 on its plinth at (9, 10), a corridor south, gold, door 1
  // at (12, 12), gold, the exit at (16, 12). Plain, the door swings open; yellow, it slides.
  struct Style {
    const char* name;
    std::optional<std::string> colours;
    int openingTicks;
  };
  const Style styles[] = {{"swinging", std::nullopt, 10}, {"sliding", Fixture("key-door-colours.txt"), 11}};
  for (const Style& style : styles) {
    SCOPED_TRACE(style.name);
    struct Seen {
      int64_t key = -1, opening = -1, open = -1, exit = -1;
      std::string atExit;
    } seen;
    Run(
        Fixture("key-door.txt"), Fixture("key-door-walk.txt"), 400, 7,
        [&](int64_t t) {
          MapState& s = *MapLoad::gMapState;
          if (seen.exit >= 0 || !s._wizard) return;
          const Wizard& w = *s._wizard;
          if (seen.key < 0 && w.ko == tileType::Key1) seen.key = t;
          if (seen.key >= 0 && seen.opening < 0 && w.ko == tileType::Door1) seen.opening = t;
          if (seen.opening >= 0 && seen.open < 0 && w.ko == tileType::Floor1) seen.open = t;
          if (s._currentlevel == 2) {
            seen.exit = t;
            seen.atExit = DumpState();
          }
        },
        style.colours);
    ASSERT_GT(seen.key, 0);
    EXPECT_LT(seen.key, 110);  // at the plinth, before stepping aside
    EXPECT_GT(seen.opening, 170);
    EXPECT_EQ(seen.open - seen.opening, style.openingTicks);
    EXPECT_GT(seen.exit, seen.open);
    const std::string& d = seen.atExit;
    // Three gold taken, the key's cell and the door's cell plain floor, the gold cells empty.
    EXPECT_NE(d.find("\"currentlevel\": 2, \"score\": 6, \"lv\": 50, \"firef\": 1, \"starCount\": 0, \"goldCount\": 3"),
              std::string::npos)
        << d;
    EXPECT_NE(d.find("\"ko\": 1, \"kx\": 0, \"ky\": 0}"), std::string::npos) << d;
    EXPECT_NE(d.find("\"910\": 1,"), std::string::npos) << d;
    EXPECT_NE(d.find("\"1212\": 1,"), std::string::npos) << d;
    EXPECT_NE(d.find("\"710\": 1,"), std::string::npos) << d;
    EXPECT_NE(d.find("\"1612\": 3}"), std::string::npos) << d;
  }
}

TEST_F(ReplayRun, AFireballAtAPostClearsItsFieldAndTheWizardWalksThrough) {
  // The posts stand in walls, so the wizard's fireball meets a post at the wall before it.
  // Corridor: ">ZZ<" at (9..12, 10) straight ahead, shot along the line. Pocket: the post at
  // (5, 10) two cells south of the wizard, its field (6..8, 10) walls off gold at (7, 12); the
  // wizard shoots south, steps east beside the field and walks through it to the gold.
  struct Case {
    const char* level;
    const char* script;
    int firstX, lastX, y;
    int64_t ticks;
    int gold;
  };
  const Case cases[] = {{"force-corridor.txt", "fire-held.txt", 10, 11, 10, 150, 0},
                        {"force-pocket.txt", "force-pocket-walk.txt", 6, 8, 10, 300, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    int64_t cleared = -1;
    const std::string dump = Run(Fixture(c.level), Fixture(c.script), c.ticks, 7, [&](int64_t t) {
      Level* level = MapLoad::gMapState ? MapLoad::gMapState->_level.get() : nullptr;
      if (cleared >= 0 || !level) return;
      for (int x = c.firstX; x <= c.lastX; ++x)
        if (level->GetConvertedValue(x, c.y) == ToCode(tileType::ForceField)) return;
      cleared = t;
    });
    ASSERT_GT(cleared, 0) << dump;
    const ck::Json d = ck::Json::parse(dump);
    for (int x = c.firstX; x <= c.lastX; ++x)  // a raised field leaves ground floor behind
      EXPECT_EQ(d.at("cells").at(std::to_string(x * 100 + c.y)).get<int>(), ToCode(tileType::Floor1)) << x;
    EXPECT_EQ(d.at("goldCount").get<int>(), c.gold) << dump;
  }
}

TEST_F(ReplayRun, DumpsMatchTheGoldenFiles) {
  std::vector<Golden> goldens = GoldenFiles();
  ASSERT_FALSE(goldens.empty()) << "no golden files in " << ReplayData();
  for (Golden& golden : goldens) {
    SCOPED_TRACE(golden.file.filename().string());
    const std::string colours = golden.Text("colours"), input = golden.Text("input");
    const std::string dump = Run(Fixture(golden.Text("level")), input.empty() ? "" : Fixture(input),
                                 golden.run().at("ticks").get<int64_t>(), golden.run().at("seed").get<uint64_t>(), {},
                                 colours.empty() ? std::nullopt : std::optional<std::string>(Fixture(colours)));
    if (UpdatingGolden()) {
      golden.document["dump"] = ck::Json::parse(dump);
      std::ofstream(golden.file, std::ios::binary | std::ios::trunc) << golden.document.dump(2) << "\n";
      continue;
    }
    ExpectGolden(golden, dump);
  }
}

// The program itself: flags, the script error, the dump file.
class ReplayProgram : public ::testing::Test {
 protected:
  static std::filesystem::path Binary() { return std::filesystem::path(CK_BINARY_DIR) / "cinderkeep"; }
  static int Run(const std::string& args, std::string* err = nullptr) {
    const auto errFile = std::filesystem::temp_directory_path() / ("ck_replay_err_" + std::to_string(::getpid()));
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=1 " + Binary().string() + " " + args + " 2>" + errFile.string();
    const int rc = std::system(cmd.c_str());
    if (err) *err = ReadFile(errFile);
    std::filesystem::remove(errFile);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  void SetUp() override {
    // The program is built with the tests; without it these tests fail rather than pass unseen.
    ASSERT_TRUE(std::filesystem::exists(Binary())) << "the cinderkeep program is not built at " << Binary();
    dir = std::filesystem::temp_directory_path() / ("ck_replay_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(ReplayProgram, WritesTheDumpAndNamesABadScriptLine) {
  const std::string level = (std::filesystem::path(CK_TEST_DATA) / "replay" / "corridor.txt").string();
  const auto dump = dir / "dump.json";
  const std::string base = "--headless --level-file " + level + " --ticks 30 --seed 3 ";
  ASSERT_EQ(Run(base + "--dump-state " + dump.string()), 0);
  const std::string text = ReadFile(dump);
  EXPECT_EQ(text.rfind("{\"mode\": \"Playing\"", 0), 0u) << text;
  EXPECT_EQ(text.back(), '\n');

  const auto script = dir / "bad.txt";
  std::ofstream(script) << "1 press Up\n\n2 jump Up\n";
  std::string err;
  EXPECT_EQ(Run(base + "--input " + script.string() + " --dump-state -", &err), 2);
  EXPECT_NE(err.find("line 3"), std::string::npos) << err;

  EXPECT_EQ(Run("--headless --level 1 --dump-state -", &err), 2);  // no --ticks
  EXPECT_NE(err.find("--ticks"), std::string::npos) << err;
  EXPECT_EQ(Run(base + "--level 2 --dump-state -", &err), 2);  // a level and a level file

  // A level type is a letter of the rules and a whole number; a malformed one is named.
  for (const char* bad : {"Q5", "W", "X3b", "x3"}) {
    EXPECT_EQ(Run(base + "--level-type " + bad + " --dump-state -", &err), 2) << bad;
    EXPECT_NE(err.find(std::string("\"") + bad + "\""), std::string::npos) << err;
  }
  EXPECT_EQ(Run(base + "--level-type B600 --dump-state " + dump.string()), 0);
}

TEST_F(ReplayProgram, WritesTheGoldenDumps) {
  // The same runs as the in-process golden test, through the program's flags and its in-memory store.
  if (UpdatingGolden()) GTEST_SKIP() << "the golden files are being rewritten";
  const std::vector<Golden> goldens = GoldenFiles();
  ASSERT_FALSE(goldens.empty()) << "no golden files in " << ReplayData();
  for (const Golden& golden : goldens) {
    SCOPED_TRACE(golden.file.filename().string());
    const auto dump = dir / (golden.file.stem().string() + ".json");
    std::string args = "--headless --level-file " + (ReplayData() / golden.Text("level")).string();
    if (!golden.Text("colours").empty()) args += " --colour-file " + (ReplayData() / golden.Text("colours")).string();
    if (!golden.Text("input").empty()) args += " --input " + (ReplayData() / golden.Text("input")).string();
    args += " --ticks " + std::to_string(golden.run().at("ticks").get<int64_t>()) + " --seed " +
            std::to_string(golden.run().at("seed").get<uint64_t>()) + " --dump-state " + dump.string();
    std::string err;
    ASSERT_EQ(Run(args, &err), 0) << err;
    ExpectGolden(golden, ReadFile(dump));
  }
}

}  // namespace
