// The ambient behaviours on a small scene of the real engine, with a stand-in for the run they
// decorate (a wizard body, life points, a door marker, his hits and his thunder).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "content/Content.h"
#include "effects/AmbientWorld.h"
#include "effects/Guides.h"
#include "effects/Lights.h"
#include "effects/Props.h"
#include "effects/Surfaces.h"
#include "engine/anim/Animation.h"
#include "engine/core/RunReset.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Outline.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"

using ck::Color;
using ck::GameObject;
using ck::Vector3;

namespace {

// The run as the effects see it.
class FakeWorld : public AmbientWorld {
 public:
  // Null stands for no wizard, and likewise for no marker. The tests point these at objects they
  // make themselves; this class does not own them.
  GameObject* wizard = nullptr;
  GameObject* marker = nullptr;
  int lv = 50;
  int hits = 0, thunders = 0;
  GameObject* WizardObject() const override { return wizard; }
  int LifePoints() const override { return lv; }
  // Counts the hit and takes the pain off the life points, with no floor at zero.
  void HitWizard(int pain) override {
    ++hits;
    lv -= pain;
  }
  void Thunder() override { ++thunders; }
  GameObject* DestinationMarker() const override { return marker; }
};

class AmbientEffectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ck::RunReset::ResetAll();
    ck::SceneManager::Register("Effects", [](ck::Scene&) {});
    ck::SceneManager::LoadSceneNow("Effects");
    // Installed once the scene is loaded. TearDown installs null again while the fixture, and so
    // this member, still exists, so no pointer to it outlives the test.
    AmbientWorld::Install(&world);
  }
  void TearDown() override {
    AmbientWorld::Install(nullptr);
    ck::RunReset::ResetAll();
  }
  // Rendered frames of dt seconds each.
  static void Frames(int n, double dt = 1.0 / 50.0) {
    // At the default step, 50 frames make one second; the frame counts in the tests below are
    // chosen on that basis.
    for (int i = 0; i < n; ++i) ck::Engine::Get().Frame(dt);
  }
  static GameObject* At(const char* name, const Vector3& p) {
    GameObject* g = GameObject::Create(name);
    g->transform().SetPosition(p);
    return g;
  }
  static ck::Light* LightOn(GameObject& g, float intensity, const Color& c = Color(1, 0.5f, 0.25f, 1)) {
    auto* l = g.AddComponent<ck::Light>();
    l->intensity = intensity;
    l->color = c;
    return l;
  }
  static ck::MeshRenderer* RendererOn(GameObject& g) {
    auto* r = g.AddComponent<ck::MeshRenderer>();
    content::MeshBuilder b;
    b.Box(Vector3(-0.5f), Vector3(0.5f));
    r->mesh = b.Build();
    // Each renderer gets a material of its own, so a colour change seen on one cannot have come
    // through another.
    r->sharedMaterial = std::make_shared<ck::Material>();
    return r;
  }
  FakeWorld world;
};

