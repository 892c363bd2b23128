// Monster templates: a body, a model to turn, the clips their code plays, health bars.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"

namespace {

// Registers the whole content afresh for each test. Scenes, engine and resources are process-wide,
// so they are cleared before the content goes in and again afterwards, to keep one test's objects
// from being found by the next.
class MonsterModels : public ::testing::Test {
 protected:
  void SetUp() override {
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
    ck::Resources::Clear();
    content::RegisterAllContent();
  }
  void TearDown() override {
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
    ck::Resources::Clear();
  }
};

}  // namespace

// The clip names must match letter for letter what the monster code plays. Case matters: the
// knight carries both idle and Idle as separate clips.
TEST_F(MonsterModels, EveryKindHasItsBodyModelClipsAndHealthBar) {
  struct Case {
    std::string path;
    std::vector<std::string> clips;
    bool healthBar;
  };
  const std::vector<Case> cases = {
      {"Prefabs/Skull", {"Idle"}, false},
      {"Prefabs/Skull2", {"Idle"}, false},
      {"Prefabs/SmallSkull", {"run", "idle", "attack3", "block_hit", "death"}, false},
      {"Prefabs/KingSkull", {"Walk", "Idle1", "Attack1h1", "Hit1"}, true},
      {"Prefabs/Acid", {"Walk", "Idle1", "Attack1h1", "Hit1"}, false},
      {"Prefabs/Spider", {"Walk", "Idle", "Attack", "Death"}, false},
      {"Prefabs/KingSpider", {"walk", "idle", "attack1", "hit1", "death1"}, true},
      {"Prefabs/Boss",
       {"walk", "idle00", "idle01", "die", "appair00", "attack00", "attack01", "attack02", "gethit00", "gethit01",
        "gethit02"},
       true},
      {"Prefabs/FireGenerator", {"Idle"}, false},
      {"Prefabs/knight", {"idle", "walk", "run", "punch", "hit", "death", "Attack", "Idle", "Run", "Flying"}, false},
      {"Prefabs/knight_7", {"walk"}, false},
  };
  for (const Case& c : cases) {
    ck::GameObject* g = ck::Resources::Instantiate(c.path);
    ASSERT_NE(g, nullptr) << c.path;
    ck::GameObject* model = g->FindChild("Model");
    // The checks below read through this pointer, so a template without a Model has to end the
    // test here.
    ASSERT_NE(model, nullptr) << c.path;
    EXPECT_EQ(model->tag, "Model");
    EXPECT_NE(g->GetComponent<ck::CharacterController>(), nullptr) << c.path;
    bool trigger = false;
    // A monster may carry several boxes; it is enough that one of them is a trigger.
    for (auto* col : g->GetComponents<ck::BoxCollider>()) trigger |= col->isTrigger;
    EXPECT_TRUE(trigger) << c.path;
    // The first drawable is the body, whose colour the monster code fades and flashes.
    auto rends = g->GetComponentsInChildren<ck::MeshRenderer>(true);
    // front() on an empty list is undefined, so this check has to stop the test.
    ASSERT_FALSE(rends.empty()) << c.path;
    EXPECT_FALSE(rends.front()->sharedMaterial->unlit) << c.path;
    // The animation is searched for in the children too, as it need not sit on the root object.
    auto* anim = g->GetComponentInChildren<ck::Animation>(true);
    for (const std::string& clip : c.clips) {
      ASSERT_NE(anim, nullptr) << c.path;
      EXPECT_NE(anim->GetClip(clip), nullptr) << c.path << " lacks " << clip;
    }
    // Compared for equality, so a health bar on a kind that should have none fails as well.
    EXPECT_EQ(g->FindChild("Canvas/Slider") != nullptr, c.healthBar) << c.path;
  }
}

