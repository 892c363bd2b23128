// The skulls, the fire generators and the monster shots: the turret's aim and rhythm, the small
// skull's slanted course, the generators' patterns, and the shots' launch, flight, range, names
// and special cells, through the game tick's walk of the lists.
#include <gtest/gtest.h>

#include <cmath>

#include "MobFixture.h"
#include "world/Map.h"
#include "world/TileType.h"

namespace {

using ck::Vector2;
using ck::Vector3;
using mobfixture::Mobs;

class Shooters : public Mobs {
 protected:
  // The shots launched so far (every ball of the pool that has flown).
  size_t Shots() const { return state()._simpleBall.size(); }
  SimpleBall& Shot(size_t i) { return *state()._simpleBall.at(i); }
  // The balls launched by the last tick (they have flown one step).
  std::vector<SimpleBall*> Launched() {
    std::vector<SimpleBall*> out;
    for (auto& b : state()._simpleBall)
      if (b->wobject_on() == 1 && b->distance == 1) out.push_back(b.get());
    return out;
  }
  // Ticks until a tick launches a ball; the ticks taken or -1.
  int TicksUntilLaunch(int limit = 1000) {
    return TicksUntil([&] { return !Launched().empty(); }, limit);
  }
};

TEST_F(Shooters, TheTurretsAimSettlesOnTheWizardWhateverTheDistance) {
  for (const Vector2 to : {Vector2(0.5f, 0), Vector2(3, 4), Vector2(-100, 0), Vector2(40, -90)}) {
    Vector2 v(0, 0);
    for (int i = 0; i < 3; ++i) v = Skull::AimStep(Vector2(0, 0), to, v);
    const Vector2 toward = to / std::sqrt(to.x * to.x + to.y * to.y);
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 0.128f, 0.002f) << to.x << "," << to.y;
    EXPECT_NEAR(v.x * toward.x + v.y * toward.y, std::sqrt(v.x * v.x + v.y * v.y), 1e-4f);
  }
}

TEST_F(Shooters, ASkullWakesAtOnceAndShootsOnItsSecondActiveTickWithTheWizardNear) {
  Spawn({"", "", "", "", "", "     l"});
  Skull& skull = *state()._skull.at(0);
  PutWizard(skull.ordMapPosition.x + 500, skull.ordMapPosition.y);  // far beyond 200
  Tick();
  EXPECT_EQ(skull.wobject_on(), 5);  // started at once
  PutWizard(skull.ordMapPosition.x + 60, skull.ordMapPosition.y);
  const int woke = Wake(skull);
  ASSERT_GT(woke, 0);
  EXPECT_EQ(Shots(), 0u);
  Tick();
  ASSERT_EQ(Shots(), 1u);
  SimpleBall& ball = Shot(0);
  EXPECT_EQ(ball._damage, 5);
  EXPECT_EQ(ball.maxdistance, 60);
  EXPECT_NEAR(ball._speed, 1.0f / 3.0f, 1e-6f);
  EXPECT_GT(ball.direction.x, 0.1f);  // toward the wizard, along scene x
  // Then every 102 ticks while he stays in range.
  EXPECT_EQ(TicksUntilLaunch(), 102);
}

TEST_F(Shooters, AnArmedSkullFiresTheMomentTheWizardComesWithin100Units) {
  Spawn({"", "", "", "", "", "     l"});
  Skull& skull = *state()._skull.at(0);
  PutWizard(skull.ordMapPosition.x + 150, skull.ordMapPosition.y);
  ASSERT_GT(Wake(skull), 0);
  Tick(300);
  EXPECT_EQ(Shots(), 0u);
  EXPECT_EQ(skull._fireCounter, 101);
  PutWizard(skull.ordMapPosition.x + 99, skull.ordMapPosition.y);
  Tick();
  EXPECT_EQ(Shots(), 1u);
  EXPECT_EQ(skull._fireCounter, 0);
}

