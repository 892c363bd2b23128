// The head-up display (life bar, score, the carried key's picture, the star picture) in the play
// scene's widgets, the display step of the tick, and the frame-rate governor's counters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "frontend/Settings.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/Hud.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "game/XNATest.h"
#include "world/GameScreen.h"
#include "world/TileType.h"

namespace {

using ck::Color;
using ck::GameObject;
namespace ui = ck::ui;

const Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
const Color kDarkRed{0.5f, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

int Code(tileType t) { return ToCode(t); }

TEST(HudPictures, CarriedKeyPictureFollowsItsNameThenItsColour) {
  struct Case {
    tileType kind;
    Color colour;
    const char* name;
    const char* path;
  } cases[] = {
      {tileType::Key2, kGreen, "Tiles2/key_gold_2", "Prefabs/Tiles2/Inv_key_gold_2"},
      {tileType::Key1, kYellow, "key_gold_1", "Prefabs/Tiles2/Inv_key_gold_1"},
      {tileType::Key3, kGrey, "a_key_silver_1", "Prefabs/Tiles2/Inv_key_silver_1"},
      {tileType::Key1, kGrey, "key_silver_2", "Prefabs/Tiles2/Inv_key_silver_2"},
      {tileType::Key2, kYellow, "Key2", "Prefabs/yellow/Key2"},
      {tileType::Key3, kGrey, "", "Prefabs/gray/Key3"},
      {tileType::Key1, kDarkRed, "key_gold_3", "Prefabs/darkred/Key1"},
      {tileType::Key1, kGreen, "key_gold", "Prefabs/Key1"},
      {tileType::Key2, Color(1, 235.0f / 255.0f, 4.0f / 255.0f, 0.99f), "", "Prefabs/Key2"},
      {tileType::Door1, kYellow, "key_gold_1", ""},
      {tileType::Floor1, kYellow, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameScreen::KeyPicturePath(Code(c.kind), c.colour, c.name), c.path) << c.name << " " << Code(c.kind);
}

// A picture resource as the content makes them: a sprite asset and a prefab showing it.
std::shared_ptr<ck::Sprite> Picture(const std::string& path) {
  auto s = std::make_shared<ck::Sprite>();
  s->name = path;
  ck::Resources::RegisterAsset(path, s);
  ck::Resources::RegisterPrefab(path, [s](GameObject& root) { root.AddComponent<ck::SpriteRenderer>()->sprite = s; });
  return s;
}

class Hud : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    ck::SceneManager::Register("HudScene", [](ck::Scene&) { BuildHud(); });
    ck::SceneManager::LoadSceneNow("HudScene");
    for (int i = 0; i <= 3; ++i) stars.push_back(Picture("Prefabs/Score" + std::to_string(i)));
    yellowKey2 = Picture("Prefabs/yellow/Key2");
    goldKey2 = Picture("Prefabs/Tiles2/Inv_key_gold_2");
    screen.Init("");
    bar = ui::Find<ui::Slider>("UIHeartSlider");
    score = ui::Find<ui::Text>("UIScore");
    inv = ui::Find<ui::Image>("Inventory");
    star = ui::Find<ui::Image>("StarScore");
    ASSERT_TRUE(bar && score && inv && star);
  }
  void TearDown() override {
    ck::Resources::Clear();
    ResetGameStatics();
  }
  void Draw(int health, int scoreValue, tileType kind, int progress, Color colour = Color::White(),
            const std::string& name = "") {
    screen.Draw(health, scoreValue, Code(kind), progress, colour, name);
  }

  GameScreen screen;
  std::vector<std::shared_ptr<ck::Sprite>> stars;
  std::shared_ptr<ck::Sprite> yellowKey2, goldKey2;
  ui::Slider* bar = nullptr;
  ui::Text* score = nullptr;
  ui::Image* inv = nullptr;
  ui::Image* star = nullptr;
};

TEST_F(Hud, FirstTickShowsLifeScoreNoKeyAndTheStars) {
  inv->color = Color::White();  // whatever the scene showed before
  Draw(37, 120, tileType::Floor1, 0);
  EXPECT_FLOAT_EQ(bar->value(), 37);
  EXPECT_FLOAT_EQ(bar->maxValue, 50);
  EXPECT_EQ(score->text, "120");
  EXPECT_EQ(inv->sprite, nullptr);
  EXPECT_EQ(inv->color, Color::Clear());
  EXPECT_EQ(star->sprite, stars[0]);
  EXPECT_EQ(star->color, Color::White());
  Draw(-4, -15, tileType::Floor1, 0);
  EXPECT_FLOAT_EQ(bar->value(), 0);  // the bar stops at empty
  EXPECT_EQ(score->text, "-15");
}

TEST_F(Hud, KeyPictureAppearsAndClearsWhenTheKeyOpensItsDoor) {
  Draw(50, 0, tileType::Floor1, 0);
  Draw(50, 0, tileType::Key2, 0, kYellow, "Key2");
  EXPECT_EQ(inv->sprite, yellowKey2);
  EXPECT_EQ(inv->color, Color::White());
  Draw(50, 0, tileType::Key2, 0, kGreen, "WorldMap/key_gold_2");  // same kind: not looked at again
  EXPECT_EQ(inv->sprite, yellowKey2);
  Draw(50, 0, tileType::Door1, 0);
  EXPECT_EQ(inv->sprite, nullptr);
  EXPECT_EQ(inv->color, Color::Clear());
  Draw(50, 0, tileType::Key2, 0, kGreen, "WorldMap/key_gold_2");
  EXPECT_EQ(inv->sprite, goldKey2);
}

TEST_F(Hud, StarPictureChangesOnlyWithTheProgress) {
  Draw(50, 0, tileType::Floor1, 5);
  EXPECT_EQ(star->sprite, stars[3]);  // more than three shows three
  star->sprite = nullptr;
  Draw(50, 0, tileType::Floor1, 5);
  EXPECT_EQ(star->sprite, nullptr);  // unchanged progress: no reload
  Draw(50, 0, tileType::Floor1, 2);
  EXPECT_EQ(star->sprite, stars[2]);
  Draw(50, 0, tileType::Floor1, -1);
  EXPECT_EQ(star->sprite, nullptr);
  EXPECT_EQ(star->color, Color::Clear());
}

TEST_F(Hud, AWoundFlashesTheScreenRedForAMomentAndHealingDoesNot) {
  ui::Image* hurt = ui::Find<ui::Image>("HurtFlash");
  ASSERT_NE(hurt, nullptr);
  EXPECT_FALSE(hurt->raycastTarget);
  Draw(50, 0, tileType::Floor1, 0);
  EXPECT_EQ(hurt->color.a, 0.0f);  // the first call has nothing to compare with
  Draw(40, 0, tileType::Floor1, 0);
  const float full = hurt->color.a;
  EXPECT_GT(full, 0.2f);
  EXPECT_GT(hurt->color.r, 0.5f);
  EXPECT_LT(hurt->color.g, 0.1f);
  Draw(40, 0, tileType::Floor1, 0);
  EXPECT_GT(hurt->color.a, 0.0f);
  EXPECT_LT(hurt->color.a, full);
  for (int i = 0; i < GameScreen::kHurtFlashTicks; ++i) Draw(40, 0, tileType::Floor1, 0);
  EXPECT_EQ(hurt->color.a, 0.0f);
  Draw(50, 0, tileType::Floor1, 0);  // a potion, or life back at a level start
  EXPECT_EQ(hurt->color.a, 0.0f);
  Draw(45, 0, tileType::Floor1, 0);
  EXPECT_FLOAT_EQ(hurt->color.a, full);
}

TEST_F(Hud, MissingWidgetsAndPictures) {
  // Without a star picture the rest still draws.
  GameObject::DestroyImmediate(&star->gameObject());
  Draw(20, 7, tileType::Floor1, 3);
  EXPECT_EQ(score->text, "7");
  // A key without a picture fails once; the kind is taken as shown, so it is not retried.
  EXPECT_THROW(Draw(20, 8, tileType::Key3, 3, kGrey), ck::MissingObject);
  EXPECT_EQ(screen._invNo, Code(tileType::Key3));
  EXPECT_NO_THROW(Draw(20, 9, tileType::Key3, 3, kGrey));
  EXPECT_EQ(score->text, "9");
  // Without the life bar the display fails.
  GameObject::DestroyImmediate(GameObject::Find("HUD"));
  GameScreen fresh;
  EXPECT_THROW(fresh.Draw(20, 9, Code(tileType::Floor1), 0, kGrey, ""), ck::MissingObject);
}

// ---- the governor

class Governor : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    game = std::make_unique<PlatformerGame>();
    Settings::GfxAuto = true;
  }
  void TearDown() override { ResetGameStatics(); }
  // Runs frames at a steady rate; answers the frames (1-based) on which the platform level changed.
  std::vector<int> Run(float fps, int frames) {
    ck::Time::smoothDeltaTime = 1.0f / fps;
    std::vector<int> changes;
    for (int i = 1; i <= frames; ++i) {
      const int before = ck::QualitySettings::GetQualityLevel();
      game->UpdateQuality();
      if (ck::QualitySettings::GetQualityLevel() != before) changes.push_back(i);
    }
    return changes;
  }
  static void Start(int gfx) {
    Settings::Gfx = gfx;
    ck::QualitySettings::SetQualityLevel(gfx);
  }
  std::unique_ptr<PlatformerGame> game;
};

