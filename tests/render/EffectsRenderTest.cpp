// Offscreen pictures of the particle and outline passes, read back by pixels.
#include <memory>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Outline.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Render.h"
#include "render/OffscreenFixture.h"

using namespace ck;
using cktest::Near;
using cktest::Rgb;
using cktest::ToRgb;

namespace {

class EffectsRenderTest : public cktest::OffscreenTest {
 protected:
  static GameObject* Box(const std::string& name, const Vector3& pos, const Vector3& size, const Color& c) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(pos);
    auto* r = g->AddComponent<MeshRenderer>();
    content::MeshBuilder b;
    b.Box(-size * 0.5f, size * 0.5f);
    r->mesh = b.Build();
    r->sharedMaterial = std::make_shared<Material>();
    r->sharedMaterial->color = c;
    r->sharedMaterial->unlit = true;
    return g;
  }
  static Camera* Eye() {
    GameObject* g = GameObject::Create("Camera");
    auto* c = g->AddComponent<Camera>();
    c->clearFlags = CameraClear::SolidColor;
    c->backgroundColor = Color::Black();
    c->fieldOfView = 60.0f;
    return c;
  }
  // The pixel row through the middle of the picture, left to right.
  std::vector<Rgb> MiddleRow() const {
    std::vector<Rgb> row;
    for (int x = 0; x < kW; ++x) row.push_back(At((static_cast<float>(x) + 0.5f) / kW, 0.5f));
    return row;
  }
};

bool IsRed(const Rgb& p) { return p.r > 200 && p.g < 60 && p.b < 60; }
bool IsBlue(const Rgb& p) { return p.b > 200 && p.r < 60 && p.g < 60; }

// A burst of one spot: full colour at its heart, added to what lies behind; nothing beyond its
// size; hidden behind what stands in front; one draw per emitter whatever its particles.
TEST_F(EffectsRenderTest, ParticleBurstAddsASoftSpot) {
  ParticleSettings spot;
  spot.looping = false;
  spot.rate = 0;
  spot.burst = 1;
  spot.lifetimeMin = spot.lifetimeMax = 100;
  spot.speedMin = spot.speedMax = 0;
  spot.sizeStart = spot.sizeEnd = 2.0f;
  spot.colorStart = spot.colorMid = spot.colorEnd = Color(0.8f, 0.5f, 0.2f, 1.0f);
  ParticlePresets::Register("TestSpot", spot);
  GameObject* front = nullptr;
  Load([&](Scene&) {
    Box("Back", Vector3(0, 0, 20), Vector3(100, 100, 1), Color(0.2f, 0.2f, 0.2f, 1));
    front = Box("Front", Vector3(-1.8f, 0, 3), Vector3(1.5f, 1.5f, 0.1f), Color(0, 1, 0, 1));
    Eye();
  });
  Render();
  const Rgb grey = ToRgb(0.2f, 0.2f, 0.2f);
  EXPECT_TRUE(Near(At(0.5f, 0.5f), grey));
  const int drawsBefore = renderer->stats().drawCalls;
  EXPECT_EQ(renderer->stats().particles, 0);

  ASSERT_NE(Particles::Burst(Vector3(0, 0, 5), "TestSpot"), nullptr);
  Particles::Burst(Vector3(-3, 0, 5), "TestSpot");  // behind the green box
  Render();
  EXPECT_TRUE(Near(At(0.5f, 0.5f), ToRgb(0.2f + 0.8f, 0.2f + 0.5f, 0.2f + 0.2f), 8)) << "added to the wall behind";
  // The spot is 2 wide at 5 units: it covers a fifth of the picture's height; well outside it
  // the wall is untouched.
  EXPECT_TRUE(Near(At(0.5f, 0.9f), grey));
  const Rgb halfway = At(0.5f, 0.5f + 0.25f * 0.1732f);  // half its radius below the centre
  EXPECT_GT(halfway.r, grey.r + 20);
  EXPECT_LT(halfway.r, 250);
  // Behind the green box it is hidden.
  // (-3, 0, 5) and the box's centre (-1.8, 0, 3) lie on one line of sight, 0.6 left of the middle
  // per unit ahead; the picture's half width is tan 30° times its aspect per unit ahead.
  const float boxX = 0.5f - 0.5f * 0.6f / (0.57735f * static_cast<float>(kW) / kH);
  EXPECT_TRUE(Near(At(boxX, 0.5f), {0, 255, 0})) << "hidden behind what stands in front";
  EXPECT_EQ(renderer->stats().particles, 2);
  EXPECT_EQ(renderer->stats().drawCalls, drawsBefore + 2) << "one draw per emitter";

  // Many particles in one emitter still make one draw; the spots add up to white.
  spot.burst = 30;
  spot.maxParticles = 30;
  ParticlePresets::Register("TestSpots", spot);
  front->SetActive(false);
  Particles::Burst(Vector3(3, 0, 5), "TestSpots");
  Render();
  EXPECT_EQ(renderer->stats().particles, 32);
  EXPECT_EQ(renderer->stats().drawCalls, drawsBefore - 1 + 3);
  EXPECT_TRUE(Near(At(1.0f - boxX, 0.5f), {255, 255, 255}, 10));
}

