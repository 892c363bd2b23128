// The level text format: characters, key annotations, the start, spawns, accessors and the
// texts that are refused.
#include <gtest/gtest.h>

#include <set>

#include "world/Level.h"
#include "world/LevelFixture.h"

namespace {

// Returns the parsed level by value, so a test can chain an accessor to it. A LevelFormatError
// passes through to the caller, which the tests of refused texts build on.
Level ParseFile(const std::string& text) {
  Level level;
  level.ParseFile(text);
  return level;
}

// Same as ParseFile above, but in custom map mode. There a final line feed opens one more line, so
// callers pass text that ends without one.
Level ParseCustom(const std::string& text) {
  Level level;
  level.ParseCustomMap(text);
  return level;
}

}  // namespace

// The set folds repeated characters into one, so the expected size counts distinct characters, not
// table rows.
TEST(LevelCharacters, TableHasItsSeventyFiveDistinctCharacters) {
  std::set<char32_t> seen;
  for (const LevelChar& e : LevelCharacters()) seen.insert(e.character);
  EXPECT_EQ(seen.size(), 75u);
  EXPECT_EQ(FindLevelChar(U'\u00A3')->code, 49);
  EXPECT_EQ(FindLevelChar(U'&'), nullptr);
  EXPECT_EQ(FindLevelChar(U'7'), nullptr) << "digits are annotations, not cells";
}

// Raw codes from 1001 up stand one floor higher: "F" is 1002, which reads as tile 2 on floor 2,
// while "f" is 1 on floor 1. The letters listed here do not all follow the rule that a capital is
// the raised form; "Q" and "X" stay on floor 1.
TEST(LevelCharacters, CellCodesOfTheCharactersThatBreakThePattern) {
  struct Case {
    const char* ch;
    int code;       // raw cell code
    int converted;  // tile code
    int floor;
  } cases[] = {
      {"f", 1, 1, 1},     {"F", 1002, 2, 2},     {"Q", 1, 1, 1},     {"X", 3, 3, 1},     {"x", 3, 3, 1},
      {"G", 1004, 4, 2},  {"$", 1045, 45, 2},    {"j", 46, 46, 1},   {"J", 1046, 46, 2}, {"\xC2\xA3", 49, 49, 1},
      {"#", 1033, 33, 2}, {"{", 1038, 38, 2},    {"}", 1039, 39, 2}, {"^", 1042, 42, 2}, {"\\", 47, 47, 1},
      {"&", 0, 0, 0},     {"\xC3\xA9", 0, 0, 0},
  };
  // The last two cases show that a character without a table entry is not refused. It reads as an
  // empty cell with code 0 and floor 0.
  for (const Case& c : cases) {
    Level level = ParseFile(LevelFixture().Set(3, 5, c.ch).Text());
    EXPECT_EQ(level.GetValue(3, 5), c.code) << c.ch;
    EXPECT_EQ(level.GetConvertedValue(3, 5), c.converted) << c.ch;
    EXPECT_EQ(level.GetFloorValue(3, 5), c.floor) << c.ch;
  }
}

// The storage index is x * 100 + y, kept as text: cell (3, 5) gives "305". AllValues and
// AllValuesPos run in parallel, so entry 0 of one belongs to entry 0 of the other.
TEST(LevelParse, RaisedGoldLandsAtItsStorageIndex) {
  Level level = ParseFile(LevelFixture().Set(3, 5, "G").Text());
  ASSERT_EQ(level.AllValues.size(), 1u);
  EXPECT_EQ(level.AllValues[0], 1004);
  EXPECT_EQ(level.AllValuesPos[0], "305");
  EXPECT_EQ(level.GetConvertedValue(3, 5), 4);
  EXPECT_EQ(level.GetFloorValue(3, 5), 2);
}

