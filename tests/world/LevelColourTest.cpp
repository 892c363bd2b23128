// The colour layer, its file and the key-link layer's storage.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "world/GameScreen.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/LevelFixture.h"
#include "world/LevelKeys.h"

TEST(LevelColour, LettersPaintTheirCellsAndLiftFloors) {
  LevelColour colour;
  colour.Load(LevelFixture().Set(2, 6, "WA").Set(10, 10, "C").Set(11, 11, "C").Text());
  EXPECT_TRUE(ColoursEqual(colour.GetValue(2, 6), GameScreen::_upperCol));
  EXPECT_TRUE(ColoursEqual(colour.GetValue(3, 6), GameScreen::_upperCol2));
  EXPECT_TRUE(ColoursEqual(colour.GetValue(0, 6), ck::Color::White()));
  EXPECT_TRUE(ColoursEqual(colour.GetValue(1, 6), ck::Color::White()));

  Level level;
  level.ParseFile(LevelFixture().Set(2, 6, "ff").Set(10, 10, "F").Set(11, 11, "f").Text());
  // The level only points to the colour layer, which must outlive it. GetFloorValue2 needs this
  // link to add the lift of the painted colour.
  level.colourLayer = &colour;
  EXPECT_EQ(level.GetFloorValue2(2, 6), 2);    // ground tile painted "W"
  EXPECT_EQ(level.GetFloorValue2(3, 6), 2);    // "A" lifts by one as well
  // "C" lifts by two: a raised floor goes from 2 to 4, and the ground floor below from 1 to 3.
  EXPECT_EQ(level.GetFloorValue2(10, 10), 4);  // raised floor painted "C"
  EXPECT_EQ(level.GetFloorValue2(11, 11), 3);
  EXPECT_EQ(level.GetFloorValue2(20, 20), 0);
}

// Most capitals are the small letter's colour at half strength. "W" and "K" are not, and "K" has
// the same grey as "e", so a letter can't be recovered from its colour.
TEST(LevelColour, TheNineteenLettersCaseSensitive) {
  struct Case {
    char32_t letter;
    ck::Color colour;
  } cases[] = {
      {U'w', {1, 1, 1, 1}},
      {U'r', {1, 0, 0, 1}},
      {U'b', {0, 0, 1, 1}},
      {U'g', {0, 1, 0, 1}},
      {U'y', {1, 0.92156863f, 0.015686275f, 1}},
      {U'a', {0, 1, 1, 1}},
      {U'm', {1, 0, 1, 1}},
      {U'e', {0.5f, 0.5f, 0.5f, 1}},
      {U'k', {0, 0, 0, 1}},
      {U'W', {0.9f, 0.9f, 0.9f, 1}},
      {U'R', {0.5f, 0, 0, 1}},
      {U'B', {0, 0, 0.5f, 1}},
      {U'G', {0, 0.5f, 0, 1}},
      {U'Y', {0.5f, 0.46078432f, 0.007843138f, 1}},
      {U'A', {0, 0.5f, 0.5f, 1}},
      {U'M', {0.5f, 0, 0.5f, 1}},
      {U'E', {0.25f, 0.25f, 0.25f, 1}},
      {U'K', {0.5f, 0.5f, 0.5f, 1}},
      {U'C', {0, 0.3f, 0.3f, 1}},
  };
  for (const Case& c : cases) {
    auto got = ColourOfLetter(c.letter);
    // The result is empty for a letter without a colour, so it has to be tested before it is read.
    ASSERT_TRUE(got) << static_cast<char>(c.letter);
    EXPECT_TRUE(ColoursEqual(*got, c.colour)) << static_cast<char>(c.letter);
  }
  EXPECT_FALSE(ColourOfLetter(U' '));
  // "C" exists as a capital only.
  EXPECT_FALSE(ColourOfLetter(U'c'));
  EXPECT_FALSE(ColoursEqual(*ColourOfLetter(U'k'), *ColourOfLetter(U'K')));
}

