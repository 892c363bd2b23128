// A web shot with fireballs shows every hit: it shudders, glows ember and chars, a burn sound
// plays, and after the fifth hit it is gone and the way is open.
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlayFixture.h"
#include "game/Wizard.h"
#include "world/Level.h"
#include "world/Map.h"
#include "world/MapTile.h"
#include "world/TileType.h"
#include "world/WebBurn.h"

namespace {

// He starts facing the exit; a web hangs across the corridor between them.
const std::vector<std::string> kWebbed = {"", "  fffffffff", "  fQffwfffX", "  fffffffff"};

class WebBurning : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    ck::Resources::RegisterText("Content/Levels/LEVEL1", Grid(kWebbed));
    ck::Resources::RegisterText("Content/Levels/LEVEL1C", "");
    RegisterGameScenes();
    BeginGame(1);
    Ticks(160);
    ASSERT_EQ(PlatformerGame::_gameMode, GameMode::Playing);
  }
  void TearDown() override { ResetGameStatics(); }
  static void Ticks(int n) {
    for (int i = 0; i < n; ++i) ck::Engine::Get().FrameWithOneTick();
  }
  static MapTile* Web() { return MapLoad::gMapState->_map->GetTile(6, 2); }
};

TEST_F(WebBurning, EachHitShudderGlowsAndChars) {
  Map& map = *MapLoad::gMapState->_map;
  ck::GameObject* model = Web()->item->FindDeep("WebModel");
  ASSERT_NE(model, nullptr);
  auto* r = model->GetComponentInChildren<ck::MeshRenderer>(true);
  ASSERT_NE(r, nullptr);
  const ck::Vector3 rest = model->transform().localPosition();
  const float alphas[] = {1.0f, 0.7f, 0.4f, 0.1f};
  float lastRed = 2;
  for (int hit = 0; hit < 4; ++hit) {
    ASSERT_TRUE(map.DestroyWeb(6 * 16, 2 * 16, 100));
    WebBurn* burn = model->GetComponent<WebBurn>();
    ASSERT_NE(burn, nullptr);
    EXPECT_EQ(burn->hits(), hit + 1);
    Ticks(3);
    const ck::Material& m = *r->sharedMaterial;
    EXPECT_GT(m.emission.r, 0.3f) << "hit " << hit << " glows";
    EXPECT_GT(glm::length(model->transform().localPosition() - rest), 0.001f) << "hit " << hit << " shudders";
    EXPECT_NEAR(m.color.a, alphas[hit], 1e-4f) << "the tile's fading is kept";
    EXPECT_LT(m.color.r, lastRed) << "hit " << hit << " chars it further";
    lastRed = m.color.r;
    Ticks(30);
    EXPECT_LT(r->sharedMaterial->emission.r, 0.05f) << "the glow dies down";
    EXPECT_LT(glm::length(model->transform().localPosition() - rest), 1e-4f) << "it hangs still again";
  }
  // The fifth hit burns it away.
  EXPECT_TRUE(map.DestroyWeb(6 * 16, 2 * 16, 100));
  EXPECT_EQ(Web()->item.get(), nullptr);
}

TEST_F(WebBurning, FireballsBurnItWithASoundAtEveryHit) {
  ck::ResetNullMixer();
  for (int shot = 0; shot < 8 && MapLoad::gMapState->_level->GetConvertedValue(6, 2) == ToCode(tileType::Web); ++shot) {
    ck::InputFeed::KeyDown("space");
    Ticks(2);
    ck::InputFeed::KeyUp("space");
    Ticks(40);
  }
  EXPECT_NE(MapLoad::gMapState->_level->GetConvertedValue(6, 2), ToCode(tileType::Web)) << "the web still hangs";
  const ck::NullMixer* mixer = ck::GetNullMixer();
  ASSERT_NE(mixer, nullptr);
  EXPECT_GE(mixer->CountPlayed("BURN"), 4u);
}

TEST_F(WebBurning, FiredFromRightInFrontOfItTheWebStillBurns) {
  // He walks up to the web until it stops him, then fires from there: his shots start inside
  // the web's reach and meet its core, and each one burns it as one fired from afar does.
  ck::InputFeed::KeyDown("up");
  Ticks(150);
  ck::InputFeed::KeyUp("up");
  Ticks(5);
  const ck::Vector2 at = MapLoad::gMapState->_wizard->mapPosition;
  // The web's core spans 3.8 of its cell's 5 units: he stands at its face, inside the cell.
  ASSERT_GT(at.x, 5 * 6 + 0.6f - 0.45f - 0.3f) << "not pressed against the web";
  ASSERT_LT(at.x, 5 * 6 + 0.6f) << "he walked through the web";
  for (int shot = 0; shot < 6 && MapLoad::gMapState->_level->GetConvertedValue(6, 2) == ToCode(tileType::Web); ++shot) {
    ck::InputFeed::KeyDown("space");
    Ticks(2);
    ck::InputFeed::KeyUp("space");
    Ticks(40);
  }
  EXPECT_NE(MapLoad::gMapState->_level->GetConvertedValue(6, 2), ToCode(tileType::Web))
      << "five shots from point blank left the web hanging";
}

}  // namespace
