// The level goal rules: star progress by type letter and the level's own end.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "game/MapState.h"
#include "world/Map.h"

namespace {

constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();
// The level timer doubles as the end marker: ending a level means setting _startTime to this
// value, and the timer stops there.
constexpr float kReached = MapState::kGoalReached;

// One call of UpdateStarProgress: the inputs for the map and the world state, then the three
// values it may change.
struct GoalCase {
  const char* what;
  std::string type;
  // For X this is the number of stars that gives progress 3, so 2 of 5 is 2 * 3 / 5 = 1.2, rounded
  // to 1. For G, B, P, S and T it is a time limit in seconds that must be passed, not just met. 0
  // switches the evaluation off.
  int target;
  // Divisors of the rules. With a total of 0 the quotient is infinite: times a count of 0 it is
  // NaN and converts to 0, times a larger count it stays infinite and converts to the lowest
  // integer.
  int totalStars, totalGold, totalBoss;
  // bossCount is damage, with 200 needed per boss. For two bosses 399 of 400 gives 2.99, which
  // truncates to 2, whereas gold progress rounds to the nearest, half to even.
  int starCount, goldCount, bossCount;
  // Life moves the progress of S by one per full 17 points away from 50: 67 gives 4, 34 still
  // gives 3, and 33 gives 2.
  int lv;
  float startTime;
  // Not limited to 0 to 3: five stars of three give 5, and a race evaluated at the goal mark gives
  // -994.
  int progress;          // expected starProgress
  float startTimeAfter;  // kReached when the level ended (or the goal was reached before)
  // S counts quarters of the limit, so 77 / 25 truncates to 3. T counts sixths after half time: at
  // 45 of 60, (45 - 30) / 10 = 1.5 truncates to stage 1, and progress is 3 - 1 = 2. The divisions
  // of the target are integer ones, so a small target divides by 0.
  int stageAfter;
};

// Every row starts from _stage 0 and starProgress -77 (so "nothing happened" shows).
const GoalCase kCases[] = {
    // type totalS totalG totalB  stars gold boss  lv  time
    {"X3 no star", "X", 3, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0},
    {"X3 two stars", "X", 3, 0, 0, 0, 2, 0, 0, 50, 0, 2, 0, 0},
    {"X3 three stars", "X", 3, 0, 0, 0, 3, 0, 0, 50, 0, 3, 0, 0},
    {"X3 five stars is not limited here", "X", 3, 0, 0, 0, 5, 0, 0, 50, 0, 5, 0, 0},
    {"X5 two stars: 1.2", "X", 5, 0, 0, 0, 2, 0, 0, 50, 0, 1, 0, 0},
    {"X5 four stars: 2.4", "X", 5, 0, 0, 0, 4, 0, 0, 50, 0, 2, 0, 0},
    {"X5 five stars", "X", 5, 0, 0, 0, 5, 0, 0, 50, 0, 3, 0, 0},
    {"X has no time limit", "X", 3, 0, 0, 0, 1, 0, 0, 50, 500, 1, 500, 0},
    {"target 0 does nothing", "X", 0, 0, 0, 0, 3, 0, 0, 50, 0, -77, 0, 0},
    {"N half of the gold: 1.5 to even", "N", 5, 0, 8, 0, 0, 4, 0, 50, 0, 2, 0, 0},
    {"N all gold does not end the level", "N", 5, 0, 8, 0, 0, 8, 0, 50, 0, 3, 0, 0},
    {"N no gold at all: 0 x inf", "N", 5, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0},
    {"N gold without total: inf", "N", 5, 0, 0, 0, 0, 1, 0, 50, 0, kLowest, 0, 0},
    {"N has no time limit", "N", 5, 0, 8, 0, 0, 1, 0, 50, 9, 0, 9, 0},
    {"G10 4 of 8: 1.5 to even", "G", 10, 0, 8, 0, 0, 4, 0, 50, 0, 2, 0, 0},
    {"G10 5 of 8: 1.875", "G", 10, 0, 8, 0, 0, 5, 0, 50, 0, 2, 0, 0},
    {"G10 all 8 ends the level", "G", 10, 0, 8, 0, 0, 8, 0, 50, 0, 3, kReached, 0},
    {"G no gold: p 0, no end", "G", 10, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0},
    {"G at its time limit exactly", "G", 10, 0, 8, 0, 0, 1, 0, 50, 10, 0, 10, 0},
    {"G past its time limit", "G", 10, 0, 8, 0, 0, 1, 0, 50, 10.5f, 0, kReached, 0},
    {"G goal reached in an earlier level", "G", 10, 0, 8, 0, 0, 8, 0, 50, kReached, 3, kReached, 0},
    {"B 2 bosses at 399", "B", 100, 0, 0, 2, 0, 0, 399, 50, 0, 2, 0, 0},
    {"B 2 bosses at 400 ends the level", "B", 100, 0, 0, 2, 0, 0, 400, 50, 0, 3, kReached, 0},
    {"B 2 bosses overkill", "B", 100, 0, 0, 2, 0, 0, 480, 50, 0, 3, kReached, 0},
    {"B no boss ends at once", "B", 100, 0, 0, 0, 0, 0, 0, 50, 0, 0, kReached, 0},
    {"B damage without a boss: inf", "B", 100, 0, 0, 0, 0, 0, 5, 50, 0, kLowest, kReached, 0},
    {"B past its time limit", "B", 100, 0, 0, 2, 0, 0, 10, 50, 101, 0, kReached, 0},
    {"B after an earlier goal", "B", 100, 0, 0, 2, 0, 0, 400, 50, kReached, 3, kReached, 0},
    {"P all stars still there", "P", 30, 4, 0, 0, 0, 0, 0, 50, 0, 3, 0, 0},
    {"P no stars: 0 x inf", "P", 30, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0},
    {"P past its time limit", "P", 30, 4, 0, 0, 0, 0, 0, 50, 31, 3, kReached, 0},
    {"S at 50 life", "S", 100, 0, 0, 0, 0, 0, 0, 50, 0, 3, 0, 0},
    {"S at 34: -16/17 truncates", "S", 100, 0, 0, 0, 0, 0, 0, 34, 0, 3, 0, 0},
    {"S at 33", "S", 100, 0, 0, 0, 0, 0, 0, 33, 0, 2, 0, 0},
    {"S at 67", "S", 100, 0, 0, 0, 0, 0, 0, 67, 0, 4, 0, 0},
    {"S first quarter hands a key", "S", 100, 0, 0, 0, 0, 0, 0, 50, 25, 3, 25, 1},
    {"S third quarter", "S", 100, 0, 0, 0, 0, 0, 0, 50, 77, 3, 77, 3},
    {"S survived the time", "S", 100, 0, 0, 0, 0, 0, 0, 50, 100.5f, 3, kReached, 0},
    {"S target below 4: 0 / 0", "S", 3, 0, 0, 0, 0, 0, 0, 50, 0, 3, 0, 0},
    {"S target below 4: t / 0", "S", 3, 0, 0, 0, 0, 0, 0, 50, 2, 3, 2, kLowest},
    {"T before half time", "T", 60, 0, 0, 0, 0, 0, 0, 50, 29, 3, 29, 0},
    {"T just past half time", "T", 60, 0, 0, 0, 0, 0, 0, 50, 35, 3, 35, 0},
    {"T one stage gone", "T", 60, 0, 0, 0, 0, 0, 0, 50, 45, 2, 45, 1},
    {"T at the limit exactly", "T", 60, 0, 0, 0, 0, 0, 0, 50, 60, 0, 60, 3},
    {"T out of time", "T", 60, 0, 0, 0, 0, 0, 0, 50, 61, 0, kReached, 3},
    {"T after an earlier goal", "T", 60, 0, 0, 0, 0, 0, 0, 50, kReached, -994, kReached, 997},
    {"T target below 6 at half: 0 / 0", "T", 5, 0, 0, 0, 0, 0, 0, 50, 2, 3, 2, 0},
    {"T target below 6 past half: inf", "T", 5, 0, 0, 0, 0, 0, 0, 50, 2.5f, kLowest + 3, 2.5f, kLowest},
    {"W counts kills, not stars", "W", 3, 0, 0, 0, 3, 0, 0, 50, 0, 0, 0, 0},
    {"unknown letter", "Z", 3, 5, 5, 5, 3, 3, 3, 50, 0, 0, 0, 0},
    {"no letter", "", 3, 5, 5, 5, 3, 3, 3, 50, 0, 0, 0, 0},
};

TEST(GoalEvaluation, EveryTypeLetterByItsRule) {
  for (const GoalCase& c : kCases) {
    SCOPED_TRACE(c.what);
    MapState s;
    // The totals live in the map, so it has to exist before they are set and the rule is run.
    s._map = std::make_shared<Map>();
    s._map->totalStars = c.totalStars;
    s._map->totalGold = c.totalGold;
    s._map->totalBoss = c.totalBoss;
    s.starCount = c.starCount;
    s.goldCount = c.goldCount;
    s.bossCount = c.bossCount;
    s._lv = c.lv;
    s._startTime = c.startTime;
    s.starProgress = -77;
    s.UpdateStarProgress(c.type, c.target);
    EXPECT_EQ(s.starProgress, c.progress);
    // An exact comparison works because the timer is either left as it was or set to the mark,
    // never computed here.
    EXPECT_EQ(s._startTime, c.startTimeAfter);
    EXPECT_EQ(s._stage, c.stageAfter);
  }
}

TEST(GoalEvaluation, BossLevelEndsTheMomentTheDamageIsDone) {
  MapState s;
  s._map = std::make_shared<Map>();
  s._map->totalBoss = 2;
  for (int damage = 0; damage < 400; damage += 4) {
    s.WizardShootBoss(4);
    s.UpdateStarProgress("B", 100);
    // Checks each total below 400, up to 396, so that a level ending one hit too early is caught;
    // ASSERT stops at the first such hit.
    if (s.bossCount < 400) {
      ASSERT_LT(s._startTime, kReached) << s.bossCount;
    }
  }
  EXPECT_EQ(s.bossCount, 400);
  EXPECT_EQ(s.starProgress, 3);
  EXPECT_EQ(s._startTime, kReached);
}

TEST(GoalEvaluation, SurvivalHandsOneKeyPerQuarter) {
  MapState s;
  s._map = std::make_shared<Map>();
  s._lv = 50;
  s.TimerUpdateStart(0);
  int stagesSeen = 0;
  int lastStage = 0;
  // No engine loop runs here, so the step that TimerUpdate adds is set by hand.
  ck::Time::deltaTime = ck::Time::fixedDeltaTime;
  // 98 seconds of play at 50 ticks a second.
  for (int tick = 0; tick < 4900; ++tick) {
    s.TimerUpdate();
    s.UpdateStarProgress("S", 100);
    // Counts changes of _stage and not its value, so a stage that flickered back and forth would
    // be noticed.
    if (s._stage != lastStage) {
      ++stagesSeen;
      lastStage = s._stage;
    }
  }
  EXPECT_EQ(stagesSeen, 3);  // at 25, 50 and 75 seconds
  EXPECT_EQ(s.starProgress, 3);
  EXPECT_LT(s._startTime, kReached);
  // 200 more ticks add 4 seconds, which takes the timer from about 98 past the limit of 100.
  for (int tick = 0; tick < 200; ++tick) {
    s.TimerUpdate();
    s.UpdateStarProgress("S", 100);
  }
  EXPECT_EQ(s._startTime, kReached);  // survived: the level ends at the time limit
  // The clock is shared by the whole process, so the changed step must not reach later tests.
  ck::Time::Reset();
}

TEST(WorldState, StartsEmptyWithNoLevel) {
  MapState s;
  EXPECT_EQ(s._currentlevel, -1);
  // Life is 0 until a game begins; the 50 is given by the start of a run, not by the constructor.
  EXPECT_EQ(s._lv, 0);
  EXPECT_EQ(s._score, 0);
  EXPECT_EQ(s._startTime, 0.0f);
  EXPECT_TRUE(s._fire.empty() && s._acid.empty() && s._Boss.empty() && s._simpleBall.empty());
  EXPECT_EQ(s._map, nullptr);
  EXPECT_EQ(s._wizard, nullptr);
}

TEST(WorldState, IsCreatedOnceOnFirstUse) {
  // Dropping any state left by an earlier test forces GetOrCreate to build a new one.
  MapLoad::gMapState.reset();
  MapState& a = MapLoad::GetOrCreate();
  a._score = 12;
  EXPECT_EQ(&MapLoad::GetOrCreate(), &a);
  EXPECT_EQ(MapLoad::gMapState->_score, 12);
  MapLoad::gMapState.reset();
}

TEST(WorldState, PickupsAndKillsCount) {
  MapState s;
  s.WizardPickUpGold();
  s.WizardPickUpGold();
  s.WizardPickUpStar();
  s.WizardShootBoss(3);
  s.WizardShootBoss(4);
  s.WizardKillMob();
  EXPECT_EQ(s.goldCount, 2);
  EXPECT_EQ(s.starCount, 1);
  // Boss hits add up their damage, 3 + 4 = 7, while the other counters go up by one per event.
  EXPECT_EQ(s.bossCount, 7);
  EXPECT_EQ(s.mobCount, 1);
}

TEST(WorldState, AStarBuysTenSecondsOnlyInARace) {
  struct Case {
    // The time is reduced by 10 but not below 0, so 5 becomes 0 and not -5. In types X and S the
    // star is still counted, but the timer stays as it is.
    std::string type;
    float before, after;
  } cases[] = {{"T", 25, 15}, {"T", 5, 0}, {"T", 10, 0}, {"X", 25, 25}, {"S", 25, 25}};
  for (const auto& c : cases) {
    MapState s;
    s.currentleveltype = c.type;
    s._startTime = c.before;
    s.WizardPickUpStar();
    EXPECT_EQ(s._startTime, c.after) << c.type << " " << c.before;
    EXPECT_EQ(s.starCount, 1);
  }
}

TEST(WorldState, TimerRunsByTheStepAndStopsAtTheGoalMark) {
  MapState s;
  // A leftover stage, to show that TimerUpdateStart clears it along with setting the time.
  s._stage = 2;
  s.TimerUpdateStart(0);
  EXPECT_EQ(s._stage, 0);
  ck::Time::deltaTime = ck::Time::fixedDeltaTime;
  for (int i = 0; i < 50; ++i) s.TimerUpdate();
  // 50 steps of 0.02 are summed in floating point, so the result is close to 1 but need not be
  // exact.
  EXPECT_NEAR(s._startTime, 1.0f, 1e-4f);
  // One step of 0.02 would carry the timer past the goal mark of 10000, so it must be cut back to
  // exactly that value, and a further step must leave it there.
  s.TimerUpdateStart(9999.99f);
  s.TimerUpdate();
  EXPECT_EQ(s._startTime, kReached);
  s.TimerUpdate();
  EXPECT_EQ(s._startTime, kReached);
  ck::Time::Reset();
}

}  // namespace
