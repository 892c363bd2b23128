// Character controllers walking the level's pieces: floors, walls, steps, stairs, edges,
// ceilings, each other, platforms.
#include "PhysicsFixture.h"

using namespace physics_test;

namespace {

// Walks character controllers through small levels of boxes and ramps and checks where the feet
// end up, which collision flags come back and which contacts are logged. A test usually builds the
// level, settles the controller on its floor, then calls Move in a loop with a downward part that
// keeps it pressed to the ground. Expected positions follow from the geometry: a wall face at x =
// 3 stops the controller's centre one radius short of it. Move acts at once, so results can be
// read straight after the call. The crowd run also ticks the engine, and is played twice to
// compare the results exactly.
class ControllerTest : public PhysicsTest {};

TEST_F(ControllerTest, StandsGroundedOnGroundFloorAndOnRaisedBlock) {
  struct Case {
    const char* what;
    float top;
  } cases[] = {{"ground floor", kGroundTop}, {"raised block", kRaisedTop}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this the floor of the previous case would still be there for the next one.
    SceneManager::Reset();
    MakeFloor("MapTile", 0, kCell, -kCell, 0, c.top);
    // Starts one unit up in the air, so the ground has to be found by falling.
    CharacterController* cc = MakeWizard({2.5f, c.top + 1.0f, -2.5f});
    EXPECT_FALSE(cc->isGrounded());
    CollisionFlags last = CollisionFlags::None;
    // Only the flags of the final move are kept: by then it is resting, and a floor must not count
    // as a side.
    for (int i = 0; i < 20; ++i) last = cc->Move({0, kGravityStep, 0});
    EXPECT_TRUE(HasFlag(last, CollisionFlags::Below));
    EXPECT_FALSE(HasFlag(last, CollisionFlags::Sides));
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc).y, c.top, 0.01f);
    // Standing still keeps it grounded without sinking.
    cc->Move({0, 0, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(Feet(cc).y, c.top, 0.01f);
  }
}

TEST_F(ControllerTest, StopsAtWallWithSidesFlagAndSlidesAlongIt) {
  MakeFloor("MapTile", -10, 10, -20, 20, kGroundTop);
  MakeBox("Wall", {3.5f, kGroundTop + 2.5f, 0}, {1, 5, 40});  // face at x = 3
  CharacterController* cc = MakeWizard({0, kGroundTop, 0});
  Settle(cc);
  bool sawSides = false;
  for (int i = 0; i < 30; ++i) {
    CollisionFlags f = cc->Move({0.3f, kGravityStep, 0.3f});
    // Flags count only near the wall, so a false Sides out on the open floor cannot satisfy the
    // check.
    if (Feet(cc).x > 2.0f) sawSides |= HasFlag(f, CollisionFlags::Sides);
    // Checked on every step, so even a brief push into the wall shows up.
    EXPECT_LE(Feet(cc).x, 3.0f - kWizardRadius + 1e-3f);
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Below));
  }
  EXPECT_TRUE(sawSides);
  EXPECT_NEAR(Feet(cc).x, 3.0f - kWizardRadius, 0.01f);
  // The part of the motion along the wall is kept: it slid the whole 30 × 0.3.
  EXPECT_NEAR(Feet(cc).z, 9.0f, 0.02f);
  // Walking straight into the wall does not move it and says Sides.
  Vector3 before = Feet(cc);
  CollisionFlags f = cc->Move({0.3f, kGravityStep, 0});
  EXPECT_TRUE(HasFlag(f, CollisionFlags::Sides));
  EXPECT_NEAR(Feet(cc).x, before.x, 1e-3f);
  EXPECT_NEAR(Feet(cc).z, before.z, 1e-3f);
}

