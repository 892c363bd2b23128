// The level start in the play scene: the countdown, the build in its order, the level's look,
// the wizard's placement, and what happens when a level cannot be built.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "PlayFixture.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "frontend/Settings.h"
#include "game/Fire.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/LoadMap.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/SettingsScript.h"
#include "game/SimpleBall.h"
#include "game/Wizard.h"
#include "game/WizardController.h"
#include "game/XNATest.h"
#include "mobs/Ball.h"
#include "mobs/Skulls.h"
#include "mobs/Spiders.h"
#include "world/GameScreen.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/Map.h"
#include "world/MapTile.h"
#include "world/TileSets.h"

namespace {

// Every built-in level ships with its files: a test of a missing one plays from a content
// folder that holds only the per-level table, for as long as it lives.
class ContentWithoutLevels {
 public:
  ContentWithoutLevels() : original_(ck::Resources::ContentRoot()) {
    namespace fs = std::filesystem;
    const fs::path scratch = fs::path(testing::TempDir()) / "ck-content-without-levels";
    fs::remove_all(scratch);
    fs::create_directories(scratch / "levels");
    fs::copy_file(original_ / "levels" / "LevelTable.txt", scratch / "levels" / "LevelTable.txt");
    ck::Resources::SetContentRoot(scratch);
  }
  ~ContentWithoutLevels() { ck::Resources::SetContentRoot(original_); }

 private:
  std::filesystem::path original_;
};

using PG = PlatformerGame;

class LevelStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ck::Input::Reset();
    NewGame();
  }
  void TearDown() override {
    for (auto& p : registered_) ck::Resources::Unregister(p);
    ResetGameStatics();
  }
  // A fresh game: the statics cleared, the scenes registered, a new PlatformerGame.
  static void NewGame() {
    ResetGameStatics();
    RegisterGameScenes();
    XNATest::game = std::make_unique<PlatformerGame>();
  }
  void Text(const std::string& path, const std::string& text) {
    ck::Resources::RegisterText(path, text);
    registered_.push_back(path);
  }
  // Opens the play scene for a level, as the menu does; nothing is built yet.
  LoadMap& Open(int level) {
    QueueLevel(level);
    ck::SceneManager::LoadSceneNow("Inside");
    GameObject* go = ck::GameObject::Find("LevelStart");
    return *go->GetComponent<LoadMap>();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) ck::Engine::Get().Frame(0.02);
  }
  static MapState& State() { return *MapLoad::gMapState; }
  using GameObject = ck::GameObject;
  std::vector<std::string> registered_;
};

TEST_F(LevelStart, LevelOneIsBuiltOnTheThirdFrameAndPlayBegins) {
  LoadMap& start = Open(1);
  Frames(2);
  EXPECT_EQ(PG::_gameMode, GameMode::NextLevel);
  EXPECT_FALSE(State()._map);
  EXPECT_EQ(start._mainCamera->cullingMask, 1u << 15);  // the loading view is up
  Frames(1);
  ASSERT_EQ(PG::_gameMode, GameMode::Playing);
  ASSERT_TRUE(State()._map);
  Map& map = *State()._map;
  EXPECT_EQ(map.TileCount(), 8100u);
  EXPECT_EQ(map.totalStars, 3);
  EXPECT_EQ(map.levelType, "X3");
  EXPECT_EQ(XNATest::game->_levelType, "X");
  EXPECT_EQ(XNATest::game->_Target, 3);
  EXPECT_EQ(State().levelTiles, "Tiles1");
  EXPECT_EQ(State().currentleveltype, "X");
  EXPECT_EQ(XNATest::game->collectedStars, std::string(200, ' '));

  // The wizard stands on the start cell, turned toward the exit.
  Wizard& wiz = *State()._wizard;
  ASSERT_TRUE(wiz._go);
  const ck::Vector3 p = wiz._go->transform().localPosition();
  EXPECT_NEAR(p.x, 9 * 5 + 2.578125f, 1e-3f);
  EXPECT_NEAR(p.z, 2.5f - 13 * 5 - 0.078125f, 1e-3f);
  MapTile* exitTile = nullptr;
  for (int x = 0; x < 90 && !exitTile; ++x)
    for (int y = 0; y < 90; ++y)
      if (State()._level->GetConvertedValue(x, y) == ToCode(tileType::Exit)) {
        exitTile = map.GetTile(x, y);
        break;
      }
  ASSERT_NE(exitTile, nullptr);
  ck::Vector3 toExit = exitTile->go->transform().position() - wiz._go->transform().position();
  toExit.y = 0;
  const ck::Vector3 facing = wiz._go->transform().forward();
  EXPECT_GT(glm::dot(glm::normalize(toExit), facing), 0.999f);
  EXPECT_TRUE(ck::SceneManager::ActiveScene().renderSettings.fog);
  EXPECT_FLOAT_EQ(ck::SceneManager::ActiveScene().renderSettings.fogEndDistance, 60);

  // The loading view goes away two seconds later, and the exit latch opens again.
  WizardController::Exited = true;
  Frames(101);
  EXPECT_FALSE(WizardController::Exited);
  EXPECT_NE(start._mainCamera->cullingMask, 1u << 15);
  EXPECT_FALSE(start._loading->activeSelf());
}