TEST_F(MonsterModels, CreaturesStandOnTheFloorFromAnOriginAtTheWizardsEyeLineAndTheSkullFloats) {
  // The object's origin stands 1.625 above the floor, where the game reads a height of 100.
  for (const char* path : {"Prefabs/SmallSkull", "Prefabs/KingSkull", "Prefabs/Acid", "Prefabs/FireGenerator",
                           "Prefabs/Spider", "Prefabs/knight", "Prefabs/Boss"}) {
    ck::GameObject* g = ck::Resources::Instantiate(path);
    auto* body = g->GetComponent<ck::CharacterController>();
    // The centre less half the height is the underside of the body, measured from the origin. A
    // body 2 units high, for example, needs its centre at -0.625 to reach down to -1.625.
    EXPECT_NEAR(body->center.y - body->height * 0.5f, -1.625f, 1e-4f) << path;
    // Whatever is drawn of it stands on that floor too.
    ck::GameObject* model = g->FindChild("Model");
    // The model's own origin has to lie between the floor and the middle of the body. Above that
    // the monster would seem to hover, below it would sink into the ground.
    EXPECT_LE(model->transform().localPosition().y, body->center.y + 1e-4f) << path;
    EXPECT_GE(model->transform().localPosition().y, -1.625f) << path;
  }
  // A chaser stops within a unit of the wizard on both axes: there its body touches his (0.45).
  for (const char* path : {"Prefabs/SmallSkull", "Prefabs/KingSkull", "Prefabs/Acid"}) {
    // One unit away on both axes is a distance of about 1.414 along the diagonal. With 0.45 for
    // the wizard the radius must be more than about 0.964, or a chaser that stopped at a corner
    // would never touch him.
    auto* body = ck::Resources::Instantiate(path)->GetComponent<ck::CharacterController>();
    EXPECT_GT(body->radius + 0.45f, std::sqrt(2.0f)) << path;
  }
  // The turret skull: a column from the floor past a low fireball's flight (1.625 - 0.75 below
  // the origin) to above the eyes, its model turned over for the way the game turns it.
  ck::GameObject* skull = ck::Resources::Instantiate("Prefabs/Skull");
  // The column has to reach below -0.875, which is 0.75 above the floor, and higher than 0.5 above
  // the origin. A shorter one would let low fireballs pass underneath.
  auto* column = skull->GetComponent<ck::CharacterController>();
  EXPECT_LT(column->center.y - column->height * 0.5f, -0.875f);
  EXPECT_GT(column->center.y + column->height * 0.5f, 0.5f);
  // Turns the forward axis by the model's rotation; a z of -1 means that it faces exactly
  // backwards.
  const ck::Vector3 face = skull->FindChild("Model")->transform().localRotation() * ck::Vector3(0, 0, 1);
  EXPECT_NEAR(face.z, -1, 1e-4f);
  // Eyes glow on layer 13, which the monsters never recolour; the bone does not.
  EXPECT_EQ(skull->FindChild("Model/Cranium/EyeL")->layer(), 13);
  EXPECT_NE(skull->FindChild("Model/Cranium/EyeL")->GetComponent<ck::MeshRenderer>(), nullptr);
  EXPECT_EQ(skull->FindChild("Model/Cranium")->layer(), 0);
  // The generator's parts are turned back over under its rolled model: it stands upright.
  ck::GameObject* gen = ck::Resources::Instantiate("Prefabs/FireGenerator");
  // Uses the world rotation, so the turns of Model, Flip and Base are all counted together. The
  // local rotation of Base alone would not show whether the generator stands upright.
  const ck::Vector3 up = gen->FindChild("Model/Flip/Base")->transform().rotation() * ck::Vector3(0, 1, 0);
  EXPECT_NEAR(up.y, 1, 1e-4f);
}