TEST_F(Shooters, TheBlueSkullNeverFlashesRedAndTheOtherDoes) {
  Spawn({"", "", "", "", "     1", "     l     l"});
  Skull& blue = *state()._skull.at(0);
  Skull& plain = *state()._skull.at(1);
  EXPECT_EQ(blue._type, 1);
  PutWizard(blue.ordMapPosition.x + 30, blue.ordMapPosition.y);
  ASSERT_GT(Wake(blue), 0);
  blue.Hit(1);
  plain.Hit(1);
  EXPECT_EQ(BodyColour(blue), mobfixture::kBodyColour);
  EXPECT_EQ(BodyColour(plain), ck::Color(1, 0, 0, 1));
  // Killed, a skull sinks by 0.2 a tick and is back after its countdown.
  const float y = blue._go->transform().localPosition().y;
  blue.Hit(9);
  EXPECT_EQ(state()._score, 5);
  Tick();
  EXPECT_NEAR(blue._go->transform().localPosition().y, y - 0.2f, 1e-4f);
}

TEST_F(Shooters, TheSkullTurnsItsWholeBodyToFaceTheWizard) {
  Spawn({"", "", "", "", "", "     l"});
  Skull& skull = *state()._skull.at(0);
  WizardBody(skull.ordMapPosition.x + 40, skull.ordMapPosition.y);
  ASSERT_GT(Wake(skull), 0);
  Tick(300);
  // It looks away from the wizard upside down; its model, built the other way up, faces him.
  const ck::Quaternion body = skull._go->transform().rotation();
  const Vector3 forward = body * Vector3(0, 0, 1), up = body * Vector3(0, 1, 0);
  EXPECT_NEAR(forward.x, -1, 0.01f);
  EXPECT_NEAR(up.y, -1, 0.01f);
}

TEST_F(Shooters, AKingSkullShootsAfter51ActiveTicksThenEvery152WhereverTheWizardIs) {
  Spawn({"", "", "", "", "", "     r"});
  KingSkull& king = *state()._KingSkull.at(0);
  PutWizard(king.ordMapPosition.x + 100, king.ordMapPosition.y - 100);
  ASSERT_GT(Wake(king), 0);  // the tick it became active counts as its first
  EXPECT_EQ(TicksUntilLaunch(), 51);
  SimpleBall& ball = Shot(0);
  EXPECT_EQ(ball._damage, 10);
  // Toward the wizard, down scene z: (x, -y) of its direction (1, 1).
  EXPECT_EQ(king.direction, Vector2(1, 1));
  EXPECT_EQ(ball.direction, Vector2(1, -1));
  EXPECT_EQ(TicksUntilLaunch(), 152);
}

TEST_F(Shooters, ASmallSkullFarOffToOneSideAimsBesideTheWizard) {
  struct Case {
    Vector2 p, t, offsets;
  };
  for (const Case c :
       {Case{{0, 0}, {120, 0}, {0, -50}}, Case{{0, 0}, {160, 0}, {0, 50}}, Case{{0, 0}, {60, 0}, {0, 30}},
        Case{{0, 0}, {-120, 0}, {0, 50}}, Case{{0, 0}, {0, -120}, {-50, 0}}, Case{{0, 0}, {40, 0}, {0, 0}}})
    EXPECT_EQ(SmallSkull::Offsets(c.p, c.t), c.offsets) << c.t.x << "," << c.t.y;

  Spawn({"", "", "", "", "", "     t"});
  SmallSkull& skull = *state()._smallskull.at(0);
  PutWizard(skull.ordMapPosition.x + 120, skull.ordMapPosition.y);
  ASSERT_GT(Wake(skull), 0);
  skull.statn = 0;
  skull._stop = 0;
  Tick();
  EXPECT_EQ(skull.direction, Vector2(1, 1));
  EXPECT_TRUE(skull._anim->IsPlaying("run"));
}

