// Monster templates: a body, a model to turn, the clips their code plays, health bars.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/Content.h"
#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"

namespace {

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

TEST_F(MonsterModels, EveryKindHasItsBodyModelClipsAndHealthBar) {
  struct Case {
    std::string path;
    std::vector<std::string> clips;
    bool healthBar;
  };
  const std::vector<Case> cases = {
      {"Prefabs/Skull", {}, false},
      {"Prefabs/Skull2", {}, false},
      {"Prefabs/SmallSkull", {"run", "idle", "attack3", "block_hit", "death"}, false},
      {"Prefabs/KingSkull", {"Walk", "Idle1", "Attack1h1", "Hit1"}, true},
      {"Prefabs/Acid", {"Walk", "Idle1", "Attack1h1", "Hit1"}, false},
      {"Prefabs/Spider", {"Walk", "Idle", "Attack", "Death"}, false},
      {"Prefabs/KingSpider", {"walk", "idle", "attack1", "hit1", "death1"}, true},
      {"Prefabs/Boss",
       {"walk", "idle00", "idle01", "die", "appair00", "attack00", "attack01", "attack02", "gethit00", "gethit01",
        "gethit02"},
       true},
      {"Prefabs/Ball", {}, false},
      {"Prefabs/knight", {"idle", "walk", "run", "punch", "hit", "death", "Attack", "Idle", "Run", "Flying"}, false},
      {"Prefabs/knight_7", {"walk"}, false},
  };
  for (const Case& c : cases) {
    ck::GameObject* g = ck::Resources::Instantiate(c.path);
    ASSERT_NE(g, nullptr) << c.path;
    ck::GameObject* model = g->FindChild("Model");
    ASSERT_NE(model, nullptr) << c.path;
    EXPECT_EQ(model->tag, "Model");
    EXPECT_NE(g->GetComponent<ck::CharacterController>(), nullptr) << c.path;
    bool trigger = false;
    for (auto* col : g->GetComponents<ck::BoxCollider>()) trigger |= col->isTrigger;
    EXPECT_TRUE(trigger) << c.path;
    // The first drawable is the body, whose colour the monster code fades and flashes.
    auto rends = g->GetComponentsInChildren<ck::MeshRenderer>(true);
    ASSERT_FALSE(rends.empty()) << c.path;
    EXPECT_FALSE(rends.front()->sharedMaterial->unlit) << c.path;
    auto* anim = g->GetComponentInChildren<ck::Animation>(true);
    for (const std::string& clip : c.clips) {
      ASSERT_NE(anim, nullptr) << c.path;
      EXPECT_NE(anim->GetClip(clip), nullptr) << c.path << " lacks " << clip;
    }
    EXPECT_EQ(g->FindChild("Canvas/Slider") != nullptr, c.healthBar) << c.path;
  }
}

TEST_F(MonsterModels, StateMachineKnightsCarryTheirParametersAndTheFireKnightItsFlames) {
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
    bool flames = false;
    g->ForEach([&](ck::GameObject& o) { flames |= o.tag == "Flames"; });
    EXPECT_EQ(flames, v == 4);
    // The numbered knights strike on State 3; the winged ones on their attack switch, which
    // goes off once taken, and they return to rest when the strike is over.
    if (v <= 2)
      a->SetInteger("State", 3);
    else
      a->SetBool(v == 4 ? "Flame Attack" : "Basic Attack", true);
    a->Step(0.3f);
    EXPECT_EQ(a->GetCurrentState(), "Attack") << v;
    for (int i = 0; i < 20; ++i) a->Step(0.1f);
    EXPECT_EQ(a->GetCurrentState(), v <= 2 ? "AttackRest" : "Idle") << v;
    if (v >= 3) {
      EXPECT_FALSE(a->GetBool(v == 4 ? "Flame Attack" : "Basic Attack"));
    }
    // Death holds until the knight is switched off; then it starts over at rest.
    if (v <= 2)
      a->SetInteger("State", 4);
    else
      a->SetBool("Die", true);
    for (int i = 0; i < 20; ++i) a->Step(0.1f);
    EXPECT_EQ(a->GetCurrentState(), "Death") << v;
    g->SetActive(false);
    g->SetActive(true);
    EXPECT_EQ(a->GetCurrentState(), "Idle") << v;
    EXPECT_EQ(a->GetInteger("State"), 0);
  }
}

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
    ck::Time::deltaTime = 0.1f;
    anim->Play(c.death);
    for (int i = 0; i < 15; ++i) anim->Update();
    EXPECT_GT(ck::Angle(body->transform().localRotation(), ck::IdentityRotation()), 60.0f) << c.path;
    anim->Play(c.walk);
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
      ck::GameObject* l = spider->FindChild(std::string("Model/Body/Leg") + side + std::to_string(i));
      ASSERT_NE(l, nullptr);
      EXPECT_NE(l->GetComponent<ck::MeshRenderer>(), nullptr) << side << i;  // eight legs to be seen
    }
  ck::GameObject* leg = spider->FindChild("Model/Body/LegL1");
  ck::Quaternion before = leg->transform().localRotation();
  ASSERT_TRUE(anim->Play("Walk"));
  ck::Time::deltaTime = 0.1f;
  anim->Update();
  EXPECT_GT(ck::Angle(before, leg->transform().localRotation()), 1.0f);
  ck::Time::deltaTime = 0;
}
