// Booking an ended level: the star string, the stored progress and the order of the levels.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "world/Map.h"

namespace {

using PG = PlatformerGame;

// Drives the game's mode step without playing a level. Each test sets up the state a finished
// level leaves behind, calls HandleInput once, then reads the result from the game's statics, the
// MapState and the key-value store. Those three outlive the game object, so SetUp and TearDown
// both reset them.
class Progression : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    // The scenes are empty because the tests look only at which scene is active, not at what it
    // contains.
    ck::SceneManager::Register("Play", [](ck::Scene&) {});
    ck::SceneManager::Register("Inside", [](ck::Scene&) {});
    ck::SceneManager::LoadSceneNow("Play");
    game = std::make_unique<PlatformerGame>();
    MapLoad::GetOrCreate()._wizard = std::make_shared<Wizard>(MapLoad::GetOrCreate());
  }
  void TearDown() override {
    game.reset();
    ResetGameStatics();
  }

  static MapState& State() { return MapLoad::GetOrCreate(); }
  static ck::KeyValueStore& Store() { return ck::PlayerPrefs(); }

  // Plays level `level` to its exit with the given star result, and runs one mode step.
  void Finish(int level, int starProgress) {
    // An ended level shows as _currentlevel standing one above levelIndex while the mode is
    // Playing. All three have to be set before the step, or it has no level to book.
    PG::_gameMode = GameMode::Playing;
    PG::levelIndex = level;
    State()._currentlevel = level + 1;  // the exit raises it
    State().starProgress = starProgress;
    game->HandleInput();
  }
  // Whether the step asked for the play scene.
  static bool LoadsInside() {
    // A requested load stays pending until it is processed, so this call also switches the active
    // scene. Go back to "Play" before using it to check another step.
    ck::SceneManager::ProcessPendingLoad();
    return ck::SceneManager::ActiveSceneName() == "Inside";
  }
  // A star string with the given digits from position 1 on.
  static std::string Stars(const std::string& digits) { return " " + digits + std::string(99 - digits.size(), ' '); }

  std::unique_ptr<PlatformerGame> game;
};

}  // namespace

// With nothing stored the highest level counts as 1, so SetMaxLevel(1, ...) returns 1.
TEST_F(Progression, FreshInstallReadsLevelOneAndNoStars) {
  EXPECT_EQ(PG::GetStars(), std::string(200, ' '));
  EXPECT_EQ(PG::SetMaxLevel(1, "x"), 1);
  Store().SetString("Stars", "");
  EXPECT_EQ(PG::GetStars(), std::string(200, ' '));
}

TEST_F(Progression, BookingAStarResult) {
  struct Case {
    const char* what;
    std::string stars;
    int storedMax;  // 0: none stored
    int level, progress;
    char digit;  // at the level's position afterwards
    int progressAfter;
    // The level plus one, unless the stored value is already as high: level 4 lifts 3 to 5, while
    // level 5 leaves 6 as it is.
    int maxAfter;
  } cases[] = {
      {"a better result is written", Stars("1111"), 3, 4, 2, '2', 2, 5},
      {"a worse result leaves the digit", Stars("33333"), 6, 5, 2, '3', 2, 6},
      {"more than three counts as three", Stars(""), 0, 5, 5, '3', 3, 6},
      {"no stars leaves the string and unlocks the next level", Stars("2"), 0, 1, 0, '2', 0, 2},
      {"a negative result is no result", Stars(""), 0, 7, -4, ' ', -4, 8},
      {"an empty star string is filled with spaces", "", 0, 3, 1, '1', 1, 4},
      {"a short star string is padded", "  ", 0, 9, 3, '3', 3, 10},
  };
  for (const Case& c : cases) {
    Store().DeleteAll();
    // A 0 leaves the key absent instead of storing a zero.
    if (c.storedMax) Store().SetInt("MaxLevel", c.storedMax);
    game->collectedStars = c.stars;
    // prevIndex holds the level booked last. Setting it to -1 keeps one case from blocking the
    // booking of the next.
    PG::prevIndex = -1;
    // Starts above zero so that the check for 0 below proves a reset.
    State().starCount = 4;
    Finish(c.level, c.progress);
    // Stops the test before the next line could index past the end of a string that was not
    // padded.
    ASSERT_GT(game->collectedStars.size(), static_cast<size_t>(c.level)) << c.what;
    EXPECT_EQ(game->collectedStars[c.level], c.digit) << c.what;
    EXPECT_EQ(State().starProgress, c.progressAfter) << c.what;
    EXPECT_EQ(Store().GetInt("MaxLevel"), c.maxAfter) << c.what;
    EXPECT_EQ(Store().GetString("Stars"), game->collectedStars) << c.what;
    EXPECT_EQ(State().starCount, 0) << c.what;
    EXPECT_EQ(PG::prevIndex, c.level) << c.what;
    EXPECT_EQ(PG::levelIndex, c.level + 1) << c.what;
    EXPECT_EQ(State()._currentlevel, c.level + 1) << c.what;
    EXPECT_TRUE(LoadsInside()) << c.what;
  }
}