TEST_F(AmbientEffectsTest, WavesOfTheFlickerLight) {
  // Not attached to any object: EvalWave needs only the fields and the time it is given.
  FlickerLight2 f;
  struct Case {
    enWaveFunctions wave;
    float seconds, want;
  };
  // At frequency 0.5 the wave's x runs 0..1 every two seconds.
  const Case cases[] = {
      {enWaveFunctions::sinus, 0.5f, 1.0f},          {enWaveFunctions::sinus, 1.5f, -1.0f},
      {enWaveFunctions::triangle, 0.0f, -1.0f},      {enWaveFunctions::triangle, 0.5f, 0.0f},
      {enWaveFunctions::triangle, 1.0f, 1.0f},       {enWaveFunctions::triangle, 1.5f, 0.0f},
      {enWaveFunctions::square, 0.9f, 1.0f},         {enWaveFunctions::square, 1.1f, -1.0f},
      {enWaveFunctions::sawtooth, 1.0f, 0.5f},       {enWaveFunctions::inverted_saw, 1.0f, 0.5f},
      {enWaveFunctions::sawtooth, 2.5f, 0.25f},      {enWaveFunctions::inverted_saw, 0.5f, 0.75f},
      {static_cast<enWaveFunctions>(9), 0.3f, 1.0f},  // outside the list: amplitude + offset
  };
  // The wave position is the fraction of seconds * 0.5. Sawtooth at 2.5 s gives 1.25, so 0.25;
  // inverted_saw at 0.5 s gives 1 - 0.25 = 0.75; square changes sign at position 0.5, between 0.9
  // s and 1.1 s.
  for (const Case& c : cases) {
    f.waveFunction = c.wave;
    EXPECT_NEAR(f.EvalWave(c.seconds), c.want, 1e-4f) << "wave " << static_cast<int>(c.wave) << " at " << c.seconds;
  }
  // A value below the list behaves like one above it: the wave counts as 1, so the result is 1 * 2
  // + 0.5.
  f.waveFunction = static_cast<enWaveFunctions>(-1);
  f.amplitude = 2;
  f.offset = 0.5f;
  EXPECT_FLOAT_EQ(f.EvalWave(0.7f), 2.5f);
  f.waveFunction = enWaveFunctions::square;
  f.phase = 1.0f;  // the phase shifts the time
  // 0.2 + 1.0 = 1.2 s is position 0.6, the low half. Adding the phase after the multiplication
  // would give 1.1, wrapped to 0.1, and the high half instead.
  EXPECT_FLOAT_EQ(f.EvalWave(0.2f), -1.0f * 2 + 0.5f);
  f.waveFunction = enWaveFunctions::noise;
  f.amplitude = 1;
  f.offset = 0;
  // Noise has no fixed values to compare with, so only its range is checked, with amplitude and
  // offset back at 1 and 0.
  for (int i = 0; i < 200; ++i) {
    const float n = f.EvalWave(0.1f * static_cast<float>(i));
    EXPECT_GE(n, -1.0f);
    EXPECT_LE(n, 1.0f);
  }
}

TEST_F(AmbientEffectsTest, SquareWaveSwitchesTheIntensityEverySecond) {
  GameObject* torch = At("Torch", Vector3(0));
  ck::Light* light = LightOn(*torch, 2.0f);
  auto* f = torch->AddComponent<FlickerLight2>();
  f->waveFunction = enWaveFunctions::square;
  Frames(1);   // starts it
  // Each sample is taken well away from a switch, which comes on the whole seconds, so being one
  // frame off cannot change the result.
  Frames(20);  // 0.4 s
  EXPECT_FLOAT_EQ(light->intensity, 2.0f);
  Frames(50);  // 1.4 s
  EXPECT_FLOAT_EQ(light->intensity, -2.0f);
  Frames(50);  // 2.4 s
  EXPECT_FLOAT_EQ(light->intensity, 2.0f);
  Frames(50);  // 3.4 s
  EXPECT_FLOAT_EQ(light->intensity, -2.0f);
  // The wave scales the intensity the light started with, so that value must stay at 2 while the
  // light itself swings between 2 and -2.
  EXPECT_FLOAT_EQ(f->originalIntensity, 2.0f);
}

