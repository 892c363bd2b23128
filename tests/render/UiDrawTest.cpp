// The widget tree drawn with ImGui over the 3D picture, read back by pixels.
#include "engine/ui/UI.h"
#include "render/OffscreenFixture.h"
#include "render/UiDraw.h"

using namespace ck;
using cktest::Near;
using cktest::Rgb;

namespace {

class UiDrawTest : public cktest::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    ui::Reset();
    InputFeed::SetScreenSize(window->width(), window->height());
  }
  void TearDown() override {
    ui::Reset();
    OffscreenTest::TearDown();
  }
  void RenderWithUi() {
    window->BeginUiFrame();
    renderer->RenderFrame(window->drawableWidth(), window->drawableHeight());
    UiDrawer ui(*renderer);
    ui.Draw(window->width(), window->height());
    window->EndUiFrame();
    pixels = ReadFramebuffer(window->drawableWidth(), window->drawableHeight());
  }
  // Window coordinates (pixels of a 320 x 180 window), y down.
  Rgb Px(float x, float y) const { return At(x / kW, y / kH); }
};

}  // namespace

// A button laid out at (100, 100) sized 200 x 80 on the 1280 x 720 reference lands at a quarter
// of that in a 320 x 180 window; hiding its panel hides it, and the panel's opacity fades it.
TEST_F(UiDrawTest, ButtonDrawnWhereItIsLaidOut) {
  ui::Panel* panel = nullptr;
  ui::Image* swatch = nullptr;
  Load([&](Scene&) {
    GameObject* cam = GameObject::Create("Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClear::SolidColor;
    c->backgroundColor = Color(0, 0, 0);
    ui::Canvas* canvas = ui::CreateCanvas("Canvas");
    panel = ui::AddPanel(&canvas->gameObject(), "Panel", {ui::Anchor::Stretch, {0, 0}, {0, 0}});
    ui::Button* b = ui::AddButton(&panel->gameObject(), "Button", "", {ui::Anchor::TopLeft, {100, 100}, {200, 80}});
    b->gameObject().GetComponent<ui::Image>()->color = Color(1, 0, 0);
    b->colors.normal = Color::White();
    swatch = ui::AddImage(&canvas->gameObject(), "Swatch", {ui::Anchor::BottomRight, {-40, -40}, {80, 80}}, nullptr,
                          Color(0, 0, 1));
  });
  RenderWithUi();
  struct Probe {
    const char* what;
    float x, y;
    Rgb want;
  } probes[] = {
      {"button centre", 50, 35, {255, 0, 0}},     {"button's left edge inside", 26, 26, {255, 0, 0}},
      {"left of the button", 23, 35, {0, 0, 0}},  {"below the button", 50, 47, {0, 0, 0}},
      {"right of the button", 77, 35, {0, 0, 0}}, {"bottom-right swatch", 320 - 10 - 10, 180 - 10 - 10, {0, 0, 255}},
  };
  for (const Probe& p : probes) EXPECT_TRUE(Near(Px(p.x, p.y), p.want, 8)) << p.what;

  panel->alpha = 0.5f;
  RenderWithUi();
  EXPECT_TRUE(Near(Px(50, 35), {128, 0, 0}, 8)) << "half opaque panel";
  panel->gameObject().SetActive(false);
  RenderWithUi();
  EXPECT_TRUE(Near(Px(50, 35), {0, 0, 0}, 8)) << "hidden with its panel";
  EXPECT_TRUE(Near(Px(300, 160), {0, 0, 255}, 8)) << "the swatch is not in the panel";
  (void)swatch;
}

// A second camera's render texture shown by a UI image: the minimap shows what that camera sees,
// the right way up.
TEST_F(UiDrawTest, ImageShowsARenderTexture) {
  auto rt = std::make_shared<RenderTexture>(64, 64);
  Load([&](Scene&) {
    GameObject* cam = GameObject::Create("Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClear::SolidColor;
    c->backgroundColor = Color(0, 0, 0);
    c->cullingMask = 1u << 1;  // sees nothing of layer 0
    // Top half green, bottom half red, seen by the minimap camera only.
    auto addQuad = [](float y, const Color& col) {
      GameObject* g = GameObject::Create("Quad");
      g->transform().SetPosition(Vector3(0, y, 5));
      auto* sr = g->AddComponent<SpriteRenderer>();
      sr->sprite = std::make_shared<Sprite>();
      sr->color = col;
      sr->size = Vector2(20, 10);
    };
    addQuad(5, Color(0, 1, 0));
    addQuad(-5, Color(1, 0, 0));
    GameObject* mini = GameObject::Create("MiniCamera");
    auto* m = mini->AddComponent<Camera>();
    m->clearFlags = CameraClear::SolidColor;
    m->backgroundColor = Color(0, 0, 1);
    m->orthographic = true;
    m->orthographicSize = 4;
    m->targetTexture = rt;
    ui::Canvas* canvas = ui::CreateCanvas("Canvas");
    ui::Image* im = ui::AddImage(&canvas->gameObject(), "Minimap", {ui::Anchor::TopLeft, {0, 0}, {400, 400}});
    im->texture = rt;
  });
  RenderWithUi();
  EXPECT_TRUE(Near(Px(50, 25), {0, 255, 0}, 8)) << "top of the minimap";
  EXPECT_TRUE(Near(Px(50, 75), {255, 0, 0}, 8)) << "bottom of the minimap";
  EXPECT_TRUE(Near(Px(200, 50), {0, 0, 0}, 8)) << "outside the image";
}

// Over a bright sky (a white page here) white text vanishes; with a shadow colour it gets a dark
// rim and drop shadow and reads. A clear image with an outline draws the outline alone (a ring).
TEST_F(UiDrawTest, TextShadowsReadOverBrightAndClearImagesDrawTheirOutline) {
  Load([&](Scene&) {
    GameObject* cam = GameObject::Create("Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClear::SolidColor;
    c->backgroundColor = Color(1, 1, 1);
    ui::Canvas* canvas = ui::CreateCanvas("Canvas");
    GameObject* root = &canvas->gameObject();
    ui::Text* plain = ui::AddText(root, "Plain", "Stars 0 / 3", {ui::Anchor::TopLeft, {40, 80}, {520, 120}}, 90);
    ui::Text* shaded = ui::AddText(root, "Shaded", "Stars 0 / 3", {ui::Anchor::TopLeft, {40, 400}, {520, 120}}, 90);
    for (ui::Text* t : {plain, shaded}) {
      t->color = Color(1, 1, 1);
      t->bold = true;
    }
    shaded->shadowColor = Color(0, 0, 0, 0.9f);
    ui::Image* ring =
        ui::AddImage(root, "Ring", {ui::Anchor::TopLeft, {800, 200}, {320, 320}}, nullptr, Color::Clear());
    ring->cornerRadius = 160;
    ring->outlineColor = Color(0, 0, 1);
    ring->outlineWidth = 12;
  });
  RenderWithUi();
  // Dark pixels in a band of the window (window pixels, 320 x 180).
  auto darkIn = [&](float x0, float y0, float x1, float y1) {
    int n = 0;
    for (float y = y0; y < y1; y += 0.5f)
      for (float x = x0; x < x1; x += 0.5f) n += Px(x, y).r < 128;
    return n;
  };
  EXPECT_EQ(darkIn(10, 20, 140, 50), 0) << "white on white, no shadow: nothing shows";
  EXPECT_GT(darkIn(10, 100, 140, 130), 60) << "the shadowed line shows its letters' rims";
  // The ring: blue at its edge, the page untouched in its middle.
  EXPECT_TRUE(Near(Px(200 + 1.5f, 90), Rgb{0, 0, 255}, 60)) << "left edge of the ring";
  EXPECT_TRUE(Near(Px(240, 90), Rgb{255, 255, 255}, 10)) << "middle of the ring";
}
