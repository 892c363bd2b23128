// What the wizard sees of himself and above him: his hands and staff stay in front of a wall he
// presses against, and each sky of the per-level table has a look of its own above the walls.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/Content.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "game/Fire.h"
#include "game/FirstPersonController.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/LoadMap.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/PlayFixture.h"
#include "game/ShotLook.h"
#include "game/Wizard.h"
#include "game/WizardView.h"
#include "render/OffscreenFixture.h"

namespace {

// A small hall: the wizard starts in its middle, rock (a wall) west of column 2.
const std::vector<std::string> kHall = {
    "", "  fffffff", "  fffffff", "  ffQffff", "  fffffff", "  ffffffX",
};

class WizardView : public cktest::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    ResetGameStatics();
    ck::InputFeed::SetScreenSize(window->width(), window->height());
    content::RegisterAllContent();
    ck::Resources::RegisterText("Content/Levels/LEVEL1", Grid(kHall));
    ck::Resources::RegisterText("Content/Levels/LEVEL1C", "");
    RegisterGameScenes();
    BeginGame(1);
    Frames(150);  // built, and the loading view gone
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
  static void Face(float yaw, float pitch) {
    if (auto* kit = Body()->GetComponent<FirstPersonController>()) kit->SetYawPitch(yaw, pitch);
    Frames(2);
  }
  // Mean brightness and how many pixels stand far above it, in a region of the picture.
  struct Patch {
    float mean = 0;
    int bright = 0;
    cktest::Rgb average{0, 0, 0};
  };
  Patch Look(float x0, float y0, float x1, float y1) const {
    Patch p;
    long r = 0, g = 0, b = 0, n = 0;
    std::vector<int> lum;
    for (float y = y0; y < y1; y += 0.01f)
      for (float x = x0; x < x1; x += 0.005f) {
        const cktest::Rgb c = At(x, y);
        r += c.r, g += c.g, b += c.b, ++n;
        lum.push_back((c.r + c.g + c.b) / 3);
      }
    if (n == 0) return p;
    p.average = {static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(b / n)};
    p.mean = static_cast<float>(r + g + b) / (3.0f * static_cast<float>(n));
    for (int l : lum) p.bright += l > p.mean + 60;
    return p;
  }
};

TEST_F(WizardView, HandsAndStaffStayInFrontOfAWallHeIsPressedAgainst) {
  Face(-90, 0);  // west, toward the rock
  ck::InputFeed::KeyDown("up");
  Frames(120);
  ck::InputFeed::KeyUp("up");
  Frames(5);
  // He stands against the wall: a step west goes nowhere.
  const float x = Body()->transform().position().x;
  ck::InputFeed::KeyDown("up");
  Frames(15);
  ck::InputFeed::KeyUp("up");
  Frames(5);
  EXPECT_NEAR(Body()->transform().position().x, x, 0.05f) << "not against the wall";
  EXPECT_LT(x, 2 * 5.0f + 1.5f) << "the wall should be at column 2's west side";

  Render();
  const std::vector<uint8_t> withHands = pixels;
  ck::GameObject* hands = Body()->FindDeep("Hands");
  ASSERT_NE(hands, nullptr);
  hands->SetActive(false);
  Render();
  hands->SetActive(true);
  // The staff and the right hand in the lower right, the left hand in the lower left: drawn over
  // the wall, so the picture there changes when they are hidden.
  auto differing = [&](float x0, float y0, float x1, float y1) {
    int n = 0;
    const int w = window->drawableWidth(), h = window->drawableHeight();
    for (int py = static_cast<int>(y0 * h); py < static_cast<int>(y1 * h); ++py)
      for (int px = static_cast<int>(x0 * w); px < static_cast<int>(x1 * w); ++px) {
        const size_t i = (static_cast<size_t>(py) * w + px) * 4;
        const int d = std::abs(withHands[i] - pixels[i]) + std::abs(withHands[i + 1] - pixels[i + 1]) +
                      std::abs(withHands[i + 2] - pixels[i + 2]);
        n += d > 60;
      }
    return n;
  };
  EXPECT_GT(differing(0.55f, 0.3f, 0.8f, 1.0f), 150) << "staff and right hand";
  EXPECT_GT(differing(0.1f, 0.7f, 0.4f, 1.0f), 150) << "left hand";
}

TEST_F(WizardView, TheStaffsCrystalGlowsEmberAndFlaresAsAFireballLeaves) {
  Face(-90, 0);  // toward the grey rock, so the glow has to stand out against stone
  ck::GameObject* eye = Body()->FindDeep("Eye");
  ck::GameObject* glow = Body()->FindDeep("CrystalGlow");
  ASSERT_TRUE(eye && glow);
  const ck::Camera* cam = eye->GetComponent<ck::Camera>();
  // Where the crystal shows, from the eye's frame.
  const ck::Vector3 p = eye->transform().InverseTransformPoint(glow->transform().position());
  ASSERT_GT(p.z, 0.3f);
  const float t = std::tan(cam->fieldOfView * 0.5f * 3.14159265f / 180.0f);
  const float aspect = static_cast<float>(window->width()) / static_cast<float>(window->height());
  const float sx = 0.5f + 0.5f * p.x / p.z / (t * aspect), sy = 0.5f - 0.5f * p.y / p.z / t;
  ASSERT_GT(sx, 0.5f) << "the staff is held in the right hand";
  ASSERT_LT(sx, 0.95f);
  ASSERT_GT(sy, 0.2f);
  ASSERT_LT(sy, 0.7f);
  Render();
  int ember = 0;
  for (float dy = -0.03f; dy <= 0.03f; dy += 0.005f)
    for (float dx = -0.02f; dx <= 0.02f; dx += 0.004f) {
      const cktest::Rgb c = At(sx + dx, sy + dy);
      ember += c.r > 170 && c.r > c.b + 70;
    }
  EXPECT_GT(ember, 10) << "no ember glow at the staff's head";

  // A fireball leaves: the staff thrusts ahead and its glow swells, then both settle back.
  ck::GameObject* arm = Body()->FindDeep("RightArm");
  ASSERT_NE(arm, nullptr);
  const float restZ = arm->transform().localPosition().z;
  const float restGlow = glow->transform().localScale().x;
  ck::InputFeed::KeyDown("space");
  Frames(3);
  ck::InputFeed::KeyUp("space");
  EXPECT_GT(arm->transform().localPosition().z, restZ + 0.03f);
  EXPECT_GT(glow->transform().localScale().x, restGlow + 0.2f);
  Frames(40);
  EXPECT_NEAR(arm->transform().localPosition().z, restZ, 0.01f);
}

