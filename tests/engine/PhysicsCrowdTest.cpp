// Trigger contacts in a crowd: many bodies whose triggers overlap, moving, switching off and
// being destroyed; every pass must leave exactly the overlapping pairs in contact, each side
// told of each begin and end once, and the contact set must not grow while the crowd only
// moves back and forth.
#include <cmath>
#include <cstdint>
#include <set>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsWorld.h"

using namespace physics_test;

namespace {

// The names of the objects a body is in contact with, from what it was told.
struct Tally : Behaviour {
  std::set<std::string> touching;
  int doubled = 0;  // a begin of a contact already begun, or an end of one never begun
  void OnTriggerEnter(Collider& other) override {
    if (!touching.insert(other.gameObject().name).second) ++doubled;
  }
  void OnTriggerExit(Collider& other) override {
    if (touching.erase(other.gameObject().name) != 1) ++doubled;
  }
};

struct Member {
  GameObject* obj;
  SphereCollider* sense;
  Tally* tally;
  Vector3 at;
};

struct Lcg {
  uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  }
};

class CrowdTest : public PhysicsTest {
 protected:
  std::vector<Member> crowd;

  void MakeCrowd(int n, float spread, Lcg& rng) {
    for (int i = 0; i < n; ++i) {
      GameObject* g = GameObject::Create("MobS" + std::to_string(i));
      g->AddComponent<Rigidbody>();
      auto* s = g->AddComponent<SphereCollider>();
      s->radius = 1.0f;
      s->isTrigger = true;
      Vector3 at(rng.Next() * spread, 0, rng.Next() * spread);
      g->transform().SetPosition(at);
      crowd.push_back({g, s, g->AddComponent<Tally>(), at});
    }
  }

  // What each member should be touching, from the positions alone.
  std::set<std::string> Expected(size_t i) const {
    std::set<std::string> out;
    const Member& m = crowd[i];
    if (!m.obj || !m.sense->enabled()) return out;
    for (size_t j = 0; j < crowd.size(); ++j) {
      const Member& o = crowd[j];
      if (j == i || !o.obj || !o.sense->enabled()) continue;
      if (glm::length(m.at - o.at) < 2.0f) out.insert(o.obj->name);
    }
    return out;
  }

  size_t ExpectedPairs() const {
    size_t n = 0;
    for (size_t i = 0; i < crowd.size(); ++i) n += Expected(i).size();
    return n / 2;
  }
};

TEST_F(CrowdTest, EveryPassLeavesExactlyTheOverlappingPairsInContact) {
  Lcg rng{99};
  MakeCrowd(120, 14.0f, rng);
  size_t most = 0;
  for (int pass = 0; pass < 120; ++pass) {
    for (Member& m : crowd) {
      if (!m.obj || rng.Next() < 0.5f) continue;
      m.at += Vector3(rng.Next() - 0.5f, 0, rng.Next() - 0.5f) * 1.5f;
      m.obj->transform().SetPosition(m.at);
    }
    // Now and then a trigger switches off or on (both sides hear the end), or a body goes away
    // (its contacts end without a word, so the others forget it here).
    size_t k = static_cast<size_t>(rng.Next() * static_cast<float>(crowd.size()));
    if (pass % 7 == 3 && crowd[k].obj) crowd[k].sense->SetEnabled(!crowd[k].sense->enabled());
    if (pass % 11 == 5 && crowd[k].obj) {
      const std::string name = crowd[k].obj->name;
      GameObject::DestroyImmediate(crowd[k].obj);
      crowd[k].obj = nullptr;
      for (Member& m : crowd)
        if (m.obj) m.tally->touching.erase(name);
    }
    Physics::RunTriggerPass();
    for (size_t i = 0; i < crowd.size(); ++i) {
      if (!crowd[i].obj) continue;
      ASSERT_EQ(crowd[i].tally->touching, Expected(i)) << "pass " << pass << " member " << i;
      ASSERT_EQ(crowd[i].tally->doubled, 0) << "pass " << pass << " member " << i;
    }
    ASSERT_EQ(Physics::ContactCount(), ExpectedPairs()) << "pass " << pass;
    most = std::max(most, Physics::ContactCount());
  }
  EXPECT_GT(most, 200u);  // a crowd indeed: a few contacts for each member
}

TEST_F(CrowdTest, SwayingBackAndForthNeitherGrowsTheSetNorLosesAContact) {
  // Twenty bodies in a tight knot (all touching all) and twenty that step in and out of it.
  Lcg rng{5};
  MakeCrowd(40, 0.0f, rng);
  for (size_t i = 0; i < crowd.size(); ++i) {
    crowd[i].at = Vector3(0.04f * static_cast<float>(i % 20), 0, i < 20 ? 0.0f : 30.0f);
    crowd[i].obj->transform().SetPosition(crowd[i].at);
  }
  auto sway = [&](int pass) {
    for (size_t i = 20; i < crowd.size(); ++i) {
      crowd[i].at.z = pass % 2 ? 0.5f : 30.0f;
      crowd[i].obj->transform().SetPosition(crowd[i].at);
    }
    Physics::RunTriggerPass();
  };
  for (int pass = 0; pass < 10; ++pass) sway(pass);
  const size_t slots = PhysicsWorld::Get().contactSlots();
  for (int pass = 10; pass < 100; ++pass) {
    sway(pass);
    // In: all forty touch one another; out: each knot of twenty touches itself.
    ASSERT_EQ(Physics::ContactCount(), pass % 2 ? 40u * 39u / 2 : 2 * (20u * 19u / 2)) << pass;
  }
  EXPECT_EQ(PhysicsWorld::Get().contactSlots(), slots);
  for (size_t i = 0; i < crowd.size(); ++i) EXPECT_EQ(crowd[i].tally->doubled, 0) << i;
  // Everyone leaves: the set lets go of the crowd's room.
  for (size_t i = 0; i < crowd.size(); ++i)
    crowd[i].obj->transform().SetPosition({40.0f * static_cast<float>(i), 0, 0});
  Physics::RunTriggerPass();
  Physics::RunTriggerPass();
  EXPECT_EQ(Physics::ContactCount(), 0u);
  EXPECT_LT(PhysicsWorld::Get().contactSlots(), slots);
}

}  // namespace