TEST_F(Progression, MaxLevelIsNeverLowered) {
  Store().SetInt("MaxLevel", 15);
  EXPECT_EQ(PG::SetMaxLevel(4, "s"), 15);
  EXPECT_EQ(Store().GetInt("MaxLevel"), 15);
  // The star string is written even when the stored level stays put.
  EXPECT_EQ(Store().GetString("Stars"), "s");
  EXPECT_EQ(PG::SetMaxLevel(-3, "t"), 15);
  Store().DeleteAll();
  PG::SetMaxLevel(-3, "t");
  EXPECT_FALSE(Store().HasKey("MaxLevel")) << "level 1 is not above the absent value 1";
}

TEST_F(Progression, StarsOfLevelsOneToTwentyCount) {
  std::string stars = Stars("33333333333333333333");  // 20 × 3
  stars[0] = '9';                                     // position 0 is never read
  stars[21] = '3';                                    // nor are levels 21 and 22
  stars[22] = '3';
  // Counting positions 0, 21 and 22 as well would give 60 + 9 + 3 + 3 = 75.
  EXPECT_EQ(PG::TotalStarCount(stars), 60);
  // Spaces and letters add nothing, which leaves 1 + 2.
  EXPECT_EQ(PG::TotalStarCount(Stars("1 2 x")), 3);
  EXPECT_EQ(PG::TotalStarCount(""), 0);
}

TEST_F(Progression, TheOrderOfTheLevels) {
  // Sixteen threes and a one make 48 + 1 = 49, one short of the 50 that open level 21. The result
  // of level 20 is booked before the choice is made, so a single star there is enough.
  const std::string fortyNine = Stars(
      "3333333333333333"
      "1");  // 49 in levels 1 to 17
  struct Case {
    const char* what;
    std::string stars;
    int level, progress;
    int next;  // 0: the run ends
  } cases[] = {
      {"1 to 2", Stars(""), 1, 3, 2},
      {"19 to 20", Stars(""), 19, 0, 20},
      {"20 with 49 stars skips 21", fortyNine, 20, 0, 22},
      {"20 with its own star reaching 50 goes to 21", fortyNine, 20, 1, 21},
      {"21 to 22", Stars("33333333333333333333"), 21, 2, 22},
      {"after 22 the run is complete", Stars("33333333333333333333"), 22, 3, 0},
      {"after 22 with few stars too", Stars(""), 22, 0, 0},
  };
  for (const Case& c : cases) {
    game->collectedStars = c.stars;
    PG::prevIndex = -1;
    State()._score = 100;
    Finish(c.level, c.progress);
    if (c.next) {
      EXPECT_EQ(PG::levelIndex, c.next) << c.what;
      EXPECT_EQ(State()._currentlevel, c.next) << c.what;
      EXPECT_EQ(PG::_gameMode, GameMode::Playing) << c.what;
      EXPECT_EQ(State()._score, 100) << c.what;
      EXPECT_TRUE(LoadsInside()) << c.what;
    } else {
      EXPECT_EQ(PG::_gameMode, GameMode::Dead) << c.what;
      // Completing the run adds 50 to the score; moving on to another level leaves it at 100.
      EXPECT_EQ(State()._score, 150) << c.what;
      EXPECT_GT(State()._currentlevel, Map::MaxLevel + 2) << c.what;
    }
    // Leaves "Inside", so that the next case's LoadsInside cannot pass on the scene this one
    // loaded.
    ck::SceneManager::LoadSceneNow("Play");
  }
  // "MaxLevel" takes the level after the one finished, before any skip.
  Store().DeleteAll();
  game->collectedStars = Stars("");
  PG::prevIndex = -1;
  Finish(20, 0);
  EXPECT_EQ(Store().GetInt("MaxLevel"), 21);
  EXPECT_EQ(PG::levelIndex, 22);
}

TEST_F(Progression, CompletingTheRunShowsTheCompletedScene) {
  ck::SceneManager::Register("Completed", [](ck::Scene&) {});
  game->collectedStars = Stars("");
  // The first step only sets the mode to Dead; it takes the second HandleInput below to request
  // the closing scene.
  Finish(22, 1);
  ASSERT_EQ(PG::_gameMode, GameMode::Dead);
  game->HandleInput();  // the death and end step
  ck::SceneManager::ProcessPendingLoad();
  EXPECT_EQ(ck::SceneManager::ActiveSceneName(), "Completed");
}

TEST_F(Progression, TutorialAndCustomMapAreNeverBooked) {
  for (int level : {99, 100}) {
    Store().DeleteAll();
    PG::prevIndex = -1;
    Finish(level, 3);
    EXPECT_EQ(PG::_gameMode, GameMode::LevelSelect) << level;
    EXPECT_FALSE(Store().HasKey("Stars")) << level;
    EXPECT_FALSE(Store().HasKey("MaxLevel")) << level;
    // The unchanged -1 shows that the booking was skipped altogether, not merely that nothing was
    // stored.
    EXPECT_EQ(PG::prevIndex, -1) << level;
  }
}

TEST_F(Progression, ALevelIsBookedOnce) {
  game->collectedStars = Stars("");
  Finish(3, 2);
  ck::SceneManager::LoadSceneNow("Play");
  // The next level has not started yet when a later tick sees level 3 ended again.
  PG::levelIndex = 3;
  State()._currentlevel = 4;
  State().starProgress = 3;
  game->HandleInput();
  EXPECT_EQ(game->collectedStars[3], '2');
  EXPECT_EQ(PG::levelIndex, 3);
}
