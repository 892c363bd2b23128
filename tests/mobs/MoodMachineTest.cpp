// The mood machine, through knights on small levels: mood decisions and their lengths, the
// roaming patterns, strikes and their blows, six wounds making a flyer leap and a walker charge,
// the leap's path, a blocked flight and the fall out of the level, dying and coming back.
#include <gtest/gtest.h>

#include <set>

#include "MeleeFixture.h"
#include "engine/core/Random.h"
#include "game/Wizard.h"

namespace {

using ck::Vector2;
using melee::Melee;
using Mood = AI::moodState;
using MT = AI::MovementTypes;

class MoodMachine : public Melee {
 protected:
  // A knight of a variant at cell (10, 5), awake, with the wizard 20 units east of its start.
  Knight& AwakeKnight(int variant) {
    std::string digit = "          " + std::to_string(variant);
    Spawn({"", "", "", "", digit, "          n"});
    Knight& k = *state()._knight.at(0);
    EXPECT_EQ(k._type, variant);
    return Woken(k);
  }
  // Holds the mood: no decision comes due.
  static void Steady(AI& ai, Mood mood) {
    ai._currentState = ai._oldState = mood;
    ai.distance = 0;
    ai._moodDistance = 100000;
  }
};

TEST_F(MoodMachine, MoodDecisionsFollowTheFlagsAndLastTheirLengths) {
  Knight& k = AwakeKnight(0);
  AI& ai = k._AI;
  struct Case {
    int flags;
    std::set<Mood> allowed;
  };
  const Case cases[] = {
      {MT::Attack | MT::Idle | MT::Run | MT::Flying,
       {Mood::Idle, Mood::Roaming, Mood::Attacking, Mood::StartJump, Mood::Run}},
      {MT::Attack | MT::Run, {Mood::Roaming, Mood::Attacking, Mood::Run}},  // no Idle: a 0 roams
      {MT::Attack | MT::Idle, {Mood::Idle, Mood::Roaming, Mood::Attacking}},
  };
  for (const Case& c : cases) {
    ai._moveTypes = c.flags;
    std::set<Mood> seen;
    for (int i = 0; i < 400; ++i) {
      ai._currentState = Mood::Roaming;
      ai.distance = ai._moodDistance;  // due on this decision
      ai._beingHit = 0;
      ai._hitCount = 0;
      ai.DecideMood();
      seen.insert(ai._currentState);
      EXPECT_EQ(ai.distance, 0);
      if (ai._currentState == Mood::Idle) {
        EXPECT_EQ(ai._moodDistance, 100);
      } else {
        EXPECT_GE(ai._moodDistance, 500);
        EXPECT_LE(ai._moodDistance, 950);
        EXPECT_EQ(ai._moodDistance % 50, 0);
      }
    }
    EXPECT_EQ(seen, c.allowed) << c.flags;
  }
  // A wound turns the mood to Attacking (when it may attack) and starts the count again.
  ai._moveTypes = Knight::MovementOf(0);
  Steady(ai, Mood::Roaming);
  ai.distance = 40;
  ai._beingHit = 3;
  ai.DecideMood();
  EXPECT_EQ(ai._currentState, Mood::Attacking);
  EXPECT_EQ(ai.distance, 0);
  // Attacking a wizard more than 30 units off is roaming.
  ai._beingHit = 0;
  PutWizard(ai.mapPosition.x + 31, ai.mapPosition.y);
  ai.DecideMood();
  EXPECT_EQ(ai._currentState, Mood::Roaming);
}

TEST_F(MoodMachine, EachRoamingPatternPicksItsNextDirection) {
  AI ai;
  const Vector2 table[8] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  for (int i = 0; i < 8; ++i) {
    ai.SetNewDirFrom(i);
    EXPECT_EQ(ai.direction, table[i]) << i;
  }
  ai.SetNewDirFrom(8);
  EXPECT_EQ(ai.direction, Vector2(13, 0));
  struct Case {
    int type;
    Vector2 org;
    std::set<std::pair<float, float>> next;
  };
  const Case cases[] = {
      // The default: one step along one axis.
      {0, {0, 0}, {{1, 0}, {-1, 0}, {0, 1}, {0, -1}}},
      // 1: any of the eight.
      {1, {0, 0}, {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}},
      // 2: (1, 0) is 3 in its ring; 2 and 4 go through the table to (1, -1) and (1, 0).
      {2, {1, 0}, {{1, -1}, {1, 0}}},
      // 3: (1, 0) is 1 in its ring; 0 and 2 give (-1, -1) and (1, -1).
      {3, {1, 0}, {{-1, -1}, {1, -1}}},
      // A direction not in the ring (and no direction) counts as 0: 7 or 1.
      {2, {0, 0}, {{1, 1}, {0, -1}}},
      {3, {2, 2}, {{1, 1}, {0, -1}}},
  };
  for (const Case& c : cases) {
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < 200; ++i) {
      ai._type = c.type;
      ai.orgdirection = c.org;
      ai.direction = {0, 0};
      ai.DecideDirectionRoaming();
      seen.insert({ai.direction.x, ai.direction.y});
      if (c.type == 2 || c.type == 3) {
        EXPECT_EQ(ai.orgdirection, ai.direction);
      }
    }
    EXPECT_EQ(seen, c.next) << "pattern " << c.type;
  }
  // A direction it already has is kept.
  ai._type = 0;
  ai.direction = {1, 1};
  ai.DecideDirectionRoaming();
  EXPECT_EQ(ai.direction, Vector2(1, 1));
}