// An outlined blue box: a red line of a few pixels hugs its sides, none inside it; a wall in
// front hides the line where it hides the box unless the entry shows through walls.
TEST_F(EffectsRenderTest, OutlineAroundARenderer) {
  GameObject* box = nullptr;
  GameObject* wall = nullptr;
  Load([&](Scene&) {
    box = Box("Box", Vector3(0, 0, 6), Vector3(2, 2, 2), Color(0, 0, 1, 1));
    wall = Box("Wall", Vector3(-5, 0, 3), Vector3(10, 10, 0.1f), Color(0, 0.5f, 0, 1));  // covers x < 0
    Eye();
  });
  wall->SetActive(false);
  int id = OutlineEffect::Add(*box->GetComponent<MeshRenderer>(), Color(1, 0, 0, 1), OutlineDepth::Tested);
  Render();

  // Along the middle row: black, a red run, blue, a red run, black.
  std::vector<Rgb> row = MiddleRow();
  int firstBlue = -1, lastBlue = -1;
  for (int x = 0; x < kW; ++x)
    if (IsBlue(row[x])) {
      if (firstBlue < 0) firstBlue = x;
      lastBlue = x;
    }
  ASSERT_GT(firstBlue, 10);
  ASSERT_LT(lastBlue, kW - 10);
  auto redRun = [&](int from, int step) {
    int n = 0;
    for (int x = from; x >= 0 && x < kW && IsRed(row[x]); x += step) ++n;
    return n;
  };
  EXPECT_GE(redRun(firstBlue - 1, -1), 1) << "a line on the left";
  EXPECT_LE(redRun(firstBlue - 1, -1), 5);
  EXPECT_GE(redRun(lastBlue + 1, +1), 1) << "a line on the right";
  EXPECT_LE(redRun(lastBlue + 1, +1), 5);
  for (int x = firstBlue; x <= lastBlue; ++x) EXPECT_TRUE(IsBlue(row[x])) << "inside the box at " << x;
  EXPECT_TRUE(Near(row[2], {0, 0, 0}));
  EXPECT_TRUE(Near(At(0.5f, 0.5f - 0.22f), {0, 0, 0})) << "nothing far above it";
  // And above and below it too.
  int column = kW / 2, topBlue = -1;
  for (int y = 0; y < kH && topBlue < 0; ++y)
    if (IsBlue(At((column + 0.5f) / kW, (y + 0.5f) / kH))) topBlue = y;
  ASSERT_GT(topBlue, 1);
  EXPECT_TRUE(IsRed(At((column + 0.5f) / kW, (topBlue - 0.5f) / kH))) << "a line on top";

  // The wall in front of its left half: the line there is hidden, the right one stays.
  wall->SetActive(true);
  Render();
  row = MiddleRow();
  EXPECT_EQ(redRun(firstBlue - 1, -1), 0);
  EXPECT_FALSE(IsRed(row[firstBlue + 1]));
  EXPECT_GE(redRun(lastBlue + 1, +1), 1);

  // Seen through walls: the line on the left shows over the wall; the box itself stays hidden.
  OutlineEffect::Remove(id);
  OutlineEffect::Add(*box->GetComponent<MeshRenderer>(), Color(1, 0, 0, 1), OutlineDepth::Always);
  Render();
  row = MiddleRow();
  EXPECT_GE(redRun(firstBlue - 1, -1), 1) << "the line shows through the wall";
  EXPECT_LE(redRun(firstBlue - 1, -1), 5);
  EXPECT_TRUE(Near(row[firstBlue + 2], {0, 128, 0}, 8)) << "the box behind the wall is not drawn over it";
  EXPECT_GE(redRun(lastBlue + 1, +1), 1);

  // A hidden renderer has no line.
  box->SetActive(false);
  wall->SetActive(false);
  Render();
  row = MiddleRow();
  for (const Rgb& p : row) EXPECT_FALSE(IsRed(p));
}

}  // namespace
