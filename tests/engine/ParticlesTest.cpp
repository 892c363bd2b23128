// Particle emitters on the real engine loop: bursts, rates, lifetimes, the pool, the spaces
// particles live in, and the burst pool behind Particles::Burst.
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Particles.h"

using ck::GameObject;
using ck::ParticleEmitter;
using ck::ParticleSettings;
using ck::Vector3;

namespace {

// Runs particle emitters in an empty scene and checks which particles are alive, where they are
// and how they look after a known amount of time. Time passes either through whole engine frames
// or by calling Simulate on one emitter, so expected counts are rate times seconds, cut off by
// lifetime and pool size. The emitter list and the burst pool are shared between tests, so each
// test begins by loading the scene afresh.
class ParticlesTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ck::SceneManager::Register("Sparks", [](ck::Scene&) {});
    ck::SceneManager::LoadSceneNow("Sparks");
  }
  // At the default step 50 frames make one second. A step of zero lets an emitter start without
  // ageing what it sends out.
  static void Frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) ck::Engine::Get().Frame(dt);
  }
  // Equal minimum and maximum values and no spread take the chance out: each particle lives one
  // second and rises at two units a second.
  static ParticleSettings Steady() {
    ParticleSettings s;
    s.rate = 50;
    s.burst = 0;
    s.maxParticles = 1000;
    s.lifetimeMin = s.lifetimeMax = 1.0f;
    s.speedMin = s.speedMax = 2.0f;
    s.spread = 0;
    s.direction = Vector3(0, 1, 0);
    return s;
  }
};

TEST_F(ParticlesTest, RateLifetimeAndPool) {
  GameObject* torch = GameObject::Create("Torch");
  auto* e = torch->AddComponent<ParticleEmitter>();
  e->settings = Steady();
  Frames(1);   // starts playing
  // 25 frames of 0.02 s at 50 a second give 25 particles; the tolerance of one covers the starting
  // frame.
  Frames(25);  // half a second at 50 a second
  EXPECT_NEAR(static_cast<int>(e->particles().size()), 25, 1);
  Frames(100);  // the oldest have lived their second: about one second's worth is alive
  EXPECT_NEAR(static_cast<int>(e->particles().size()), 50, 2);
  e->settings.maxParticles = 10;
  // Drops the particles sent out under the old limit, so the count below comes from the new one.
  // One second would give 50 without it.
  e->Clear();
  Frames(50);
  EXPECT_EQ(e->particles().size(), 10u) << "never beyond the pool";
  e->Stop();
  // 60 frames are 1.2 seconds, longer than any particle still alive can last.
  Frames(60);
  EXPECT_TRUE(e->particles().empty()) << "stopped: the last ones die out";
  EXPECT_FALSE(e->busy());
}

TEST_F(ParticlesTest, OverLifeSizeColourAndMotion) {
  GameObject* g = GameObject::Create("Spark");
  g->transform().SetPosition(Vector3(1, 2, 3));
  auto* e = g->AddComponent<ParticleEmitter>();
  ParticleSettings s = Steady();
  s.rate = 0;
  s.looping = false;
  s.burst = 1;
  s.sizeStart = 1.0f;
  s.sizeEnd = 0.0f;
  s.colorStart = ck::Color(1, 0, 0, 1);
  s.colorMid = ck::Color(0, 1, 0, 1);
  s.colorEnd = ck::Color(0, 0, 1, 0);
  e->settings = s;
  // Fires the burst at age zero, so the half second below lands exactly on mid-life, where size is
  // 0.5 and the colour is colorMid.
  Frames(1, 0.0);
  ASSERT_EQ(e->particles().size(), 1u);
  e->Simulate(0.5f);
  const ParticleEmitter::Particle& p = e->particles()[0];
  EXPECT_NEAR(e->SizeOf(p), 0.5f, 1e-5f);
  EXPECT_EQ(e->ColourOf(p), ck::Color(0, 1, 0, 1));
  EXPECT_NEAR(e->WorldPosition(p).y, 3.0f, 1e-4f) << "two units a second upward for half a second";
  // The bounds must cover the particle's extent as well as its centre: at y = 3 with size 0.5 that
  // is 2.75 to 3.25. They may be larger.
  EXPECT_LE(e->boundsMin().y, 3.0f - 0.25f + 1e-4f);
  EXPECT_GE(e->boundsMax().y, 3.0f + 0.25f - 1e-4f);
  e->Simulate(0.5f);
  EXPECT_TRUE(e->particles().empty()) << "a life of one second";
}