TEST_F(ControllerTest, StepsUpLedgesUpToStepOffsetOnly) {
  struct Case {
    float ledge;
    bool climbs;
  } cases[] = {{0.3f, true}, {0.65f, true}, {0.75f, false}, {1.2f, false}, {kRaisedTop - kGroundTop, false}};
  // The cases 0.65 and 0.75 lie close on either side of the limit, so the step offset MakeWizard
  // gives must stay between them.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ledge " << c.ledge);
    SceneManager::Reset();
    MakeFloor("MapTile", -10, 20, -5, 5, kGroundTop);
    MakeFloor("Ledge", 3, 20, -5, 5, kGroundTop + c.ledge);
    CharacterController* cc = MakeWizard({0, kGroundTop, 0});
    Settle(cc);
    // 40 moves of 0.25 are 10 units, well past the ledge at x = 3. The climber may lose a little
    // on the way up, hence the check for 8 only.
    for (int i = 0; i < 40; ++i) cc->Move({0.25f, kGravityStep, 0});
    if (c.climbs) {
      EXPECT_NEAR(Feet(cc).y, kGroundTop + c.ledge, 0.01f);
      EXPECT_GT(Feet(cc).x, 8.0f);
    } else {
      // A ledge that is too high acts as a wall: no height gained, and the centre held one radius
      // before the edge.
      EXPECT_NEAR(Feet(cc).y, kGroundTop, 0.01f);
      EXPECT_NEAR(Feet(cc).x, 3.0f - kWizardRadius, 0.01f);
      EXPECT_TRUE(HasFlag(cc->collisionFlags(), CollisionFlags::Sides));
    }
    EXPECT_TRUE(cc->isGrounded());
  }
}

// Stairs climb a whole level over one cell; the ramp may be turned any quarter.
TEST_F(ControllerTest, ClimbsStairsUpToTheRaisedFloorAndWalksBackDown) {
  struct Case {
    float yawDeg;
    Vector3 dir;  // world direction the stairs rise toward
  } cases[] = {{0, {0, 0, 1}}, {90, {1, 0, 0}}, {180, {0, 0, -1}}, {270, {-1, 0, 0}}};
  const float rise = kRaisedTop - kGroundTop;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "turned " << c.yawDeg);
    SceneManager::Reset();
    MakeFloor("MapTile", -30, 30, -30, 30, kGroundTop);
    // Stairs cell centred 5 units along dir, raised floor cell beyond it.
    Vector3 stairsAt = c.dir * kCell;
    GameObject* stairs = GameObject::Create("Stairs");
    // Raised by half its height, the ramp has its foot on the ground floor and its top level with
    // the raised one.
    stairs->transform().SetPosition(stairsAt + Vector3(0, kGroundTop + rise * 0.5f, 0));
    stairs->transform().SetLocalEulerAngles({0, c.yawDeg, 0});
    auto* ramp = stairs->AddComponent<RampCollider>();
    ramp->size = {kCell, rise, kCell};
    Vector3 raisedAt = c.dir * (2 * kCell);
    MakeBox("Raised", raisedAt + Vector3(0, kGroundTop + rise * 0.5f, 0), {kCell, rise, kCell});

    CharacterController* cc = MakeWizard({0, kGroundTop, 0});
    Settle(cc);
    float prevY = Feet(cc).y;
    // 40 moves of 0.25 cover 10 units, from the origin over the stairs (2.5 to 7.5) to the middle
    // of the raised cell.
    for (int i = 0; i < 40; ++i) {
      cc->Move(c.dir * 0.25f + Vector3(0, kGravityStep, 0));
      EXPECT_TRUE(cc->isGrounded()) << "tick " << i;
      // Climbing must not dip between steps; 0.01 allows for contact tolerance.
      EXPECT_GE(Feet(cc).y, prevY - 0.01f);
      prevY = Feet(cc).y;
    }
    EXPECT_NEAR(Feet(cc).y, kRaisedTop, 0.01f);
    // The dot product measures the way along the heading, so one number serves all four turns.
    // Reaching 10 means the slope did not shorten the horizontal motion.
    EXPECT_NEAR(glm::dot(Feet(cc), c.dir), 10.0f, 0.05f);
    // Back down: grounded all the way, never falling.
    for (int i = 0; i < 40; ++i) {
      // Each step lowers the surface by 0.25 × rise / kCell. The same move has to follow it down,
      // or the controller would be in the air for a tick.
      cc->Move(-c.dir * 0.25f + Vector3(0, kGravityStep, 0));
      EXPECT_TRUE(cc->isGrounded()) << "down tick " << i;
    }
    EXPECT_NEAR(Feet(cc).y, kGroundTop, 0.01f);
  }
}