// Row 9 is read after row 2, so (4, 9) wins although its column is smaller. The position is the
// cell times 32 plus 6.5, here 134.5 and 294.5. Each "Q" still becomes plain floor, and a level
// without one leaves the start unset.
TEST(LevelParse, StartIsTheLastQInReadingOrder) {
  Level level = ParseFile(LevelFixture().Set(70, 2, "Q").Set(4, 9, "Q").Text());
  ASSERT_TRUE(level.startPosition);
  EXPECT_FLOAT_EQ(level.startPosition->x, 4 * 32 + 6.5f);
  EXPECT_FLOAT_EQ(level.startPosition->y, 9 * 32 + 6.5f);
  EXPECT_EQ(level.GetValue(70, 2), 1);
  EXPECT_FALSE(ParseFile(LevelFixture().Text()).startPosition);
}

// A digit gives its number to the key or door character one line below, and "@" stands for 10. The
// digit's own cell has no character left, so it is built from the cell two lines below: in
// "5\xC2\xA3g" it gets code 4 from the "g". KeyPos holds character, number, x and y of the
// annotated cell, hence y 21 and not 20.
TEST(LevelParse, KeyAnnotations) {
  struct Case {
    const char* column;  // from (10, 20) downwards
    KeyPos key;
    int digitCellCode;  // what the annotation's own cell becomes
  } cases[] = {
      {"7of", {"o", 7, 10, 21}, 1},                                   // built as the cell two below
      {"7oF", {"o", 7, 10, 21}, 1002}, {"3XF", {"X", 3, 10, 21}, 1},  // above an exit: floor
      {"3xF", {"x", 3, 10, 21}, 1002},                                // only "X" makes the floor
      {"@ef", {"e", 10, 10, 21}, 1},   {"0y ", {"y", 0, 10, 21}, 0}, {"5\xC2\xA3g", {"\xC2\xA3", 5, 10, 21}, 4},
  };
  for (const Case& c : cases) {
    Level level = ParseFile(LevelFixture().Column(10, 20, c.column).Text());
    ASSERT_EQ(level.listKey.size(), 1u) << c.column;
    EXPECT_EQ(level.listKey[0], c.key) << c.column;
    EXPECT_EQ(level.GetValue(10, 20), c.digitCellCode) << c.column;
  }
}

TEST(LevelParse, DigitBuiltAsAGeneratorSpawnsToo) {
  // A number's own cell takes the character two below it, monsters included.
  Level level = ParseFile(LevelFixture().Column(10, 20, "2fi").Text());
  // The size is asserted first because the next lines index the list. Row 20 comes from the
  // digit's cell and row 22 from the "i" itself.
  ASSERT_EQ(level.spawns.size(), 2u);
  EXPECT_EQ(level.spawns[0].y, 20);
  EXPECT_EQ(level.spawns[1].y, 22);
}

// A key or door without a number gets number 0, but only in custom map mode. The "u" at (8, 5) is
// listed before the "Y" at (5, 5) because its entry is made when the digit on row 4 is read.
TEST(LevelParse, DefaultKeysOnlyInCustomMapMode) {
  const std::string text = LevelFixture().Set(5, 5, "Y").Column(8, 4, "2u").Set(0, 0, "o").Text("\n", false);
  // In file mode only the numbered "u" is listed; "o" and "Y" have no annotation and get no entry.
  EXPECT_TRUE(ParseFile(text + "\n").listKey.size() == 1u);
  Level custom = ParseCustom(text);
  ASSERT_EQ(custom.listKey.size(), 3u);
  EXPECT_EQ(custom.listKey[0], (KeyPos{"o", 0, 0, 0}));  // row 0: no line above
  EXPECT_EQ(custom.listKey[1], (KeyPos{"u", 2, 8, 5}));  // numbered: no default
  EXPECT_EQ(custom.listKey[2], (KeyPos{"Y", 0, 5, 5}));
}

// Two values are stored because the monster's cell carries a code of its own next to the "f". The
// "f" sits on the last given line, so it would be lost if reading stopped one line early.
TEST(LevelParse, CustomMapOfSixtyLinesIsFilledWithEmptyLines) {
  const std::string text = LevelFixture(90, 60).Set(1, 1, "i").Set(2, 59, "f").Text("\n", false);
  Level level = ParseCustom(text);
  EXPECT_EQ(level.AllValues.size(), 2u);
  EXPECT_EQ(level.spawns.size(), 1u);
  EXPECT_EQ(level.GetValue(2, 59), 1);
}