TEST_F(AmbientEffectsTest, FlickerLightColourChannels) {
  struct Case {
    enColorchannels channel;
    Color want;
  };
  // Square wave, amplitude 0.5 at the start: every channel asked for is halved.
  const Color start(1.0f, 0.8f, 0.6f, 1.0f);
  const Case cases[] = {
      {enColorchannels::all, Color(0.5f, 0.4f, 0.3f, 0.5f)},
      {enColorchannels::red, Color(0.5f, 0.8f, 0.6f, 1.0f)},
      {enColorchannels::green, Color(1.0f, 0.4f, 0.6f, 1.0f)},
      {enColorchannels::blue, Color(1.0f, 0.8f, 0.3f, 1.0f)},
  };
  for (const Case& c : cases) {
    GameObject* g = At("Lamp", Vector3(0));
    ck::Light* light = LightOn(*g, 1.0f, start);
    auto* f = g->AddComponent<FlickerLight2>();
    f->waveFunction = enWaveFunctions::square;
    f->amplitude = 0.5f;
    // Switched off so that only the colour can change; the intensity check below depends on it.
    f->affectsIntensity = false;
    f->colorChannel = c.channel;
    Frames(2);
    EXPECT_FLOAT_EQ(light->intensity, 1.0f) << "the intensity is left alone";
    EXPECT_NEAR(light->color.r, c.want.r, 1e-6f) << static_cast<int>(c.channel);
    EXPECT_NEAR(light->color.g, c.want.g, 1e-6f) << static_cast<int>(c.channel);
    EXPECT_NEAR(light->color.b, c.want.b, 1e-6f) << static_cast<int>(c.channel);
    EXPECT_NEAR(light->color.a, c.want.a, 1e-6f) << static_cast<int>(c.channel);
    // Removed before the next case, so that one lamp at a time is running.
    GameObject::DestroyImmediate(g);
  }
}

TEST_F(AmbientEffectsTest, SoftFlickerWandersBetweenItsBounds) {
  GameObject* candle = At("Candle", Vector3(0));
  ck::Light* light = LightOn(*candle, 1.0f);
  auto* f = candle->AddComponent<SoftFlicker>();
  Frames(1);
  EXPECT_GE(f->random, 0.0f);
  EXPECT_LE(f->random, 65535.0f);
  // The range is gathered only after the first frame, so the light's own starting intensity of 1,
  // which lies outside the bounds, is not counted.
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 300; ++i) {
    Frames(1);
    lo = std::min(lo, light->intensity);
    hi = std::max(hi, light->intensity);
  }
  EXPECT_GE(lo, 0.25f);
  EXPECT_LE(hi, 0.5f);
  // A constant 0.3 would pass both bounds, so the spread over these six seconds has to show real
  // movement.
  EXPECT_GT(hi - lo, 0.02f) << "it flickers";
}

TEST_F(AmbientEffectsTest, RandomLightingFlashesAndThunders) {
  GameObject* sky = At("Storm", Vector3(0, 40, 0));
  auto* emitter = sky->AddComponent<ck::ParticleEmitter>();
  // The emitter must not play by itself, and its particles live 10 seconds, so after five frames
  // the particle count equals the number of flashes.
  emitter->playOnStart = false;
  emitter->settings.lifetimeMin = emitter->settings.lifetimeMax = 10;
  emitter->settings.maxParticles = 100;
  auto* storm = sky->AddComponent<RandomLighting>();
  // The upper bound is not drawn, so 7 to 8 can only give 7, the number that makes a flash. With 0
  // to 100 the same number comes up once in a hundred draws.
  storm->_start = 7;
  storm->_end = 8;  // only 7 can be drawn: a flash every frame
  // Lives on the stack for this test. The thunder needs only a wizard to exist, and nothing here
  // depends on his position.
  GameObject body("Wizard");
  world.wizard = &body;
  Frames(5);
  EXPECT_EQ(storm->flashes, 5);
  EXPECT_EQ(emitter->particles().size(), 5u);
  EXPECT_EQ(world.thunders, 5);
  world.wizard = nullptr;  // no wizard: the flash, no thunder
  Frames(3);
  EXPECT_EQ(storm->flashes, 8);
  EXPECT_EQ(world.thunders, 5);

  // With the defaults: about one flash in 100 frames.
  storm->_start = 0;
  storm->_end = 100;
  storm->flashes = 0;
  // The draw is made per frame, whatever its length. 5000 frames should give about 50 flashes with
  // a spread of about 7, so the limits of 25 and 80 leave room for chance.
  Frames(5000, 1.0 / 200.0);
  EXPECT_GT(storm->flashes, 25);
  EXPECT_LT(storm->flashes, 80);
}