TEST_F(LevelStart, KeyLinksAndSwitchLampsAreReadyWhenPlayBegins) {
  Open(1);
  Frames(3);
  ASSERT_EQ(PG::_gameMode, GameMode::Playing);
  Map& map = *State()._map;
  // The gold key of the start hall opens the gold door of the east corridor.
  EXPECT_EQ(map.keyx(9, 8), 19);
  EXPECT_EQ(map.keyy(9, 8), 11);
  // The teleporters link to each other.
  EXPECT_EQ(map.keyx(24, 30), 50);
  EXPECT_EQ(map.keyx(50, 30), 24);
  // The raising lever beside the platform is lit: its platform stands on the ground.
  MapTile* sw = map.GetTile(32, 29);
  ASSERT_NE(sw, nullptr);
  EXPECT_EQ(map.GetPlatformFloorValue(32, 29), 1);
}

TEST_F(LevelStart, AMissingLevelFileBuildsAnEmptyLevel) {
  ContentWithoutLevels content;
  Text("Content/Levels/LEVEL5C", Grid({}));
  Open(5);
  ck::Log::StartCapture();
  Frames(3);
  ck::Log::StopCapture();
  EXPECT_EQ(PG::_gameMode, GameMode::Playing);
  ASSERT_TRUE(State()._map);
  EXPECT_EQ(State()._map->totalGold, 0);
  EXPECT_EQ(State()._map->TileCount(), 8100u);
}

TEST_F(LevelStart, GeneratorsGetTheirMonstersAndLevelsRebuildThem) {
  Text("Content/Levels/LEVEL7", Grid({"", " Qf iI", "    rl,"}));
  Text("Content/Levels/LEVEL7C", Grid({}));
  Open(7);
  Frames(3);
  ASSERT_EQ(PG::_gameMode, GameMode::Playing);
  ASSERT_EQ(State()._spider.size(), 2u);
  EXPECT_EQ(State()._spider[1]->name(), "MobS1");
  EXPECT_EQ(State()._spider[1]->height, 200);
  EXPECT_EQ(State()._KingSkull.size(), 1u);
  EXPECT_EQ(State()._skull.size(), 1u);
  EXPECT_EQ(State()._Ball.size(), 1u);
  EXPECT_EQ(State()._spider[0]->_go->parentObject(), GameScreen::World.get());
  EXPECT_EQ(State()._wizard->StartMapPosition, ck::Vector2(1 * 32 + 6.5f, 1 * 32 + 6.5f));
  // The next start of the same level empties the lists and fills them again.
  State()._currentlevel = 7;
  PG::_gameMode = GameMode::NextLevel;
  ck::SceneManager::LoadSceneNow("Inside");
  Frames(3);
  EXPECT_EQ(State()._spider.size(), 2u);
  EXPECT_EQ(State()._spider[0]->name(), "MobS0");
}

