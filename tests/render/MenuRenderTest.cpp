// The menus drawn for real: the keys' selection shows as an ember ring around the selected
// button or check box, and it moves with the keys.
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "render/OffscreenFixture.h"
#include "render/UiDraw.h"

namespace {

// Menu tests start from the same state: statics cleared, the "Menu" scene begun and three 0.02 s
// frames run, so the selection is in place before the first picture.
class MenuRender : public cktest::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    ResetGameStatics();
    // The input side gets the window's own size, the same one UiDrawer and EmberAround work in.
    ck::InputFeed::SetScreenSize(window->width(), window->height());
    RegisterGameScenes();
    BeginGameAtScene("Menu");
    for (int i = 0; i < 3; ++i) ck::Engine::Get().Frame(0.02);
  }
  void TearDown() override {
    ResetGameStatics();
    OffscreenTest::TearDown();
  }
  // Stands in for the fixture's Render, which draws no widgets. The UI goes over the finished
  // scene, and pixels are copied after EndUiFrame, so call this again after each change of
  // selection.
  void RenderWithUi() {
    window->BeginUiFrame();
    renderer->RenderFrame(window->drawableWidth(), window->drawableHeight());
    ck::UiDrawer ui(*renderer);
    ui.Draw(window->width(), window->height());
    window->EndUiFrame();
    pixels = ck::ReadFramebuffer(window->drawableWidth(), window->drawableHeight());
  }
  // Pixels in a thin band just outside the widget's rectangle that glow ember.
  int EmberAround(const std::string& widget) const { return EmberAround(*ck::ui::Find(widget)); }
  // Walks the middle 80% of the top and bottom edges, about 32 samples in all; the tests want more
  // than 10 on the selected widget and fewer than 4 elsewhere.
  int EmberAround(const ck::GameObject& widget) const {
    const ck::Rect r = widget.GetComponent<ck::ui::RectTransform>()->pixelRect();
    const float w = static_cast<float>(window->width()), h = static_cast<float>(window->height());
    int ember = 0;
    for (float t = 0.1f; t < 0.9f; t += 0.05f) {
      // A widget at y 50 with height 20 is sampled on rows 48 and 71.
      for (const ck::Vector2 p : {ck::Vector2{r.x + r.w * t, r.y - 2}, ck::Vector2{r.x + r.w * t, r.y + r.h + 1}}) {
        const cktest::Rgb c = At(p.x / w, p.y / h);
        // (255, 150, 40) counts; white fails on green and blue.
        ember += c.r > 170 && c.g > 90 && c.g < 220 && c.b < 130;
      }
    }
    return ember;
  }
};

TEST_F(MenuRender, TheSelectedButtonWearsAnEmberRingThatFollowsTheKeys) {
  RenderWithUi();
  EXPECT_GT(EmberAround("ButtonStart"), 10);
  EXPECT_LT(EmberAround("ButtonCredits"), 4);
  ck::ui::Select(ck::ui::Find<ck::ui::Button>("ButtonCredits"));
  RenderWithUi();
  EXPECT_GT(EmberAround("ButtonCredits"), 10);
  EXPECT_LT(EmberAround("ButtonStart"), 4);
}

TEST_F(MenuRender, ACheckBoxWithTheKeysOnItWearsTheRingOnItsBox) {
  BeginGameAtScene("Settings");
  for (int i = 0; i < 3; ++i) ck::Engine::Get().Frame(0.02);
  ck::ui::Select(ck::ui::Find<ck::ui::Toggle>("GfxAutoCheck"));
  RenderWithUi();
  // The ring is measured round the toggle's "Background" child, not the whole toggle.
  const auto box = [](const std::string& check) -> const ck::GameObject& {
    return *ck::ui::Find(check)->FindChild("Background");
  };
  EXPECT_GT(EmberAround(box("GfxAutoCheck")), 10);
  EXPECT_LT(EmberAround(box("GfxFPSCheck")), 4);
}

}  // namespace
