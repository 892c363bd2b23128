// The level tool: its dump and check on valid and hostile texts, and the program itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include "game/LevelTable.h"
#include "world/LevelCheck.h"
#include "world/LevelFixture.h"

namespace {

// Drops the success flag, for tests that look only at the JSON text.
std::string Dump(const std::string& text, bool custom = false, const std::string* colour = nullptr) {
  bool ok = false;
  return DumpLevelJson(text, colour, custom, ok);
}

// Keeps the order of the findings, so the first message here is the first one of that severity the
// checker gave.
std::vector<std::string> Messages(const std::vector<LevelFinding>& findings, LevelFinding::Severity s) {
  std::vector<std::string> out;
  for (const auto& f : findings)
    if (f.severity == s) out.push_back(f.message);
  return out;
}

// A small valid level: a hall of floor with the start, the exit, a key and its door.
LevelFixture Playable() {
  // The floor covers columns 10 to 45 and rows 10 to 40. Column writes downward, so "1of" at (30,
  // 30) puts the number at row 30, the key at row 31 and floor at row 32; messages name the key's
  // or door's own cell, (30, 31) or (40, 31).
  LevelFixture f;
  for (int y = 10; y <= 40; ++y) f.Set(10, y, std::string(36, 'f'));
  return std::move(f.Set(10, 10, "Q").Set(20, 20, "X").Column(30, 30, "1of").Column(40, 30, "1yf"));
}

bool Contains(const std::vector<std::string>& list, const std::string& part) {
  for (const auto& s : list)
    if (s.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(LevelToolDump, WholeLevelAsOneJsonObject) {
  // The colour text lies cell for cell over the level: W falls on the G at (3, 5) and y on the
  // exit at (20, 20), which gives colours 305 and 2020 below.
  const std::string colour = LevelFixture().Set(3, 5, "W").Set(20, 20, "y").Text();
  // Cells are keyed by column * 100 + row, so the e at column 5, row 8 is "508". Numbers above
  // tiles come out as floor: both 507, the "1", and 509, the "f", are 1. Capitals are 1000 above
  // their small letters, as e 24 and E 1024, or i 12 and I 1012.
  const std::string text = LevelFixture()
                               .Set(3, 5, "G")
                               .Set(1, 1, "Q")
                               .Column(20, 19, "2Xf")
                               .Column(5, 7, "1ef")
                               .Column(6, 7, "1Ef")
                               .Set(8, 8, "iI")
                               .Text();
  bool ok = false;
  const std::string json = DumpLevelJson(text, &colour, false, ok);
  EXPECT_TRUE(ok);
  // The whole string is compared, so order and number format count too. The start in cell (1, 1)
  // reads 38.5, that is 32 per cell plus 6.5. The two teleporters numbered 1 link to each other's
  // cells, while the exit's link carries its number, 2.
  EXPECT_EQ(json,
            "{\"start\": [38.5, 38.5], "
            "\"cells\": {\"101\": 1, \"305\": 1004, \"507\": 1, \"508\": 24, \"509\": 1, \"607\": 1, \"608\": 1024, "
            "\"609\": 1, \"808\": 12, \"908\": 1012, \"2019\": 1, \"2020\": 3, \"2021\": 1}, "
            "\"keys\": [{\"tile\": \"e\", \"number\": 1, \"x\": 5, \"y\": 8}, "
            "{\"tile\": \"E\", \"number\": 1, \"x\": 6, \"y\": 8}, "
            "{\"tile\": \"X\", \"number\": 2, \"x\": 20, \"y\": 20}], "
            "\"spawns\": [{\"kind\": \"Spider\", \"name\": \"MobS0\", \"cell\": [8, 8], \"height\": 100}, "
            "{\"kind\": \"Spider\", \"name\": \"MobS1\", \"cell\": [9, 8], \"height\": 200}], "
            "\"links\": {\"508\": [6, 8], \"608\": [5, 8], \"2020\": [2, 0]}, "
            "\"colours\": {\"305\": [0.9, 0.9, 0.9, 1], \"2020\": [1, 0.92156863, 0.015686275, 1]}}");
}

TEST(LevelToolDump, CustomMapsGetTheirCyanAndDefaultKeys) {
  // No number stands above the Y, so its key entry falls back to 0. The S at column 0, row 4 has
  // the cell key 0 * 100 + 4, hence colour "4", and is cyan without a colour file.
  const std::string json = Dump(LevelFixture().Set(0, 4, "SY").Text("\n", false), true);
  EXPECT_NE(json.find("\"keys\": [{\"tile\": \"Y\", \"number\": 0, \"x\": 1, \"y\": 4}]"), std::string::npos) << json;
  EXPECT_NE(json.find("\"colours\": {\"4\": [0, 1, 1, 1]}"), std::string::npos) << json;
  // A blank level has no Q; the dump still succeeds in giving an object, with null for the start.
  EXPECT_NE(Dump(LevelFixture().Text()).find("\"start\": null"), std::string::npos);
}

TEST(LevelToolDump, RejectedTextsGiveAnErrorObject) {
  std::string colourBad = LevelFixture().Text();
  colourBad.insert(5, "w");
  struct Case {
    std::string text;
    const std::string* colour;
    std::string json;
  } cases[] = {
      {"", nullptr, "{\"error\": \"The level text is empty.\"}"},
      {"fff\n", nullptr, "{\"error\": \"Line 1 is shorter than 90 characters.\"}"},
      {LevelFixture().Text(), &colourBad,
       "{\"error\": \"Colour file: The length of line 2 is different from all preceeding lines.\"}"},
  };
  for (const Case& c : cases) {
    // Starts out true, so the check below proves that the call itself cleared it.
    bool ok = true;
    EXPECT_EQ(DumpLevelJson(c.text, c.colour, false, ok), c.json);
    EXPECT_FALSE(ok);
  }
}

TEST(LevelToolDump, HostileTextsNeverCrash) {
  // A fixed seed gives the same junk on each run, so a failure can be repeated.
  std::mt19937 rng(7);
  std::string junk(20000, '\0');
  for (char& c : junk) c = static_cast<char>(rng());
  // 90 lines of 91 bytes: index 90 of each line stays a line feed, and the rest become printable
  // characters from 32 to 126. The shape is right, so this text gets past the length checks that
  // stop plain junk.
  std::string asciiJunk(90 * 91, '\n');
  for (size_t i = 0; i < asciiJunk.size(); ++i)
    if (i % 91 != 90) asciiJunk[i] = static_cast<char>(32 + rng() % 95);
  std::string digits;
  // Rows 0 to 87 hold the digit of their row modulo 10, and the last two rows hold underscores.
  for (int y = 0; y < 90; ++y) digits += std::string(90, y < 88 ? static_cast<char>('0' + y % 10) : '_') + "\n";
  std::string manyLinks;  // thousands of switches and platforms of one number
  // The three characters take turns by row, 30 rows of 90 each, so there are 2700 of each.
  for (int y = 0; y < 90; ++y) manyLinks += std::string(90, "1[_"[y % 3]) + "\n";
  const std::string longLines = LevelFixture(10000, 90).Set(5000, 5, "\xC2\xA3").Text();
  // The pound sign takes two bytes in UTF-8 but must fill one column, so byte offsets and columns
  // part ways on these lines.
  const std::string pound = LevelFixture().Set(44, 44, "\xC2\xA3\xC2\xA3").Set(0, 0, "\xC2\xA3").Text();
  // The zero bytes need the explicit length, or the string would end at the first one. The last
  // text is a two-byte character cut off after its first byte.
  for (const std::string& text : {junk, asciiJunk, digits, manyLinks, longLines, pound, std::string("\0\0\0", 3),
                                  std::string(100000, '\n'), std::string("\xC2")}) {
    for (bool custom : {false, true}) {
      bool ok = false;
      // The same text serves as level and colour file, so both readers meet it. Whether it is
      // accepted does not matter here, only that the answer is still an object in braces.
      const std::string json = DumpLevelJson(text, &text, custom, ok);
      ASSERT_FALSE(json.empty());
      EXPECT_EQ(json.front(), '{');
      EXPECT_EQ(json.back(), '}');
      // The findings are ignored: these two calls only have to return.
      CheckLevelText(text, custom);
      CheckColourText(text);
    }
  }
  bool ok = false;
  // Two signs side by side land in columns 44 and 45 of row 44, one cell each.
  EXPECT_NE(DumpLevelJson(pound, nullptr, false, ok).find("\"4444\": 49, \"4544\": 49"), std::string::npos);
  EXPECT_TRUE(ok);
  // The only sign sits at column 5000, outside the cells the dump covers, so an accepted text
  // gives none.
  EXPECT_NE(DumpLevelJson(longLines, nullptr, false, ok).find("\"cells\": {}"), std::string::npos);
  EXPECT_TRUE(ok);
}

// The baseline for the table below: since this level gives no findings, whatever a case reports
// comes from the tiles it adds.
TEST(LevelToolCheck, PlayableLevelHasNothingToReport) { EXPECT_TRUE(CheckLevelText(Playable().Text(), false).empty()); }

TEST(LevelToolCheck, ProblemsAnAuthorWantsToKnow) {
  using S = LevelFinding::Severity;
  // Cases that begin with a bare LevelFixture build a tiny map of their own. In "exit walled off"
  // column 13 is the gap between the start's floor and the exit's; in the diagonal case (11, 10)
  // and (12, 11) touch only at a corner, and that counts as a way through. With two doors numbered
  // 1 and one key, the door at (40, 31) is the one reported.
  struct Case {
    const char* what;
    LevelFixture fixture;
    std::string error;  // part of the one error expected; empty: no error
    std::string warning;
  } cases[] = {
      {"no start", std::move(LevelFixture().Set(20, 20, "X")), "no start", ""},
      {"no exit", std::move(LevelFixture().Set(10, 10, "Q")), "no exit", ""},
      {"door whose key is missing", std::move(Playable().Column(50, 30, "2uf")),
       "door at cell (50, 31) number 2 is opened by no key", ""},
      {"two doors, one key", std::move(Playable().Column(60, 30, "1Yf")), "door at cell (40, 31) number 1", ""},
      {"door without a number", std::move(Playable().Set(70, 70, "y")), "door at cell (70, 70) has no number", ""},
      {"teleporter alone", std::move(Playable().Column(50, 50, "3ef")),
       "teleporter at cell (50, 51) number 3 has no partner", ""},
      {"teleporter without a number", std::move(Playable().Set(50, 50, "E")),
       "teleporter at cell (50, 50) has no number above it", ""},
      {"portal alone", std::move(Playable().Column(50, 50, "3!f")), "portal \"!\" at cell (50, 51) number 3", ""},
      {"switch without platforms", std::move(Playable().Column(50, 50, "5]f").Column(60, 50, "6_f")),
       "switch at cell (50, 51) number 5 is linked to no platform", ""},
      {"exit walled off", std::move(LevelFixture().Set(10, 10, "Qff").Set(14, 10, "fX")), "the exit cannot be reached",
       ""},
      {"exit behind a teleporter",
       std::move(LevelFixture().Set(10, 10, "Qf").Column(12, 9, "1ef").Set(40, 40, "X").Column(41, 39, "1Ef")), "", ""},
      {"exit through a diagonal gap", std::move(LevelFixture().Set(10, 10, "Qf").Set(12, 11, "fX")), "", ""},
      {"floor on row 0", std::move(Playable().Set(3, 0, "ff").Set(9, 0, "Q")), "",
       "row 0 has floor at columns 3, 4, 9"},
      {"a monster that never wakes", std::move(Playable().Set(12, 0, "f").Set(41, 41, "i").Set(45, 45, "l")), "",
       "Spider MobS0 at cell (41, 41) never wakes: its wake-up test reads cell (12, 0), which is floor"},
      {"a key without a door", std::move(Playable().Column(50, 50, "8pf")), "",
       "key at cell (50, 51) number 8 opens no door"},
  };
  for (const Case& c : cases) {
    const auto findings = CheckLevelText(c.fixture.Text(), false);
    const auto errors = Messages(findings, S::Error);
    const auto warnings = Messages(findings, S::Warning);
    if (c.error.empty()) {
      EXPECT_TRUE(errors.empty()) << c.what << ": " << (errors.empty() ? "" : errors[0]);
    } else {
      // Exactly one error is allowed, so a single mistake in a map must not set off a string of
      // further messages.
      EXPECT_EQ(errors.size(), 1u) << c.what << ": " << (errors.empty() ? "" : errors.back());
      EXPECT_TRUE(Contains(errors, c.error)) << c.what << ": " << (errors.empty() ? "" : errors[0]);
    }
    // Warnings are only searched for the expected text; others may stand beside it, and a case
    // that names none does not check them.
    if (!c.warning.empty()) {
      EXPECT_TRUE(Contains(warnings, c.warning)) << c.what;
    }
  }
}

// The colour of the exit moves the start: yellow puts it at (20, 18), two rows up, and green at
// (20, 22), two rows down. That second cell is blanked in this level, so only green fails, while
// red leaves the start at the Q.
TEST(LevelToolCheck, StartBesideAColouredExitNeedsFloor) {
  using S = LevelFinding::Severity;
  // Exit numbered 2 at (20, 20); the first exit in column order decides.
  const LevelFixture level = std::move(Playable().Column(20, 19, "2Xf").Set(20, 22, " "));
  struct Case {
    const char* what;
    const char* colour;  // of the exit cell
    std::string error;
  } cases[] = {
      {"yellow: two north, on floor", "y", ""},
      {"green: two south, in rock", "g", "the wizard starts at cell (20, 22), two cells south of the green exit"},
      {"any other colour keeps the start", "r", ""},
  };
  for (const Case& c : cases) {
    const std::string colour = LevelFixture().Set(20, 20, c.colour).Text();
    const auto errors = Messages(CheckLevelText(level.Text(), false, &colour), S::Error);
    if (c.error.empty()) {
      EXPECT_TRUE(errors.empty()) << c.what << ": " << (errors.empty() ? "" : errors[0]);
    } else {
      EXPECT_TRUE(Contains(errors, c.error)) << c.what;
    }
  }
  const std::string yellow = LevelFixture().Set(20, 20, "y").Text();
  // The mirror case: now the cell two rows up is blank, so yellow, accepted above, must fail.
  const LevelFixture rock = std::move(Playable().Column(20, 19, "2Xf").Set(20, 18, " "));
  EXPECT_TRUE(Contains(Messages(CheckLevelText(rock.Text(), false, &yellow), S::Error), "two cells north"));
}

TEST(LevelToolCheck, CustomMapDoorsOpenWithUnnumberedKeys) {
  LevelFixture f;
  for (int y = 10; y <= 40; ++y) f.Set(10, y, std::string(36, 'f'));
  // Neither the key nor the door has a number above it, which a custom map allows. The text also
  // has no final line feed.
  const std::string text = f.Set(10, 10, "Q").Set(20, 20, "X").Set(30, 30, "o").Set(40, 30, "y").Text("\n", false);
  EXPECT_TRUE(Messages(CheckLevelText(text, true), LevelFinding::Severity::Error).empty());
  // The same map read as a built-in level must fail. The line feed is added first, so its absence
  // cannot be what the error is about.
  EXPECT_FALSE(Messages(CheckLevelText(text + "\n", false), LevelFinding::Severity::Error).empty());
}

TEST(LevelToolCheck, ColourTexts) {
  EXPECT_TRUE(CheckColourText(LevelFixture().Set(0, 0, "WAC").Text()).empty());
  // An empty colour text is valid, which lets a level without a colour file be checked with an
  // empty string.
  EXPECT_TRUE(CheckColourText("").empty());
  // One column too many is only a warning for colours, whereas lines of unequal length are a
  // finding of their own.
  const auto oversize = CheckColourText(LevelFixture(91, 90).Text());
  ASSERT_EQ(oversize.size(), 1u);
  EXPECT_EQ(oversize[0].severity, LevelFinding::Severity::Warning);
  const auto unequal = CheckColourText("ww\nwww\n");
  ASSERT_EQ(unequal.size(), 1u);
  EXPECT_EQ(unequal[0].message, "The length of line 2 is different from all preceeding lines.");
}

// ---- the program itself ----------------------------------------------------------------------

namespace {

struct ToolRun {
  int status;
  std::string out;
};

// Arguments go through a shell, so paths need quoting. The tests expect 0 for success, 1 for a
// refused or faulty text and 2 for wrong usage.
ToolRun RunTool(const std::string& args) {
  const std::string cmd = std::string(CK_BINARY_DIR) + "/cinderkeep-level " + args + " 2>/dev/null";
  ToolRun r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = pclose(p);
  // The exit code has meaning only after a normal exit. A program killed by a signal gives 128,
  // which matches none of the expected codes, so a crash cannot pass for a refusal.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
  return r;
}

class LevelToolProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    // The tool is built with the tests; without it these tests fail rather than pass unseen.
    ASSERT_TRUE(std::filesystem::exists(std::string(CK_BINARY_DIR) + "/cinderkeep-level"))
        << "cinderkeep-level is not built in " << CK_BINARY_DIR;
    dir_ = std::filesystem::temp_directory_path() / ("ck_level_tool_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    // With an error code passed in, a failed removal does not throw and so does not fail the test.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string Write(const std::string& name, const std::string& text) {
    const auto path = dir_ / name;
    std::ofstream(path, std::ios::binary) << text;
    // Returned in single quotes, ready for the command line, so a temporary folder with spaces in
    // its path still works.
    return "'" + path.string() + "'";
  }
  std::filesystem::path dir_;
};

}  // namespace

TEST_F(LevelToolProgram, DumpPrintsJsonAndFailsOnRejectedText) {
  const ToolRun good = RunTool("dump " + Write("LEVEL1.txt", Playable().Text()) + " --colour " +
                               Write("LEVEL1C.txt", LevelFixture().Set(40, 31, "y").Text()));
  EXPECT_EQ(good.status, 0);
  // Searching backward from position 0 can match only at the start, so this tests the beginning of
  // the output. Cell (10, 10) gives 10 * 32 + 6.5 = 326.5.
  EXPECT_EQ(good.out.rfind("{\"start\": [326.5, 326.5], ", 0), 0u) << good.out;
  EXPECT_NE(good.out.find("\"colours\": {\"4031\": [1, 0.92156863, 0.015686275, 1]}}"), std::string::npos);

  // The length of 7 keeps the zero byte and what follows it in the file.
  const ToolRun bad = RunTool("dump " + Write("junk.txt", std::string("\xff\xfe\x00junk", 7)));
  EXPECT_EQ(bad.status, 1);
  // The error object goes to standard output like a good dump, and the program ends it with a line
  // feed.
  EXPECT_EQ(bad.out, "{\"error\": \"Line 1 is not valid UTF-8 text.\"}\n");

  const ToolRun missing = RunTool("dump " + (dir_ / "nothing.txt").string());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out.rfind("{\"error\": ", 0), 0u);
}

TEST_F(LevelToolProgram, CheckReportsPerFileAndFailsOnAnyError) {
  const std::string ok = Write("LEVEL1.txt", Playable().Text());
  // A blank text would have no start if read as a level, so an "ok" shows that it was checked as a
  // colour file.
  const std::string colour = Write("LEVEL1C.txt", LevelFixture().Text());
  const ToolRun clean = RunTool("check " + ok + " " + colour);
  EXPECT_EQ(clean.status, 0) << clean.out;
  EXPECT_NE(clean.out.find("LEVEL1.txt: ok\n"), std::string::npos);
  EXPECT_NE(clean.out.find("LEVEL1C.txt: ok\n"), std::string::npos);

  const std::string empty = Write("LEVEL2.txt", "");
  const std::string longLines = Write("LEVEL3.txt", LevelFixture(10000, 90).Set(40, 40, "\xC2\xA3").Text());
  // The good file comes first and the faulty ones after it: each still gets its own report, and
  // one error is enough to make the whole run answer 1.
  const ToolRun mixed = RunTool("check " + ok + " " + empty + " " + longLines);
  EXPECT_EQ(mixed.status, 1);
  EXPECT_NE(mixed.out.find("LEVEL1.txt: ok\n"), std::string::npos);
  EXPECT_NE(mixed.out.find("LEVEL2.txt: error: The level text is empty.\n"), std::string::npos);
  EXPECT_NE(mixed.out.find("LEVEL3.txt: error: no start"), std::string::npos);

  EXPECT_EQ(RunTool("check").status, 2);
  EXPECT_EQ(RunTool("frobnicate x").status, 2);
}

// ---- the levels that ship with the game -------------------------------------------------------

TEST(BuiltInLevels, EveryLevelAndColourFilePassesTheChecker) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(CK_CONTENT_DIR) / "levels";
  if (!fs::is_directory(dir)) GTEST_SKIP() << "no level folder";
  // Binary mode keeps the line ends as they are in the file. The extra parentheses stop the line
  // from being read as a function declaration.
  auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  // Every level is proved by its own type and target; the tutorial is an "X3".
  const LevelTable table = LevelTable::Parse(read(dir / "LevelTable.txt"));
  // Counts the levels checked against a goal, so that the test cannot pass by finding no level
  // files.
  int proved = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    // The comparison minds upper and lower case, so LevelTable.txt is passed over.
    if (name.rfind("LEVEL", 0) != 0 || entry.path().extension() != ".txt") continue;
    const std::string text = read(entry.path());
    const bool colourFile = name.size() > 5 && name.compare(name.size() - 5, 5, "C.txt") == 0;
    fs::path colourPath = entry.path();
    // LEVEL12.txt leads to LEVEL12C.txt. For a colour file the result is not used.
    colourPath.replace_filename(entry.path().stem().string() + "C.txt");
    const std::string colour = fs::exists(colourPath) ? read(colourPath) : std::string();
    std::optional<LevelGoal> goal;
    // The editor's starting maps (90 the default, 100 the worked example) are custom maps: read
    // as the editor hands them to play, and without a goal (no tile of a custom map is a star).
    bool customMap = false;
    if (!colourFile) {
      // Reading stops at the first character that is no digit, so "12.txt" gives 12. A level file
      // must have a digit right after LEVEL, or stoi throws.
      const int n = std::stoi(name.substr(5));
      customMap = n == 90 || n == 100;
      if (n == 99)
        goal = ParseLevelGoal("X3");
      else if (customMap)
        goal.reset();
      else if (table.Has(n))
        goal = ParseLevelGoal(table.LevelType[static_cast<size_t>(n)]);
      else
        ADD_FAILURE() << name << ": the level table has no row for level " << n;
    }
    LevelProof proof;
    // Without a goal the checker gets a null pointer and the proof is not looked at afterwards.
    // Only errors fail the test; warnings pass unreported.
    const auto findings =
        colourFile ? CheckColourText(text) : CheckLevelText(text, customMap, &colour, goal ? &*goal : nullptr, &proof);
    for (const std::string& e : Messages(findings, LevelFinding::Severity::Error)) ADD_FAILURE() << name << ": " << e;
    // Reaching the exit is demanded only where there is a goal, so custom maps and colour files
    // are left out of the count.
    if (goal) {
      EXPECT_TRUE(proof.exitReached) << name;
      ++proved;
    }
  }
  EXPECT_GE(proved, 1);
}