TEST_F(LevelStart, AFailedBuildGoesBackToTheLevelSelect) {
  struct Case {
    const char* what;
    int level;
    bool colourFile;
    const char* colour;
  };
  const Case cases[] = {
      {"no colour file", 6, false, ""},
      {"a malformed colour file", 6, true, "ab\nabc\n"},
      {"no row in the per-level table", 23, true, ""},
  };
  ContentWithoutLevels content;
  for (const Case& c : cases) {
    NewGame();
    for (auto& p : registered_) ck::Resources::Unregister(p);
    if (c.colourFile) Text("Content/Levels/LEVEL" + std::to_string(c.level) + "C", c.colour);
    Open(c.level);
    ck::Log::StartCapture();
    Frames(3);
    EXPECT_EQ(PG::_gameMode, GameMode::LevelSelect) << c.what;
    Frames(200);
    auto lines = ck::Log::StopCapture();
    // Said once for the attempt, not again on every tick that follows.
    int logged = 0;
    for (auto& l : lines)
      logged += l.channel == ck::Log::Channel::Error && l.text.find("cannot be built") != std::string::npos;
    EXPECT_EQ(logged, 1) << c.what;
    // No second attempt follows.
    PG::_gameMode = GameMode::NextLevel;
    Frames(3);
    EXPECT_EQ(PG::_gameMode, GameMode::NextLevel) << c.what;
  }
}

TEST_F(LevelStart, TheTutorialTakesItsLookFromRowZero) {
  LoadMap& start = Open(99);
  start.table = LevelTable::Parse(
      "0 #FF0000 1 3 0 0 B7 Tiles9\n"
      "99 #00FF00 2 1 0 1 G5 Tiles8\n");
  Text("Content/Levels/LEVEL99", Grid({"", " Qf f"}));
  Text("Content/Levels/LEVEL99C", Grid({}));
  Frames(3);
  ASSERT_EQ(PG::_gameMode, GameMode::Playing);
  EXPECT_EQ(State().levelTiles, "Tiles1");
  EXPECT_EQ(State()._map->levelType, "X3");
  EXPECT_EQ(GameScreen::LevelColor, ck::Color(1, 0, 0, 1));
  EXPECT_TRUE(start.MainLight->isActiveAndEnabled());
  EXPECT_FALSE(start.WizardLight->isActiveAndEnabled());
  EXPECT_FLOAT_EQ(ck::SceneManager::ActiveScene().renderSettings.fogEndDistance, 40);
  EXPECT_EQ(ck::SceneManager::ActiveScene().renderSettings.skybox, start._skyboxes[1]);
}

TEST_F(LevelStart, TheCustomMapReadsNoFilesAndColoursItsStairsCyan) {
  SettingsScript::CustomMap = Grid({"", " fSFF", " Q"});
  SettingsScript::CustomMap.pop_back();  // 90 lines, the last without a line end
  Open(100);
  Frames(3);
  ASSERT_EQ(PG::_gameMode, GameMode::Playing);
  LevelColour& colour = *State()._levelColour;
  EXPECT_TRUE(ColoursEqual(colour.GetValue(2, 1), ck::Color(0, 1, 1, 1)));  // stairs
  EXPECT_TRUE(ColoursEqual(colour.GetValue(3, 1), ck::Color(0, 1, 1, 1)));  // raised floor
  EXPECT_TRUE(ColoursEqual(colour.GetValue(1, 1), ck::Color::White()));
  EXPECT_EQ(State()._map->GetTile(3, 1)->go->name, "floor11");
}

