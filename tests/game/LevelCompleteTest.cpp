// Between levels, played headless through the real play scene: walking into the exit shows the
// level-complete view with the level's result, the next level waits until the player goes on,
// and then starts with its name and goal told; a next level whose files are missing says so on
// screen and the game goes back to the level select.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/LevelComplete.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/PlayFixture.h"

namespace {

// He starts facing the exit two cells east, a star between them.
const std::vector<std::string> kShortWalk = {"", "  fffffff", "  fQfvfXf", "  fffffff"};

class LevelComplete : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    ck::Resources::RegisterText("Content/Levels/LEVEL1", Grid(kShortWalk));
    ck::Resources::RegisterText("Content/Levels/LEVEL1C", "");
  }
  void TearDown() override {
    ResetGameStatics();
    ck::Resources::Unregister("Content/Levels/LEVEL2");
    ck::Resources::Unregister("Content/Levels/LEVEL2C");
  }
  static void Ticks(int n) {
    for (int i = 0; i < n; ++i) ck::Engine::Get().FrameWithOneTick();
  }
  static void Tap(const char* key) {
    ck::InputFeed::KeyDown(key);
    Ticks(1);
    ck::InputFeed::KeyUp(key);
    Ticks(1);
  }
  // Starts level 1 and walks him into its exit.
  static void FinishLevel1() {
    RegisterGameScenes();
    BeginGame(1);
    Ticks(160);
    ASSERT_EQ(PlatformerGame::_gameMode, GameMode::Playing);
    ck::InputFeed::KeyDown("up");
    for (int i = 0; i < 300 && MapLoad::gMapState->_currentlevel == 1; ++i) Ticks(1);
    ck::InputFeed::KeyUp("up");
    Ticks(40);  // a key still held from play does not skip the view: it takes presses after a moment
    ASSERT_EQ(PlatformerGame::prevIndex, 1) << "level 1 was not booked";
  }
};

TEST_F(LevelComplete, TheExitShowsTheResultAndTheNextLevelWaitsForThePlayer) {
  ck::Resources::RegisterText("Content/Levels/LEVEL2", Grid(kShortWalk));
  ck::Resources::RegisterText("Content/Levels/LEVEL2C", "");
  FinishLevel1();
  EXPECT_TRUE(LevelCompleteView::Waiting());
  EXPECT_TRUE(ck::ui::IsVisible("CompleteCard"));
  EXPECT_EQ(ck::ui::ReadText("CompleteTitle"), "Level 1 complete");
  EXPECT_EQ(ck::ui::ReadText("CompleteStars"), "Stars this time: 1 of 3      Best: 1 of 3");
  EXPECT_EQ(ck::ui::ReadText("CompleteGold"), "Gold 0");
  EXPECT_EQ(ck::ui::ReadText("CompleteScore").rfind("Score ", 0), 0u);
  EXPECT_EQ(PlatformerGame::_gameMode, GameMode::NextLevel) << "no play input while the view is up";
  // It waits: a while later the view is still there and level 2 is not built.
  Ticks(200);
  EXPECT_TRUE(LevelCompleteView::Waiting());
  EXPECT_EQ(PlatformerGame::_gameMode, GameMode::NextLevel);
  Tap("return");
  EXPECT_FALSE(LevelCompleteView::Waiting());
  EXPECT_FALSE(ck::ui::IsVisible("CompleteCard"));
  Ticks(10);
  EXPECT_EQ(PlatformerGame::_gameMode, GameMode::Playing);
  EXPECT_EQ(MapLoad::gMapState->_currentlevel, 2);
  // Level 2's name and goal on the loading view, and in the banner once it has gone.
  EXPECT_EQ(ck::ui::ReadText("LoadingViewLevel"), "Level 2: Lantern Halls");
  EXPECT_EQ(ck::ui::ReadText("LoadingViewGoal"), "Find the three stars");
  EXPECT_EQ(ck::ui::ReadText("BannerGoal"), "Find the three stars");
  EXPECT_FALSE(ck::ui::IsVisible("BannerCard"));
  Ticks(120);
  EXPECT_TRUE(ck::ui::IsVisible("BannerCard"));
  EXPECT_EQ(ck::ui::ReadText("GoalProgress"), "Stars 0 / 3");
  Ticks(300);
  EXPECT_FALSE(ck::ui::IsVisible("BannerCard")) << "the banner goes after a few seconds";
}

TEST_F(LevelComplete, EachWayOfGoingOnWorks) {
  ck::Resources::RegisterText("Content/Levels/LEVEL2", Grid(kShortWalk));
  ck::Resources::RegisterText("Content/Levels/LEVEL2C", "");
  for (const char* key : {"space", "mouse", "pad"}) {
    ResetGameStatics();
    ck::Resources::RegisterText("Content/Levels/LEVEL1", Grid(kShortWalk));
    ck::Resources::RegisterText("Content/Levels/LEVEL1C", "");
    FinishLevel1();
    ASSERT_TRUE(LevelCompleteView::Waiting()) << key;
    const std::string k = key;
    if (k == "space") {
      Tap("space");
    } else if (k == "mouse") {
      ck::InputFeed::MouseButton(0, true);
      Ticks(1);
      ck::InputFeed::MouseButton(0, false);
      Ticks(1);
    } else {
      ck::InputFeed::GamepadConnected(true);
      ck::InputFeed::GamepadButtonState(ck::GamepadButton::A, true);
      Ticks(1);
      ck::InputFeed::GamepadButtonState(ck::GamepadButton::A, false);
      Ticks(1);
    }
    EXPECT_FALSE(LevelCompleteView::Waiting()) << key;
  }
}

TEST_F(LevelComplete, ALevelWhoseFilesAreMissingSaysSoOnScreen) {
  // Every built-in level has its files: play from a content folder that has only the table.
  namespace fs = std::filesystem;
  const fs::path original = ck::Resources::ContentRoot();
  const fs::path scratch = fs::path(testing::TempDir()) / "ck-content-without-level-2";
  fs::remove_all(scratch);
  fs::create_directories(scratch / "levels");
  fs::copy_file(original / "levels" / "LevelTable.txt", scratch / "levels" / "LevelTable.txt");
  ck::Resources::SetContentRoot(scratch);
  struct Restore {
    fs::path root;
    ~Restore() { ck::Resources::SetContentRoot(root); }
  } restore{original};
  FinishLevel1();  // level 2 has no files
  ASSERT_TRUE(LevelCompleteView::Waiting());
  Tap("space");
  Ticks(10);
  const std::string notice = NoticeText();
  EXPECT_NE(notice.find("Level 2 cannot be played"), std::string::npos) << notice;
  EXPECT_NE(notice.find("Its files LEVEL2.txt and LEVEL2C.txt are missing"), std::string::npos) << notice;
  // The notice stays over the next scene a while, then goes.
  Ticks(200);
  EXPECT_FALSE(NoticeText().empty());
  Ticks(400);
  EXPECT_TRUE(NoticeText().empty());
}

}  // namespace