// The limit for one component lies between 5e-6 and 2e-5. Alpha is compared as well, so a slight
// difference in opacity makes two colours unequal.
TEST(LevelColour, EqualityTolerance) {
  const ck::Color base(0.5f, 0.5f, 0.5f, 1);
  EXPECT_TRUE(ColoursEqual(base, {0.5f + 5e-6f, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(ColoursEqual(base, {0.5f + 2e-5f, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(ColoursEqual(base, {0.5f, 0.5f, 0.5f, 0.99f}));
}

// Unpainted cells read as white, so the compact form lists only the cells that differ from it.
TEST(LevelColour, WhiteAndUnknownLettersLeaveTheCompactFormEmpty) {
  LevelColour colour;
  colour.Load(LevelFixture().Set(0, 0, "wwwxyz").Set(0, 1, "  w  ").Text());
  // "y" is yellow; the rest is white or no colour at all.
  EXPECT_EQ(colour.AllValues.size(), 1u);
  LevelColour blank;
  blank.Load(LevelFixture().Set(0, 0, "www?!").Text());
  EXPECT_TRUE(blank.AllValues.empty());
  LevelColour none;
  none.Load("");  // a missing colour file reads as an empty text
  EXPECT_TRUE(none.AllValues.empty());
}

TEST(LevelColour, OversizeFileIsCutToTheGridWithOneLogLine) {
  ck::Log::StartCapture();
  LevelColour colour;
  // The grid is 90 by 90, so (89, 89) is the last cell kept. The other letters lie beyond it in x,
  // in y or in both, and together they cause a single log line.
  colour.Load(LevelFixture(120, 100).Set(89, 89, "r").Set(95, 3, "rrrr").Set(3, 95, "r").Set(99, 99, "r").Text());
  const auto lines = ck::Log::StopCapture();
  EXPECT_EQ(lines.size(), 1u);
  EXPECT_TRUE(colour.truncated);
  ASSERT_EQ(colour.AllValues.size(), 1u);
  // A position is written as x * 100 + y, here 89 * 100 + 89.
  EXPECT_EQ(colour.AllValuesPos[0], "8989");
}

TEST(LevelColour, UnequalLinesAreRefusedBeforeAnyCellIsPainted) {
  LevelColour colour;
  std::string text = LevelFixture().Set(0, 0, "r").Text();
  // A line has 90 characters and a newline, so offset 91 * 4 is the start of the fifth line,
  // counted from one.
  text.insert(91 * 4, "rr");  // line 5 longer
  try {
    colour.Load(text);
    ADD_FAILURE() << "accepted";
  } catch (const LevelFormatError& e) {
    EXPECT_STREQ(e.what(), "The length of line 5 is different from all preceeding lines.");
  }
  // The "r" in the first line was valid, yet its cell is still white: the line lengths are checked
  // before painting starts, and a refused file leaves the layer as it was.
  EXPECT_TRUE(ColoursEqual(colour.GetValue(0, 0), ck::Color::White()));
}

// Both coordinates have to be checked on their own. The index alone would let (1, 120) pass as
// 220, and the write would land in another column.
TEST(LevelColour, OutsideTheGridIsWhiteAndUnwritable) {
  LevelColour colour;
  colour.SetValue(1, 120, {1, 0, 0, 1});  // index 220 would be cell (2, 20)
  colour.SetValue(-1, 0, {1, 0, 0, 1});
  EXPECT_TRUE(ColoursEqual(colour.GetValue(2, 20), ck::Color::White()));
  EXPECT_TRUE(ColoursEqual(colour.GetValue(1, 120), ck::Color::White()));
  colour.ConvertToArray();
  EXPECT_TRUE(colour.AllValues.empty());
}

// Neither height nor tile code is enough by itself: raised gold stays white, and so does the
// Floor2 cell on the ground.
TEST(LevelColour, CustomMapsPaintStairsAndRaisedFloorsCyan) {
  Level level;
  level.ParseCustomMap(LevelFixture().Set(1, 1, "SFfG").Text("\n", false));
  level.SetValue2(6, 6, 2, 0);  // Floor2 on the ground stays white
  LevelColour colour;
  ColourCustomMap(level, colour);
  const ck::Color cyan(0, 1, 1, 1);
  EXPECT_TRUE(ColoursEqual(colour.GetValue(1, 1), cyan));
  EXPECT_TRUE(ColoursEqual(colour.GetValue(2, 1), cyan));
  EXPECT_TRUE(ColoursEqual(colour.GetValue(3, 1), ck::Color::White()));
  EXPECT_TRUE(ColoursEqual(colour.GetValue(4, 1), ck::Color::White()));  // raised gold
  EXPECT_TRUE(ColoursEqual(colour.GetValue(6, 6), ck::Color::White()));
}

TEST(LevelKeys, SlotsLiveTenThousandApart) {
  LevelKeys keys;
  // Slot 1 is written first, but the compact form lists the entries by position, so slot 0 at 507
  // comes before slot 1 at 10507.
  keys.SetValue(5, 7, 1, 33);
  keys.SetValue(5, 7, 0, 12);
  EXPECT_EQ(keys.GetValue(5, 7, 1), 33);
  EXPECT_EQ(keys.AllValuesPos(), (std::vector<std::string>{"507", "10507"}));
  EXPECT_EQ(keys.AllValues(), (std::vector<int>{12, 33}));
}

TEST(LevelKeys, OutsideTheGridReadsZeroAndWritesNothing) {
  LevelKeys keys;
  keys.SetValue(0, 150, 0, 4);  // index 150 would be cell (1, 50)
  keys.SetValue(3, 3, 2, 4);    // slot 2 would be cell (3, 3) of slot 0 shifted by 10000
  keys.SetValue(-1, 3, 0, 4);
  // Reads the cell that the first write would have hit if only its index had been checked.
  EXPECT_EQ(keys.GetValue(1, 50, 0), 0);
  EXPECT_EQ(keys.GetValue(0, 150, 0), 0);
  EXPECT_EQ(keys.GetValue(3, 3, 2), 0);
  EXPECT_TRUE(keys.AllValues().empty());
}

TEST(LevelKeys, CompactFormRoundTrip) {
  LevelKeys keys;
  keys.SetValue(89, 89, 1, 7);
  keys.SetValue(1, 2, 0, -3);  // negative values are not part of the compact form
  // Reading goes through the compact form from here on. The entry at 10000 + 8989 survives in slot
  // 1, while the -3 was left out and its cell reads 0.
  keys.ConvertToDictionay();
  EXPECT_EQ(keys.GetValue(89, 89, 1), 7);
  EXPECT_EQ(keys.GetValue(1, 2, 0), 0);
}