TEST_F(ControllerTest, StairsSideAndHighEndAreWalls) {
  const float rise = kRaisedTop - kGroundTop;
  MakeFloor("MapTile", -30, 30, -30, 30, kGroundTop);
  GameObject* stairs = GameObject::Create("Stairs");
  stairs->transform().SetPosition({0, kGroundTop + rise * 0.5f, 0});
  stairs->AddComponent<RampCollider>()->size = {kCell, rise, kCell};  // rises toward +z
  // Walking into the high end from beyond it.
  CharacterController* cc = MakeWizard({0, kGroundTop, 6});
  Settle(cc);
  // 20 moves of 0.25 would take it from z = 6 to z = 1, so ending one radius outside the face at z
  // = 2.5 shows it was held.
  for (int i = 0; i < 20; ++i) cc->Move({0, kGravityStep, -0.25f});
  EXPECT_NEAR(Feet(cc).z, 2.5f + kWizardRadius, 0.01f);
  EXPECT_NEAR(Feet(cc).y, kGroundTop, 0.01f);
  // From the side near the high end the ramp is too tall to step onto.
  cc->transform().SetPosition({-6, kGroundTop, 2.0f});
  Settle(cc);
  for (int i = 0; i < 20; ++i) cc->Move({0.25f, kGravityStep, 0});
  EXPECT_NEAR(Feet(cc).x, -2.5f - kWizardRadius, 0.01f);
}

TEST_F(ControllerTest, FallsWhenWalkingOffAnEdgeAndLandsBelow) {
  MakeFloor("MapTile", -20, 40, -5, 5, kGroundTop);
  MakeBox("Raised", {-5, (kGroundTop + kRaisedTop) * 0.5f, 0}, {20, kRaisedTop - kGroundTop, 10});  // edge at x = 5
  CharacterController* cc = MakeWizard({0, kRaisedTop, 0});
  Settle(cc);
  ASSERT_NEAR(Feet(cc).y, kRaisedTop, 0.01f);
  bool fell = false;
  float vy = 0;
  for (int i = 0; i < 60; ++i) {
    // On the ground the downward part is constant, enough to keep contact. In the air a quarter
    // step is added each move, so the fall speeds up until landing resets it.
    vy = cc->isGrounded() ? kGravityStep : vy + kGravityStep * 0.25f;
    cc->Move({0.2f, vy, 0});
    if (!cc->isGrounded()) {
      fell = true;
      // The ground may be lost only once the capsule reaches over the edge at x = 5; any earlier
      // and it would have dropped through the raised floor.
      EXPECT_GT(Feet(cc).x, 5.0f - kWizardRadius);
    }
  }
  EXPECT_TRUE(fell);
  EXPECT_TRUE(cc->isGrounded());
  EXPECT_NEAR(Feet(cc).y, kGroundTop, 0.01f);
  // The full way is 60 × 0.2 = 12 units, so passing 10 shows that falling did not hold back the
  // sideways motion.
  EXPECT_GT(Feet(cc).x, 10.0f);
}

TEST_F(ControllerTest, CeilingStopsARiseWithAboveFlag) {
  MakeFloor("MapTile", -5, 5, -5, 5, kGroundTop);
  MakeBox("Ceiling", {0, kGroundTop + 4.0f + 0.5f, 0}, {10, 1, 10});  // underside 4 above the floor
  CharacterController* cc = MakeWizard({0, kGroundTop, 0});
  Settle(cc);
  // The rise must be long enough to meet the ceiling: kWizardHeight + 2 has to be more than 4, or
  // Above would not be reported.
  CollisionFlags f = cc->Move({0, 2.0f, 0});
  EXPECT_TRUE(HasFlag(f, CollisionFlags::Above));
  EXPECT_NEAR(Feet(cc).y + kWizardHeight, kGroundTop + 4.0f, 0.01f);
}

