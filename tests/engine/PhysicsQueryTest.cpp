// Collider bounds, rays and overlap queries, and the grid behind them.
#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

class QueryTest : public PhysicsTest {};

void ExpectVec(const Vector3& got, const Vector3& want, float tol = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, tol);
  EXPECT_NEAR(got.y, want.y, tol);
  EXPECT_NEAR(got.z, want.z, tol);
}

TEST_F(QueryTest, BoxBoundsFollowQuarterTurnsScaleAndParents) {
  GameObject* piece = GameObject::Create("MapTile");
  piece->transform().SetPosition({12.5f, kGroundTop, -7.5f});
  GameObject* wall = MakeBox("Wall", {0, 0, 0}, {1, 2, 4}, false, &piece->transform());
  wall->transform().SetLocalPosition({1, 1, 0});
  Bounds b = wall->GetComponent<BoxCollider>()->bounds();
  ExpectVec(b.min, {13.0f, kGroundTop, -9.5f});
  ExpectVec(b.max, {14.0f, kGroundTop + 2, -5.5f});
  // The piece turned a quarter about the up axis: the wall now runs along x.
  piece->transform().SetLocalEulerAngles({0, 90, 0});
  b = wall->GetComponent<BoxCollider>()->bounds();
  ExpectVec(b.size(), {4, 2, 1});
  ExpectVec(b.center(), {12.5f, kGroundTop + 1, -8.5f});
  // Scaled down along its own z (a sinking wall): bounds shrink with it.
  wall->transform().SetLocalScale({1, 1, 0.5f});
  ExpectVec(wall->GetComponent<BoxCollider>()->bounds().size(), {2, 2, 1});
}

TEST_F(QueryTest, SwungDoorLeafGetsTheBoundsOfItsTurnedBox) {
  GameObject* leaf = MakeBox("Door1", {0, 0, 0}, {0.2f, 3, 2.5f});
  leaf->transform().SetLocalEulerAngles({0, 0, 10});  // one swing step about its z axis
  Bounds b = leaf->GetComponent<BoxCollider>()->bounds();
  float c = std::cos(10 * kDeg2Rad), s = std::sin(10 * kDeg2Rad);
  EXPECT_NEAR(b.size().x, 0.2f * c + 3 * s, 1e-4f);
  EXPECT_NEAR(b.size().y, 0.2f * s + 3 * c, 1e-4f);
  EXPECT_NEAR(b.size().z, 2.5f, 1e-4f);
}

TEST_F(QueryTest, RaycastFindsTheNearestColliderWithItsPointAndNormal) {
  MakeBox("Near", {10, 0, 0}, {2, 2, 2});
  MakeBox("Far", {20, 0, 0}, {2, 2, 2});
  MakeBox("Trigger", {5, 0, 0}, {1, 1, 1}, true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Trigger");
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, Physics::AllLayers, /*includeTriggers=*/false));
  EXPECT_EQ(hit.gameObject()->name, "Near");
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
  ExpectVec(hit.point, {9, 0, 0});
  ExpectVec(hit.normal, {-1, 0, 0});
  // Too short, or aimed away, or starting inside: no hit.
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 8.5f, Physics::AllLayers, false));
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {-1, 0, 0}));
  ASSERT_TRUE(Physics::Raycast({10, 0, 0}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.gameObject()->name, "Far");
  // Layer masks.
  GameObject::Find("Near")->SetLayer(9);
  ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, ~(1u << 9), false));
  EXPECT_EQ(hit.gameObject()->name, "Far");
  EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}));  // no direction
}

TEST_F(QueryTest, RaycastHitsCapsulesSpheresAndTheSlopeOfStairs) {
  CharacterController* wiz = MakeWizard({0, kGroundTop, 30});
  GameObject* ball = GameObject::Create("Ball");
  ball->transform().SetPosition({0, 0, -30});
  ball->AddComponent<SphereCollider>()->radius = 1.0f;
  RaycastHit hit;
  // Side of the capsule, then its round top.
  ASSERT_TRUE(Physics::Raycast({-10, kGroundTop + 1.5f, 30}, {1, 0, 0}, hit));
  EXPECT_EQ(hit.collider, wiz);
  EXPECT_NEAR(hit.distance, 10 - kWizardRadius, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 10, 30}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, kGroundTop + kWizardHeight, 1e-3f);
  ExpectVec(hit.normal, {0, 1, 0}, 1e-3f);
  ASSERT_TRUE(Physics::Raycast({0, 0, -40}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.gameObject(), ball);
  EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
  // Straight down onto stairs rising toward +z over 5 units by 2.2275.
  const float rise = kRaisedTop - kGroundTop;
  GameObject* stairs = GameObject::Create("Stairs");
  stairs->transform().SetPosition({40, kGroundTop + rise * 0.5f, 0});
  stairs->AddComponent<RampCollider>()->size = {kCell, rise, kCell};
  ASSERT_TRUE(Physics::Raycast({40, 10, 1.25f}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, kGroundTop + rise * 0.75f, 1e-3f);
  Vector3 slope = glm::normalize(Vector3(0, kCell, -rise));
  ExpectVec(hit.normal, slope, 1e-3f);
}

TEST_F(QueryTest, OverlapSphereAndCheckSphere) {
  MakeBox("A", {0, 0, 0}, {2, 2, 2});
  MakeBox("B", {3, 0, 0}, {2, 2, 2});
  MakeBox("T", {0, 3, 0}, {2, 2, 2}, true);
  auto names = [](const std::vector<Collider*>& v) {
    std::vector<std::string> out;
    for (auto* c : v) out.push_back(c->gameObject().name);
    return out;
  };
  EXPECT_EQ(names(Physics::OverlapSphere({1.5f, 0, 0}, 0.6f)), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 1.5f, 0}, 0.6f)), (std::vector<std::string>{"A", "T"}));
  EXPECT_EQ(names(Physics::OverlapSphere({0, 1.5f, 0}, 0.6f, Physics::AllLayers, false)),
            (std::vector<std::string>{"A"}));
  // A corner is round: the sphere near the box corner but outside it does not overlap.
  EXPECT_FALSE(Physics::CheckSphere({-1.5f, -1.5f, 0}, 0.6f));
  EXPECT_TRUE(Physics::CheckSphere({-1.3f, -1.3f, 0}, 0.6f));
}

