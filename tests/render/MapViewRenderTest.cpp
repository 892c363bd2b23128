// The map as a player reads it: M opens a bright plan of the explored cells fitted beside the
// legend, with the wizard's arrow where he stands pointing where he faces, and the marks of
// what he has seen; M closes it again. The minimap shows the arrow at its centre.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/Content.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/FirstPersonController.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/MapView.h"
#include "game/PlatformerGame.h"
#include "game/PlayFixture.h"
#include "game/Wizard.h"
#include "render/OffscreenFixture.h"
#include "render/UiDraw.h"
#include "world/Level.h"

namespace {

// Two rooms and a corridor; a gold key in the first room, a star and the exit in the second.
const std::vector<std::string> kRooms = {
    "", "  ffffff", "  ffQfff", "  foffffffffffffffffffff", "  ffffff            fvfX", "                    ffff",
};

class MapViewRender : public cktest::OffscreenTest {
 protected:
  virtual const std::vector<std::string>& Rooms() const { return kRooms; }
  void SetUp() override {
    OffscreenTest::SetUp();
    ResetGameStatics();
    ck::InputFeed::SetScreenSize(window->width(), window->height());
    content::RegisterAllContent();
    ck::Resources::RegisterText("Content/Levels/LEVEL1", Grid(Rooms()));
    ck::Resources::RegisterText("Content/Levels/LEVEL1C", "");
    RegisterGameScenes();
    BeginGame(1);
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
  static void Tap(const char* key) {
    ck::InputFeed::KeyDown(key);
    Frames(2);
    ck::InputFeed::KeyUp(key);
    Frames(2);
  }
  void RenderWithUi() {
    window->BeginUiFrame();
    renderer->RenderFrame(window->drawableWidth(), window->drawableHeight());
    ck::UiDrawer ui(*renderer);
    ui.Draw(window->width(), window->height());
    window->EndUiFrame();
    pixels = ck::ReadFramebuffer(window->drawableWidth(), window->drawableHeight());
  }
  static ck::Camera* MapCamera() { return ck::GameObject::Find("MapCamera")->GetComponent<ck::Camera>(); }
  // Where a scene point shows on the big map, in 0..1 of the picture.
  static ck::Vector2 OnMap(const ck::Vector3& p) {
    const ck::Camera* cam = MapCamera();
    const ck::Vector3 c = cam->transform().position();
    const float h = static_cast<float>(ck::Input::screenHeight()), w = static_cast<float>(ck::Input::screenWidth());
    const float unitsPerPixel = 2 * cam->orthographicSize / h;
    return {0.5f + (p.x - c.x) / unitsPerPixel / w, 0.5f - (p.z - c.z) / unitsPerPixel / h};
  }
};

TEST_F(MapViewRender, MOpensABrightPlanWithTheWizardsArrowAndClosesIt) {
  ck::GameObject* body = MapLoad::gMapState->_wizard->_go.get();
  if (auto* kit = body->GetComponent<FirstPersonController>()) kit->SetYawPitch(90, 0);  // east
  Frames(10);
  Tap("m");
  ASSERT_TRUE(MapCamera()->isActiveAndEnabled());
  EXPECT_TRUE(ck::ui::IsVisible("MapKey"));
  EXPECT_FALSE(ck::ui::IsVisible("MiniMapImage"));
  Frames(2);
  RenderWithUi();

  // The room he stands in is bright floor, not the near-black of a fogged plan.
  const ck::Vector3 room = ck::Vector3(5 * 4 + 2.5f, 0, 2.5f - 5 * 3);
  const ck::Vector2 r = OnMap(room);
  ASSERT_GT(r.x, 0.02f);
  ASSERT_LT(r.x, 0.75f);
  ASSERT_GT(r.y, 0.2f);
  ASSERT_LT(r.y, 0.98f);
  int bright = 0, samples = 0;
  for (float dx = -0.04f; dx <= 0.04f; dx += 0.01f)
    for (float dy = -0.04f; dy <= 0.04f; dy += 0.01f) {
      const cktest::Rgb p = At(r.x + dx, r.y + dy);
      bright += (p.r + p.g + p.b) / 3 > 100;
      ++samples;
    }
  EXPECT_GT(bright, samples / 2) << "the explored room is dark";

  // The arrow where he stands: its fill colour just ahead of his centre, toward the east.
  const ck::Vector3 at = body->transform().position();
  const ck::Vector2 a = OnMap(at + ck::Vector3(1.5f, 0, 0));
  const ck::Color want = MapMarkColour(MapMark::Wizard);
  EXPECT_TRUE(cktest::Near(At(a.x, a.y), cktest::ToRgb(want.r, want.g, want.b), 40));
  // Behind him it is floor again (the arrow points east, its tip ahead).
  const ck::Vector2 tip = OnMap(at + ck::Vector3(3.5f, 0, 0)), tail = OnMap(at + ck::Vector3(-3.5f, 0, 0));
  EXPECT_FALSE(cktest::Near(At(tail.x, tail.y), cktest::ToRgb(want.r, want.g, want.b), 40));
  (void)tip;

  Tap("m");
  EXPECT_FALSE(MapCamera()->isActiveAndEnabled());
  Frames(2);
  EXPECT_FALSE(ck::ui::IsVisible("MapKey"));
  EXPECT_TRUE(ck::ui::IsVisible("MiniMapImage"));
}

TEST_F(MapViewRender, TheMapButtonIsADarkPlateWithALightWordNotABareWhiteBox) {
  RenderWithUi();
  auto* rt = ck::ui::Find("ShowMap")->GetComponent<ck::ui::RectTransform>();
  ASSERT_NE(rt, nullptr);
  const ck::Rect r = rt->pixelRect();
  const float w = static_cast<float>(window->drawableWidth()), h = static_cast<float>(window->drawableHeight());
  int dark = 0, light = 0, samples = 0;
  for (float fx = 0.08f; fx < 0.95f; fx += 0.04f)
    for (float fy = 0.15f; fy < 0.9f; fy += 0.1f) {
      const cktest::Rgb c = At((r.x + fx * r.w) / w, (r.y + fy * r.h) / h);
      const int lum = (c.r + c.g + c.b) / 3;
      dark += lum < 80;
      light += lum > 170;
      ++samples;
    }
  EXPECT_GT(dark, samples / 2) << "the plate is not dark";
  EXPECT_GT(light, 0) << "the word does not show";
}

TEST_F(MapViewRender, ThePadsBackButtonOpensAndClosesTheMapOncePerPress) {
  ck::InputFeed::GamepadConnected(true);
  auto press = [](bool down) {
    ck::InputFeed::GamepadButtonState(ck::GamepadButton::Back, down);
    Frames(3);
  };
  press(true);
  EXPECT_TRUE(MapCamera()->isActiveAndEnabled()) << "Back opens the map";
  Frames(20);
  EXPECT_TRUE(MapCamera()->isActiveAndEnabled()) << "holding Back keeps it open";
  press(false);
  press(true);
  EXPECT_FALSE(MapCamera()->isActiveAndEnabled()) << "Back again closes it";
  press(false);
  EXPECT_FALSE(MapCamera()->isActiveAndEnabled());
  EXPECT_TRUE(ck::ui::IsVisible("MiniMapImage"));
}

TEST_F(MapViewRender, SeenThingsAreMarkedAndGoWhenTaken) {
  auto* marks = ck::GameObject::Find("MapMarks")->GetComponent<MapMarkers>();
  ASSERT_NE(marks, nullptr);
  auto markAt = [&](int x, int y) -> ck::GameObject* {
    for (auto& m : marks->markers)
      if (m.x == x && m.y == y) return m.object.get();
    return nullptr;
  };
  ck::GameObject* key = markAt(3, 3);
  ck::GameObject* star = markAt(21, 4);
  ck::GameObject* exit = markAt(23, 4);
  ASSERT_TRUE(key && star && exit);
  Frames(10);
  EXPECT_TRUE(key->activeSelf()) << "the key beside him is seen";
  EXPECT_FALSE(exit->activeSelf()) << "the exit's room is not explored yet";
  // Taking the key takes its mark away.
  MapLoad::gMapState->_level->SetValue(3, 3, 1, 0);
  Frames(2);
  EXPECT_FALSE(key->activeSelf());
}

// A platform beside the room with its up lever in a nook of rock: neither cell has a floor
// marker of its own.
const std::vector<std::string> kPlatformRoom = {"", "  ffffff", "  ffQff_]", "  ffffff", "  ffffffX"};

class MapViewPlatform : public MapViewRender {
 protected:
  const std::vector<std::string>& Rooms() const override { return kPlatformRoom; }
};

TEST_F(MapViewPlatform, APlatformAndItsLeverAreMarkedOnTheirOwnFloorOnceSeenFromBeside) {
  auto* marks = ck::GameObject::Find("MapMarks")->GetComponent<MapMarkers>();
  ASSERT_NE(marks, nullptr);
  auto markAt = [&](int x, int y) -> ck::GameObject* {
    for (auto& m : marks->markers)
      if (m.x == x && m.y == y) return m.object.get();
    return nullptr;
  };
  ck::GameObject* platform = markAt(7, 2);
  ck::GameObject* lever = markAt(8, 2);
  ASSERT_TRUE(platform && lever);
  EXPECT_EQ(platform->name, "MapPlatform");
  EXPECT_EQ(lever->name, "MapLever up");
  Frames(10);
  EXPECT_TRUE(platform->activeSelf()) << "the platform beside his room is seen";
  EXPECT_TRUE(lever->activeSelf()) << "the lever beside the platform is seen";
  EXPECT_NE(platform->FindChild("Floor"), nullptr) << "the platform brings its floor";

  // On the map the platform shows as its violet mark.
  Tap("m");
  Frames(2);
  EXPECT_TRUE(ck::ui::IsVisible("LabelPlatform")) << "the legend names it";
  RenderWithUi();
  const ck::Vector2 p = OnMap(ck::Vector3(5 * 7 + 2.5f, 0, 2.5f - 5 * 2));
  const ck::Color want = MapMarkColour(MapMark::Platform);
  EXPECT_TRUE(cktest::Near(At(p.x, p.y), cktest::ToRgb(want.r, want.g, want.b), 40));
}

}  // namespace