TEST_F(ControllerTest, HitIsReportedToTheMoverOnly) {
  MakeFloor("MapTile", -10, 10, -10, 10, kGroundTop);
  GameObject* wall = MakeBox("Wall", {3.5f, kGroundTop + 2.5f, 0}, {1, 5, 20});
  auto* wallLog = wall->AddComponent<ContactLog>();
  CharacterController* cc = MakeWizard({0, kGroundTop, 0});
  auto* log = cc->gameObject().AddComponent<ContactLog>();
  Settle(cc);
  // Drops the floor hits gathered while settling, so the counts below belong to the walk.
  log->hits.clear();
  for (int i = 0; i < 10; ++i) cc->Move({0.4f, kGravityStep, 0});
  const ControllerColliderHit* wallHit = nullptr;
  int wallHits = 0;
  // Keeps the first wall hit and counts them all. wallHit points into log->hits, so nothing may
  // add to that list until the checks on it are done.
  for (auto& h : log->hits)
    if (h.gameObject == wall) {
      wallHit = wallHit ? wallHit : &h;
      ++wallHits;
    }
  ASSERT_NE(wallHit, nullptr);
  EXPECT_EQ(wallHit->controller, cc);
  EXPECT_EQ(wallHit->collider, wall->GetComponent<BoxCollider>());
  // The normal points from the wall back toward the mover.
  EXPECT_NEAR(wallHit->normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(wallHit->point.x, 3.0f, 1e-3f);
  EXPECT_GT(glm::dot(wallHit->moveDirection, Vector3(1, 0, 0)), 0.8f);
  // moveLength is the length asked for, gravity part included, and not the distance covered before
  // the wall.
  EXPECT_NEAR(wallHit->moveLength, glm::length(Vector3(0.4f, kGravityStep, 0)), 1e-4f);
  // One hit per move that touched it, and the floor is reported too.
  EXPECT_LE(wallHits, 10);
  EXPECT_GE(wallHits, 5);
  EXPECT_GT(log->Count("hit", "MapTile"), 0);
  EXPECT_TRUE(wallLog->entries.empty());
}

TEST_F(ControllerTest, ControllersBlockEachOtherAndTheStandingOneStays) {
  MakeFloor("MapTile", -20, 20, -10, 10, kGroundTop);
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  CharacterController* mob = MakeWizard({6, kGroundTop, 0}, "MobS0");
  mob->radius = 0.8f;
  // The radius was changed after the controller was set up, so the new shape has to be announced.
  mob->SetShapeChanged();
  auto* log = wiz->gameObject().AddComponent<ContactLog>();
  Settle(wiz);
  Settle(mob);
  Vector3 mobAt = Feet(mob);
  bool sides = false;
  // With |= the move runs on every pass; a short-circuiting || would stop walking after the first
  // Sides.
  for (int i = 0; i < 30; ++i) sides |= HasFlag(wiz->Move({0.3f, kGravityStep, 0}), CollisionFlags::Sides);
  EXPECT_TRUE(sides);
  // The two centres stay apart by the sum of both radii.
  EXPECT_NEAR(Feet(wiz).x, 6.0f - kWizardRadius - 0.8f, 0.01f);
  // Compared exactly: the one standing must not be nudged at all.
  EXPECT_EQ(Feet(mob), mobAt);
  EXPECT_GT(log->Count("hit", "MobS0"), 0);
  // detectCollisions off lets it through.
  mob->detectCollisions = false;
  for (int i = 0; i < 30; ++i) wiz->Move({0.3f, kGravityStep, 0});
  EXPECT_GT(Feet(wiz).x, 10.0f);
}

// A shot starts inside the one who fired it and flies off without bursting on him.
TEST_F(ControllerTest, ShotLeavesTheControllerItStartsInside) {
  MakeFloor("MapTile", -20, 20, -10, 10, kGroundTop);
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  Settle(wiz);
  GameObject* shot = GameObject::Create("Fire03");
  shot->transform().SetPosition({0, kGroundTop + 1.2f, 0});
  auto* fc = shot->AddComponent<CharacterController>();
  fc->radius = 0.3f;
  // A height of twice the radius leaves no straight part, so the shape is a ball.
  fc->height = 0.6f;
  auto* log = shot->AddComponent<ContactLog>();
  // The first move begins in overlap with the wizard and must still go its full length.
  CollisionFlags f = fc->Move({0.5f, 0, 0});
  EXPECT_FALSE(HasFlag(f, CollisionFlags::Sides));
  EXPECT_NEAR(shot->transform().position().x, 0.5f, 1e-4f);
  for (int i = 0; i < 5; ++i) fc->Move({0.5f, 0, 0});
  EXPECT_EQ(log->Count("hit", "Wizard"), 0);
  // Fired back at him from outside, it bursts on him.
  f = fc->Move({-2.0f, 0, 0});
  EXPECT_TRUE(HasFlag(f, CollisionFlags::Sides));
  EXPECT_EQ(log->Count("hit", "Wizard"), 1);
}

TEST_F(ControllerTest, LayerMatrixLetsLayersPassThrough) {
  MakeFloor("MapTile", -20, 20, -10, 10, kGroundTop);
  GameObject* wall = MakeBox("ForceField", {3.5f, kGroundTop + 2.5f, 0}, {1, 5, 20});
  wall->SetLayer(9);
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  wiz->gameObject().SetLayer(8);
  Settle(wiz);
  Physics::IgnoreLayerCollision(8, 9, true);
  // Set as (8, 9) and read as (9, 8): the order of the pair does not matter.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
  for (int i = 0; i < 30; ++i) wiz->Move({0.3f, kGravityStep, 0});
  EXPECT_GT(Feet(wiz).x, 5.0f);
  // Switched back on while the wizard is beyond the wall, so the way back must end at its far
  // face, x = 4.
  Physics::IgnoreLayerCollision(8, 9, false);
  for (int i = 0; i < 30; ++i) wiz->Move({-0.3f, kGravityStep, 0});
  EXPECT_NEAR(Feet(wiz).x, 4.0f + kWizardRadius, 0.01f);
}

TEST_F(ControllerTest, SwitchedOffCollidersDoNotBlockAndMovedOnesBlockWhereTheyAre) {
  MakeFloor("MapTile", -20, 40, -10, 10, kGroundTop);
  GameObject* wall = MakeBox("Wall", {3.5f, kGroundTop + 2.5f, 0}, {1, 5, 20});
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  Settle(wiz);
  wall->SetActive(false);
  for (int i = 0; i < 20; ++i) wiz->Move({0.3f, kGravityStep, 0});
  EXPECT_GT(Feet(wiz).x, 5.0f);
  // The wall comes back further on, and blocks there.
  wall->transform().SetPosition({12.5f, kGroundTop + 2.5f, 0});
  wall->SetActive(true);
  for (int i = 0; i < 30; ++i) wiz->Move({0.3f, kGravityStep, 0});
  EXPECT_NEAR(Feet(wiz).x, 12.0f - kWizardRadius, 0.01f);
  // A disabled collider on an active object does not block either.
  wall->GetComponent<BoxCollider>()->SetEnabled(false);
  for (int i = 0; i < 10; ++i) wiz->Move({0.3f, kGravityStep, 0});
  EXPECT_GT(Feet(wiz).x, 12.0f);
}

// The game moves a platform's collider piece by 0.4 units a tick between the levels, then the wizard moves.
TEST_F(ControllerTest, PlatformCarriesTheControllerStandingOnItBothWays) {
  MakeFloor("MapTile", -20, 20, -20, 20, kGroundTop - 5.0f);  // the pit floor far below
  GameObject* platform = GameObject::Create("Platform");
  platform->transform().SetPosition({0, kRaisedTop, 0});
  GameObject* col = MakeBox("PlatCol", {0, 0, 0}, {kCell, 0.5f, kCell}, false, &platform->transform());
  col->transform().SetLocalPosition({0, -0.5f - 0.25f, 0});  // top at local −0.5 (h = 5)
  // World height of the top: the box is 0.5 thick, so it lies 0.25 above the centre.
  auto topOf = [&] { return col->transform().position().y + 0.25f; };
  CharacterController* wiz = MakeWizard({0, topOf(), 0});
  Settle(wiz);
  ASSERT_TRUE(wiz->isGrounded());
  // Tenths of a unit from the platform's origin down to the collider's top: 5 means 0.5 below.
  int h = 5;
  // Goes 4 at a time with a shorter last step: 5, 9, ... 45, 49, 50 down and 50, 46, ... 10, 6, 5
  // up, 12 steps each way. The loops match that number, since at h = 50 another call with target
  // 50 would take the else branch back to 46.
  auto stepPlatform = [&](int target) {
    if (h < target)
      h = h >= 46 ? 50 : h + 4;
    else
      h = h <= 9 ? 5 : h - 4;
    col->transform().SetLocalPosition({0, static_cast<float>(h) / -10.0f - 0.25f, 0});
  };
  for (int tick = 0; tick < 12; ++tick) {
    stepPlatform(50);
    // The platform has already moved, so this call must add its shift to the wizard's own motion.
    wiz->Move({0, kGravityStep * 0.3f, 0});
    EXPECT_TRUE(wiz->isGrounded()) << "down tick " << tick;
    EXPECT_NEAR(Feet(wiz).y, topOf(), 0.01f) << "down tick " << tick;
  }
  ASSERT_EQ(h, 50);
  for (int tick = 0; tick < 12; ++tick) {
    stepPlatform(5);
    wiz->Move({0.05f, kGravityStep * 0.3f, 0});  // shuffling about while it rises
    EXPECT_TRUE(wiz->isGrounded()) << "up tick " << tick;
    EXPECT_NEAR(Feet(wiz).y, topOf(), 0.01f) << "up tick " << tick;
  }
  EXPECT_EQ(h, 5);
  // 12 moves of 0.05 make 0.6: riding upward neither adds to nor takes from the wizard's own
  // steps.
  EXPECT_NEAR(Feet(wiz).x, 0.6f, 1e-3f);
}

TEST_F(ControllerTest, VelocityIsTheOwnMovementOverTheStep) {
  MakeFloor("MapTile", -20, 20, -20, 20, kGroundTop);
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  Settle(wiz);
  // Velocity is distance over this step, and it is set by hand here: 0.2 / 0.02 = 10.
  Time::deltaTime = 0.02f;
  wiz->Move({0.2f, kGravityStep, 0});
  EXPECT_NEAR(wiz->velocity().x, 10.0f, 1e-2f);
  // The floor took up the downward part, so velocity shows the motion achieved, not the motion
  // asked for.
  EXPECT_NEAR(wiz->velocity().y, 0.0f, 1e-2f);
  // A switched-off controller does not move.
  wiz->SetEnabled(false);
  Vector3 at = Feet(wiz);
  EXPECT_EQ(wiz->Move({1, 0, 0}), CollisionFlags::None);
  EXPECT_EQ(Feet(wiz), at);
}

TEST_F(ControllerTest, BadMotionIsIgnored) {
  MakeFloor("MapTile", -20, 20, -20, 20, kGroundTop);
  CharacterController* wiz = MakeWizard({0, kGroundTop, 0});
  Settle(wiz);
  Vector3 at = Feet(wiz);
  // One bad number reaching the position would spoil every later sum, so neither axis may take any
  // of it. Height only has to stay finite.
  wiz->Move({std::numeric_limits<float>::quiet_NaN(), 0, std::numeric_limits<float>::infinity()});
  EXPECT_NEAR(Feet(wiz).x, at.x, 1e-5f);
  EXPECT_NEAR(Feet(wiz).z, at.z, 1e-5f);
  EXPECT_TRUE(std::isfinite(Feet(wiz).y));
}

}  // namespace