TEST_F(MoodMachine, ARoamerThatBumpsIntoAWallWaitsThenSetsOffAlongAnAxis) {
  Knight& k = AwakeKnight(0);
  AI& ai = k._AI;
  Steady(ai, Mood::Roaming);
  ai.direction = {1, 0};
  ai._stop = 0;
  ck::GameObject* wall = Wall({ai.mapPosition.x + 3.5f, ai.mapPosition.y});
  const int blocked = TicksUntil([&] { return ai.direction == Vector2(0, 0); }, 200);
  ASSERT_GT(blocked, 0);
  EXPECT_EQ(ai._stop, GameScreen::stopWait);
  ck::GameObject::DestroyImmediate(wall);  // so that any new direction moves
  Tick(GameScreen::stopWait);
  EXPECT_EQ(ai.direction, Vector2(0, 0));  // still waiting on its last tick
  Tick();
  EXPECT_EQ(std::abs(ai.direction.x) + std::abs(ai.direction.y), 1.0f);
}

TEST_F(MoodMachine, TheBlowLandsOnTheStrikesLastTickWithTheVariantsDamage) {
  struct Case {
    int variant, damage, ticks;
    bool roars;
  };
  for (const Case c : {Case{0, 2, 39, false}, Case{1, 4, 39, false}, Case{2, 6, 39, false}, Case{3, 10, 39, true},
                       Case{4, 15, 79, true}, Case{7, 1, 39, false}}) {
    SCOPED_TRACE(c.variant);
    Fresh();
    Knight& k = AwakeKnight(c.variant);
    AI& ai = k._AI;
    Steady(ai, Mood::Attacking);
    ai._stop = 0;
    state()._lv = 50;
    k.SetTouchingWiz(true);
    k.SetAttackWiz(true);
    Tick();  // the strike starts
    EXPECT_EQ(ai._currentState, Mood::Hitting);
    EXPECT_EQ(state()._wizard->_roarCount > 0, c.roars);
    const int landed = TicksUntil([&] { return state()._lv < 50; }, 200);
    EXPECT_EQ(landed, c.ticks);
    EXPECT_EQ(state()._lv, 50 - c.damage);
    EXPECT_EQ(ai._currentState, Mood::Attacking);
    EXPECT_EQ(ai._stop, 10 * GameScreen::stopWait);
  }
}

TEST_F(MoodMachine, TheAttackNotificationGoesOutOnEveryOtherStrikeAndAMissPlaysIdle) {
  Knight& k = AwakeKnight(0);
  AI& ai = k._AI;
  int attacks = 0, idles = 0;
  ai.Attack1.Subscribe([&](AI&) { ++attacks; });
  ai.Idle.Subscribe([&](AI&) { ++idles; });
  Steady(ai, Mood::Attacking);
  ai._stop = 0;
  k.SetTouchingWiz(true);
  k.SetAttackWiz(true);
  std::vector<int> afterEach;
  for (int strike = 0; strike < 3; ++strike) {
    ASSERT_GT(TicksUntil([&] { return ai._hit == 2 * GameScreen::stopWait; }, 100), 0);
    afterEach.push_back(attacks);
    ai.distance = 0;
  }
  EXPECT_EQ(afterEach, (std::vector<int>{1, 1, 2}));
  // The wizard steps out of the trigger: the blow is skipped and the machine tells its owner to idle.
  const int life = state()._lv;
  k.SetTouchingWiz(false);
  ASSERT_GT(TicksUntil([&] { return ai._hit == 1; }, 100), 0);
  EXPECT_EQ(state()._lv, life);
  EXPECT_EQ(idles, 1);
}

TEST_F(MoodMachine, SixWoundsMakeAFlyerLeapAndAWalkerCharge) {
  struct Case {
    int variant;
    Mood after;
  };
  for (const Case c : {Case{1, Mood::Attacking}, Case{3, Mood::StartJump}, Case{4, Mood::StartJump}}) {
    SCOPED_TRACE(c.variant);
    Fresh();
    Knight& k = AwakeKnight(c.variant);
    AI& ai = k._AI;
    Steady(ai, Mood::Roaming);
    // Beside the wizard nothing happens however often it is wounded.
    PutWizard(ai.mapPosition.x + 3, ai.mapPosition.y);
    for (int i = 0; i < 6; ++i) k.Hit(1);
    EXPECT_EQ(ai._hitCount, 6);
    Tick(10);
    EXPECT_EQ(ai._hitCount, 6);
    EXPECT_NE(ai._currentState, Mood::StartJump);
    // He steps away: on the next decision.
    Steady(ai, Mood::Roaming);
    PutWizard(ai.mapPosition.x + 20, ai.mapPosition.y);
    ai.DecideMood();
    EXPECT_EQ(ai._hitCount, 0);
    EXPECT_EQ(ai._currentState, c.after);
  }
}

