// Transforms: world and local poses through parents, re-parenting, axes and rotation helpers.
#include "SceneFixture.h"

using namespace ck;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}
// Two rotations are the same when they turn vectors alike (q and -q are equal).
void ExpectSameRotation(const Quaternion& a, const Quaternion& b) { EXPECT_LT(Angle(a, b), 0.05f); }
}  // namespace

TEST_F(SceneTest, WorldAndLocalPosesRoundTripThroughParents) {
  GameObject* grand = GameObject::Create("Grand");
  GameObject* parent = GameObject::Create("Parent", &grand->transform());
  GameObject* child = GameObject::Create("Child", &parent->transform());
  grand->transform().SetLocalPosition({10, 0, 0});
  grand->transform().SetLocalRotation(Euler(0, 90, 0));
  parent->transform().SetLocalPosition({0, 0, 5});  // 5 along grand's forward, which is world +x
  parent->transform().SetLocalScale({2, 2, 2});
  child->transform().SetLocalPosition({0, 1, 1});

  ExpectNear(parent->transform().position(), {15, 0, 0});
  ExpectNear(child->transform().position(), {17, 2, 0});
  ExpectNear(child->transform().lossyScale(), {2, 2, 2});
  ExpectNear(child->transform().forward(), {1, 0, 0});
  ExpectNear(child->transform().right(), {0, 0, -1});
  ExpectNear(child->transform().up(), {0, 1, 0});

  struct Pose {
    Vector3 position;
    Vector3 euler;
  };
  for (Pose p : {Pose{{0, 0, 0}, {0, 0, 0}}, Pose{{-3, 4, 12.5f}, {10, 200, 30}}, Pose{{1e3f, -2, 7}, {85, 0, 0}}}) {
    child->transform().SetPosition(p.position);
    child->transform().SetRotation(Euler(p.euler));
    ExpectNear(child->transform().position(), p.position, 1e-3f);
    ExpectSameRotation(child->transform().rotation(), Euler(p.euler));
    // The local pose is what the parent's matrix turns into the world pose.
    ExpectNear(parent->transform().TransformPoint(child->transform().localPosition()), p.position, 1e-3f);
    ExpectNear(parent->transform().InverseTransformPoint(p.position), child->transform().localPosition(), 1e-4f);
  }
  // Moving an ancestor moves the descendants.
  child->transform().SetLocalPosition({0, 0, 0});
  grand->transform().Translate({0, 3, 0});
  ExpectNear(child->transform().position(), {15, 3, 0});
}

TEST_F(SceneTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
  GameObject* a = GameObject::Create("A");
  GameObject* b = GameObject::Create("B");
  GameObject* obj = GameObject::Create("Obj", &a->transform());
  a->transform().SetPosition({5, 0, 0});
  b->transform().SetPosition({0, 0, -5});
  b->transform().SetRotation(Euler(0, -90, 0));
  obj->transform().SetLocalPosition({1, 2, 3});
  Vector3 world = obj->transform().position();
  Quaternion worldRot = obj->transform().rotation();

  obj->transform().SetParent(&b->transform());  // world pose stays
  EXPECT_EQ(obj->parentObject(), b);
  ExpectNear(obj->transform().position(), world);
  ExpectSameRotation(obj->transform().rotation(), worldRot);
  EXPECT_EQ(a->transform().childCount(), 0u);

  obj->transform().SetParent(&a->transform(), false);  // local pose stays
  ExpectNear(obj->transform().localPosition(), b->transform().InverseTransformPoint(world));
  obj->transform().SetParent(nullptr);  // to the scene's root
  EXPECT_EQ(obj->parentObject(), nullptr);
  EXPECT_EQ(SceneManager::ActiveScene().Find("Obj"), obj);
  // A parent cannot become a child of its own descendant.
  GameObject* kid = GameObject::Create("Kid", &obj->transform());
  obj->transform().SetParent(&kid->transform());
  EXPECT_EQ(obj->parentObject(), nullptr);
  EXPECT_TRUE(kid->transform().IsChildOf(obj->transform()));
}

TEST(Rotation, EulerAnglesLookRotationAndInterpolation) {
  // Euler angles round trip (each in [0, 360)); z first, then x, then y.
  for (Vector3 e : {Vector3(0, 0, 0), Vector3(30, 0, 0), Vector3(0, 270, 0), Vector3(10, 20, 30), Vector3(350, 180, 5),
                    Vector3(45, 135, 300)}) {
    SCOPED_TRACE(e.x + e.y * 1000 + e.z * 1e6f);
    ExpectNear(EulerAngles(Euler(e)), e, 2e-3f);
  }
  ExpectNear(Euler(0, 90, 0) * Vector3(0, 0, 1), {1, 0, 0});
  ExpectNear(Euler(-90, 0, 0) * Vector3(0, 0, 1), {0, 1, 0});  // pitching up by a negative x
  ExpectNear(Euler(0, 0, 90) * Vector3(1, 0, 0), {0, 1, 0});
  ExpectSameRotation(Euler(0, 90, 0) * Euler(90, 0, 0), Euler(90, 90, 0));
  // Looking straight up or down still gives a sound gimbal-locked pair of angles.
  ExpectSameRotation(Euler(EulerAngles(Euler(90, 40, 0))), Euler(90, 40, 0));

  for (Vector3 f : {Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(1, 1, 1), Vector3(0, 1, 0), Vector3(0, -3, 0)}) {
    Quaternion q = LookRotation(f);
    ExpectNear(q * Vector3(0, 0, 1), glm::normalize(f));
    if (std::fabs(glm::normalize(f).y) < 0.99f) {
      EXPECT_NEAR((q * Vector3(1, 0, 0)).y, 0.0f, 1e-5f);  // no roll
    }
  }
  ExpectSameRotation(LookRotation({0, 0, 0}), IdentityRotation());

  Quaternion from = Euler(0, 0, 0), to = Euler(0, 90, 0);
  ExpectSameRotation(Slerp(from, to, 0.5f), Euler(0, 45, 0));
  ExpectSameRotation(Slerp(from, to, 2.0f), to);  // clamped
  EXPECT_NEAR(Angle(from, to), 90.0f, 1e-3f);
  ExpectSameRotation(RotateTowards(from, to, 30), Euler(0, 30, 0));
  ExpectSameRotation(RotateTowards(from, to, 120), to);
  EXPECT_NEAR(DeltaAngle(350, 10), 20.0f, 1e-4f);
  EXPECT_NEAR(DeltaAngle(10, 350), -20.0f, 1e-4f);
  ExpectNear(MoveTowards(Vector3(0), Vector3(10, 0, 0), 3), {3, 0, 0});

  GameObject g("Looker");
  g.transform().SetPosition({0, 0, 0});
  g.transform().LookAt({0, 0, -10});
  ExpectNear(g.transform().forward(), {0, 0, -1});
}
