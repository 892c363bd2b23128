// Knights on small levels: the variant from the number above the generator (model, life, blow,
// score, how it moves, how its animations are played), the handlers of the three animation
// styles, the fire knight's flames, the start on a raised cell and the model's visibility.
#include <gtest/gtest.h>

#include "MeleeFixture.h"
#include "engine/core/Format.h"

namespace {

using ck::Vector2;
using melee::Melee;
using MT = AI::MovementTypes;

// Each test spawns a level through KnightOf; a loop over variants calls Fresh first, which tears
// the world down and sets it up again, so no Knight reference may be kept across it.
class Knights : public Melee {
 protected:
  // A knight at (10, 5), with a digit above it unless `variant` is negative.
  Knight& KnightOf(int variant, const char* generator = "n") {
    // Ten spaces put the digit in column 10, directly over the generator in the next row. Variant
    // 10 is written "@" because "10" would take up two cells.
    const std::string digit =
        variant < 0 ? "" : "          " + (variant == 10 ? std::string("@") : std::to_string(variant));
    Spawn({"", "", "", "", digit, std::string("          ") + generator});
    return *state()._knight.at(0);
  }
  // Meant for numbers 1 to 4, whose templates add a ck::Animator; ClipKnight adds none to
  // dereference.
  static ck::Animator& Animat(Knight& k) { return *k._animat; }
};

TEST_F(Knights, TheNumberAboveTheGeneratorPicksTheVariant) {
  struct Case {
    int digit;  // -1: none
    const char* resource;
    int life, damage, score, moves;
    Knight::Style style;
  };
  // The moves are compared as a whole mask, so knight 4 fails here if it gains Run just as it
  // would if it lost Flying.
  const Case cases[] = {
      {-1, "Prefabs/knight", 5, 2, 0, MT::Attack | MT::Idle | MT::Run, Knight::Style::Clips},
      {1, "Prefabs/knight_1", 15, 4, 2, MT::Attack | MT::Idle | MT::Run, Knight::Style::StateNumber},
      {2, "Prefabs/knight_2", 30, 6, 4, MT::Attack | MT::Idle | MT::Run, Knight::Style::StateNumber},
      {3, "Prefabs/knight_3", 45, 10, 6, MT::Flying | MT::Attack | MT::Idle | MT::Run, Knight::Style::Switches},
      {4, "Prefabs/knight_4", 80, 15, 8, MT::Flying | MT::Attack | MT::Idle, Knight::Style::Switches},
      {7, "Prefabs/knight_7", 5, 1, 14, MT::Attack | MT::Idle | MT::Run, Knight::Style::Clips},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resource);
    // gtest sets the fixture up once per test, not per pass; the name "MobN0" and a mobCount of 1
    // below both rely on a new world each time.
    Fresh();
    Knight& k = KnightOf(c.digit);
    EXPECT_EQ(Knight::ResourceOf(k._type), c.resource);
    EXPECT_EQ(k._AI.lv, c.life);
    EXPECT_EQ(k._AI.damage, c.damage);
    EXPECT_EQ(k._AI._moveTypes, c.moves);
    EXPECT_EQ(k._AI.speed, 30);
    EXPECT_EQ(k.style(), c.style);
    EXPECT_EQ(k.name(), "MobN0");
    EXPECT_EQ(k._go->layer(), kLayerMob);
    // Must be checked before Woken, which ticks until the knight is active.
    EXPECT_FALSE(k._go->activeSelf());
    // The kill scores twice the variant.
    Woken(k);
    const int score = state()._score;
    // A blow equal to the life left is already a kill: 15 against 15 for knight 1, which then adds
    // 2 to the score.
    k.Hit(c.life);
    EXPECT_EQ(state()._score - score, c.score);
    EXPECT_EQ(state().mobCount, 1);
  }
}

TEST_F(Knights, TheWeakWalkersPlayWalkForEverythingAndTheFirstKnightItsOwnClips) {
  struct Case {
    int variant;
    const char *idle, *strike, *hurt, *death;
  };
  for (const Case c : {Case{0, "idle", "punch", "hit", "death"}, Case{7, "walk", "walk", "walk", "walk"}}) {
    SCOPED_TRACE(c.variant);
    Fresh();
    Knight& k = Woken(KnightOf(c.variant));
    // Reads the weight the clip is heading for, since no tick runs between the call and the check.
    auto playing = [&](const char* clip) { return k._anim->State(clip)->targetWeight == 1.0f; };
    k.Idle();
    EXPECT_TRUE(playing(c.idle));
    k.Attack();
    EXPECT_TRUE(playing(c.strike));
    // Both variants have 5 life, so this blow only wounds and the next one of 100 kills.
    k.Hit(1);
    EXPECT_TRUE(playing(c.hurt));
    k.Hit(100);
    EXPECT_TRUE(playing(c.death));
  }
}