TEST_F(Shooters, GeneratorsTurnThroughTheirPatternAndFireEvery102Ticks) {
  Spawn({"", "", "", "", "", "     ,     ,"});
  Ball& axes = *state()._Ball.at(0);
  Ball& all = *state()._Ball.at(1);
  map().setkeyx(5, 5, 1);
  map().setkeyx(11, 5, 2);
  PutWizard(axes.ordMapPosition.x + 500, axes.ordMapPosition.y);  // they start wherever he is
  ASSERT_GT(Wake(axes), 0);
  EXPECT_EQ(axes._type, 1);
  EXPECT_EQ(axes.ShotRange(), 50);
  EXPECT_EQ(all.ShotRange(), 100);
  Tick();  // the second active tick: both fire along the direction of their start
  ASSERT_EQ(Shots(), 2u);
  EXPECT_EQ(Shot(0).direction, Vector2(0, 1));
  EXPECT_EQ(Shot(0).maxdistance, 100);
  EXPECT_EQ(Shot(1).direction, Vector2(-1, 1));
  EXPECT_EQ(Shot(1).maxdistance, 200);
  // The pattern of the axes: indices 1, 3, 5, 7, one every 102 ticks.
  std::vector<Vector2> seen = {Shot(0).direction};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(TicksUntilLaunch(), 102);
    for (SimpleBall* b : Launched())
      if (b->ordMapPosition == axes.mapPosition) seen.push_back(b->direction);
  }
  const std::vector<Vector2> expected = {{0, 1}, {1, 0}, {0, -1}, {-1, 0}, {0, 1}};
  EXPECT_EQ(seen, expected);
  // Wounded it only counts its flash down; killed, it scores 2 and counts the kill.
  axes.Hit(4);
  EXPECT_EQ(axes.hit, 5);
  axes.Hit(6);
  EXPECT_EQ(state()._score, 2);
  EXPECT_EQ(state().mobCount, 1);
}

TEST_F(Shooters, TheGeneratorsYawTableIsTheHeadingTableMirrored) {
  struct Case {
    Vector2 d;
    float yawDeg;
  };
  for (const Case c : {Case{{-1, -1}, 45}, Case{{-1, 0}, 90}, Case{{-1, 1}, 135}, Case{{0, 1}, 180}, Case{{1, 1}, 225},
                       Case{{1, 0}, 270}, Case{{0, -1}, 360}, Case{{1, -1}, 315}, Case{{2, 0}, 0}})
    EXPECT_NEAR(Ball::GeneratorYaw(c.d) * ck::kRad2Deg, c.yawDeg, 1e-3f);
}

// ---- the shots

TEST_F(Shooters, ABallOfRange30Flies61StepsTheFirstTenHangingAtTheMuzzle) {
  Build({});
  PlatformerGame::AddSimpleBall(state(), Centre(5, 20), Vector2(1, 0), 100, 1.0f / 3.0f, 30, 5);
  SimpleBall& ball = Shot(0);
  EXPECT_EQ(ball._go->name, "Simp00");
  EXPECT_TRUE(ball._go->activeSelf());
  EXPECT_EQ(ball.mapPosition, Centre(5, 20) + Vector2(1, 0));
  const float x0 = ball._go->transform().localPosition().x;
  Tick(10);
  EXPECT_NEAR(ball._go->transform().localPosition().x, x0 + 0.02f, 1e-4f);
  int steps = 10;
  while (ball.wobject_on() == 1 && steps < 200) {
    Tick();
    ++steps;
  }
  EXPECT_EQ(steps, 61);
  EXPECT_EQ(ball.wobject_on(), 0);  // ended (3) and parked by the same tick
  EXPECT_FALSE(ball._go->activeSelf());
  EXPECT_NEAR(ball._go->transform().localPosition().x, x0 + 0.02f + 51.0f / 3.0f, 1e-3f);
  // The next shot takes the parked ball again.
  PlatformerGame::AddSimpleBall(state(), Centre(5, 25), Vector2(0, 1), 100, 1.0f / 3.0f, 30, 10);
  EXPECT_EQ(Shots(), 1u);
  EXPECT_EQ(ball.ordMapPosition, Centre(5, 25));
  EXPECT_EQ(ball._damage, 10);
}

