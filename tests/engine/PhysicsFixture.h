#pragma once
// Small scene pieces for the physics tests, in the level's own numbers: a cell is 5 units, the
// ground floor's top is at −4.125 and a raised floor's top at −1.8975 (2.2275 higher).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace physics_test {

using namespace ck;

inline constexpr float kCell = 5.0f;
inline constexpr float kGroundTop = 0.55f * -7.5f;   // −4.125
inline constexpr float kRaisedTop = 0.253f * -7.5f;  // −1.8975
inline constexpr float kWizardRadius = 0.9f;
inline constexpr float kWizardHeight = 3.0f;
inline constexpr float kStep = 0.7f;
inline constexpr float kGravityStep = -0.2f;  // per tick, enough to keep a walker pressed down

// Records every contact callback a behaviour hears.
struct ContactLog : Behaviour {
  struct Entry {
    std::string kind;  // "enter", "exit", "hit"
    std::string other;
    int64_t tick;
  };
  std::vector<Entry> entries;
  std::vector<ControllerColliderHit> hits;
  void OnTriggerEnter(Collider& other) override {
    entries.push_back({"enter", other.gameObject().name, Time::tickCount});
  }
  void OnTriggerExit(Collider& other) override {
    entries.push_back({"exit", other.gameObject().name, Time::tickCount});
  }
  void OnControllerColliderHit(const ControllerColliderHit& hit) override {
    hits.push_back(hit);
    entries.push_back({"hit", hit.gameObject->name, Time::tickCount});
  }
  int Count(const std::string& kind, const std::string& other = "") const {
    int n = 0;
    for (auto& e : entries)
      if (e.kind == kind && (other.empty() || e.other == other)) ++n;
    return n;
  }
  // Trigger callbacks only, as "enter Door0512" lines.
  std::vector<std::string> Triggers() const {
    std::vector<std::string> out;
    for (auto& e : entries)
      if (e.kind != "hit") out.push_back(e.kind + " " + e.other);
    return out;
  }
};

inline GameObject* MakeBox(const std::string& name, const Vector3& center, const Vector3& size, bool trigger = false,
                           Transform* parent = nullptr) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().SetPosition(center);
  auto* box = g->AddComponent<BoxCollider>();
  box->size = size;
  box->isTrigger = trigger;
  return g;
}

// A floor slab whose top is at `top`, covering [x0, x1] × [z0, z1].
inline GameObject* MakeFloor(const std::string& name, float x0, float x1, float z0, float z1, float top) {
  const float thick = 0.5f;
  return MakeBox(name, {(x0 + x1) * 0.5f, top - thick * 0.5f, (z0 + z1) * 0.5f}, {x1 - x0, thick, z1 - z0});
}

// The wizard: an upright capsule whose object stands at its feet.
inline CharacterController* MakeWizard(const Vector3& feet, const std::string& name = "Wizard") {
  GameObject* g = GameObject::Create(name);
  g->transform().SetPosition(feet);
  auto* cc = g->AddComponent<CharacterController>();
  cc->radius = kWizardRadius;
  cc->height = kWizardHeight;
  cc->center = Vector3(0, kWizardHeight * 0.5f, 0);
  cc->stepOffset = kStep;
  cc->skinWidth = 0.08f;
  return cc;
}

inline Vector3 Feet(const CharacterController* cc) { return cc->transform().position(); }

// Lets the controller settle on whatever is under it.
inline void Settle(CharacterController* cc, int ticks = 30) {
  for (int i = 0; i < ticks; ++i) cc->Move({0, kGravityStep, 0});
}

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    Engine::Get().Reset();
    Physics::Reset();
  }
  void TearDown() override {
    SceneManager::Reset();
    Physics::Reset();
  }
};

}  // namespace physics_test