TEST_F(Knights, TheNumberedKnightsDriveStateThroughWalk) {
  Knight& k = Woken(KnightOf(1));
  ck::Animator& a = Animat(k);
  // Hurt while running: 5 to 1 to 2; hurt while idle: nothing.
  k._isRunning = false;
  k.Run();
  EXPECT_EQ(a.GetInteger("State"), 5);
  EXPECT_TRUE(k._isRunning);
  k.Hit(1);
  EXPECT_EQ(a.GetInteger("State"), 2);
  k.Idle();
  EXPECT_EQ(a.GetInteger("State"), 0);
  k.Hit(1);
  EXPECT_EQ(a.GetInteger("State"), 0);
  // A strike: a sub-state of 0 to 2 before the state 3.
  for (int i = 0; i < 30; ++i) {
    // Repeated because one strike shows only one sub-state; each of the thirty must stay within 0
    // to 2.
    k.Attack();
    EXPECT_EQ(a.GetInteger("State"), 3);
    EXPECT_GE(a.GetInteger("SubState"), 0);
    EXPECT_LT(a.GetInteger("SubState"), 3);
  }
  k.Hit(100);
  EXPECT_EQ(a.GetInteger("State"), 4);
}

TEST_F(Knights, TheWingedKnightsSwitchWalkOnOnceUntilAnIdleOrAHurt) {
  Knight& k = Woken(KnightOf(3));
  ck::Animator& a = Animat(k);
  k.Idle();
  EXPECT_TRUE(a.GetBool("Idle02"));
  EXPECT_FALSE(k._isWalking);
  k.ContWalk();
  EXPECT_TRUE(a.GetBool("Walk"));
  EXPECT_FALSE(a.GetBool("Idle02"));
  a.SetBool("Walk", false);  // the animator took it
  // The knight remembers that it is walking, so further calls leave the switch alone; setting it
  // again would turn Walk back on here.
  for (int i = 0; i < 5; ++i) k.ContWalk();
  EXPECT_FALSE(a.GetBool("Walk"));
  k.Hit(1);  // the hurt clears it
  EXPECT_TRUE(a.GetBool("Get Hit"));
  k.ContWalk();
  EXPECT_TRUE(a.GetBool("Walk"));
  // The flying notifications switch their clip on once, and only theirs is remembered.
  k.TakeOff();
  EXPECT_TRUE(a.GetBool("Take Off"));
  a.SetBool("Take Off", false);
  k.TakeOff();
  EXPECT_FALSE(a.GetBool("Take Off"));
  k.Air();
  EXPECT_TRUE(a.GetBool("Fly Forward"));
  EXPECT_TRUE(k._isAir);
  EXPECT_FALSE(k._isTakeOff);
  // Knight 3 strikes with the basic switch; the flame switch is expected of knight 4.
  k.Attack();
  EXPECT_TRUE(a.GetBool("Basic Attack"));
  EXPECT_FALSE(a.GetBool("Flame Attack"));
}

TEST_F(Knights, TheFireKnightsFlamesWaitHiddenAndBurstOutWithItsStrike) {
  Knight& k = Woken(KnightOf(4));
  // Stops the test on a null pointer, as the next line dereferences it.
  ASSERT_TRUE(k._flames);
  EXPECT_FALSE(k._flames->activeSelf());
  k.Attack();
  EXPECT_TRUE(Animat(k).GetBool("Flame Attack"));
  EXPECT_TRUE(k._flames->activeSelf());
}

TEST_F(Knights, AKnightOnARaisedCellStartsOnTopOfIt) {
  Knight& ground = KnightOf(-1, "n");
  Woken(ground);
  // The height is copied out because Fresh discards this knight's world.
  const float low = ground._go->transform().localPosition().y;
  Fresh();
  Knight& raised = KnightOf(-1, "N");
  PutWizard(raised.ordMapPosition.x + 10, raised.ordMapPosition.y);
  Tick();  // it starts
  EXPECT_EQ(raised.wobject_on(), 5);
  // The raised start is 2.5 above the ground one: 0 against -2.5.
  EXPECT_FLOAT_EQ(raised._go->transform().localPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(low, -2.5f);
}

TEST_F(Knights, OnlyTheWalkingKnightsHideTheirModelFarFromTheWizard) {
  for (int variant : {0, 2, 3, 4}) {
    SCOPED_TRACE(variant);
    Fresh();
    Knight& k = Woken(KnightOf(variant));
    k._model->SetActive(true);
    // Sixty units is past the 50 at which knights 0 and 2 hide; the winged 3 and 4 stay visible.
    PutWizard(k._AI.mapPosition.x + 60, k._AI.mapPosition.y);
    k.Draw();
    EXPECT_EQ(k._model->activeSelf(), variant >= 3);
    // Back within 50 units the walk starts again.
    PutWizard(k._AI.mapPosition.x + 10, k._AI.mapPosition.y);
    k._isWalking = true;
    k.Draw();
    EXPECT_TRUE(k._model->activeSelf());
  }
}

TEST_F(Knights, AWoundTurnsTheKnightRedUntilTheFlashEnds) {
  Knight& k = Woken(KnightOf(2));
  k.Hit(1);
  EXPECT_EQ(BodyColour(k), ck::Color(1, 0, 0, 1));
  EXPECT_EQ(k._AI._beingHit, 5);
  EXPECT_EQ(k._AI._stop, 2 * GameScreen::stopWait);
  EXPECT_EQ(k._AI._hitCount, 1);
  // The flash lasts the five ticks set in _beingHit: still red after four, back to the body colour
  // on the fifth.
  Tick(4);
  EXPECT_EQ(BodyColour(k), ck::Color(1, 0, 0, 1));
  Tick();
  EXPECT_EQ(BodyColour(k), mobfixture::kBodyColour);
}

}  // namespace
