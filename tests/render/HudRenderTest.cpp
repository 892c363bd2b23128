// The head-up display drawn over level 1: the life bar fills in red up to the life points and
// the carried key's picture shows in its well.
#include "content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/PlayFixture.h"
#include "game/Wizard.h"
#include "game/XNATest.h"
#include "render/OffscreenFixture.h"
#include "render/UiDraw.h"

namespace {

class HudRender : public cktest::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    ResetGameStatics();
    ck::InputFeed::SetScreenSize(window->width(), window->height());
    content::RegisterAllContent();
    NewGameAtLevel(1);
    ck::SceneManager::LoadSceneNow("Inside");
    for (int i = 0; i < 120; ++i) ck::Engine::Get().Frame(0.02);
    ASSERT_EQ(PlatformerGame::_gameMode, GameMode::Playing);
  }
  void TearDown() override {
    ResetGameStatics();
    OffscreenTest::TearDown();
  }
  void RenderWithUi() {
    window->BeginUiFrame();
    renderer->RenderFrame(window->drawableWidth(), window->drawableHeight());
    ck::UiDrawer ui(*renderer);
    ui.Draw(window->width(), window->height());
    window->EndUiFrame();
    pixels = ck::ReadFramebuffer(window->drawableWidth(), window->drawableHeight());
  }
  // A point of the 1280 x 720 reference.
  cktest::Rgb Ref(float x, float y) const { return At(x / 1280.0f, y / 720.0f); }
  // How many sample points of the key's well show gold.
  int GoldInTheKeyWell() const {
    int gold = 0;
    for (float x = 252; x < 300; x += 4)
      for (float y = 82; y < 128; y += 4) {
        const cktest::Rgb p = Ref(x, y);
        gold += p.r > 120 && p.r > p.b + 40;
      }
    return gold;
  }
};

TEST_F(HudRender, LifeBarFillsInRedUpToTheLifePointsAndTheKeyShows) {
  MapState& s = *MapLoad::gMapState;
  s._lv = 25;
  s._wizard->ko = tileType::Key1;
  s._wizard->ko_colour = ck::Color::White();
  XNATest::game->Update();
  RenderWithUi();
  const cktest::Rgb full = Ref(90, 63), empty = Ref(250, 63);
  EXPECT_GT(full.r, 150);
  EXPECT_LT(full.g, 70);
  EXPECT_LT(empty.r, full.r - 60) << "the right half is the empty track";
  // Gold in the key's well.
  const int gold = GoldInTheKeyWell();
  EXPECT_GT(gold, 3);
  s._wizard->ko = tileType::Door1;  // the key went into its door: the well is empty again
  XNATest::game->Update();
  RenderWithUi();
  const int after = GoldInTheKeyWell();
  EXPECT_EQ(after, 0);
}

}  // namespace