// A flash lights the whole scene for a blink and leaves its colours as they were; a colour the
// level start sets meanwhile is kept, and a sky swapped meanwhile gets its own colours back.
TEST_F(AmbientEffectsTest, LightningGlowBlinksAndGivesTheColoursBack) {
  ck::RenderSettings& rs = ck::SceneManager::ActiveScene().renderSettings;
  const Color ambient(0.1f, 0.1f, 0.12f, 1), fog(0.14f, 0.15f, 0.18f, 1);
  auto sky = std::make_shared<ck::Skybox>();
  // Kept apart from the sky because the glow writes into the shared skybox itself.
  const Color top = sky->top, horizon = sky->horizon;
  rs.ambientLight = ambient;
  rs.fogColor = fog;
  rs.skybox = sky;
  GameObject* storm = At("Storm", Vector3(0, 40, 0));
  auto* glow = storm->AddComponent<LightningGlow>();
  Frames(3);
  EXPECT_EQ(rs.ambientLight, ambient) << "no flash, no glow";

  // Blink, dip, blink, fade.
  EXPECT_EQ(LightningGlow::Envelope(0.03f), 1.0f);
  // Envelope takes seconds since the flash and gives its strength: full at 0.03, below half at
  // 0.1, above half again at 0.16, then falling to zero by 0.9.
  EXPECT_LT(LightningGlow::Envelope(0.1f), 0.5f);
  EXPECT_GT(LightningGlow::Envelope(0.16f), 0.5f);
  EXPECT_LT(LightningGlow::Envelope(0.35f), LightningGlow::Envelope(0.25f));
  EXPECT_EQ(LightningGlow::Envelope(0.9f), 0.0f);

  glow->Flash();
  Frames(1);
  EXPECT_GT(rs.ambientLight.b, ambient.b + 0.5f);
  EXPECT_GT(rs.fogColor.r, fog.r + 0.2f);
  EXPECT_GT(sky->top.b, top.b + 0.3f);
  // One more second goes past the end of the envelope. The comparisons that follow are exact, so
  // the colours have to return without any rounding left over.
  Frames(50);
  EXPECT_EQ(rs.ambientLight, ambient);
  EXPECT_EQ(rs.fogColor, fog);
  EXPECT_EQ(sky->top, top);
  EXPECT_EQ(sky->horizon, horizon);

  // A new level's look during a flash stays; a sky swapped mid-flash is given back whole.
  glow->Flash();
  Frames(1);
  const Color next(0.3f, 0.2f, 0.1f, 1);
  // Written over the glowing colour in mid-flash. The glow must take this as the new base, so that
  // the flash ends on it and not on the colour from before.
  rs.ambientLight = next;
  auto other = std::make_shared<ck::Skybox>();
  const Color otherTop = other->top;
  rs.skybox = other;
  // One frame is enough for the glow to notice the swap: the old sky is restored at once, while
  // the flash carries on over the new ambient colour.
  Frames(1);
  EXPECT_EQ(sky->top, top);
  EXPECT_GT(rs.ambientLight.r, next.r);
  Frames(50);
  EXPECT_EQ(rs.ambientLight, next);
  EXPECT_EQ(other->top, otherTop);

  // Switched off mid-flash (the storm leaves with its sky): everything as it was.
  glow->Flash();
  Frames(1);
  // No frame runs between this and the checks, so the colours must be restored by the deactivation
  // itself and not by a later update.
  storm->SetActive(false);
  EXPECT_EQ(rs.ambientLight, next);
  EXPECT_EQ(rs.fogColor, fog);
  EXPECT_EQ(other->top, otherTop);
}