TEST_F(LevelStart, SurroundingsFollowTheTable) {
  // Bedrock lies under the maze whenever neither open terrain nor lava is shown.
  struct Case {
    int level;
    int terrain;
    int gfx;
    bool lava, openTerrain, bedrock;
    float farPlane;
  };
  const Case cases[] = {{8, 2, 1, true, false, false, 200},
                        {4, 1, 1, false, true, false, 10000},
                        {2, 0, 1, false, false, true, 200},
                        {4, 1, 0, false, false, true, 200},
                        {30, 2, 1, false, false, true, 1234}};
  const int gfxBefore = Settings::Gfx;
  for (const Case& c : cases) {
    NewGame();
    LoadMap& start = Open(c.level);
    start.table = LevelTable::Parse(std::to_string(c.level) + " #FFFFFF 0 1 " + std::to_string(c.terrain) +
                                    " 0 X3 Tiles1\n0 #FFFFFF 0 1 0 0 X3 Tiles1\n");
    Text("Content/Levels/LEVEL" + std::to_string(c.level) + "C", Grid({}));
    Frames(1);
    start._mainCamera->farClipPlane = 1234;
    Settings::Gfx = c.gfx;  // after the settings are read at the scene's start
    Frames(2);
    ASSERT_EQ(PG::_gameMode, GameMode::Playing) << c.level;
    EXPECT_EQ(start.lava->activeSelf(), c.lava) << c.level;
    EXPECT_EQ(start.terrian->activeSelf(), c.openTerrain) << c.level;
    EXPECT_EQ(start.bedrock->activeSelf(), c.bedrock) << c.level << " at graphics level " << c.gfx;
    EXPECT_FLOAT_EQ(start._mainCamera->farClipPlane, c.farPlane) << c.level;
    if (c.lava) {
      ck::Color fog = ck::SceneManager::ActiveScene().renderSettings.fogColor;
      EXPECT_NEAR(fog.r, 0x58 / 255.0f, 1e-6f);
      EXPECT_NEAR(fog.g, 0x16 / 255.0f, 1e-6f);
    }
  }
  Settings::Gfx = gfxBefore;
}

TEST_F(LevelStart, LevelTypeTextGivesLetterAndTarget) {
  struct Case {
    const char* text;
    const char* type;
    int target;
  };
  const Case cases[] = {{"X3", "X", 3},     {"G", "G", 0},    {"Q7", "X", 3}, {"", "X", 3},
                        {"T300", "T", 300}, {"B12x", "B", 0}, {"W1", "W", 1}};
  MapState& s = MapLoad::GetOrCreate();
  s._map = std::make_shared<Map>();
  for (const Case& c : cases) {
    s._map->levelType = c.text;
    XNATest::game->GetLevelType();
    EXPECT_EQ(XNATest::game->_levelType, c.type) << c.text;
    EXPECT_EQ(XNATest::game->_Target, c.target) << c.text;
  }
}

TEST_F(LevelStart, ANumberedColouredExitMovesTheStart) {
  struct Case {
    char colour;
    int startRow;
  };
  for (const Case& c : {Case{'y', 8}, Case{'g', 12}, Case{'r', 2}}) {
    NewGame();
    LoadMap& start = Open(7);
    (void)start;
    // The start at row 2; a yellow exit numbered 2 at (5, 10) starts two rows north of it,
    // a green one two rows south, any other colour keeps the start.
    std::vector<std::string> lines(14, "     f");
    lines[2] = "     Q";
    lines[9] = "     2";
    lines[10] = "     X";
    std::vector<std::string> colours(14);
    colours[10] = std::string("     ") + c.colour;
    Text("Content/Levels/LEVEL7", Grid(lines));
    Text("Content/Levels/LEVEL7C", Grid(colours));
    Frames(3);
    ASSERT_EQ(PG::_gameMode, GameMode::Playing) << c.colour;
    Wizard& wiz = *State()._wizard;
    EXPECT_FLOAT_EQ(wiz.StartMapPosition.y, c.startRow * 32 + 6.5f) << c.colour;
    EXPECT_FLOAT_EQ(wiz.StartMapPosition.x, 5 * 32 + 6.5f) << c.colour;
  }
}