TEST_F(MonsterModels, TheMonstersFireballGlowsAndHasABody) {
  ck::GameObject* ball = ck::Resources::Instantiate("Prefabs/Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_NE(ball->GetComponent<ck::CharacterController>(), nullptr);
  EXPECT_EQ(ball->FindChild("Model")->tag, "Model");
  ASSERT_NE(ball->FindChild("BallLight"), nullptr);
  EXPECT_NE(ball->FindChild("BallLight")->GetComponent<ck::Light>(), nullptr);
}

TEST_F(MonsterModels, StateMachineKnightsCarryTheirParametersAndTheFireKnightItsFlames) {
  // Knights 1 and 2 are driven by the integer State, knights 3 and 4 by named switches, so every
  // step below branches on v.
  for (int v = 1; v <= 4; ++v) {
    ck::GameObject* g = ck::Resources::Instantiate("Prefabs/knight_" + std::to_string(v));
    ASSERT_NE(g, nullptr);
    auto* a = g->GetComponent<ck::Animator>();
    ASSERT_NE(a, nullptr) << v;
    a->Step(0.0f);  // takes its controller's parameters
    EXPECT_EQ(a->GetCurrentState(), "Idle");
    for (const char* p : {"State", "SubState", "Idle02", "Walk", "Run", "Get Hit", "Die", "Basic Attack",
                          "Flame Attack", "Fly Forward", "Take Off", "Land"})
      EXPECT_TRUE(a->HasParameter(p)) << v << " " << p;
    // Only the fourth knight may have an object tagged Flames; the comparison also fails if one of
    // the others has one.
    bool flames = false;
    g->ForEach([&](ck::GameObject& o) { flames |= o.tag == "Flames"; });
    EXPECT_EQ(flames, v == 4);
    // The numbered knights strike on State 3; the winged ones on their attack switch, which
    // goes off once taken, and they return to rest when the strike is over.
    if (v <= 2)
      a->SetInteger("State", 3);
    else
      a->SetBool(v == 4 ? "Flame Attack" : "Basic Attack", true);
    // 0.3 seconds is long enough to enter the strike and too short to finish it.
    a->Step(0.3f);
    EXPECT_EQ(a->GetCurrentState(), "Attack") << v;
    // Two more seconds carry the knight past the end of the strike.
    for (int i = 0; i < 20; ++i) a->Step(0.1f);
    // State still holds 3 for the first two knights, so they wait in AttackRest instead of going
    // back to Idle, from where the same value could start another strike.
    EXPECT_EQ(a->GetCurrentState(), v <= 2 ? "AttackRest" : "Idle") << v;
    if (v >= 3) {
      // The switch must have cleared itself, since nothing in this test turns it off. Left on, it
      // would ask for a new strike as soon as the knight was back at Idle.
      EXPECT_FALSE(a->GetBool(v == 4 ? "Flame Attack" : "Basic Attack"));
    }
    // Death holds until the knight is switched off; then it starts over at rest.
    if (v <= 2)
      a->SetInteger("State", 4);
    else
      a->SetBool("Die", true);
    // Two seconds are allowed for the fall, after which the state must still be Death and not have
    // drifted back to rest.
    for (int i = 0; i < 20; ++i) a->Step(0.1f);
    EXPECT_EQ(a->GetCurrentState(), "Death") << v;
    // Switching the object off and on resets both the state and the parameters. State has to be 0
    // again, because a 4 left over would send the knight back to its death.
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_EQ(a->GetCurrentState(), "Idle") << v;
    EXPECT_EQ(a->GetInteger("State"), 0);
  }
}

// Clips move only the parts they have curves for, so a walk that says nothing about the body would
// leave it lying as the death clip left it. Each walk must therefore bring the body upright
// itself.
TEST_F(MonsterModels, AWalkAfterADeathStandsTheBodyUpAgain) {
  struct Case {
    const char* path;
    const char* body;
    const char* death;
    const char* walk;
  } cases[] = {{"Prefabs/knight", "Model/Torso", "death", "walk"},
               {"Prefabs/Spider", "Model/Body", "Death", "Walk"},
               {"Prefabs/KingSpider", "Model/Body", "death1", "walk"},
               {"Prefabs/Boss", "Model/Body", "die", "walk"}};
  for (const Case& c : cases) {
    ck::GameObject* g = ck::Resources::Instantiate(c.path);
    auto* anim = g->GetComponent<ck::Animation>();
    ASSERT_NE(anim, nullptr) << c.path;
    ck::GameObject* body = g->FindChild(c.body);
    ASSERT_NE(body, nullptr) << c.path;
    // Update is called directly, without an engine frame, so the time step is set by hand. It is a
    // shared static and goes back to 0 at the end of each case.
    ck::Time::deltaTime = 0.1f;
    anim->Play(c.death);
    // 15 steps of 0.1 seconds play 1.5 seconds of the death. More than 60 degrees of tilt proves
    // that the body has really fallen, so the walk has something to put right.
    for (int i = 0; i < 15; ++i) anim->Update();
    EXPECT_GT(ck::Angle(body->transform().localRotation(), ck::IdentityRotation()), 60.0f) << c.path;
    anim->Play(c.walk);
    // The body has 0.3 seconds to rise. Up to 20 degrees of tilt is left for the sway of the walk
    // itself.
    for (int i = 0; i < 3; ++i) anim->Update();
    EXPECT_LT(ck::Angle(body->transform().localRotation(), ck::IdentityRotation()), 20.0f) << c.path;
    ck::Time::deltaTime = 0;
  }
}

TEST_F(MonsterModels, ClipsMoveTheNamedPartsOfTheModel) {
  ck::GameObject* spider = ck::Resources::Instantiate("Prefabs/Spider");
  auto* anim = spider->GetComponent<ck::Animation>();
  ASSERT_NE(anim, nullptr);
  for (const char* side : {"L", "R"})
    for (int i = 1; i <= 4; ++i) {
      // Builds the names LegL1 to LegL4 and LegR1 to LegR4. Clips find their parts by such paths,
      // so a renamed leg would stop moving.
      ck::GameObject* l = spider->FindChild(std::string("Model/Body/Leg") + side + std::to_string(i));
      ASSERT_NE(l, nullptr);
      EXPECT_NE(l->GetComponent<ck::MeshRenderer>(), nullptr) << side << i;  // eight legs to be seen
    }
  ck::GameObject* leg = spider->FindChild("Model/Body/LegL1");
  ck::Quaternion before = leg->transform().localRotation();
  ASSERT_TRUE(anim->Play("Walk"));
  ck::Time::deltaTime = 0.1f;
  anim->Update();
  // One step of 0.1 seconds must turn the leg by more than a degree, which rules out a clip that
  // plays but does not reach the leg.
  EXPECT_GT(ck::Angle(before, leg->transform().localRotation()), 1.0f);
  ck::Time::deltaTime = 0;
}

// Each case pairs a clip with one part that it should move, so a clip whose path no longer matches
// the model fails here even though it exists and plays.
TEST_F(MonsterModels, TheSkullsAndTheAcidMoveWithTheirClips) {
  struct Case {
    const char* path;
    const char* clip;
    const char* part;
  } cases[] = {
      {"Prefabs/SmallSkull", "run", "Model/Cranium/LegL1"},    {"Prefabs/SmallSkull", "attack3", "Model/Cranium/Jaw"},
      {"Prefabs/KingSkull", "Walk", "Model/Cranium/ArmR"},     {"Prefabs/KingSkull", "Attack1h1", "Model/Cranium/ArmL"},
      {"Prefabs/Skull", "Idle", "Model/Cranium/Jaw"},          {"Prefabs/Acid", "Walk", "Model/Body"},
      {"Prefabs/FireGenerator", "Idle", "Model/Flip/Base/Orb"}};
  for (const Case& c : cases) {
    ck::GameObject* g = ck::Resources::Instantiate(c.path);
    auto* anim = g->GetComponent<ck::Animation>();
    ck::GameObject* part = g->FindChild(c.part);
    ASSERT_NE(part, nullptr) << c.path << " " << c.part;
    ASSERT_TRUE(anim->Play(c.clip)) << c.path << " " << c.clip;
    // A step of zero puts the part into the clip's first pose. Measured from the built pose
    // instead, the jump into the clip would pass for movement.
    ck::Time::deltaTime = 0.0f;
    anim->Update();
    const ck::Vector3 p0 = part->transform().localPosition(), s0 = part->transform().localScale();
    const ck::Quaternion r0 = part->transform().localRotation();
    ck::Time::deltaTime = 0.12f;
    anim->Update();
    // Parts move in different ways, so a turn, a shift or a change of size counts, each with a
    // small threshold to shut out rounding errors.
    const bool moved = ck::Angle(r0, part->transform().localRotation()) > 1.0f ||
                       glm::length(p0 - part->transform().localPosition()) > 0.005f ||
                       glm::length(s0 - part->transform().localScale()) > 0.005f;
    EXPECT_TRUE(moved) << c.path << " " << c.clip << " " << c.part;
  }
  ck::Time::deltaTime = 0;
}

TEST_F(MonsterModels, TheFireKnightsBreathIsAPlumeThatWaitsForItsStrike) {
  ck::GameObject* g = ck::Resources::Instantiate("Prefabs/knight_4");
  ck::GameObject* flames = nullptr;
  // Found by tag and not by path, so the flames may hang anywhere in the model.
  g->ForEach([&](ck::GameObject& o) {
    if (o.tag == "Flames") flames = &o;
  });
  ASSERT_NE(flames, nullptr);
  auto* breath = flames->GetComponentInChildren<ck::ParticleEmitter>(true);
  ASSERT_NE(breath, nullptr);
  // The flames must not burn from the moment the knight appears; they wait for a call to Play.
  EXPECT_FALSE(breath->playOnStart);
  breath->Play();
  // No time passes after Play, so the particles must come out in one burst. A steady stream would
  // still have none at this point and would go on emitting.
  EXPECT_GT(breath->particles().size(), 30u);
  EXPECT_FALSE(breath->emitting());  // one plume, then it dies down
}