TEST_F(Governor, SixtyFramesASecondRaisesOnThe21stFrameThenEvery24th) {
  Start(1);
  EXPECT_EQ(Run(60, 120), (std::vector<int>{21, 45, 69, 93}));
  EXPECT_EQ(Settings::Gfx, 5);
  EXPECT_EQ(ck::QualitySettings::GetQualityLevel(), 5);
  EXPECT_EQ(game->upCounter, 120 - 93 - 3);  // above 4 it counts on but never raises
  EXPECT_EQ(game->downCounter, 0);
}

TEST_F(Governor, FifteenFramesASecondLowersOnThe21stFrameAndKeepsGfxAtOne) {
  Start(2);
  EXPECT_EQ(Run(15, 21), (std::vector<int>{21}));
  EXPECT_EQ(Settings::Gfx, 1);
  EXPECT_EQ(game->downCounter, -3);
  EXPECT_EQ(Run(15, 24), (std::vector<int>{24}));  // the platform goes to level 0
  EXPECT_EQ(ck::QualitySettings::GetQualityLevel(), 0);
  EXPECT_EQ(Settings::Gfx, 1);
}

TEST_F(Governor, ExactlyFortyIsNotFastAndExactlyTwentyIsNotSlow) {
  Start(2);
  Run(60, 20);
  EXPECT_EQ(game->upCounter, 20);
  EXPECT_TRUE(Run(40, 1).empty());
  EXPECT_EQ(game->upCounter, 0);
  Run(15, 20);
  EXPECT_EQ(game->downCounter, 20);
  EXPECT_TRUE(Run(20, 1).empty());
  EXPECT_EQ(game->downCounter, 0);
  EXPECT_EQ(game->upCounter, 0);
  EXPECT_TRUE(Run(30, 100).empty());  // in between, nothing ever changes
}