TEST_F(LevelStart, DeathShowsTheDeathViewOnce) {
  LoadMap& start = Open(1);
  Frames(3);
  ASSERT_EQ(PG::_gameMode, GameMode::Playing);
  State()._lv = 0;
  ck::Engine::Get().Frame(0.001);
  EXPECT_EQ(PG::_gameMode, GameMode::Dead);
  EXPECT_EQ(PG::_Counter, 1);
  EXPECT_TRUE(start._deadCamera->activeSelf());
  EXPECT_EQ(start._mainCamera->cullingMask, 1u << 15);
}

TEST_F(LevelStart, AfterTheWizardDiesTheNextStartHasNoMonsterOrShotOfTheLastFight) {
  ck::SceneManager::LoadSceneNow("Boot");  // the game host, which runs the ticks
  Open(1);
  Frames(3);
  ASSERT_EQ(PG::_gameMode, GameMode::Playing);
  MapState& s = State();
  ASSERT_FALSE(s._acid.empty());
  ASSERT_FALSE(s._skull.empty());
  // A fight under way: monster shots in flight, a monster sinking, a turret awake.
  for (int i = 0; i < 3; ++i)
    PlatformerGame::AddSimpleBall(s, s._wizard->mapPosition + ck::Vector2(10.0f + 3.0f * static_cast<float>(i), 0),
                                  ck::Vector2(-1, 0), 100, GameScreen::speed / 3.0f, 30, 5);
  s._acid[0]->Hit(100);
  Frames(5);
  ASSERT_EQ(s._simpleBall.size(), 3u);
  ASSERT_GT(s._acid[0]->_death, 0);
  const ck::Handle<ck::GameObject> oldAcid = s._acid[0]->_go;

  // Killed, he sees the death view; the game goes on to the screens after it by itself.
  s._lv = 0;
  Frames(1);
  ASSERT_EQ(PG::_gameMode, GameMode::Dead);
  Frames(200);
  EXPECT_NE(PG::_gameMode, GameMode::Dead);

  // The level again, as the level select starts it.
  Open(1);
  Frames(3);
  ASSERT_EQ(PG::_gameMode, GameMode::Playing);
  EXPECT_EQ(State()._lv, 50);
  EXPECT_TRUE(State()._simpleBall.empty());
  for (const auto& f : State()._fire) EXPECT_EQ(f->wobject_on(), 0);
  ASSERT_FALSE(State()._acid.empty());
  Acid& acid = *State()._acid[0];
  EXPECT_FALSE(oldAcid);  // the last level's objects went with its scene
  EXPECT_EQ(acid.lv, acid.traits().life);
  EXPECT_EQ(acid._death, 0);
  EXPECT_NE(acid._go->layer(), kLayerDyingMob);
  EXPECT_EQ(State().mobCount, 0);
}

TEST_F(LevelStart, TableRowsAreCheckedLineByLine) {
  std::vector<std::string> problems;
  LevelTable t = LevelTable::Parse(
      "# a note\n"
      "1 #102030 0 1 0 0 X3 Tiles1  the first level\n"
      "2 red 0 1 0 0 X3 Tiles1\n"
      "3 #FFFFFF 0 1\n"
      "4 #FFFFFF80 1 2 2 1 - -\n",
      &problems);
  EXPECT_TRUE(t.Has(1));
  EXPECT_FALSE(t.Has(2));
  EXPECT_FALSE(t.Has(3));
  EXPECT_TRUE(t.Has(4));
  EXPECT_EQ(problems.size(), 2u);
  EXPECT_NEAR(t.mapColours[1].g, 0x20 / 255.0f, 1e-6f);
  EXPECT_NEAR(t.mapColours[4].a, 0x80 / 255.0f, 1e-6f);
  EXPECT_EQ(t.LevelType[4], "");
  EXPECT_EQ(t.LevelTiles[1], "Tiles1");
  EXPECT_EQ(t.mapTerrain[4], 2);
  // The game's own table covers every level play can reach.
  LevelTable game = LevelTable::LoadDefault();
  for (int level = 0; level <= 22; ++level) EXPECT_TRUE(game.Has(level)) << level;
}

}  // namespace

