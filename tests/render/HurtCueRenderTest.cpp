// The glow of a wound drawn over level 1: a blow from the wizard's left reddens the left edge of
// the picture and leaves the right edge as it was.
#include "content/Content.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/HurtCue.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/PlayFixture.h"
#include "game/Wizard.h"
#include "game/XNATest.h"
#include "render/OffscreenFixture.h"
#include "render/UiDraw.h"

namespace {

class HurtCueRender : public cktest::OffscreenTest {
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
  // How much redder than green the picture is, summed down a column.
  int RedDown(float x) const {
    int sum = 0;
    for (float y = 0.3f; y < 0.95f; y += 0.05f) {
      const cktest::Rgb p = At(x, y);
      sum += p.r - p.g;
    }
    return sum;
  }
};

TEST_F(HurtCueRender, ABlowFromTheLeftReddensTheLeftEdgeOnly) {
  MapState& s = *MapLoad::gMapState;
  Wizard& w = *s._wizard;
  XNATest::game->Update();
  RenderWithUi();
  const int leftBefore = RedDown(0.01f), rightBefore = RedDown(0.99f), middleBefore = RedDown(0.5f);

  const ck::Vector3 f = w._trans->forward();
  const ck::Vector2 leftOfHim = w.mapPosition + ck::Vector2(-f.z, f.x) * 3.0f;
  s.HurtWizardFrom(1, leftOfHim);
  XNATest::game->Update();
  RenderWithUi();
  // The wound's flash reddens the whole view a little; the glow adds to the left edge alone.
  const int leftGain = RedDown(0.01f) - leftBefore, rightGain = RedDown(0.99f) - rightBefore;
  const int middleGain = RedDown(0.5f) - middleBefore;
  EXPECT_GT(leftGain, rightGain + 13 * 50) << "left +" << leftGain << ", right +" << rightGain;
  EXPECT_LT(middleGain, leftGain / 2) << "the middle of the view stays clear of the glow";
}

}  // namespace