namespace {

// Monsters judge "blocked" by comparing their position before and after a move.
TEST_F(ControllerTest, AMoverStoppedByAWallStaysExactlyWhereItWas) {
  MakeFloor("MapTile", -20, 20, -20, 20, kGroundTop);
  MakeBox("Wall", {3.5f, kGroundTop + 2.5f, 0}, {1, 5, 20});
  GameObject* mob = GameObject::Create("MobS3");
  // An uneven z makes small rounding drift visible in the exact comparisons below.
  mob->transform().SetPosition({0, kGroundTop, 0.37f});
  auto* cc = mob->AddComponent<CharacterController>();
  cc->radius = 0.8f;
  cc->height = 2.0f;
  cc->center = {0, 1, 0};
  Settle(cc);
  // The centre stops at 3 - 0.8 = 2.2, reached after about 22 moves; the rest press on the wall
  // until the position has come to rest.
  for (int i = 0; i < 40; ++i) cc->Move({0.1f, 0, 0});
  const Vector3 before = mob->transform().localPosition();
  for (int i = 0; i < 5; ++i) {
    CollisionFlags f = cc->Move({0.1f, 0, 0});
    EXPECT_TRUE(HasFlag(f, CollisionFlags::Sides));
    // Equal to the bit, with no tolerance: a mover that creeps by a rounding error would not look
    // blocked to such a comparison.
    EXPECT_EQ(mob->transform().localPosition().x, before.x);
    EXPECT_EQ(mob->transform().localPosition().z, before.z);
  }
  // Along the wall it moves on.
  cc->Move({0.1f, 0, 0.1f});
  EXPECT_NE(mob->transform().localPosition().z, before.z);
}

TEST_F(ControllerTest, APlacedControllerDoesNotRideWhatItStoodOn) {
  MakeFloor("Far", 40, 50, -5, 5, kGroundTop);
  GameObject* plat = MakeFloor("PlatCol", -5, 5, -5, 5, kRaisedTop);
  CharacterController* wiz = MakeWizard({0, kRaisedTop, 0});
  Settle(wiz);
  ASSERT_TRUE(wiz->isGrounded());
  // The platform moves and, in the same tick, a teleport puts the wizard on another floor.
  plat->transform().Translate({3, 0, 0});
  wiz->transform().SetPosition({45, kGroundTop, 0});
  wiz->Move({0, kGravityStep, 0});
  EXPECT_NEAR(Feet(wiz).y, kGroundTop, 0.01f);
  // Carrying over the platform's shift would give x = 48, which is still on the far floor, so only
  // this check would notice.
  EXPECT_NEAR(Feet(wiz).x, 45.0f, 1e-4f);
}

}  // namespace

