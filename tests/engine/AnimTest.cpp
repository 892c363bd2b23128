/*
 * Drives the Animation and Animator components through engine frames and checks the result on the
 * scene: the arm's local position and rotation, clip weights, state names and parameter values.
 * The clips animate the path "Model/Arm", which MakeModel builds below the root. The fixture
 * clears the scene and the engine before a test, and a pose becomes visible after Engine::Frame
 * has run, so tests set something up, step frames, then look. Expected heights follow from the 0.1
 * s default step. A closing soak mixes both players at random while the animated parts come and
 * go.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

using namespace ck;

namespace {

// A small model: a body with an arm below a "Model" child.
struct Model {
  // Plain pointers into the scene, not owned here. Destroying the "Model" child leaves arm
  // dangling, so code that does so must look the arm up again.
  GameObject* root;
  GameObject* arm;
};

Model MakeModel() {
  Model m;
  m.root = GameObject::Create("Mob");
  GameObject* model = GameObject::Create("Model", &m.root->transform());
  m.arm = GameObject::Create("Arm", &model->transform());
  // The rest pose equals the first position key of Swing, and Hold shares its x and z, so a blend
  // from rest changes y alone.
  m.arm->transform().SetLocalPosition({1, 2, 3});
  return m;
}

// The arm swings from 0 to 90 degrees about y and lifts by 1 over a second.
std::shared_ptr<AnimationClip> Swing(const std::string& name, WrapMode wrap, float length = 1.0f) {
  // The length argument places the last keys, so a shorter clip swings faster: with 0.5 the arm is
  // at y = 2.5 after 0.25 s.
  auto c = std::make_shared<AnimationClip>(name, wrap);
  // Paths start below the object that carries the player, so the root's own name "Mob" is not part
  // of them.
  c->RotationEuler("Model/Arm", 0, {0, 0, 0}).RotationEuler("Model/Arm", length, {0, 90, 0});
  c->Position("Model/Arm", 0, {1, 2, 3}).Position("Model/Arm", length, {1, 3, 3});
  return c;
}

// A clip that only moves the arm to one height.
std::shared_ptr<AnimationClip> Hold(const std::string& name, float y) {
  auto c = std::make_shared<AnimationClip>(name, WrapMode::Loop);
  // Two equal keys give a constant pose but still a length of 1 s, which the exit from "Hurt" in
  // KnightController depends on.
  c->Position("Model/Arm", 0, {1, y, 3}).Position("Model/Arm", 1, {1, y, 3});
  return c;
}

class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    Engine::Get().Reset();
  }
  void TearDown() override { SceneManager::Reset(); }
  // With the default step ten frames make one second, the length of most clips here, so n reads as
  // tenths of a second.
  static void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
};

TEST_F(AnimTest, KeysInterpolateLinearlyAndSlerpHoldingTheEnds) {
  auto c = Swing("walk", WrapMode::Loop);
  // Rotation and position keys were added under the same path, so the first track holds both.
  const auto& track = c->tracks.front();
  Quaternion q;
  ASSERT_TRUE(AnimationClip::Sample(track.rotation, 0.5f, q));
  EXPECT_NEAR(EulerAngles(q).y, 45.0f, 1e-3);
  Vector3 p;
  AnimationClip::Sample(track.position, 0.25f, p);
  // A quarter of the way from 2 to 3 gives 2.25. Times outside the keys, below, give the nearest
  // end key and do not extrapolate.
  EXPECT_NEAR(p.y, 2.25f, 1e-5);
  AnimationClip::Sample(track.position, -1.0f, p);
  EXPECT_NEAR(p.y, 2.0f, 1e-5);
  AnimationClip::Sample(track.position, 7.0f, p);
  EXPECT_NEAR(p.y, 3.0f, 1e-5);
  EXPECT_FLOAT_EQ(c->length, 1.0f);

  // The mode is passed in and overrides the clip's own Loop. For a 1 s clip PingPong has a period
  // of 2 s: 1.25 runs backwards to 2 - 1.25 = 0.75, and 2.25 is 0.25 into the next round. A
  // negative Loop time wraps up from the end, so -0.25 becomes 0.75.
  struct Case {
    WrapMode mode;
    float t, expected;
  };
  const Case cases[] = {{WrapMode::Loop, 2.25f, 0.25f},     {WrapMode::Once, 2.25f, 1.0f},
                        {WrapMode::ClampForever, 9, 1.0f},  {WrapMode::PingPong, 1.25f, 0.75f},
                        {WrapMode::PingPong, 2.25f, 0.25f}, {WrapMode::Loop, -0.25f, 0.75f}};
  for (const Case& k : cases) EXPECT_NEAR(c->WrapTime(k.t, k.mode), k.expected, 1e-5);
}

TEST_F(AnimTest, OnceClipStopsAfterItsLengthAndLoopKeepsPlaying) {
  Model m = MakeModel();
  auto* anim = m.root->AddComponent<Animation>();
  anim->AddClip(Swing("death", WrapMode::Once));
  anim->AddClip(Swing("walk", WrapMode::Loop));
  // This object has no "Model/Arm", which is enough here because just its playing flag is checked,
  // as a looping contrast to "death".
  auto* anim2 = GameObject::Create("Other")->AddComponent<Animation>();
  anim2->AddClip(Swing("walk", WrapMode::Loop));

  ASSERT_TRUE(anim->Play("death"));
  ASSERT_TRUE(anim2->Play("walk"));
  Frames(5);
  EXPECT_TRUE(anim->IsPlaying("death"));
  EXPECT_NEAR(m.arm->transform().localPosition().y, 2.5f, 1e-4);
  Frames(6);  // 1.1 s: past the end
  EXPECT_FALSE(anim->IsPlaying("death"));
  EXPECT_FALSE(anim->isPlaying());
  EXPECT_NEAR(m.arm->transform().localPosition().y, 3.0f, 1e-4);  // the last pose stays
  EXPECT_TRUE(anim2->IsPlaying("walk"));
  Frames(20);
  EXPECT_TRUE(anim2->isPlaying());

  // Play starts from the start again.
  anim->Play("death");
  Frames(1);
  // One frame after the restart is 0.1 s, so y = 2.1. Had the old time been kept, the arm would
  // still be at 3.
  EXPECT_NEAR(m.arm->transform().localPosition().y, 2.1f, 1e-4);
  // An unknown name is reported by the return value and does not throw.
  EXPECT_FALSE(anim->Play("fly"));
  EXPECT_FALSE(anim->IsPlaying("fly"));
}

TEST_F(AnimTest, ClampForeverHoldsTheLastPoseAndStaysPlaying) {
  Model m = MakeModel();
  auto* anim = m.root->AddComponent<Animation>();
  anim->AddClip(Swing("open", WrapMode::ClampForever));
  anim->Play("open");
  // Three seconds on a 1 s clip: unlike Once, this mode keeps the clip playing after its end.
  Frames(30);
  EXPECT_TRUE(anim->IsPlaying("open"));
  EXPECT_NEAR(EulerAngles(m.arm->transform().localRotation()).y, 90.0f, 1e-3);
}

TEST_F(AnimTest, CrossFadeBlendsWeightsThenStopsTheOldClip) {
  Model m = MakeModel();
  auto* anim = m.root->AddComponent<Animation>();
  anim->AddClip(Hold("idle", 0));
  anim->AddClip(Hold("run", 10));
  anim->Play("idle");
  Frames(1);
  EXPECT_NEAR(m.arm->transform().localPosition().y, 0.0f, 1e-4);

  // The fade runs linearly over 0.4 s. After one frame "run" weighs 0.25 and "idle" the other
  // 0.75, so y = 0.75 * 0 + 0.25 * 10 = 2.5. After four frames the weight is 1 and "idle" stops.
  anim->CrossFade("run", 0.4f);
  Frames(1);  // a quarter of the fade
  EXPECT_NEAR(anim->State("run")->weight, 0.25f, 1e-4);
  EXPECT_NEAR(m.arm->transform().localPosition().y, 2.5f, 1e-4);
  EXPECT_TRUE(anim->IsPlaying("idle"));
  EXPECT_TRUE(anim->IsPlaying("run"));
  Frames(3);
  EXPECT_NEAR(m.arm->transform().localPosition().y, 10.0f, 1e-4);
  EXPECT_FALSE(anim->IsPlaying("idle"));
  EXPECT_TRUE(anim->IsPlaying("run"));

  // Cross-fading to the clip that plays keeps its time (a walk asked for every tick).
  Frames(2);
  float before = anim->State("run")->time;
  anim->CrossFade("run", 0.3f);
  EXPECT_FLOAT_EQ(anim->State("run")->time, before);
}

TEST_F(AnimTest, FadeInFromRestBlendsWithThePoseBeforeAnimation) {
  Model m = MakeModel();  // the arm rests at y = 2
  auto* anim = m.root->AddComponent<Animation>();
  anim->AddClip(Hold("raise", 6));
  anim->CrossFade("raise", 0.4f);
  // No other clip fills the remaining weight, so the rest pose does: 0.5 * 2 + 0.5 * 6 = 4.
  // Without it the arm would jump to 6 at once.
  Frames(2);  // weight 0.5
  EXPECT_NEAR(m.arm->transform().localPosition().y, 4.0f, 1e-4);
  EXPECT_NEAR(m.arm->transform().localPosition().x, 1.0f, 1e-4);
}

TEST_F(AnimTest, PlayAutomaticallyStartsTheDefaultClipUnlessAskedOtherwise) {
  Model m = MakeModel();
  auto* anim = m.root->AddComponent<Animation>();
  anim->SetDefaultClip(Swing("idle", WrapMode::Loop));
  anim->AddClip(Swing("walk", WrapMode::Loop));
  // Nothing was asked for, so the first frame is what starts the default clip.
  Frames(1);
  EXPECT_TRUE(anim->IsPlaying("idle"));

  Model m2 = MakeModel();
  auto* anim2 = m2.root->AddComponent<Animation>();
  anim2->SetDefaultClip(Swing("idle", WrapMode::Loop));
  anim2->AddClip(Swing("walk", WrapMode::Loop));
  anim2->CrossFade("walk");  // the owner chose before the first frame
  Frames(1);
  EXPECT_TRUE(anim2->IsPlaying("walk"));
  EXPECT_FALSE(anim2->IsPlaying("idle"));
}

TEST_F(AnimTest, MissingPartsAreSkipped) {
  GameObject* lone = GameObject::Create("Lone");
  auto* anim = lone->AddComponent<Animation>();
  anim->AddClip(Swing("walk", WrapMode::Loop));
  anim->Play("walk");
  // "Lone" has no child to resolve the clip's path against. The track is passed over while the
  // clip itself goes on playing.
  EXPECT_NO_THROW(Frames(3));
  EXPECT_TRUE(anim->IsPlaying("walk"));
}

// A knight-like controller: "State" picks idle (0), walk (1), hurt (2), attack (3), death (4),
// run (5); the "Die" switch goes to death from anywhere.
std::shared_ptr<AnimatorController> KnightController() {
  using M = AnimatorCondition::Mode;
  auto c = std::make_shared<AnimatorController>();
  // Nothing below tests "SubState", and no condition matches a "State" of 3 or 4, so setting those
  // values moves nothing by itself.
  c->Parameter("State", AnimatorParameterType::Int)
      .Parameter("SubState", AnimatorParameterType::Int)
      .Parameter("Die", AnimatorParameterType::Bool)
      .Parameter("Get Hit", AnimatorParameterType::Trigger);
  // Each Hold clip has its own height, so the arm's y tells which state is posing it.
  c->State("Idle", Hold("idle", 0))
      .State("Walk", Hold("walk", 1))
      .State("Hurt", Hold("hurt", 2))
      .State("Run", Hold("run", 5))
      .State("Death", Swing("death", WrapMode::Once));
  c->defaultState = "Idle";
  // The last two arguments are the value compared with and the fade time. A fade of 0 shows the
  // new state's pose in full after one frame.
  c->When("Idle", "Walk", "State", M::Equals, 1, 0)
      .When("Walk", "Idle", "State", M::Equals, 0, 0)
      .When("Walk", "Run", "State", M::Equals, 5, 0)
      .When("Run", "Walk", "State", M::Equals, 1, 0)
      .When("Walk", "Hurt", "State", M::Equals, 2, 0)
      .When("", "Hurt", "Get Hit", M::If, 0, 0);
  AnimatorTransition die;
  die.to = "Death";
  die.conditions = {{"Die", M::If, 0}};
  die.duration = 0;
  // Clears "Die" as the transition is taken. Left true, it would keep its condition met after the
  // death state is entered.
  die.resetBools = true;
  c->Transition(die);
  AnimatorTransition back;
  back.from = "Hurt";
  back.to = "Walk";
  // With no conditions, the exit time alone decides: "Hurt" returns to "Walk" once its 1 s clip
  // has played through.
  back.hasExitTime = true;
  back.exitTime = 1.0f;
  back.duration = 0;
  back.conditions = {};
  c->Transition(back);
  return c;
}

TEST_F(AnimTest, ParametersDriveTheAnimatorState) {
  Model m = MakeModel();
  auto* a = m.root->AddComponent<Animator>();
  a->controller = KnightController();
  Frames(1);
  EXPECT_EQ(a->GetCurrentState(), "Idle");
  EXPECT_EQ(a->GetInteger("State"), 0);

  // A parameter reads back at once, but the state changes in the next frame, where the conditions
  // are tested.
  a->SetInteger("State", 1);
  EXPECT_EQ(a->GetInteger("State"), 1);
  Frames(1);
  EXPECT_EQ(a->GetCurrentState(), "Walk");
  EXPECT_NEAR(m.arm->transform().localPosition().y, 1.0f, 1e-4);

  // Run needs Walk first: State 5 from Idle goes nowhere.
  a->SetInteger("State", 0);
  Frames(1);
  // "Run" can be entered from "Walk" alone, so the same value that is ignored in "Idle" works
  // below after a frame in "Walk".
  a->SetInteger("State", 5);
  Frames(1);
  EXPECT_EQ(a->GetCurrentState(), "Idle");
  a->SetInteger("State", 1);
  Frames(1);
  a->SetInteger("State", 5);
  Frames(1);
  EXPECT_EQ(a->GetCurrentState(), "Run");
  EXPECT_NEAR(m.arm->transform().localPosition().y, 5.0f, 1e-4);
}

TEST_F(AnimTest, TriggersAndSwitchesAreSpentByTheirTransition) {
  Model m = MakeModel();
  auto* a = m.root->AddComponent<Animator>();
  a->controller = KnightController();
  // "State" stays 1 for the whole hurt sequence. Otherwise "Walk" could be left again right after
  // the return from "Hurt".
  a->SetInteger("State", 1);
  Frames(1);
  a->SetTrigger("Get Hit");
  Frames(1);
  EXPECT_EQ(a->GetCurrentState(), "Hurt");
  EXPECT_FALSE(a->GetBool("Get Hit"));  // the trigger is used up
  Frames(11);                           // the hurt clip ends (1 s): back to walking
  EXPECT_EQ(a->GetCurrentState(), "Walk");

  a->SetBool("Die", true);
  Frames(1);
  EXPECT_EQ(a->GetCurrentState(), "Death");
  EXPECT_FALSE(a->GetBool("Die"));
  Frames(20);  // a finished state holds its last pose
  EXPECT_EQ(a->GetCurrentState(), "Death");
  EXPECT_NEAR(m.arm->transform().localPosition().y, 3.0f, 1e-4);
}

TEST_F(AnimTest, AnimatorCrossFadesBetweenStates) {
  using M = AnimatorCondition::Mode;
  Model m = MakeModel();
  auto c = std::make_shared<AnimatorController>();
  c->Parameter("Walk", AnimatorParameterType::Bool);
  c->State("Idle02", Hold("idle", 0)).State("Walk", Hold("walk", 8));
  c->When("Idle02", "Walk", "Walk", M::If, 0, 0.4f).When("Walk", "Idle02", "Walk", M::IfNot, 0, 0.4f);
  auto* a = m.root->AddComponent<Animator>();
  a->controller = c;
  Frames(1);
  a->SetBool("Walk", true);
  Frames(2);  // half the fade
  // The target counts as the current state from the start of the fade, while the pose is still
  // mixed: half of 0 and half of 8 give 4.
  EXPECT_EQ(a->GetCurrentState(), "Walk");
  EXPECT_TRUE(a->inTransition());
  EXPECT_NEAR(m.arm->transform().localPosition().y, 4.0f, 1e-4);
  // Five frames in all make 0.5 s, past the 0.4 s fade.
  Frames(3);
  EXPECT_FALSE(a->inTransition());
  EXPECT_NEAR(m.arm->transform().localPosition().y, 8.0f, 1e-4);
}

TEST_F(AnimTest, AnimatorWithoutControllerKeepsItsParameters) {
  auto* a = GameObject::Create("Bare")->AddComponent<Animator>();
  a->SetInteger("State", 5);
  a->SetBool("Walk", true);
  Frames(2);
  EXPECT_EQ(a->GetInteger("State"), 5);
  EXPECT_TRUE(a->GetBool("Walk"));
  // An undeclared integer reads as 0, whereas values set without a controller are kept.
  EXPECT_EQ(a->GetInteger("Missing"), 0);
  EXPECT_EQ(a->GetCurrentState(), "");
}

}  // namespace

#include <random>

namespace {

// Seeded plays, cross-fades and stops on both players while parts are destroyed and rebuilt
// between frames: weights stay in 0..1, poses stay finite, nothing dangles.
TEST_F(AnimTest, SoakOfPlaysFadesAndVanishingParts) {
  // The fixed seed gives the same steps on each run, so a failing step can be reproduced.
  std::mt19937 rng(99);
  // Gives 0 to n - 1; n must be above zero because of the modulo.
  auto rnd = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Model m = MakeModel();
  auto* anim = m.root->AddComponent<Animation>();
  // "missing" is never added as a clip, so unknown names reach Play, CrossFade and State too.
  const char* names[] = {"idle", "walk", "death", "open", "missing"};
  anim->AddClip(Hold("idle", 0));
  anim->AddClip(Swing("walk", WrapMode::Loop, 0.7f));
  anim->AddClip(Swing("death", WrapMode::Once, 0.5f));
  anim->AddClip(Swing("open", WrapMode::PingPong, 0.3f));
  auto* animator = m.root->AddComponent<Animator>();
  animator->controller = KnightController();
  for (int step = 0; step < 3000; ++step) {
    switch (rnd(9)) {
      case 0:
        anim->Play(names[rnd(5)]);
        break;
      case 1:
      case 2:
        // Fades last 0, 0.15 or 0.3 s, which includes the instant switch.
        anim->CrossFade(names[rnd(5)], rnd(3) * 0.15f);
        break;
      case 3:
        anim->Stop();
        break;
      case 4:
        animator->SetInteger("State", rnd(6));
        break;
      case 5:
        rnd(2) ? animator->SetTrigger("Get Hit") : animator->SetBool("Die", rnd(2) == 0);
        break;
      case 6:
        // An existing model is destroyed about once in ten visits; a destroyed one is rebuilt on
        // the next visit. In between, both players run frames without their target.
        if (GameObject* model = m.root->FindChild("Model"); model && rnd(10) == 0) {
          GameObject::DestroyImmediate(model);
        } else if (!model) {
          GameObject* fresh = GameObject::Create("Model", &m.root->transform());
          GameObject::Create("Arm", &fresh->transform());
        }
        break;
      default:
        // Steps of 0.01 to 0.09 s, so frames do not line up with clip ends or fade ends.
        Engine::Get().Frame(0.01 + rnd(5) * 0.02);
        break;
    }
    for (const char* n : names)
      if (const AnimationState* s = anim->State(n)) {
        ASSERT_GE(s->weight, 0.0f);
        ASSERT_LE(s->weight, 1.0f);
      }
    // Looked up by path on each step because m.arm may point to a destroyed object by now.
    if (GameObject* arm = m.root->FindChild("Model/Arm")) {
      Vector3 p = arm->transform().localPosition();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
  }
}

}  // namespace
