#pragma once
// A small world for monster tests: the tile-set world of the scene tests with a solid ground
// under the whole grid, monster templates carrying what the game expects of them (a body that
// stands 1.625 above the floor, a trigger volume, a "Model" with a coloured mesh and the clips
// by name, a health bar), a wizard body, and the game tick's walk of the lists.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"
#include "game/PlatformerGame.h"
#include "game/SimpleBall.h"
#include "mobs/Ball.h"
#include "mobs/MobController.h"
#include "mobs/Skulls.h"
#include "mobs/Spiders.h"
#include "world/GameScreen.h"
#include "world/SceneFixture.h"

namespace mobfixture {

inline const ck::Color kBodyColour(0.2f, 0.4f, 0.6f, 1);
inline const std::vector<std::string> kClips = {"run",   "idle",      "attack3", "block_hit", "death",  "Walk",
                                                "Idle1", "Attack1h1", "Hit1",    "Idle",      "Attack", "Death"};

inline void MonsterPrefab(ck::GameObject& root) {
  auto* body = root.AddComponent<ck::CharacterController>();
  body->radius = 0.5f;
  body->height = 1.0f;
  body->center = ck::Vector3(0, -1.125f, 0);  // feet 1.625 below the object, like the wizard's
  body->stepOffset = 0.3f;
  body->SetShapeChanged();
  auto* volume = root.AddComponent<ck::BoxCollider>();
  volume->isTrigger = true;
  volume->center = ck::Vector3(0, -1.1f, 0);
  volume->size = ck::Vector3(1.6f, 1.2f, 1.6f);
  volume->SetShapeChanged();
  ck::GameObject* model = fixture::Child(root, "Model", "Model");
  fixture::Mesh(*model, kBodyColour);
  fixture::Mesh(*fixture::Child(*model, "Eyes"), ck::Color(1, 1, 0, 1))->gameObject().SetLayer(13);
  auto* anim = root.AddComponent<ck::Animation>();
  for (const std::string& c : kClips) anim->AddClip(std::make_shared<ck::AnimationClip>(c, ck::WrapMode::Loop), c);
  ck::GameObject* canvas = fixture::Child(root, "Canvas");
  fixture::Child(*canvas, "Slider")->AddComponent<ck::ui::Slider>();
}

inline void BallPrefab(ck::GameObject& root) {
  auto* c = root.AddComponent<ck::CharacterController>();
  c->radius = 0.25f;
  c->height = 0.5f;
  c->stepOffset = 0.1f;
  c->SetShapeChanged();
  fixture::Child(root, "Model", "Model");
  fixture::Child(root, "BallLight")->AddComponent<ck::Light>();
}

class Mobs : public fixture::World {
 protected:
  void SetUp() override {
    World::SetUp();
    ck::Physics::Reset();
    for (const char* name :
         {"Acid", "Skull", "Skull2", "KingSkull", "SmallSkull", "Spider", "KingSpider", "FireGenerator"})
      ck::Resources::RegisterPrefab(std::string("Prefabs/") + name, MonsterPrefab);
    ck::Resources::RegisterPrefab("Prefabs/Ball", BallPrefab);
    state()._gameScreen->Init("");
    state()._gameScreen->CopyToStatic();
    state()._lv = 50;
    ConfigureMobLayers();
    // The ground under the whole grid, its top where the floors are walked.
    ck::GameObject* ground = ck::GameObject::Create("Ground");
    auto* box = ground->AddComponent<ck::BoxCollider>();
    box->size = ck::Vector3(1000, 1, 1000);
    ground->transform().SetPosition(ck::Vector3(225, -4.625f, -225));
    box->SetShapeChanged();
    game = std::make_unique<PlatformerGame>();
  }
  void TearDown() override {
    game.reset();
    ck::Physics::Reset();
    World::TearDown();
  }

  // Builds the level and makes its monsters.
  void Spawn(std::vector<std::string> lines) {
    Build(std::move(lines));
    state().Populate(*state()._level);
  }
  // The wizard's body (a capsule named "Wizard") at a scene-plane position on the ground.
  ck::GameObject* WizardBody(float x, float z) {
    ck::GameObject* g = ck::GameObject::Create("Wizard");
    auto* c = g->AddComponent<ck::CharacterController>();
    c->height = 2.0f;
    c->radius = 0.45f;
    c->center = ck::Vector3(0, -0.625f, 0);
    c->SetShapeChanged();
    g->transform().SetLocalPosition(ck::Vector3(x, -2.5f, z));
    state()._wizard->_go = g;
    PutWizard(x, z);
    return g;
  }
  // One tick of the lists, then the trigger pass.
  void Tick(int n = 1) {
    ck::Time::deltaTime = ck::Time::fixedDeltaTime;  // as inside the engine's fixed step
    for (int i = 0; i < n; ++i) {
      game->UpdateWorldLists();
      ck::Physics::RunTriggerPass();
    }
  }
  // Ticks until the predicate holds; the ticks taken, or -1 within the limit.
  template <typename Pred>
  int TicksUntil(Pred p, int limit = 2000) {
    for (int i = 1; i <= limit; ++i) {
      Tick();
      if (p()) return i;
    }
    return -1;
  }
  // Ticks a monster until it is active (state 1).
  int Wake(MobCommon& m) {
    return TicksUntil([&] { return m.wobject_on() == 1; });
  }
  static ck::Color BodyColour(MobCommon& m) {
    return m._model->GetComponent<ck::MeshRenderer>()->sharedMaterial->color;
  }
  // Scene-plane centre of a cell.
  static ck::Vector2 Centre(int x, int y) { return {5.0f * x + 2.5f, 2.5f - 5.0f * y}; }

  std::unique_ptr<PlatformerGame> game;
};

}  // namespace mobfixture