// The table's level colour reaches the pieces: a white cell shows it, a red cell shows it times
// the cell's tint; the next level's colour replaces it. The storm comes with the storm sky.
TEST_F(LevelStart, TheLevelColourReachesThePiecesAndTheStormComesWithItsSky) {
  struct Case {
    const char* colour;
    ck::Color want;
    int sky;
  };
  const Case cases[] = {{"#FF8040", ck::Color(1, 128 / 255.0f, 64 / 255.0f, 1), 2},
                        {"#4080FF", ck::Color(64 / 255.0f, 128 / 255.0f, 1, 1), 0}};
  for (const Case& c : cases) {
    NewGame();
    LoadMap& start = Open(7);
    start.table = LevelTable::Parse(std::string("7 ") + c.colour + " " + std::to_string(c.sky) +
                                    " 1 0 0 X3 Tiles1\n0 #FFFFFF 0 1 0 0 X3 Tiles1\n");
    Text("Content/Levels/LEVEL7", Grid({"", " ff", " ff"}));
    Text("Content/Levels/LEVEL7C", Grid({"", "   ", "  r"}));
    Frames(3);
    ASSERT_EQ(PG::_gameMode, GameMode::Playing) << c.colour;
    auto colourOf = [&](int x, int y) {
      GameObject* piece = State()._map->GetTile(x, y)->go.get();
      GameObject* merged = piece ? piece->FindChild("Floor/_Combined") : nullptr;
      auto* r = merged ? merged->GetComponent<ck::MeshRenderer>() : nullptr;
      return r ? r->sharedMaterial->color : ck::Color::Clear();
    };
    const ck::Color white = colourOf(1, 1), red = colourOf(2, 2);
    EXPECT_NEAR(white.r, c.want.r, 1e-5f) << c.colour;
    EXPECT_NEAR(white.g, c.want.g, 1e-5f) << c.colour;
    EXPECT_NEAR(white.b, c.want.b, 1e-5f) << c.colour;
    const ck::Color tint = PieceTint(ck::Color(1, 0, 0, 1));
    EXPECT_NEAR(red.r, c.want.r * tint.r, 1e-5f) << c.colour;
    EXPECT_NEAR(red.g, c.want.g * tint.g, 1e-5f) << c.colour;
    EXPECT_NEAR(red.b, c.want.b * tint.b, 1e-5f) << c.colour;
    ASSERT_TRUE(start.storm);
    EXPECT_EQ(start.storm->activeSelf(), c.sky == 2) << "sky " << c.sky;
  }
}

// The minimap and its "Map" button go with the loading and death views: neither is drawn over
// them nor answers a click through them.
TEST_F(LevelStart, TheMapButtonIsHiddenWhileTheLoadingOrDeathViewIsUp) {
  LoadMap& start = Open(1);
  GameObject* map = GameObject::Find("MapCanvas");
  ASSERT_NE(map, nullptr);
  ASSERT_EQ(start.mapCanvas.get(), map);
  Frames(3);
  ASSERT_EQ(PG::_gameMode, GameMode::Playing);
  EXPECT_TRUE(start._loading->activeSelf());
  EXPECT_FALSE(map->activeSelf()) << "hidden while loading";
  Frames(101);
  EXPECT_FALSE(start._loading->activeSelf());
  EXPECT_TRUE(map->activeSelf()) << "back once the level shows";
  State()._lv = 0;
  Frames(1);
  EXPECT_TRUE(start._deadCamera->activeSelf());
  EXPECT_FALSE(map->activeSelf()) << "hidden under the death view";
}