// A storm's lightning lights the scene through its glow.
TEST_F(AmbientEffectsTest, RandomLightingFlashesTheGlow) {
  ck::RenderSettings& rs = ck::SceneManager::ActiveScene().renderSettings;
  rs.ambientLight = Color(0.1f, 0.1f, 0.1f, 1);
  GameObject* sky = At("Storm", Vector3(0, 40, 0));
  auto* storm = sky->AddComponent<RandomLighting>();
  // As 3 is the only number that can be drawn, the first frame already flashes. There is no
  // emitter and no wizard here, and the glow must light up without them.
  storm->_start = 3;
  storm->_end = 4;
  sky->AddComponent<LightningGlow>();
  Frames(1);
  EXPECT_GT(rs.ambientLight.r, 0.4f);
}

TEST_F(AmbientEffectsTest, RainBowGoesRedBlueGreenAndRound) {
  GameObject* crystal = At("Crystal", Vector3(0));
  ck::MeshRenderer* top = RendererOn(*crystal);
  GameObject* facet = GameObject::Create("Facet", &crystal->transform());
  ck::MeshRenderer* inner = RendererOn(*facet);
  // Added after both renderers exist, the child's included, since both are expected to take the
  // colour.
  auto* rb = crystal->AddComponent<RainBow>();
  Frames(1);
  EXPECT_EQ(rb->looper, 1) << "it starts on red, so it heads for blue at once";
  // Frames of a tenth of a second move a fifth of the way: it eases in on each colour, then
  // heads for the next.
  std::vector<int> visited;
  int last = rb->looper;
  // The frame limit ends the loop if the colour gets stuck, and the comparison below then fails
  // instead of the test hanging.
  for (int i = 0; i < 3000 && visited.size() < 5; ++i) {
    Frames(1, 0.1);
    if (rb->looper != last) {
      // The looper names the colour being headed for, so its value just before a change is the
      // colour that has been reached: 0 red, 1 blue, 2 green.
      visited.push_back(last);
      last = rb->looper;
    }
  }
  // Blue, green, red, blue, green.
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 0, 1, 2}));
  EXPECT_EQ(top->sharedMaterial->color, rb->_color);
  EXPECT_EQ(inner->sharedMaterial->color, rb->_color);

  // A frame long enough to get there at once: each step lands on the next colour.
  RainBow jump;
  jump.Step(1.0f);  // red is reached: head for blue
  EXPECT_EQ(jump.looper, 1);
  // A whole second would carry the blend past its target, so landing exactly on blue shows that
  // the step stops there. The looper moves on in the same step.
  jump.Step(1.0f);
  EXPECT_EQ(jump._color, Color(0, 0, 1, 1));
  EXPECT_EQ(jump.looper, 2);
  jump.Step(1.0f);
  EXPECT_EQ(jump._color, Color(0, 1, 0, 1));
  jump.Step(1.0f);
  EXPECT_EQ(jump._color, Color(1, 0, 0, 1));
  EXPECT_EQ(jump.looper, 1);
}

TEST_F(AmbientEffectsTest, RainBowWithoutTransitionTimeNeverChanges) {
  RainBow still;
  still.ColorTransTime = 0;
  // The blend factor is zero however long the steps are, so the colour stays on its starting red.
  for (int i = 0; i < 500; ++i) still.Step(0.5f);
  EXPECT_EQ(still._color, Color(1, 0, 0, 1));
}