// Column 89 is the last one read. The ten monsters from column 90 on must leave neither a value
// nor a spawn, though the longer lines themselves are accepted.
TEST(LevelParse, CharactersBeyondColumnNinetyAreIgnored) {
  const std::string text = LevelFixture(120, 90).Set(89, 3, "f").Set(90, 3, "iiiiiiiiii").Text();
  Level level = ParseFile(text);
  EXPECT_EQ(level.AllValues.size(), 1u);
  EXPECT_TRUE(level.spawns.empty());
}

// Columns count characters, not bytes. Counted in bytes, the "i" would land in column 44 instead
// of 43.
TEST(LevelParse, PoundSignIsOneCharacter) {
  // 90 characters, 91 bytes: the cell after the pound sign is column 43.
  const std::string text = LevelFixture().Set(42, 7, "\xC2\xA3i").Text();
  Level level = ParseFile(text);
  EXPECT_EQ(level.GetValue(42, 7), 49);
  EXPECT_EQ(level.GetValue(43, 7), 12);
  ASSERT_EQ(level.spawns.size(), 1u);
  EXPECT_EQ(level.spawns[0].x, 43);
}

// The first and last cells are checked because they react to a shift: a byte order mark taken for
// a character would move row 0 by one column.
TEST(LevelParse, LineEndingsAndByteOrderMark) {
  const LevelFixture f = LevelFixture().Set(0, 0, "f").Set(89, 89, "g");
  for (const std::string& text : {f.Text("\r\n"), f.Text("\n", false), "\xEF\xBB\xBF" + f.Text()}) {
    Level level = ParseFile(text);
    EXPECT_EQ(level.GetValue(0, 0), 1);
    EXPECT_EQ(level.GetValue(89, 89), 4);
  }
}

// Each name ends in a counter that runs per kind, not over the whole list: the second Skull is
// "MobK1" although a SpiderKing stands between the two. Height is 100 on the ground and 200 for
// the raised form.
TEST(LevelParse, SpawnsInReadingOrderWithNamesAndHeights) {
  const std::string text = LevelFixture().Set(5, 1, "iI").Set(0, 2, "a,Jn").Set(3, 3, "lkLtTrR").Text();
  Level level = ParseFile(text);
  struct Expect {
    MobKind kind;
    const char* name;
    int x, y, height;
  } expected[] = {
      {MobKind::Spider, "MobS0", 5, 1, 100},     {MobKind::Spider, "MobS1", 6, 1, 200},
      {MobKind::Acid, "MobA0", 0, 2, 100},       {MobKind::Ball, "MobB0", 1, 2, 100},
      {MobKind::Boss, "MobX0", 2, 2, 200},       {MobKind::Knight, "MobN0", 3, 2, 100},
      {MobKind::Skull, "MobK0", 3, 3, 100},      {MobKind::SpiderKing, "MobO0", 4, 3, 100},
      {MobKind::Skull, "MobK1", 5, 3, 200},      {MobKind::SmallSkull, "MobM0", 6, 3, 100},
      {MobKind::SmallSkull, "MobM1", 7, 3, 200}, {MobKind::KingSkull, "MobQ0", 8, 3, 100},
      {MobKind::KingSkull, "MobQ1", 9, 3, 200},
  };
  // The sizes must match before the loop, which indexes both lists with the same number.
  ASSERT_EQ(level.spawns.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(level.spawns[i].kind, expected[i].kind) << i;
    EXPECT_EQ(level.spawns[i].name, expected[i].name) << i;
    EXPECT_EQ(level.spawns[i].x, expected[i].x) << i;
    EXPECT_EQ(level.spawns[i].y, expected[i].y) << i;
    EXPECT_EQ(level.spawns[i].height, expected[i].height) << i;
  }
}