TEST_F(QueryTest, GridKeepsFarApartAndHugeCollidersApart) {
  // Cells wrap every 128 × 5 units: a box exactly one wrap away must not block here.
  MakeBox("FarAway", {2.5f + 640.0f, 0, 2.5f}, {1, 10, 1});
  GameObject* ground = MakeBox("Terrain", {0, -1, 0}, {5000, 2, 5000});  // spans every cell
  CharacterController* wiz = MakeWizard({0, 0, 2.5f});
  Settle(wiz);
  EXPECT_TRUE(wiz->isGrounded());
  for (int i = 0; i < 40; ++i) wiz->Move({0.25f, kGravityStep, 0});
  EXPECT_NEAR(Feet(wiz).x, 10.0f, 1e-3f);
  EXPECT_NEAR(Feet(wiz).y, 0.0f, 0.01f);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast({2.5f, 20, 2.5f}, {0, -1, 0}, hit));
  EXPECT_EQ(hit.gameObject(), ground);
  // Far out on the terrain too.
  wiz->transform().SetPosition({2000, 0, -1500});
  Settle(wiz, 3);
  EXPECT_TRUE(wiz->isGrounded());
}

TEST_F(QueryTest, ManyBoxesOfALevelAreFoundWhereTheyAre) {
  // A 30 × 30 patch of the level: floor slabs and a post at every cell corner.
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 30; ++y) {
      Vector3 c(5 * x + 2.5f, 0, 2.5f - 5 * y);
      MakeFloor("MapTile", c.x - 2.5f, c.x + 2.5f, c.z - 2.5f, c.z + 2.5f, kGroundTop);
      MakeBox("Post", {c.x + 2.5f, kGroundTop + 1.5f, c.z + 2.5f}, {0.5f, 3, 0.5f});
    }
  EXPECT_EQ(Physics::ColliderCount(), 1800u);
  RaycastHit hit;
  // Along a row of posts at z = 5 (between rows y = 0 and 1), from outside: the first post.
  ASSERT_TRUE(Physics::Raycast({-10, kGroundTop + 1, 5.0f}, {1, 0, 0}, hit, 1000, Physics::AllLayers, false));
  EXPECT_NEAR(hit.point.x, 4.75f, 1e-4f);
  // Down through every cell centre: the floor.
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(Physics::Raycast({5 * i + 2.5f, 5, 2.5f - 5 * i}, {0, -1, 0}, hit));
    EXPECT_NEAR(hit.point.y, kGroundTop, 1e-4f);
  }
  // A long diagonal ray finds the first post on its way, not one further on.
  ASSERT_TRUE(Physics::Raycast({2.5f, kGroundTop + 1, 2.5f}, glm::normalize(Vector3(1, 0, -1)), hit));
  EXPECT_NEAR(hit.point.x, 4.75f, 1e-3f);
}

TEST_F(QueryTest, LayerNamesAndMasks) {
  EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
  EXPECT_EQ(LayerMask::NameToLayer("Floor"), -1);
  LayerMask::SetLayerName(8, "Floor");
  LayerMask::SetLayerName(9, "Mobs");
  EXPECT_EQ(LayerMask::NameToLayer("Floor"), 8);
  EXPECT_EQ(LayerMask::LayerToName(9), "Mobs");
  EXPECT_EQ(LayerMask::GetMask({"Floor", "Mobs", "Nothing"}), (1u << 8) | (1u << 9));
  Physics::Reset();
  EXPECT_EQ(LayerMask::NameToLayer("Floor"), -1);
}

}  // namespace