TEST_F(AmbientEffectsTest, ResizeGrowsFromAFlatDisc) {
  GameObject* column = At("Column", Vector3(0));
  column->transform().SetLocalScale(Vector3(2, 3, 2));
  // Made before the Resize is added, so there is a material for it to colour when it starts.
  ck::MeshRenderer* r = RendererOn(*column);
  auto* rs = column->AddComponent<Resize>();
  rs->Color1 = Color(0, 0, 1, 1);
  rs->Color2 = Color(1, 1, 1, 1);
  Frames(1, 0.0);  // Start and a first frame of no time: the flat disc
  // The scale the object was given is the final one. The start is a tenth of it across and has no
  // height.
  EXPECT_EQ(rs->InitialScale, Vector3(0.2f, 0, 0.2f));
  EXPECT_EQ(rs->FinalScale, Vector3(2, 3, 2));
  EXPECT_EQ(column->transform().localScale(), Vector3(0.2f, 0, 0.2f));
  EXPECT_EQ(r->sharedMaterial->color, Color(0, 0, 1, 1));
  // Half way through its 1 / 0.6 seconds: half grown, half way to the second colour.
  rs->progress = 0.5f;
  // A step of no time applies the progress without adding to it. Across, the scale is 0.2 + (2 -
  // 0.2) * 0.5 = 1.1, and the height is 3 * 0.5 = 1.5.
  rs->Step(0.0f);
  EXPECT_NEAR(column->transform().localScale().y, 1.5f, 1e-5f);
  EXPECT_NEAR(column->transform().localScale().x, 1.1f, 1e-5f);
  EXPECT_NEAR(r->sharedMaterial->color.r, 0.5f, 1e-5f);
  // Past the end: full size, and it starts over.
  rs->progress = 0.99f;
  // 0.99 + 0.1 * 0.6 = 1.05 is past the end, so the scale is held at full size for this step while
  // the progress returns to zero.
  rs->Step(0.1f);
  EXPECT_EQ(column->transform().localScale(), Vector3(2, 3, 2));
  EXPECT_EQ(rs->progress, 0.0f);
}

TEST_F(AmbientEffectsTest, AnimateTextureSlidesTheOffset) {
  GameObject* water = At("Water", Vector3(0));
  // Set so that the check at the end can see the component clear it.
  water->isStatic = true;
  ck::MeshRenderer* r = RendererOn(*water);
  auto* a = water->AddComponent<AnimateTexture>();
  a->moveTextureSpeedX = 0.1f;
  a->moveTextureSpeedY = -0.25f;
  Frames(1);
  Frames(100);  // two seconds (give or take the frame it started in)
  // The offset is speed times time: 0.1 * 2 and -0.25 * 2. The tolerance is the distance covered
  // in 0.021 s, just over one frame.
  EXPECT_NEAR(r->sharedMaterial->textureOffset.x, 0.2f, 0.1f * 0.021f);
  EXPECT_NEAR(r->sharedMaterial->textureOffset.y, -0.5f, 0.25f * 0.021f);
  EXPECT_FALSE(water->isStatic) << "a moving surface is drawn on its own, not in a static batch";
}

TEST_F(AmbientEffectsTest, NavDirShowsTheArrowFromFortyFiveUnits) {
  GameObject* wizard = At("Wizard", Vector3(0, 0, 0));
  GameObject* marker = At("MapIndicator", Vector3(0, 0, 44.9f));
  GameObject* arrow = GameObject::Create("Arrow", &wizard->transform());
  arrow->transform().SetLocalPosition(Vector3(0, 1, 0));
  GameObject* head = GameObject::Create("Head", &arrow->transform());
  GameObject* shaft = GameObject::Create("Shaft", &arrow->transform());
  // The component sits on the parent of the two pieces it shows and hides, not on the pieces
  // themselves.
  auto* nav = arrow->AddComponent<NavDir>();
  nav->arrow1 = head;
  nav->arrow2 = shaft;
  world.wizard = wizard;
  Frames(1);
  EXPECT_FALSE(head->activeSelf()) << "no marker yet";
  world.marker = marker;
  Frames(1);
  EXPECT_FALSE(nav->shown) << "44.9 units away";
  EXPECT_FALSE(shaft->activeSelf());

  // The first place is exactly 45 units away, so the limit itself counts as far enough. The others
  // lie in different directions, one of them at another height.
  for (Vector3 where : {Vector3(0, 0, 45), Vector3(60, 0, 0), Vector3(-40, 0, -40), Vector3(-50, 3, 20)}) {
    marker->transform().SetPosition(where);
    Frames(1);
    ASSERT_TRUE(nav->shown) << where.x << ", " << where.z;
    EXPECT_TRUE(head->activeSelf());
    EXPECT_TRUE(shaft->activeSelf());
    // Its forward axis points at the marker on the ground plane.
    Vector3 fwd = arrow->transform().forward();
    Vector3 to = where - arrow->transform().position();
    // The arrow floats one unit above the wizard, so the height difference has to be dropped
    // before the directions are compared.
    to.y = 0;
    to = glm::normalize(to);
    EXPECT_NEAR(fwd.x, to.x, 1e-4f);
    EXPECT_NEAR(fwd.z, to.z, 1e-4f);
    EXPECT_NEAR(fwd.y, 0.0f, 1e-4f);
  }
  // The marker is still more than 45 units away, so distance alone would keep the arrow up. An
  // inactive marker must count as none.
  marker->SetActive(false);  // the door is opening: the marker is hidden
  Frames(1);
  EXPECT_FALSE(head->activeSelf());
}

