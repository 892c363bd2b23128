// What lies round the maze as seen from its raised floors: from the east end of level 1's raised
// walkway, flush with the hall's outer wall, the view over the wall meets dark ground fading into
// the fog below the horizon, not the bare clear colour of an empty world.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/Content.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "game/FirstPersonController.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/LoadMap.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "render/OffscreenFixture.h"
#include "world/GameScreen.h"

namespace {

class Surroundings : public cktest::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    ResetGameStatics();
    ck::InputFeed::SetScreenSize(window->width(), window->height());
    content::RegisterAllContent();
    RegisterGameScenes();
    BeginGame(1);  // the shipped level 1
    Frames(150);
    ASSERT_EQ(PlatformerGame::_gameMode, GameMode::Playing);
  }
  void TearDown() override {
    ResetGameStatics();
    OffscreenTest::TearDown();
  }
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) ck::Engine::Get().Frame(0.02);
  }
  static ck::GameObject* Body() { return MapLoad::gMapState->_wizard->_go.get(); }
  // Stands him on cell (x, y) at the given height (100 the ground, 200 a floor up), turned.
  static void StandAt(int x, int y, int height, float yaw, float pitch) {
    GameScreen::MoveWizard(Body(), static_cast<float>(x) * 32 + 6.5f, static_cast<float>(y) * 32 + 6.5f,
                           static_cast<float>(height));
    auto* kit = Body()->GetComponent<FirstPersonController>();
    kit->Halt();
    Frames(30);  // settled on the floor
    kit->SetYawPitch(yaw, pitch);
    Frames(2);
  }
  // Share of the pixels of a patch of the picture (x, y in 0..1, y down) that stand clearly apart:
  // from a colour, or from the same pixel of another picture.
  template <typename Apart>
  float Share(float x0, float y0, float x1, float y1, Apart&& apart) const {
    int hits = 0, n = 0;
    for (float y = y0; y < y1; y += 0.01f)
      for (float x = x0; x < x1; x += 0.01f, ++n) hits += apart(x, y, At(x, y));
    return n ? static_cast<float>(hits) / static_cast<float>(n) : 0.0f;
  }
  static bool Differ(cktest::Rgb a, cktest::Rgb b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 12;
  }
};

TEST_F(Surroundings, FromTheWalkwaysEastEndTheViewOverTheWallMeetsGroundNotFog) {
  LoadMap* start = ck::SceneManager::ActiveScene().Find("LevelStart")->GetComponent<LoadMap>();
  ASSERT_TRUE(start && start->bedrock.get());
  ASSERT_TRUE(start->bedrock->activeSelf()) << "level 1 has neither open terrain nor lava";
  StandAt(40, 13, 260, 90, -12);  // the walkway's end, looking east over the wall and a little down
  ASSERT_GT(MapLoad::gMapState->_wizard->height, 180) << "not up on the walkway";
  ASSERT_GT(Body()->transform().position().x, 5 * 40 + 1.5f) << "not at the walkway's end";
  const ck::Color fog = start->_mainCamera->backgroundColor;
  const cktest::Rgb clear = cktest::ToRgb(fog.r, fog.g, fog.b);
  // Under the horizon, above the parapet and between the hands.
  const float x0 = 0.3f, x1 = 0.62f, y0 = 0.58f, y1 = 0.8f;
  Render();
  const std::vector<uint8_t> withGround = pixels;
  const float notFog = Share(x0, y0, x1, y1, [&](float, float, cktest::Rgb p) { return Differ(p, clear); });
  // The same view without the ground: the empty night the walkway looked out over before.
  start->bedrock->SetActive(false);
  Render();
  start->bedrock->SetActive(true);
  const int w = window->drawableWidth(), h = window->drawableHeight();
  const float changed = Share(x0, y0, x1, y1, [&](float x, float y, cktest::Rgb p) {
    const size_t i = (static_cast<size_t>(std::min(h - 1, static_cast<int>(y * h))) * w +
                      static_cast<size_t>(std::min(w - 1, static_cast<int>(x * w)))) *
                     4;
    return Differ(p, {withGround[i], withGround[i + 1], withGround[i + 2]});
  });
  EXPECT_GT(notFog, 0.7f) << "below the horizon the view is mostly the fog's clear colour";
  EXPECT_GT(changed, 0.6f) << "what is seen there is not the ground round the maze";
}

}  // namespace