TEST_F(WizardView, AShotBesideAWallLeavesTheStaffAndIsSeenAheadNotBurstingAtTheEye) {
  // Pressed against the west rock, facing north along it.
  Face(-90, 0);
  ck::InputFeed::KeyDown("up");
  Frames(120);
  ck::InputFeed::KeyUp("up");
  Face(0, 0);
  Frames(5);
  ck::GameObject* eye = Body()->FindDeep("Eye");
  ASSERT_NE(eye, nullptr);
  const ck::Camera* cam = eye->GetComponent<ck::Camera>();
  const float aspect = static_cast<float>(window->width()) / static_cast<float>(window->height());
  Fire& shot = *MapLoad::gMapState->_fire[0];
  auto seenAt = [&] {
    ck::GameObject* model = shot._go ? shot._go->FindDeep("Model") : nullptr;
    ck::Vector2 at(-1, -1);
    if (model) ViewFraction(*cam, model->transform().position(), aspect, at);
    return at;
  };
  ck::InputFeed::KeyDown("space");
  Frames(2);
  ck::InputFeed::KeyUp("space");
  ASSERT_EQ(shot.wobject_on(), 1);
  const ck::Vector2 leaving = seenAt();
  EXPECT_GT(leaving.x, 0.6f) << "it leaves from the staff on the right, not the middle";
  EXPECT_LT(leaving.y, 0.6f);
  Frames(10);
  ASSERT_EQ(shot.wobject_on(), 1) << "burst beside the wall";
  const ck::Vector2 ahead = seenAt();
  EXPECT_NEAR(ahead.x, 0.5f, 0.08f) << "on its way where he looks";
  Render();
  int ember = 0, white = 0;
  for (float dy = -0.04f; dy <= 0.04f; dy += 0.005f)
    for (float dx = -0.03f; dx <= 0.03f; dx += 0.005f) {
      const cktest::Rgb c = At(ahead.x + dx, ahead.y + dy);
      ember += c.r > 180 && c.r > c.b + 60;
    }
  for (float y = 0.02f; y < 1; y += 0.04f)
    for (float x = 0.02f; x < 1; x += 0.04f) {
      const cktest::Rgb c = At(x, y);
      white += c.r > 235 && c.g > 235 && c.b > 200;
    }
  EXPECT_GT(ember, 4) << "the ball is seen where it flies";
  EXPECT_LT(white, 25 * 25 / 10) << "a burst filling the view";
}

TEST_F(WizardView, TheEyesNearPlaneStaysInsideTheCapsule) {
  struct Case {
    float aboveTop, fov, aspect;
  };
  for (const Case& c : {Case{0.275f, 62, 16.0f / 9}, Case{0.32f, 62, 21.0f / 9}, Case{0.0f, 90, 2.0f}}) {
    const float n = EyeNearPlane(0.45f, c.aboveTop, c.fov, c.aspect);
    const float t = std::tan(c.fov * 0.5f * 3.14159265f / 180);
    const float corner = n * std::sqrt(1 + t * t * (1 + c.aspect * c.aspect));
    EXPECT_LT(corner, 0.45f - c.aboveTop) << c.aboveTop;
    EXPECT_GT(n, 0.01f);
  }
  const ck::Camera* eye = Body()->FindDeep("Eye")->GetComponent<ck::Camera>();
  EXPECT_LE(eye->nearClipPlane, EyeNearPlane(0.45f, 0.32f, 62, 21.0f / 9) + 1e-6f);
}

TEST_F(WizardView, EachSkyOfTheTableHasItsOwnLookAboveTheWalls) {
  LoadMap* start = ck::SceneManager::ActiveScene().Find("LevelStart")->GetComponent<LoadMap>();
  ASSERT_NE(start, nullptr);
  ASSERT_EQ(start->_skyboxes.size(), 4u);
  ck::RenderSettings& rs = ck::SceneManager::ActiveScene().renderSettings;
  Face(0, 50);  // up at the sky
  Patch look[4];
  for (int i = 0; i < 4; ++i) {
    rs.skybox = start->_skyboxes[static_cast<size_t>(i)];
    rs.fogColor = rs.skybox->fog;
    Render();
    look[i] = Look(0.05f, 0.05f, 0.95f, 0.45f);
  }
  // Night: dark, with stars and the moon standing out.
  EXPECT_LT(look[0].mean, 60);
  EXPECT_GT(look[0].bright, 5) << "no stars";
  // Ember dusk: red over blue.
  EXPECT_GT(look[1].average.r, look[1].average.b + 10);
  // Storm: grey clouds, brighter than the night.
  EXPECT_GT(look[2].mean, look[0].mean + 10);
  // Open sky: blue and bright.
  EXPECT_GT(look[3].average.b, look[3].average.r + 20);
  EXPECT_GT(look[3].mean, 120);
}

}  // namespace