TEST_F(AmbientEffectsTest, NoRotateKeepsItsStartingRotation) {
  GameObject* spinner = At("Spinner", Vector3(0));
  GameObject* ring = GameObject::Create("Ring", &spinner->transform());
  ring->transform().SetLocalRotation(ck::Euler(0, 30, 0));
  ring->AddComponent<NoRotate>();
  Frames(1);
  // The rotation in the world, taken while the spinner is still unturned. This is what must hold
  // while the parent turns and tilts.
  const ck::Quaternion start = ring->transform().rotation();
  for (int i = 1; i <= 5; ++i) {
    spinner->transform().SetLocalRotation(ck::Euler(10.0f * i, 45.0f * i, 0));
    Frames(1);
    const ck::Quaternion now = ring->transform().rotation();
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::fabs(glm::dot(now, start)), 1.0f, 1e-5f);
  }
}

TEST_F(AmbientEffectsTest, FireHitWizBurnsWithinFourUnitsOnceASecond) {
  struct Case {
    float distance;
    int hits;
  };
  // Truncated, 4.9 is 4: within reach; 5.0 is not.
  for (const Case c : {Case{4.9f, 1}, Case{5.0f, 0}, Case{0.0f, 1}, Case{4.0f, 1}}) {
    // Placed away from the origin, so a distance measured from the origin instead of between the
    // two objects would give wrong hits.
    GameObject* brazier = At("Brazier", Vector3(10, 0, 10));
    GameObject* wizard = At("Wizard", Vector3(10 + c.distance, 0, 10));
    world.wizard = wizard;
    world.hits = 0;
    world.lv = 50;
    brazier->AddComponent<FireHitWiz>();
    // A frame of no time starts the component without using up any of its first second.
    Frames(1, 0.0);
    // 48 frames are 0.96 s, just short of the first burn. The four that follow bring it to 1.04 s,
    // past one burn and far from a second.
    Frames(48);
    EXPECT_EQ(world.hits, 0) << "not before the first second";
    Frames(4);
    EXPECT_EQ(world.hits, c.hits) << "at " << c.distance;
    // A burn costs five life points: one hit takes 50 to 45.
    EXPECT_EQ(world.lv, 50 - 5 * c.hits);
    // A brazier left behind would go on burning in the next case and add to its hits.
    GameObject::DestroyImmediate(brazier);
    GameObject::DestroyImmediate(wizard);
  }

  // Standing in it: a hit a second, however many frames.
  GameObject* brazier = At("Brazier", Vector3(0));
  world.wizard = At("Wizard", Vector3(1, 0, 0));
  world.hits = 0;
  world.lv = 50;
  brazier->AddComponent<FireHitWiz>();
  Frames(1, 0.0);
  // 3.5 seconds hold three full ones, so three hits. The shorter frames show that time is counted
  // and not frames.
  Frames(700, 1.0 / 200.0);  // 3.5 s
  EXPECT_EQ(world.hits, 3);
  // No life left: no more burns.
  world.lv = 0;
  // Two more seconds within reach, which would bring two hits if life points were not checked.
  Frames(400, 1.0 / 200.0);
  EXPECT_EQ(world.hits, 3);
}