TEST_F(ParticlesTest, WorldAndLocalSpace) {
  for (bool world : {true, false}) {
    GameObject* g = GameObject::Create("Trail");
    auto* e = g->AddComponent<ParticleEmitter>();
    ParticleSettings s = Steady();
    s.rate = 0;
    s.looping = false;
    s.burst = 1;
    // Without speed of its own, the particle can only change place through its object.
    s.speedMin = s.speedMax = 0;
    s.worldSpace = world;
    e->settings = s;
    Frames(1, 0.0);
    // The particle was born at x = 0, before this move.
    g->transform().SetPosition(Vector3(10, 0, 0));
    Frames(1, 0.01);
    ASSERT_EQ(e->particles().size(), 1u);
    EXPECT_NEAR(e->WorldPosition(e->particles()[0]).x, world ? 0.0f : 10.0f, 1e-4f)
        << (world ? "left behind where it was sent" : "carried along with its object");
    GameObject::DestroyImmediate(g);
  }
}

TEST_F(ParticlesTest, EmittersAreListedWhileTheirObjectIsActive) {
  GameObject* g = GameObject::Create("Brazier");
  auto* e = g->AddComponent<ParticleEmitter>();
  auto listed = [e] {
    for (ParticleEmitter* x : ParticleEmitter::All())
      if (x == e) return true;
    return false;
  };
  EXPECT_TRUE(listed());
  g->SetActive(false);
  EXPECT_FALSE(listed());
  g->SetActive(true);
  EXPECT_TRUE(listed());
  GameObject::DestroyImmediate(g);
  EXPECT_TRUE(ParticleEmitter::All().empty());
}

TEST_F(ParticlesTest, BurstsByPresetName) {
  ParticleSettings s = Steady();
  s.looping = true;  // a burst never keeps emitting, whatever its preset says
  s.burst = 12;
  ck::ParticlePresets::Register("TestBurst", s);
  EXPECT_EQ(ck::Particles::Burst(Vector3(0), "NoSuchPreset"), nullptr);

  ParticleEmitter* a = ck::Particles::Burst(Vector3(5, 1, -5), "TestBurst");
  ASSERT_NE(a, nullptr);
  // The whole burst is there at once, before any frame has run.
  EXPECT_EQ(a->particles().size(), 12u);
  EXPECT_FALSE(a->emitting());
  EXPECT_NEAR(a->WorldPosition(a->particles()[0]).x, 5.0f, 1e-4f);
  // The third argument replaces the preset's count of 12.
  ParticleEmitter* b = ck::Particles::Burst(Vector3(0), "TestBurst", 3);
  EXPECT_NE(a, b) << "the first is still busy";
  EXPECT_EQ(b->particles().size(), 3u);
  Frames(60);  // both have died out: the next burst reuses one of them
  ParticleEmitter* c = ck::Particles::Burst(Vector3(0), "TestBurst");
  EXPECT_TRUE(c == a || c == b);

  // Never more than the pool: the oldest is taken over.
  for (int i = 0; i < ck::Particles::kBurstPool + 5; ++i)
    ASSERT_NE(ck::Particles::Burst(Vector3(0), "TestBurst"), nullptr);
  // This scene holds no other emitters, so the list counts the pool alone.
  EXPECT_LE(static_cast<int>(ParticleEmitter::All().size()), ck::Particles::kBurstPool);

  // A new scene: the pool starts over in it.
  ck::SceneManager::LoadSceneNow("Sparks");
  EXPECT_TRUE(ParticleEmitter::All().empty());
  EXPECT_NE(ck::Particles::Burst(Vector3(0), "TestBurst"), nullptr);
}

TEST_F(ParticlesTest, AttachPutsAnEmitterOnAChild) {
  ParticleSettings s = Steady();
  ck::ParticlePresets::Register("TestTorch", s);
  GameObject* torch = GameObject::Create("Torch");
  torch->SetLayer(3);
  // The child takes its parent's layer, and the offset is relative to the parent.
  ParticleEmitter* e = ck::Particles::Attach(*torch, "TestTorch", Vector3(0, 1, 0));
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->gameObject().parentObject(), torch);
  EXPECT_EQ(e->gameObject().layer(), 3);
  EXPECT_EQ(e->transform().position(), Vector3(0, 1, 0));
  Frames(10);
  EXPECT_FALSE(e->particles().empty());
  EXPECT_EQ(ck::Particles::Attach(*torch, "NoSuchPreset"), nullptr);
}

}  // namespace
