// The game host, the tick and the game modes, run through the real engine loop.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "audio/Sound.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "frontend/HighScore.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/LoadMap.h"
#include "game/Loading.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/WizardController.h"
#include "game/XNATest.h"
#include "world/Map.h"

namespace {

using PG = PlatformerGame;

// The game keeps its mode, counter, world and host in statics, so each test begins with a reset
// and a new game, and clears them again afterwards. The tests set those statics directly and then
// step the engine to see what one tick makes of them.
class GameModeTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(); }
  void TearDown() override { ResetGameStatics(); }

  // Resets first, so a test may call it again halfway to begin afresh. Scenes must be registered
  // before BeginGame, and NewHighScore gets an empty builder so that switching to it needs no real
  // content. Without a level the game begins at the title; with one it goes straight to loading
  // that level.
  static void Start(std::optional<int> level = std::nullopt) {
    ResetGameStatics();
    RegisterGameScenes();
    ck::SceneManager::Register("NewHighScore", [](ck::Scene&) {});
    BeginGame(level);
  }
  static void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) ck::Engine::Get().FrameWithOneTick();
  }
  // Dereferences the host's game, so it may be called only once BeginGame has made it.
  static PlatformerGame& Game() { return *XNATest::game; }
  static MapState& State() { return MapLoad::GetOrCreate(); }
  static std::string Scene() { return ck::SceneManager::ActiveSceneName(); }
};

TEST_F(GameModeTest, TitleShowsFirstAndLeavesAfter150Ticks) {
  EXPECT_EQ(PG::_gameMode, GameMode::Title);
  EXPECT_EQ(Scene(), "Boot");
  Frames();
  EXPECT_EQ(Scene(), "Title");
  // The first tick loads the scene and leaves the counter at 2, not 1. The 148 ticks after it
  // therefore end at exactly 150, which still counts as waiting.
  EXPECT_EQ(PG::_Counter, 2);
  Frames(148);
  EXPECT_EQ(PG::_gameMode, GameMode::Title);
  EXPECT_EQ(PG::_Counter, 150);
  Frames();  // the counter passes 150
  EXPECT_EQ(PG::_gameMode, GameMode::LevelSelect);
  EXPECT_EQ(PG::levelIndex, 1);
  EXPECT_EQ(PG::_Counter, 0);
  // Leaving the title and opening the menu take two separate ticks: LevelSelect is visible for one
  // tick, then its own step loads Menu and sets the mode to Nothing.
  Frames();
  EXPECT_EQ(PG::_gameMode, GameMode::Nothing);
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_EQ(PG::prevIndex, -1);
}

TEST_F(GameModeTest, TitleLeadsToTheMenuWhoseReturnKeyStartsTheChosenLevel) {
  // 1 tick to show the title, 148 to reach 150, 1 to leave it and 1 to load the menu make 151.
  Frames(151);
  ASSERT_EQ(Scene(), "Menu");
  Frames();
  EXPECT_EQ(ck::ui::ReadText("ButtonStart"), "Play level 1");  // the keys start on it
  // Leftovers of an earlier run: starting a level from the menu must replace them with score 0 and
  // life 50.
  State()._score = 99;
  State()._lv = 3;
  ck::InputFeed::Tap("return");
  // The number of ticks spent in the loading scene is not what is tested, so the loop waits for
  // Inside, with a bound of 10 so that a failure cannot hang the test.
  for (int i = 0; i < 10 && Scene() != "Inside"; ++i) Frames();
  EXPECT_EQ(Scene(), "Inside");
  EXPECT_EQ(PG::_gameMode, GameMode::NextLevel);
  EXPECT_EQ(PG::levelIndex, 1);
  EXPECT_EQ(State()._currentlevel, 1);
  EXPECT_EQ(State()._lv, 50);
  EXPECT_EQ(State()._score, 0);
  EXPECT_EQ(State()._firef, 1);
  EXPECT_FALSE(PG::loadLevel);
}

TEST_F(GameModeTest, ReleasingSpaceLeavesTheTitleAtOnce) {
  Frames(3);
  ck::InputFeed::KeyDown("space");
  Frames();
  EXPECT_EQ(PG::_gameMode, GameMode::Title);  // held is not enough
  // The step reacts to the release, so a key that is still down from an earlier screen does not
  // skip the title.
  ck::InputFeed::KeyUp("space");
  Frames();
  EXPECT_EQ(PG::_gameMode, GameMode::LevelSelect);
}

