// Pieces that once got in the way of the view: the deck of a bridge over a walkway, and a door
// leaf that slid up out of its frame.
#include <gtest/gtest.h>

#include <string>

#include "content/Content.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"

using content::Vector3;

namespace {

class SceneFaults : public ::testing::Test {
 protected:
  void SetUp() override {
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
    ck::Resources::Clear();
    content::RegisterAllContent();
    ck::SceneManager::Register("Pieces", [](ck::Scene&) {});
    ck::SceneManager::LoadSceneNow("Pieces");
  }
  void TearDown() override {
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
    ck::Resources::Clear();
  }
};

// World-space bounds of the drawn meshes (or of the colliders) under an object.
ck::Bounds DrawnBounds(ck::GameObject& root) {
  ck::Bounds b{Vector3(1e9f), Vector3(-1e9f)};
  root.ForEach([&](ck::GameObject& g) {
    auto* r = g.GetComponent<ck::MeshRenderer>();
    if (!r || !r->mesh || !r->enabled()) return;
    const ck::Matrix4& m = g.transform().localToWorldMatrix();
    for (const Vector3& p : r->mesh->positions) {
      Vector3 w = Vector3(m * ck::Vector4(p, 1));
      b.min = glm::min(b.min, w);
      b.max = glm::max(b.max, w);
    }
  });
  return b;
}
ck::Bounds SolidBounds(ck::GameObject& root) {
  ck::Bounds b{Vector3(1e9f), Vector3(-1e9f)};
  root.ForEach([&](ck::GameObject& g) {
    for (auto* c : g.GetComponents<ck::Collider>()) {
      if (c->isTrigger) continue;
      b.min = glm::min(b.min, c->bounds().min);
      b.max = glm::max(b.max, c->bounds().max);
    }
  });
  return b;
}

// A wizard on the ground under a bridge: his object stands 1.625 above the ground, his eye 0.2
// higher and his capsule's top 2.0 above the ground. The deck keeps clear of both.
TEST_F(SceneFaults, ABridgeLeavesHeadroomOverTheGroundPath) {
  const float eye = content::kGroundSurfaceY + 1.825f, capsuleTop = content::kGroundSurfaceY + 2.0f;
  for (const char* name : {"bridge1", "bridge2"})
    for (const char* set : {"Tiles1", "Tiles2"}) {
      ck::GameObject* bridge = ck::Resources::Instantiate(std::string("Prefabs/") + set + "/" + name);
      ASSERT_NE(bridge, nullptr);
      bridge->transform().SetLocalPosition(Vector3(2.5f, content::kUpperPieceY, -2.5f));  // as the builder puts it
      const ck::Bounds drawn = DrawnBounds(*bridge), solid = SolidBounds(*bridge);
      EXPECT_GE(drawn.min.y, eye + 0.15f) << set << "/" << name << ": the eye would stand in the deck";
      EXPECT_GT(solid.min.y, capsuleTop) << set << "/" << name << ": the capsule would catch on the deck";
      EXPECT_NEAR(drawn.max.y, content::kRaisedSurfaceY + 1.0f, 0.05f) << "the rails stand where they did";
      ck::GameObject::DestroyImmediate(bridge);
    }
}

// A door that slides opens its upper leaf into the lintel and its lower one into the floor: what
// is drawn of them stays within the opening at every step of the slide.
TEST_F(SceneFaults, SlidingLeavesStayInsideTheirFrame) {
  ck::GameObject* door = ck::Resources::Instantiate("Prefabs/Tiles1/NewDoor1");
  ASSERT_NE(door, nullptr);
  ck::GameObject* upper = door->FindChild("Door/Door1");
  ck::GameObject* lower = door->FindChild("Door/Door2");
  ASSERT_TRUE(upper && lower);
  ck::Engine::Get().Frame(0.02);
  const ck::Bounds closedUpper = DrawnBounds(*upper), closedLower = DrawnBounds(*lower);
  const float top = closedUpper.max.y, bottom = closedLower.min.y;
  ASSERT_GT(top - bottom, 3.0f);
  for (int tick = 1; tick <= 11; ++tick) {  // a tenth of the door's height a tick, as the opening moves them
    const float z = std::min(1.0f, 0.1f * static_cast<float>(tick));
    upper->transform().SetLocalPosition(Vector3(0, 0, z));
    lower->transform().SetLocalPosition(Vector3(0, 0, -z));
    ck::Engine::Get().Frame(0.02);
    const ck::Bounds u = DrawnBounds(*upper), l = DrawnBounds(*lower);
    if (u.min.y <= u.max.y) {
      EXPECT_LE(u.max.y, top + 1e-3f) << "tick " << tick << ": the upper leaf shows above the lintel";
      EXPECT_NEAR(u.min.y, closedUpper.min.y + z * (top - bottom), 1e-3f) << "its lower edge rises with the slide";
    }
    if (l.min.y <= l.max.y) {
      EXPECT_GE(l.min.y, bottom - 1e-3f) << "tick " << tick << ": the lower leaf shows below the floor";
    }
  }
  // Fully open: nothing of either leaf is drawn, and the passage is free of the upper leaf.
  EXPECT_GT(DrawnBounds(*upper).min.y, DrawnBounds(*upper).max.y);
  EXPECT_GT(DrawnBounds(*lower).min.y, DrawnBounds(*lower).max.y);
  // Swinging doors never move along z: their leaves stay whole.
  upper->transform().SetLocalPosition(Vector3(0));
  ck::Engine::Get().Frame(0.02);
  EXPECT_NEAR(DrawnBounds(*upper).max.y, top, 1e-4f);
}

}  // namespace