namespace {

// Every cell's wall is its own box; sliding along a row of them must not catch on the seams.
TEST_F(ControllerTest, SlidesAlongAWallMadeOfManyBoxesWithoutCatchingOnSeams) {
  MakeFloor("MapTile", -10, 10, -40, 40, kGroundTop);
  // Boxes one unit deep, centred on the half units, put a seam at every whole z.
  for (int i = -40; i < 40; ++i) MakeBox("Wall", {3.5f, kGroundTop + 2.5f, i + 0.5f}, {1, 5, 1});
  struct Case {
    float dx, dz;
  } cases[] = {{0.3f, 0.3f}, {0.5f, 0.1f}, {0.3f, -0.3f}, {0.05f, 0.37f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "heading " << c.dx << ", " << c.dz);
    // Starts a thousandth from the wall, so it slides from the very first moves.
    CharacterController* wiz = MakeWizard({3.0f - kWizardRadius - 0.001f, kGroundTop, 0.123f});
    Settle(wiz);
    const float z0 = Feet(wiz).z;
    for (int i = 0; i < 60; ++i) wiz->Move({c.dx, kGravityStep, c.dz});
    // The whole way along the wall must be kept: for dz = 0.37 that is 22.2 units, over 22 seams.
    EXPECT_NEAR(Feet(wiz).z - z0, 60 * c.dz, 0.02f);
    EXPECT_NEAR(Feet(wiz).x, 3.0f - kWizardRadius, 0.01f);
    // Removed so that it does not stand in the way of the next case's wizard.
    GameObject::DestroyImmediate(&wiz->gameObject());
  }
}

}  // namespace