// One tick of the mode step from a given state.
struct ModeCase {
  const char* what;
  GameMode mode;
  int counter;
  int level;  // the world state's _currentlevel
  // 500 is enough to enter the high-score table and 0 is not, which decides where a finished death
  // or quit leads.
  int score;
  bool releaseSpace;
  // 1 keeps the entry waiting and 2 confirms it.
  int selectedItem;  // of the high-score entry
  GameMode expectedMode;
  // Showing a scene moves the counter on by more than the tick itself: the title goes from 0 to 2,
  // and Completed goes from 0 or 1 to 3. From there on a tick adds 1, so the scene is not loaded a
  // second time.
  int expectedCounter;
  const char* expectedScene;  // the active scene after the tick ("Boot": none was loaded)
  int expectedLevelIndex;     // -1: untouched
};

// For the title and death rows, 150 is the last waiting value and the tick that finds it leaves
// the mode. Quitting starts at 200, already past the wait, so it leaves on its first tick. Levels
// 99 and 100 go to LevelSelect even with a score of 500 and keep levelIndex, where the other rows
// that return to the level select from a title, death or quit set it to 1.
const ModeCase kModeCases[] = {
    {"title first tick", GameMode::Title, 0, -1, 0, false, 1, GameMode::Title, 2, "Title", -1},
    {"title waiting", GameMode::Title, 149, -1, 0, false, 1, GameMode::Title, 150, "Boot", -1},
    {"title done waiting", GameMode::Title, 150, -1, 0, false, 1, GameMode::LevelSelect, 0, "Boot", 1},
    {"title space", GameMode::Title, 5, -1, 0, true, 1, GameMode::LevelSelect, 0, "Boot", 1},
    {"end is handled like title", GameMode::End, 150, 3, 500, false, 1, GameMode::LevelSelect, 0, "Boot", 1},
    {"death in a level loads no scene", GameMode::Dead, 1, 5, 500, false, 1, GameMode::Dead, 2, "Boot", -1},
    {"death then a new high score", GameMode::Dead, 150, 5, 500, false, 1, GameMode::NewHighScore, 0, "NewHighScore",
     -1},
    {"death without a high score", GameMode::Dead, 150, 5, 0, false, 1, GameMode::LevelSelect, 0, "Boot", 1},
    {"death, space", GameMode::Dead, 7, 5, 0, true, 1, GameMode::LevelSelect, 0, "Boot", 1},
    {"quit with a high score", GameMode::DeadMenu, 200, 5, 500, false, 1, GameMode::NewHighScore, 0, "NewHighScore",
     -1},
    {"quit without a high score", GameMode::DeadMenu, 200, 5, 0, false, 1, GameMode::LevelSelect, 0, "Boot", 1},
    {"death on level 21 shows Completed", GameMode::Dead, 1, 21, 500, false, 1, GameMode::Dead, 3, "Completed", -1},
    {"death on level 22 shows Completed", GameMode::Dead, 0, 22, 500, false, 1, GameMode::Dead, 3, "Completed", -1},
    {"Completed is asked for once", GameMode::Dead, 2, 21, 500, false, 1, GameMode::Dead, 3, "Boot", -1},
    {"tutorial skips the high score", GameMode::Dead, 150, 99, 500, false, 1, GameMode::LevelSelect, 0, "Boot", -1},
    {"custom map skips the high score", GameMode::DeadMenu, 200, 100, 500, false, 1, GameMode::LevelSelect, 0, "Boot",
     -1},
    {"level select opens the menu", GameMode::LevelSelect, 0, 4, 0, false, 1, GameMode::Nothing, 0, "Menu", -1},
    {"name entry waits", GameMode::NewHighScore, 0, 5, 300, false, 1, GameMode::NewHighScore, 0, "Boot", -1},
    {"name entry confirmed", GameMode::NewHighScore, 0, 5, 300, false, 2, GameMode::LevelSelect, 0, "Boot", 0},
    {"nothing", GameMode::Nothing, 9, 5, 0, true, 1, GameMode::Nothing, 9, "Boot", -1},
    {"paused", GameMode::Paused, 9, 5, 0, true, 1, GameMode::Paused, 9, "Boot", -1},
    {"settings", GameMode::Settings, 9, 5, 0, true, 1, GameMode::Settings, 9, "Boot", -1},
    {"high score", GameMode::HighScore, 9, 5, 0, true, 1, GameMode::HighScore, 9, "Boot", -1},
    {"next level", GameMode::NextLevel, 9, 5, 0, true, 1, GameMode::NextLevel, 9, "Boot", -1},
    {"playing without a wizard", GameMode::Playing, 9, 5, 0, true, 1, GameMode::Playing, 9, "Boot", -1},
};