TEST_F(AmbientEffectsTest, ArrorHelperColliderTurnsTheArrowBlue) {
  GameObject* beacon = At("Beacon", Vector3(0));
  ck::MeshRenderer* r = RendererOn(*beacon);
  r->sharedMaterial->color = Color(1, 0.85f, 0.3f, 1);
  GameObject* helper = At("Helper", Vector3(0));
  auto* trigger = helper->AddComponent<ck::BoxCollider>();
  trigger->isTrigger = true;
  auto* h = helper->AddComponent<ArrorHelperCollider>();
  // The collider sits on one object and recolours another, so the beacon itself needs no trigger.
  h->arror = beacon;
  GameObject* visitor = At("Visitor", Vector3(0));
  auto* other = visitor->AddComponent<ck::BoxCollider>();
  Frames(1);
  // Called directly, so the test does not depend on the physics step reporting the overlap. The
  // visitor is a plain object with a collider, which is enough to set it off.
  h->OnTriggerEnter(*other);
  EXPECT_EQ(r->sharedMaterial->color, Color(0, 0, 1, 1));
  // Hidden and shown again (the marker goes to the next key's door): its own colour is back.
  helper->SetActive(false);
  // The colour must be back right after the object is shown again, with no frame in between.
  helper->SetActive(true);
  EXPECT_EQ(r->sharedMaterial->color, Color(1, 0.85f, 0.3f, 1));
}

TEST_F(AmbientEffectsTest, DragonFlyTakesOff) {
  GameObject* fly = At("DragonFly", Vector3(0));
  auto* animator = fly->AddComponent<ck::Animator>();
  animator->controller = std::make_shared<ck::AnimatorController>();
  // Declared on the controller first, so that the component has a parameter of this name to switch
  // on.
  animator->controller->Parameter("Fly Forward", ck::AnimatorParameterType::Bool);
  fly->AddComponent<DragonFly>();
  // Adding the component changes nothing yet; the flag goes up during the first frame.
  EXPECT_FALSE(animator->GetBool("Fly Forward"));
  Frames(1);
  EXPECT_TRUE(animator->GetBool("Fly Forward"));
}

TEST_F(AmbientEffectsTest, OutlineControllerHandsItsRenderersToTheOutlineEffect) {
  GameObject* key = At("Key", Vector3(0));
  ck::MeshRenderer* a = RendererOn(*key);
  GameObject* bow = GameObject::Create("Bow", &key->transform());
  ck::MeshRenderer* b = RendererOn(*bow);
  auto* oc = key->AddComponent<OutlineController>();
  oc->outliners.push_back({a, Color(1, 0.8f, 0.2f, 1), ck::OutlineDepth::Tested});
  oc->outliners.push_back({b, Color::White(), ck::OutlineDepth::Always});
  // The outliners are filled in after the component is added, so they can only be handed over once
  // the first frame has run.
  EXPECT_TRUE(ck::OutlineEffect::Entries().empty());
  Frames(1);
  const auto& entries = ck::OutlineEffect::Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].renderer.get(), a);
  EXPECT_EQ(entries[0].color, Color(1, 0.8f, 0.2f, 1));
  EXPECT_EQ(entries[1].depth, ck::OutlineDepth::Always);
  EXPECT_EQ(OutlineController::Outliner{}.color, Color::White()) << "white by default";
  GameObject::DestroyImmediate(key);
  // Destroying the key must also withdraw the entry for its child's renderer, or the effect would
  // keep entries for objects that are gone.
  EXPECT_TRUE(ck::OutlineEffect::Entries().empty());
}

}  // namespace