// The floor is the code divided by 1000 and rounded up: 1000 gives 1, 1001 would give 2 and 3001
// gives 4. GetConvertedValue takes 1000 off once from 1000 upwards, while GetConvertedValue2 is 1
// only above 1000. GetConvertedValue3 differs from the first for force fields and posts, and
// GetConvertedValue4 is 1 for platforms at either height but 0 for force fields.
TEST(LevelAccessors, ConvertedValuesByCellCode) {
  struct Case {
    int code;
    int converted, converted2, converted3, converted4, floor;
  } cases[] = {
      {0, 0, 0, 0, 0, 0},          {1, 1, 0, 1, 0, 1},          {42, 42, 0, 42, 1, 1},  // ground platform
      {1042, 42, 1, 42, 1, 2},                                                          // raised platform
      {2042, 1042, 1, 1042, 1, 3},                        // moving platform: 1000 taken off once
      {6, 6, 0, 6, 0, 1},                                 // ground bridge
      {1006, 6, 1, 6, 1, 2},       {25, 25, 0, 0, 0, 1},  // ground force field
      {1025, 25, 1, 1, 0, 2},                             // raised force field
      {27, 27, 0, 0, 0, 1},                               // force post
      {1000, 0, 0, 0, 0, 1},                              // exactly 1000 counts one lower
      {2000, 1000, 1, 1000, 1, 2}, {3001, 2001, 1, 2001, 1, 4},
  };
  for (const Case& c : cases) {
    Level level;
    // SetValue4 takes the raw code as it is, so the thousands are part of the argument and no
    // height is passed.
    level.SetValue4(7, 8, c.code);
    EXPECT_EQ(level.GetValue(7, 8), c.code);
    EXPECT_EQ(level.GetConvertedValue(7, 8), c.converted) << c.code;
    EXPECT_EQ(level.GetConvertedValue2(7, 8), c.converted2) << c.code;
    EXPECT_EQ(level.GetConvertedValue3(7, 8), c.converted3) << c.code;
    EXPECT_EQ(level.GetConvertedValue4(7, 8), c.converted4) << c.code;
    EXPECT_EQ(level.GetFloorValue(7, 8), c.floor) << c.code;
  }
}

// Checking the combined index alone is not enough: x 1 with y 120 gives 220, a valid index that
// belongs to (2, 20). Each coordinate has to be checked by itself, or the 7 would replace the 5.
TEST(LevelAccessors, OutsideTheGridReadsZeroAndWritesNothing) {
  Level level;
  level.SetValue2(2, 20, 5, 0);
  level.SetValue2(1, 120, 7, 0);  // index 220 would be cell (2, 20)
  level.SetValue4(-1, 50, 9);
  level.SetValue(90, 0, 1, 0);
  EXPECT_EQ(level.GetValue(2, 20), 5);
  EXPECT_EQ(level.GetValue(1, 120), 0);
  EXPECT_EQ(level.GetValue(-1, 50), 0);
  // One cell just outside each of the four sides.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {90, 0}, {0, 90}}) {
    EXPECT_EQ(level.GetConvertedValue(x, y), 0);
    EXPECT_EQ(level.GetConvertedValue4(x, y), 0);
    EXPECT_EQ(level.GetFloorValue(x, y), 0);
    EXPECT_EQ(level.GetFloorValue2(x, y), 0);
  }
}

// SetValue adds 1000 per height step, so 20 at height 1 is stored as 1020, and it also records the
// compact form. SetValue2 changes the grid only, so (5, 5) is missing from both lists.
TEST(LevelAccessors, CompactFormFollowsSetValueOnly) {
  Level level;
  level.SetValue(4, 4, 20, 1);
  level.SetValue2(5, 5, 1, 0);
  ASSERT_EQ(level.AllValues, std::vector<int>{1020});
  EXPECT_EQ(level.AllValuesPos, std::vector<std::string>{"404"});

  // The compact form rebuilds the storage; text that names no cell is skipped.
  Level copy;
  copy.AllValues = {1020, 7, 8};
  copy.AllValuesPos = {"404", "junk", "123456"};
  // The value can already be read before ConvertToArray is called. That call then leaves only the
  // entry whose position names a cell.
  EXPECT_EQ(copy.GetValue(4, 4), 1020);
  copy.ConvertToArray();
  EXPECT_EQ(copy.AllValues, std::vector<int>{1020});
}