TEST_F(MoodMachine, ALeapRisesToTenFliesAtTheWizardAndLandsBesideHim) {
  Knight& k = AwakeKnight(3);
  AI& ai = k._AI;
  int takeOffs = 0, airs = 0, lands = 0;
  ai.TakeOff.Subscribe([&](AI&) { ++takeOffs; });
  ai.Air.Subscribe([&](AI&) { ++airs; });
  ai.Land.Subscribe([&](AI&) { ++lands; });
  Steady(ai, Mood::StartJump);
  ai._oldState = Mood::Roaming;
  const float ground = LocalY(k);
  const Vector2 wizard(ai.mapPosition.x + 20, ai.mapPosition.y - 10);
  PutWizard(wizard.x, wizard.y);
  // It rises 0.1 a tick to local height 10.
  Tick();
  EXPECT_NEAR(LocalY(k) - ground, 0.1f, 1e-4f);
  const int risen = TicksUntil([&] { return ai._currentState == Mood::MovingJump; }, 400);
  EXPECT_NEAR(static_cast<float>(risen + 1), (10.0f - ground) / 0.1f, 2.0f);
  EXPECT_GE(LocalY(k), 10.0f);
  EXPECT_EQ(airs, 1);
  // It flies level, re-aiming every tick, until it is over him.
  float highest = LocalY(k);
  ASSERT_GT(TicksUntil([&] { return ai._currentState == Mood::EndJump; }, 1000), 0);
  EXPECT_EQ(airs, 2);
  EXPECT_NEAR(LocalY(k), highest, 1e-3f);
  EXPECT_LE(std::abs(ai.mapPosition.x - wizard.x), 1.01f);
  EXPECT_LE(std::abs(ai.mapPosition.y - wizard.y), 1.01f);
  // Down again at 0.1 a tick; grounded, it goes for him.
  ASSERT_GT(TicksUntil([&] { return ai._currentState == Mood::Attacking; }, 1000), 0);
  EXPECT_NEAR(LocalY(k), ground, 0.15f);
  EXPECT_EQ(takeOffs, 1);
  EXPECT_EQ(lands, 1);
}

TEST_F(MoodMachine, ABlockedFlightDescendsAtOnceAndAFallOutOfTheLevelReturnsHome) {
  Knight& k = AwakeKnight(4);
  AI& ai = k._AI;
  const Vector2 home = ai.ordMapPosition;
  // In flight at height 10 with a wall between it and the wizard.
  k._go->transform().SetLocalPosition({ai.mapPosition.x, 10, ai.mapPosition.y});
  Steady(ai, Mood::MovingJump);
  ai._moodDistance = 500;
  PutWizard(ai.mapPosition.x + 30, ai.mapPosition.y);
  Wall({ai.mapPosition.x + 5, ai.mapPosition.y});
  ASSERT_GT(TicksUntil([&] { return ai._currentState == Mood::EndJump; }, 100), 0);
  EXPECT_LT(ai.mapPosition.x, home.x + 5);
  EXPECT_EQ(ai.direction, Vector2(0, 0));
  // Far off the ground it falls below -10 and is put back at its start.
  k._go->transform().SetLocalPosition({2000, 10, ai.mapPosition.y});
  ASSERT_GT(TicksUntil([&] { return ai.height == 125; }, 400), 0);
  EXPECT_EQ(ai.mapPosition, home);
  EXPECT_FLOAT_EQ(LocalY(k), -2.5f);
  EXPECT_EQ(k._go->transform().localPosition().x, home.x);
}

TEST_F(MoodMachine, AKilledKnightLiesStillThenSinksThenComesBackWithItsOwnLife) {
  for (const char* type : {"X", "W"}) {
    SCOPED_TRACE(type);
    Fresh();
    Knight& k = AwakeKnight(2);
    state().currentleveltype = type;
    const float y = LocalY(k);
    k.Hit(30);
    EXPECT_EQ(k._go->layer(), kLayerDyingMob);
    Tick(6 * GameScreen::stopWait);
    EXPECT_FLOAT_EQ(LocalY(k), y);  // still
    Tick(6 * GameScreen::stopWait);
    EXPECT_NEAR(LocalY(k), y - 6.0f, 0.05f);  // 0.05 a tick
    Tick();
    if (std::string(type) == "W") {
      EXPECT_EQ(k.wobject_on(), 1);  // it stays where it lies
      EXPECT_TRUE(k._go->activeSelf());
      continue;
    }
    EXPECT_EQ(k.wobject_on(), 400);
    EXPECT_FALSE(k._go->activeSelf());
    EXPECT_EQ(k._go->layer(), kLayerMob);
    EXPECT_EQ(k._AI.lv, 30);
    EXPECT_EQ(k._AI._currentState, Mood::Idle);
    // Back at its generator after the countdown, and awake again with the wizard near.
    EXPECT_EQ(TicksUntil([&] { return k.wobject_on() == 2; }, 500), 394);
    EXPECT_GT(Wake(k), 0);
  }
}

}  // namespace