TEST_F(Governor, OffLeavesEverythingAlone) {
  Settings::GfxAuto = false;
  Start(0);
  EXPECT_TRUE(Run(200, 100).empty());
  EXPECT_EQ(Settings::Gfx, 0);  // not even raised to 1
  EXPECT_EQ(game->upCounter, 0);
}

}  // namespace

// ---- through the play scene

namespace {

TEST(HudInPlay, PlayingTicksRefreshTheDisplayOfLevelOne) {
  ResetGameStatics();
  MapState& s = NewGameAtLevel(1);
  ck::SceneManager::LoadSceneNow("Inside");
  for (int i = 0; i < 6; ++i) ck::Engine::Get().Frame(0.02);
  ASSERT_EQ(PlatformerGame::_gameMode, GameMode::Playing);
  s._lv = 42;
  s._score = 315;
  XNATest::game->Update();
  EXPECT_FLOAT_EQ(ui::Find<ui::Slider>("UIHeartSlider")->value(), 42);
  EXPECT_EQ(ui::Find<ui::Text>("UIScore")->text, "315");
  ui::Image* inv = ui::Find<ui::Image>("Inventory");
  EXPECT_EQ(inv->color, Color::Clear());  // he carries nothing yet
  ui::Image* star = ui::Find<ui::Image>("StarScore");
  EXPECT_NE(star->sprite, nullptr);  // no star yet: the empty picture
  EXPECT_EQ(star->color, Color::White());
  // A plain key of the level's own kind and colour shows its picture.
  s._wizard->ko = tileType::Key1;
  s._wizard->ko_colour = Color::White();
  XNATest::game->Update();
  EXPECT_NE(inv->sprite, nullptr);
  EXPECT_EQ(inv->color, Color::White());
  ResetGameStatics();
}

}  // namespace
