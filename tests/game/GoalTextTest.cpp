// The goal told in words and the HUD's progress line, by level type.
#include <gtest/gtest.h>

#include "game/GoalText.h"
#include "game/LevelTable.h"

namespace {

// A row without stars has to spell out both boss values as well, since totalStars is the last of
// the defaulted arguments.
GoalCounts Counts(int stars, int gold, int totalGold, float seconds, int bossCount = 0, int totalBoss = 0,
                  int totalStars = 3) {
  GoalCounts c;
  c.totalStars = totalStars;
  c.starCount = stars;
  c.goldCount = gold;
  c.totalGold = totalGold;
  c.seconds = seconds;
  c.bossCount = bossCount;
  c.totalBoss = totalBoss;
  return c;
}

TEST(GoalText, EachLevelTypeSaysWhatItAsksAndHowFarHeHasCome) {
  struct Case {
    const char* type;
    // A number of stars for X, but seconds for G, S, B, P and T; the texts expected for N and W do
    // not show it.
    int target;
    GoalCounts counts;
    const char* goal;
    const char* progress;
  };
  // Time left is rounded up to whole seconds: 300 - 12.3 = 287.7 shows as 4:48, and it stops at
  // 0:00 once the limit has passed. A survival level's key interval is a quarter of its target, so
  // 300 gives 75 seconds. Each boss adds 200 to the total and bossCount is taken off it: 2 * 200 -
  // 150 = 250 of 400. With all the gold collected the clock is dropped.
  const Case cases[] = {
      {"X", 3, Counts(1, 0, 0, 12), "Find the three stars", "Stars 1 / 3"},
      {"X", 1, Counts(0, 0, 0, 0), "Find the star", "Stars 0 / 1"},
      {"X", 12, Counts(5, 0, 0, 0), "Find the 12 stars", "Stars 5 / 12"},
      // A custom map drawn without stars: the way out is all there is to find.
      {"X", 3, Counts(0, 0, 0, 0, 0, 0, 0), "Find the exit", ""},
      {"N", 3, Counts(0, 4, 12, 30), "Collect the gold: 12 pieces lie in this level", "Gold 4 / 12"},
      // The target of a gold level is its time limit.
      {"G", 300, Counts(0, 4, 24, 12.3f), "Collect all 24 gold within 5 minutes", "Gold 4 / 24   4:48 left"},
      {"G", 300, Counts(0, 24, 24, 10000), "Collect all 24 gold within 5 minutes", "Gold 24 / 24"},
      {"S", 240, Counts(0, 0, 0, 10), "Survive 4 minutes: a key comes every minute", "Survive 3:50"},
      {"S", 300, Counts(0, 0, 0, 0), "Survive 5 minutes: a key comes every 75 seconds", "Survive 5:00"},
      {"S", 480, Counts(0, 0, 0, 0), "Survive 8 minutes: a key comes every 2 minutes", "Survive 8:00"},
      {"B", 600, Counts(0, 0, 0, 0, 150, 2), "Defeat the two bosses within 10 minutes", "Boss 250 / 400   10:00 left"},
      {"B", 90, Counts(0, 0, 0, 0, 0, 1), "Defeat the boss within 1 minute 30 seconds", "Boss 200 / 200   1:30 left"},
      {"P", 300, Counts(0, 0, 0, 299.5f), "Reach the exit within 5 minutes: finishing earns all three stars",
       "0:01 left"},
      {"T", 300, Counts(0, 0, 0, 400), "Race the clock: reach the exit within 5 minutes", "0:00 left"},
      {"W", 1, Counts(0, 0, 0, 0), "Defeat the monsters: each one leaves a key", "Monsters defeated 0"},
  };
  for (const Case& c : cases) {
    // The label is only type and target, which the two G300 rows share; the compared texts tell
    // them apart.
    EXPECT_EQ(GoalText(c.type, c.target, c.counts), c.goal) << c.type << c.target;
    EXPECT_EQ(GoalProgress(c.type, c.target, c.counts), c.progress) << c.type << c.target;
  }
}

TEST(GoalText, DurationsAndClocks) {
  // A zero part is left out, unless the whole duration is zero.
  EXPECT_EQ(DurationInWords(240), "4 minutes");
  EXPECT_EQ(DurationInWords(90), "1 minute 30 seconds");
  EXPECT_EQ(DurationInWords(45), "45 seconds");
  EXPECT_EQ(DurationInWords(0), "0 seconds");
  EXPECT_EQ(Clock(65), "1:05");
  // Rounding up keeps 0:00 from showing while time remains.
  EXPECT_EQ(Clock(0.2f), "0:01");
  EXPECT_EQ(Clock(-3), "0:00");
}

TEST(GoalText, ALevelsNameIsTheRestOfItsTableRow) {
  // The name starts after the eighth field; the spaces around it are trimmed, those inside it
  // kept.
  const LevelTable t = LevelTable::Parse(
      "1 #F4EBDD 0 1 0 0 X3 Tiles1  The Cinder Cellars  \n"
      "2 #E8E2F2 0 1 0 0 X3 Tiles1\n");
  // Stops here if a row was not parsed, before the lookups by level number.
  ASSERT_TRUE(t.Has(1) && t.Has(2));
  EXPECT_EQ(t.LevelName[1], "The Cinder Cellars");
  EXPECT_EQ(t.LevelName[2], "");
  EXPECT_EQ(t.LevelTiles[1], "Tiles1");
}

}  // namespace
