#pragma once
// The monster world of MobFixture.h with knight and boss templates: clip-style knights ("knight"
// and the numbers 5 and up) with the knight clips, animator knights (1 to 4) whose animator
// carries the parameters and no transitions (so a test reads the switches as they were set), the
// fire knight's "Flames", and the boss with its clips. Walls are boxes put where a test wants them.
#include <memory>
#include <string>

#include "MobFixture.h"
#include "mobs/AI.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"

namespace melee {

inline void AddClips(ck::GameObject& root, std::initializer_list<const char*> names, ck::WrapMode mode) {
  auto* anim = root.GetComponent<ck::Animation>();
  for (const char* n : names) {
    auto c = std::make_shared<ck::AnimationClip>(n, mode);
    c->Position("Model", 1.0f, ck::Vector3(0));  // a second long
    anim->AddClip(c, n);
  }
}

inline void ClipKnight(ck::GameObject& root) {
  mobfixture::MonsterPrefab(root);
  AddClips(root, {"idle", "walk", "punch", "death", "hit", "run"}, ck::WrapMode::Loop);
}

inline void AnimatorKnight(ck::GameObject& root, bool flames) {
  mobfixture::MonsterPrefab(root);
  root.RemoveComponent(root.GetComponent<ck::Animation>());
  auto c = std::make_shared<ck::AnimatorController>();
  using P = ck::AnimatorParameterType;
  c->Parameter("State", P::Int).Parameter("SubState", P::Int);
  for (const char* b :
       {"Idle02", "Walk", "Run", "Get Hit", "Die", "Basic Attack", "Flame Attack", "Fly Forward", "Take Off", "Land"})
    c->Parameter(b, P::Bool);
  c->State("Idle", nullptr);
  root.AddComponent<ck::Animator>()->controller = c;
  if (flames) fixture::Child(root, "Breath", "Flames");
}

inline void BossPrefab(ck::GameObject& root) {
  mobfixture::MonsterPrefab(root);
  AddClips(root,
           {"walk", "idle00", "idle01", "die", "appair00", "attack00", "attack01", "attack02", "gethit00", "gethit01",
            "gethit02"},
           ck::WrapMode::Loop);
}

class Melee : public mobfixture::Mobs {
 protected:
  void SetUp() override {
    Mobs::SetUp();
    ck::Resources::RegisterPrefab("Prefabs/knight", ClipKnight);
    for (int v = 5; v <= 9; ++v) ck::Resources::RegisterPrefab("Prefabs/knight_" + std::to_string(v), ClipKnight);
    for (int v = 1; v <= 4; ++v)
      ck::Resources::RegisterPrefab("Prefabs/knight_" + std::to_string(v),
                                    [v](ck::GameObject& g) { AnimatorKnight(g, v == 4); });
    ck::Resources::RegisterPrefab("Prefabs/Boss", BossPrefab);
    state()._gameScreen->Init("");  // the boss's template is found now
    state()._gameScreen->CopyToStatic();
  }
  void Fresh() {
    TearDown();
    SetUp();
  }
  // A wall of a cell's size standing on the ground at a scene-plane position.
  static ck::GameObject* Wall(ck::Vector2 at) {
    ck::GameObject* g = ck::GameObject::Create("Wall");
    auto* box = g->AddComponent<ck::BoxCollider>();
    box->size = ck::Vector3(5, 30, 5);
    g->transform().SetPosition(ck::Vector3(at.x, 0, at.y));
    box->SetShapeChanged();
    return g;
  }
  // Puts a waiting monster's wizard beside it and ticks until it is active.
  template <typename M>
  M& Woken(M& m, ck::Vector2 wizardOffset = {20, 0}) {
    PutWizard(m.ordMapPosition.x + wizardOffset.x, m.ordMapPosition.y + wizardOffset.y);
    EXPECT_GT(Wake(m), 0) << m.name();
    return m;
  }
  static float LocalY(MobCommon& m) { return m._go->transform().localPosition().y; }
};

}  // namespace melee