namespace {

// A crowd of monsters wandering a patch of floors, blocks and posts: the same start gives the
// same positions and contacts to the last bit, run after run.
std::vector<float> WanderCrowd(std::vector<std::string>& contacts) {
  // Both runs must start from the same state. Contacts are stored with their tick, so anything
  // left over from the first run could make the second differ.
  SceneManager::Reset();
  Physics::Reset();
  Engine::Get().Reset();
  for (int x = 0; x < 12; ++x)
    for (int y = 0; y < 12; ++y) {
      float cx = 5 * x + 2.5f, cz = 2.5f - 5 * y;
      // The layout comes from the cell numbers, not from chance, so both runs build the same
      // level. Cell (3, 2) gives 27, a multiple of 9, and is raised.
      bool raised = (x * 7 + y * 3) % 9 == 0;
      MakeFloor("MapTile", cx - 2.5f, cx + 2.5f, cz - 2.5f, cz + 2.5f, raised ? kRaisedTop : kGroundTop);
      if (raised) MakeBox("Side", {cx, (kGroundTop + kRaisedTop) * 0.5f, cz}, {5, kRaisedTop - kGroundTop, 5});
      if ((x + y) % 4 == 0) MakeBox("Post", {cx + 2.5f, kGroundTop + 1.5f, cz + 2.5f}, {0.4f, 3, 0.4f});
      if ((x * 5 + y) % 11 == 0)
        MakeBox("Trigger" + std::to_string(x * 100 + y), {cx, kGroundTop + 1, cz}, {3, 2, 3}, true);
    }
  std::vector<CharacterController*> mobs;
  std::vector<ContactLog*> logs;
  for (int i = 0; i < 24; ++i) {
    GameObject* g = GameObject::Create("MobS" + std::to_string(i));
    // Each mob gets its own cell: i and i + 12 share a column but are six rows apart. Starting one
    // unit above the raised floor keeps them all out of the blocks.
    g->transform().SetPosition({5.0f * (i % 12) + 2.5f, kRaisedTop + 1, 2.5f - 5.0f * (i / 2)});
    auto* cc = g->AddComponent<CharacterController>();
    cc->radius = 0.8f;
    cc->height = 2;
    cc->center = {0, 1, 0};
    cc->stepOffset = 0.7f;
    auto* sense = g->AddComponent<SphereCollider>();
    sense->center = {0, 1, 0};
    // The trigger reaches beyond the 0.8 body, so it can sense others before the bodies touch.
    sense->radius = 1.5f;
    sense->isTrigger = true;
    mobs.push_back(cc);
    logs.push_back(g->AddComponent<ContactLog>());
  }
  for (int tick = 0; tick < 200; ++tick) {
    // Mobs move one after another, each meeting the new places of those before it, so this order
    // is part of the result.
    for (size_t i = 0; i < mobs.size(); ++i) {
      // Every 25 ticks each mob turns to the next of eight headings. Mob 2 starts with 6, takes 7
      // from tick 25 and 0 from tick 50.
      int d = static_cast<int>((i * 3 + tick / 25) % 8);
      static const float dx[8] = {1, 1, 0, -1, -1, -1, 0, 1}, dz[8] = {0, 1, 1, 1, 0, -1, -1, -1};
      Vector3 m(dx[d] * 0.1f, 0, dz[d] * 0.1f);
      if (!mobs[i]->isGrounded()) m.y -= 0.06f;
      mobs[i]->Move(m);
    }
    // Ticks after the whole crowd has moved, so contacts are worked out from finished positions.
    Engine::Get().Tick();
  }
  std::vector<float> out;
  for (auto* cc : mobs) {
    Vector3 p = Feet(cc);
    out.insert(out.end(), {p.x, p.y, p.z});
  }
  contacts.clear();
  for (auto* l : logs)
    for (auto& e : l->entries) contacts.push_back(e.kind + " " + e.other + " " + std::to_string(e.tick));
  return out;
}

TEST_F(ControllerTest, TheSameStartGivesTheSameRunToTheLastBit) {
  std::vector<std::string> c1, c2;
  std::vector<float> a = WanderCrowd(c1);
  std::vector<float> b = WanderCrowd(c2);
  // Vectors of floats compare element by element without tolerance, which is the point here.
  EXPECT_EQ(a, b);
  EXPECT_EQ(c1, c2);
  int enters = 0, mobHits = 0;
  for (auto& c : c1) {
    // rfind with position 0 matches only at the start of the string, and the result adds 0 or 1.
    enters += c.rfind("enter Trigger", 0) == 0;
    mobHits += c.rfind("hit MobS", 0) == 0;
  }
  // Two empty contact lists would be equal too, so these make sure that the runs had something to
  // compare.
  EXPECT_GT(enters, 5);   // they did cross triggers
  EXPECT_GT(mobHits, 0);  // and ran into each other
}

}  // namespace