TEST_F(GameModeTest, ModeStepTransitions) {
  for (const ModeCase& c : kModeCases) {
    SCOPED_TRACE(c.what);
    // A new start for each row puts the active scene back to Boot, which is how a row can tell
    // that its tick loaded no scene.
    Start();
    PG::_gameMode = c.mode;
    PG::_Counter = c.counter;
    // A mark that no transition in the table writes, so an untouched index can be told from one
    // set to 0 or 1.
    PG::levelIndex = -1;
    State()._currentlevel = c.level;
    State()._score = c.score;
    // Non-zero counts make the clearing visible: the sum falls from 16 to 0.
    State().starCount = State().goldCount = State().bossCount = State().mobCount = 4;
    Game()._newHighScore.SelectedItem = c.selectedItem;
    // Starts as false, so finding it true below proves that the change to the name entry asked for
    // the name.
    Game()._newHighScore.needEndtry = false;
    if (c.releaseSpace) ck::InputFeed::Tap("space");
    Frames();
    EXPECT_EQ(PG::_gameMode, c.expectedMode);
    EXPECT_EQ(PG::_Counter, c.expectedCounter);
    EXPECT_EQ(Scene(), c.expectedScene);
    EXPECT_EQ(PG::levelIndex, c.expectedLevelIndex);
    // The title and death modes clear the counts on any tick, including those that merely wait,
    // and not just on the way out.
    if (c.mode == GameMode::Title || c.mode == GameMode::Dead || c.mode == GameMode::DeadMenu) {
      EXPECT_EQ(State().goldCount + State().bossCount + State().mobCount + State().starCount, 0);
    }
    // The row that is already in the name entry is left out, because the entry is prepared on the
    // way in and not again while it waits.
    if (c.expectedMode == GameMode::NewHighScore && c.mode != GameMode::NewHighScore) {
      EXPECT_EQ(Game()._newHighScore.SelectedItem, 1);
      EXPECT_TRUE(Game()._newHighScore.needEndtry);
    }
  }
}

TEST_F(GameModeTest, ConfirmedNameEntersTheTableAndEndsTheRun) {
  // Both ways of confirming must have the same result, so the same checks run after the return key
  // and after the confirm item.
  for (bool byReturnKey : {false, true}) {
    SCOPED_TRACE(byReturnKey ? "return key" : "confirm item");
    Start();
    PG::_gameMode = GameMode::NewHighScore;
    State()._score = 300;
    Game()._newHighScore._name = "ANN";
    if (byReturnKey)
      ck::InputFeed::Tap("return");
    else
      Game()._newHighScore.SelectedItem = 2;
    // One tick does the whole hand-over: it stores the name and score, rebuilds the displayed
    // list, clears the score and returns to the level select.
    Frames();
    std::string name;
    int score = 0, difficulty = 0;
    HighScoreTable::GetScore(0, name, score, difficulty);
    EXPECT_EQ(name, "ANN");
    EXPECT_EQ(score, 300);
    EXPECT_EQ(Game()._highScore.Scores[0], "ANN 300");
    EXPECT_EQ(State()._score, 0);
    EXPECT_EQ(PG::levelIndex, 0);
    EXPECT_EQ(PG::_gameMode, GameMode::LevelSelect);
    // The selection must go back to 1; if it stayed at 2, the next name entry would count as
    // confirmed on its first tick.
    EXPECT_EQ(Game()._newHighScore.SelectedItem, 1);
  }
}