TEST_F(Shooters, ABallEndsOnAWallAndHurtsTheWizardItTouches) {
  Build({});
  ck::GameObject* wall = ck::GameObject::Create("Wall");
  auto* box = wall->AddComponent<ck::BoxCollider>();
  box->size = Vector3(1, 10, 10);
  wall->transform().SetPosition(Vector3(Centre(10, 20).x, -2.5f, Centre(10, 20).y));
  box->SetShapeChanged();
  PlatformerGame::AddSimpleBall(state(), Centre(5, 20), Vector2(1, 0), 100, 1.0f / 3.0f, 100, 5);
  SimpleBall& ball = Shot(0);
  const int flew = TicksUntil([&] { return ball.wobject_on() == 0; }, 400);
  EXPECT_GT(flew, 10);
  EXPECT_LT(flew, 100);
  EXPECT_LT(ball.mapPosition.x, Centre(10, 20).x);

  ck::GameObject* wizard = WizardBody(Centre(5, 24).x + 6, Centre(5, 24).y);
  (void)wizard;
  PlatformerGame::AddSimpleBall(state(), Centre(5, 24), Vector2(1, 0), 100, 1.0f / 3.0f, 30, 10);
  TicksUntil([&] { return ball.wobject_on() == 0; }, 100);
  EXPECT_EQ(state()._lv, 40);
}

TEST_F(Shooters, BallsAreNamedByTheirWholeIndex) {
  Build({});
  for (int i = 0; i < 101; ++i)
    PlatformerGame::AddSimpleBall(state(), Centre(5, 20 + i % 10), Vector2(1, 0), 100, 0.3f, 30, 5);
  ASSERT_EQ(Shots(), 101u);
  EXPECT_EQ(Shot(5)._go->name, "Simp05");
  EXPECT_EQ(Shot(99)._go->name, "Simp99");
  EXPECT_EQ(Shot(100)._go->name, "Simp100");
  EXPECT_EQ(state().ShotsInFlight(), 101);
}

TEST_F(Shooters, ABallThatHitsAForce1EmitterClearsTheFieldTowardIncreasingX) {
  Map& m = Build({"", "", "", "", "", "  >zzzz f"});
  PlatformerGame::AddSimpleBall(state(), Centre(2, 8), Vector2(0, 1), 100, 0.3f, 30, 5);
  SimpleBall& ball = Shot(0);
  ball.HitSpecial(2, 5);
  EXPECT_EQ(ball.wobject_on(), 2);
  EXPECT_EQ(ball.direction, Vector2(1, 0));
  EXPECT_FALSE(ball._go->activeSelf());
  for (int x = 3; x <= 6; ++x) {
    EXPECT_EQ(m.wgetworld(x * 16, 5 * 16), ToCode(tileType::ForceField)) << x;
    Tick();
    EXPECT_NE(m.wgetworld(x * 16, 5 * 16), ToCode(tileType::ForceField)) << x;
    EXPECT_EQ(ball.wobject_on(), 2);
  }
  Tick();  // column 7 holds no field: the ball is parked
  EXPECT_EQ(ball.wobject_on(), 0);
  EXPECT_EQ(ball._speed, 8.0f);
}

TEST_F(Shooters, OnlyABallOnTheGroundFloorJumpsThroughAPortal) {
  Map& m = Build({"", "", "", "", "", "      !", "", "", "", "", "      !"});
  m.setkeyx(6, 5, 6);
  m.setkeyy(6, 5, 10);
  for (const int h : {100, 200}) {
    PlatformerGame::AddSimpleBall(state(), Centre(3, 5), Vector2(1, 0), h, 0.3f, 30, 5);
    SimpleBall& ball = *state()._simpleBall.back();
    const float z = ball._go->transform().localPosition().z;
    ball.HitSpecial(6, 5);
    if (h == 100) {
      EXPECT_NEAR(ball._go->transform().localPosition().z, Centre(6, 10).y, 1e-4f);
      EXPECT_NEAR(ball._go->transform().localPosition().x, Centre(7, 10).x, 1e-4f);  // plus its direction
      EXPECT_EQ(ball.distance, 1);
    } else {
      EXPECT_EQ(ball._go->transform().localPosition().z, z);
      EXPECT_EQ(ball.distance, 0);
    }
  }
}

}  // namespace