TEST(LevelRejects, InvalidTextsWithTheLineAtFault) {
  const LevelFixture good;
  std::string unequal = good.Text();
  unequal.insert(2 * 91 + 5, "f");  // line 3 one character longer
  std::string shortFile = LevelFixture(89, 90).Text();
  std::string badUtf8 = good.Text();
  badUtf8[4 * 91 + 10] = '\xC3';  // a lead byte followed by a space on line 5
  struct Case {
    const char* what;
    std::string text;
    bool custom;
    std::string message;
  } cases[] = {
      {"empty file", "", false, "The level text is empty."},
      {"empty custom map", "", true, "The level text is empty."},
      {"unequal lines", unequal, false, "The length of line 3 is different from all preceeding lines."},
      {"short lines", shortFile, false, "Line 1 is shorter than 90 characters."},
      {"one short line in a custom map", LevelFixture(90, 4).Text("\n", false) + "\nfff", true,
       "Line 5 is shorter than 90 characters."},
      {"empty line", "\n", false, "Line 1 is shorter than 90 characters."},
      {"91 lines", LevelFixture(90, 91).Text(), false, "Line 91 is beyond the 90 lines of a level."},
      {"custom map with a final line feed", good.Text(), true, "Line 91 is beyond the 90 lines of a level."},
      {"number on the last line", LevelFixture().Set(40, 89, "1").Text(), false,
       "Line 90 has a key number in column 41; the last two lines cannot hold one."},
      {"number on the last but one line", LevelFixture().Column(0, 88, "@X").Text(), false,
       "Line 89 has a key number in column 1; the last two lines cannot hold one."},
      {"number near the end of a short file", LevelFixture(90, 10).Set(5, 8, "3").Text(), false,
       "Line 9 has a key number in column 6; the last two lines cannot hold one."},
      {"number on the last line of a one-line file", LevelFixture(90, 1).Set(0, 0, "9").Text(), false,
       "Line 1 has a key number in column 1; the last two lines cannot hold one."},
      {"invalid UTF-8", badUtf8, false, "Line 5 is not valid UTF-8 text."},
      {"lone continuation byte", std::string(90, ' ') + "\n" + std::string(89, ' ') + "\x80\n", false,
       "Line 2 is not valid UTF-8 text."},
  };
  for (const Case& c : cases) {
    Level level;
    try {
      if (c.custom)
        level.ParseCustomMap(c.text);
      else
        level.ParseFile(c.text);
      // Reached only when the parser did not throw.
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const LevelFormatError& e) {
      EXPECT_EQ(e.what(), c.message) << c.what;
    }
    // A refused text leaves nothing behind, even when the fault is on the last line and valid
    // lines came before it.
    EXPECT_TRUE(level.listKey.empty()) << c.what;
    EXPECT_TRUE(level.AllValues.empty()) << c.what;
  }
}

// Column 92 lies outside the grid, so the digit is skipped before the rule about the last two
// lines can apply to it.
TEST(LevelRejects, ANumberOnTheLastLinesBeyondColumnNinetyIsNeverRead) {
  const std::string text = LevelFixture(95, 90).Set(92, 89, "5").Text();
  EXPECT_NO_THROW(ParseFile(text));
}

// The level is reused on purpose: a text refused at its first line must not clear or replace what
// an earlier parse stored.
TEST(LevelRejects, FailedParseKeepsTheEarlierGrid) {
  Level level;
  level.ParseFile(LevelFixture().Set(1, 1, "f").Text());
  EXPECT_THROW(level.ParseFile(LevelFixture(50, 2).Text()), LevelFormatError);
  EXPECT_EQ(level.GetValue(1, 1), 1);
}