TEST_F(GameModeTest, ReleasingFire1OnTheNameEntryAsksForTheNameAgain) {
  PG::_gameMode = GameMode::NewHighScore;
  Game()._newHighScore.needEndtry = false;
  // Pressed and released in frames too short for a tick: the next tick still sees it.
  ck::InputFeed::KeyDown("left ctrl");
  // Two frames of 1 ms stay far below the fixed step of 20 ms, so no tick runs between the press
  // and the release. The check that needEndtry is still false confirms this, and the release has
  // to be kept for the tick that follows.
  ck::Engine::Get().Frame(0.001);
  ck::InputFeed::KeyUp("left ctrl");
  ck::Engine::Get().Frame(0.001);
  EXPECT_FALSE(Game()._newHighScore.needEndtry);
  Frames();
  EXPECT_TRUE(Game()._newHighScore.needEndtry);
  EXPECT_EQ(Game()._newHighScore.SelectedItem, 1);
  EXPECT_EQ(PG::_gameMode, GameMode::NewHighScore);
}

TEST_F(GameModeTest, DeathOnLevel21ShowsCompletedThenOffersTheHighScore) {
  PG::_gameMode = GameMode::Dead;
  PG::_Counter = 1;  // as the death handler leaves it
  State()._currentlevel = 21;
  State()._score = 800;
  // The counter goes from 1 to 3 as Completed is loaded. 147 more ticks bring it to 150, still
  // Dead, and the next one moves on to the name entry.
  Frames();
  EXPECT_EQ(Scene(), "Completed");
  EXPECT_EQ(ck::ui::ReadText("Completed"), "Completed");
  EXPECT_EQ(ck::ui::ReadText("FinalScore"), "Score 800");
  Frames(147);
  EXPECT_EQ(PG::_gameMode, GameMode::Dead);
  EXPECT_EQ(Scene(), "Completed");
  Frames();
  EXPECT_EQ(PG::_gameMode, GameMode::NewHighScore);
  EXPECT_EQ(Scene(), "NewHighScore");
}

TEST_F(GameModeTest, DeathInTheTutorialEndsOnTheEndScreenWithItsOwnWords) {
  PG::_gameMode = GameMode::Dead;
  PG::_Counter = 1;
  State()._currentlevel = 99;
  // A score that would qualify in a normal level, so that reaching LevelSelect below is due to
  // level 99 and not to a low score.
  State()._score = 800;
  Frames();
  EXPECT_EQ(Scene(), "Completed");
  EXPECT_EQ(ck::ui::ReadText("Completed"), "Tutorial over");
  ck::InputFeed::Tap("space");
  Frames();
  EXPECT_EQ(PG::_gameMode, GameMode::LevelSelect);  // no high score from the tutorial
}

TEST_F(GameModeTest, ConfirmingTheQuitPanelLeavesAtOnce) {
  Frames();
  PG::_gameMode = GameMode::DeadMenu;  // what the quit panel's yes does
  PG::_Counter = 200;
  State()._currentlevel = 6;
  State()._score = 0;
  // HandleInput is called directly, without a frame, to show that the mode changes inside the call
  // and does not wait for the next tick.
  Game().HandleInput();
  EXPECT_EQ(PG::_gameMode, GameMode::LevelSelect);
  EXPECT_EQ(PG::levelIndex, 1);

  PG::_gameMode = GameMode::DeadMenu;
  PG::_Counter = 200;
  // The same quit with a score above 0 has to pass through the name entry first.
  State()._score = 10;
  Game().HandleInput();
  EXPECT_EQ(PG::_gameMode, GameMode::NewHighScore);
}

TEST_F(GameModeTest, NoInputIsReadWhileALevelLoads) {
  PG::_gameMode = GameMode::NextLevel;
  // No key is down, so a poll would turn these flags to false. Finding them still true after a
  // tick proves that polling was skipped in NextLevel.
  Game()._control.Up = true;
  Game()._control.Space = true;
  Frames();
  EXPECT_TRUE(Game()._control.Up);
  EXPECT_TRUE(Game()._control.Space);
  PG::_gameMode = GameMode::Nothing;
  Frames();
  EXPECT_FALSE(Game()._control.Up);  // polled again: no key is held
  EXPECT_FALSE(Game()._control.Space);
}

TEST_F(GameModeTest, ThePlayingStepsNeedAWorldWithAMap) {
  PG::_gameMode = GameMode::Playing;
  Game().fc = 7;
  Frames();  // no map yet: only the mode and display steps
  EXPECT_EQ(Game().fc, 7);
  EXPECT_EQ(State()._startTime, 0.0f);

  // A default-built map is enough to switch the playing steps on; there is still no wizard.
  State()._map = std::make_shared<Map>();
  Frames();
  EXPECT_EQ(Game().fc, 8);
  EXPECT_FLOAT_EQ(State()._startTime, 0.02f);  // the level timer runs by the fixed step

  // 499 goes to 500 and stays there for a tick; the next one passes 500 and resets the count, so
  // the limit itself is still a legal value.
  Game().fc = 499;
  Frames();
  EXPECT_EQ(Game().fc, 500);
  Frames();
  EXPECT_EQ(Game().fc, 0);  // past 500 the shots are cleared and the count starts over
}

TEST_F(GameModeTest, HostMakesOneGameAndSurvivesEverySceneSwitch) {
  ASSERT_NE(XNATest::game, nullptr);
  // The bare pointer is kept only to compare identity later: the same game object must outlive the
  // scene changes.
  PlatformerGame* game = XNATest::game.get();
  ASSERT_TRUE(XNATest::soungGo);
  EXPECT_FALSE(XNATest::soungGo->activeSelf());
  // Music goes through the source on the carrier object, so the two must be the same component.
  EXPECT_EQ(MediaPlayer::audioSource.get(), XNATest::soungGo->GetComponent<ck::AudioSource>());

  // 151 ticks lead to the menu, and the 2 extra ones let it settle before its button is pressed.
  Frames(153);  // Title, Menu
  ASSERT_TRUE(ck::ui::Press("ButtonStart"));
  Frames(8);  // Loading, Inside
  EXPECT_EQ(Scene(), "Inside");
  EXPECT_EQ(XNATest::game.get(), game);
  EXPECT_TRUE(XNATest::soungGo);
  EXPECT_NE(ck::GameObject::Find("GameHost"), nullptr);

  // Loading the scene that holds the host again does not make a second host.
  ck::SceneManager::LoadSceneNow("Boot");
  Frames();
  // A host may sit in the persistent scene or in the one just loaded, so both are searched. In the
  // active scene, an object already marked for destruction is not counted, since it can still be
  // listed there.
  int hosts = 0;
  ck::SceneManager::PersistentScene().ForEachObject([&](ck::GameObject& go) {
    if (go.GetComponent<XNATest>()) ++hosts;
  });
  ck::SceneManager::ActiveScene().ForEachObject([&](ck::GameObject& go) {
    if (go.GetComponent<XNATest>() && !go.pendingDestroy()) ++hosts;
  });
  EXPECT_EQ(hosts, 1);
  EXPECT_EQ(XNATest::game.get(), game);
}

TEST_F(GameModeTest, LevelFlagStartsANewGameAtThatLevel) {
  // SetUp has already begun a game at the title, so the statics are cleared again. Start is not
  // used, because the Exited flag has to be set between the reset and BeginGame to show that
  // BeginGame clears it.
  ResetGameStatics();
  RegisterGameScenes();
  WizardController::Exited = true;  // as the last run left it
  BeginGame(7);
  EXPECT_FALSE(WizardController::Exited);
  EXPECT_EQ(PG::_gameMode, GameMode::NextLevel);
  EXPECT_EQ(PG::levelIndex, 7);
  EXPECT_EQ(PG::prevIndex, -1);
  // The world state is already filled in before the first frame, so the loading scene can rely on
  // the level number.
  EXPECT_EQ(State()._currentlevel, 7);
  EXPECT_EQ(State()._lv, 50);
  EXPECT_EQ(State()._score, 0);
  EXPECT_EQ(State()._firef, 1);
  Frames(2);
  EXPECT_EQ(Scene(), "Loading");
  Frames(2);
  EXPECT_EQ(Scene(), "Inside");
  // The title step would have left at least 2 here.
  EXPECT_EQ(PG::_Counter, 0);  // the title was never shown
  EXPECT_FALSE(PG::loadLevel);
}

TEST_F(GameModeTest, TheKeepsMusicPlaysOnTheCarrierWhenALevelStarts) {
  Start(1);
  // Waits for the mode and not for the scene, because Inside can be active before play has begun;
  // 20 ticks bound the wait.
  for (int i = 0; i < 20 && PG::_gameMode != GameMode::Playing; ++i) Frames();
  ASSERT_EQ(PG::_gameMode, GameMode::Playing);
  ASSERT_TRUE(XNATest::soungGo);
  EXPECT_TRUE(XNATest::soungGo->activeSelf());
  ck::NullMixer* mixer = ck::GetNullMixer();
  ASSERT_NE(mixer, nullptr);
  ASSERT_FALSE(mixer->played().empty());
  const auto& music = mixer->played().back();
  EXPECT_EQ(music.clip, "Music");
  EXPECT_TRUE(music.music);
  EXPECT_TRUE(music.loop);
  EXPECT_FLOAT_EQ(music.volume, 0.5f);
  // Activating the carrier and starting the music are separate events, and together they must lead
  // to a single playback.
  EXPECT_EQ(mixer->CountPlayed("Music"), 1u);  // once, not restarted by the carrier
}

TEST_F(GameModeTest, LoadingScreenIsDrawnOnceThenLoadsThePlayScene) {
  ck::SceneManager::LoadSceneNow("Loading");
  // Any level other than 1 would do here; it makes the drop to 1 by the loading screen visible.
  ck::QualitySettings::SetQualityLevel(4);
  PG::_gameMode = GameMode::NextLevel;
  // The first frame has to stay in Loading so that the screen is seen before the play scene takes
  // over on the second.
  Frames();
  EXPECT_EQ(Scene(), "Loading");
  EXPECT_EQ(ck::QualitySettings::GetQualityLevel(), 1);
  Frames();
  EXPECT_EQ(Scene(), "Inside");
}

TEST_F(GameModeTest, SceneLoaderRestartsInPlaceInsideThePlayScene) {
  // Builds a small Inside scene with just the loader and the three views that LoadLevel switches,
  // so the restart is tested without a real level.
  ck::SceneManager::Register("Inside", [](ck::Scene&) {
    ck::GameObject::Create("Loader")->AddComponent<LoadNextLevelQuick>();
    ck::GameObject* view = ck::GameObject::Create("LoadingView");
    view->SetActive(false);
    LoadMap::loading = view;
    LoadMap::_DualJ = ck::GameObject::Create("DualJ");
    LoadMap::_LeftJ = ck::GameObject::Create("LeftJ");
  });
  ck::SceneManager::LoadSceneNow("Inside");
  LoadMap::_start = 0;
  // LoadLevel acts at once on the mode, the flag and the views; the loader component picks the
  // flag up on the next frame and clears it.
  PG::LoadLevel("Inside");
  EXPECT_EQ(PG::_gameMode, GameMode::NextLevel);
  EXPECT_TRUE(PG::loadLevel);
  EXPECT_TRUE(LoadMap::loading->activeSelf());  // the loading view covers the change
  EXPECT_FALSE(LoadMap::_DualJ->activeSelf());
  EXPECT_FALSE(LoadMap::_LeftJ->activeSelf());
  Frames(1);
  EXPECT_FALSE(PG::loadLevel);
  EXPECT_EQ(LoadMap::_start, 3);
  Frames(2);
  EXPECT_EQ(Scene(), "Inside");
  // These statics still refer to objects of this test's scene, so they are emptied, and _start is
  // set back, to keep them out of later tests.
  LoadMap::loading.reset();
  LoadMap::_DualJ.reset();
  LoadMap::_LeftJ.reset();
  LoadMap::_start = 0;
}

TEST_F(GameModeTest, IsStartableLevel) {
  // Samples both sides of the gaps: 22 is accepted and 23 is not, 98 is refused just before 99,
  // and 101 just after 100.
  for (int ok : {1, 20, 21, 22, 99, 100}) EXPECT_TRUE(IsStartableLevel(ok)) << ok;
  for (int bad : {-1, 0, 23, 98, 101}) EXPECT_FALSE(IsStartableLevel(bad)) << bad;
}

}  // namespace
