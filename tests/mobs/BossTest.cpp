// The boss on small levels: its leap after six wounds (not beside the wizard), straight along the
// take-off direction, cut short by a wall, the fall out of the level; the damage it reports; a
// missed blow; animations asked for while hidden; its reset whatever the level's type.
#include <gtest/gtest.h>

#include "MeleeFixture.h"
#include "mobs/LookAtWiz.h"

namespace {

using ck::Vector2;
using melee::Melee;
using Mood = Boss::moodState;

class Bosses : public Melee {
 protected:
  Boss& AwakeBoss(Vector2 wizardOffset = {20, 0}) {
    Spawn({"", "", "", "", "", "          j"});
    Boss& b = *state()._Boss.at(0);
    return Woken(b, wizardOffset);
  }
  static void Steady(Boss& b, Mood mood) {
    b._currentState = b._oldState = mood;
    b.distance = 0;
    b._moodDistance = 100000;
  }
  bool Playing(Boss& b, const char* clip) { return b._anim->State(clip)->targetWeight == 1.0f; }
};

TEST_F(Bosses, SixWoundsBesideTheWizardDoNotLeapAndOnceHeStepsAwayItRisesFliesAndLands) {
  Boss& b = AwakeBoss({3, 0});
  Steady(b, Mood::Roaming);
  for (int i = 0; i < 6; ++i) b.Hit(1);
  EXPECT_EQ(b._hitCount, 6);
  Tick(30);
  EXPECT_NE(b._currentState, Mood::StartJump);
  EXPECT_EQ(b._hitCount, 6);
  // He steps away: on its next decision it takes off, rising 0.2 a tick to local height 10.
  const float ground = LocalY(b);
  const Vector2 at = b.mapPosition;
  PutWizard(at.x + 20, at.y - 20);
  Steady(b, Mood::Roaming);
  b._stop = 0;
  Tick();
  EXPECT_EQ(b._currentState, Mood::StartJump);
  EXPECT_EQ(b._animName, "appair00");
  EXPECT_NEAR(LocalY(b) - ground, 0.2f, 1e-4f);
  const int rise = TicksUntil([&] { return b._currentState == Mood::MovingJump; }, 200);
  EXPECT_NEAR(static_cast<float>(rise + 1), (10.0f - ground) / 0.2f, 2.0f);
  EXPECT_EQ(b.direction, Vector2(1, 1));  // toward where the wizard was at take-off
  // The wizard moves; the boss flies on along its take-off direction for 100 ticks.
  PutWizard(at.x - 50, at.y);
  const Vector2 takeOff = b.mapPosition;
  EXPECT_EQ(TicksUntil([&] { return b._currentState == Mood::EndJump; }, 200), 101);
  EXPECT_NEAR(b.mapPosition.x - takeOff.x, 10.0f, 0.01f);
  EXPECT_NEAR(b.mapPosition.y - takeOff.y, -10.0f, 0.01f);
  // Down at 0.2 a tick; grounded, it goes for him with a new mood length.
  ASSERT_GT(TicksUntil([&] { return b._currentState == Mood::Attacking; }, 200), 0);
  EXPECT_NEAR(LocalY(b), ground, 0.25f);
  EXPECT_EQ(b._animName, "idle00");
  EXPECT_GE(b._moodDistance, 500);
}

TEST_F(Bosses, ALeapIntoAWallEndsAtOnceAndAFallOutOfTheLevelReturnsItHome) {
  Boss& b = AwakeBoss();
  const Vector2 home = b.ordMapPosition;
  b._go->transform().SetLocalPosition({b.mapPosition.x, 10, b.mapPosition.y});
  Steady(b, Mood::MovingJump);
  b._moodDistance = 100;
  b.direction = {1, 0};
  Wall({b.mapPosition.x + 5, b.mapPosition.y});
  ASSERT_GT(TicksUntil([&] { return b._currentState == Mood::EndJump; }, 100), 0);
  EXPECT_GT(b._moodDistance, 50);
  EXPECT_EQ(b.direction, Vector2(0, 0));
  b._go->transform().SetLocalPosition({2000, 10, b.mapPosition.y});
  ASSERT_GT(TicksUntil([&] { return b.height == 125; }, 200), 0);
  EXPECT_EQ(b.mapPosition, home);
  EXPECT_FLOAT_EQ(LocalY(b), -2.5f);
}

TEST_F(Bosses, EveryFireballsDamageLowersTheBarAndCountsTowardTheBossGoal) {
  Boss& b = AwakeBoss();
  ASSERT_TRUE(b._healthBar);
  EXPECT_EQ(b._healthBar->maxValue, 200.0f);
  state().bossCount = 0;
  b.Hit(3);
  EXPECT_EQ(b._healthBar->value(), 197.0f);
  EXPECT_EQ(state().bossCount, 3);
  EXPECT_EQ(b._animName.rfind("gethit0", 0), 0u);
  EXPECT_EQ(BodyColour(b), ck::Color(1, 0, 0, 1));
  const int score = state()._score;
  b.Hit(197);
  EXPECT_EQ(state().bossCount, 200);
  EXPECT_EQ(state()._score - score, 10);
  EXPECT_EQ(state().mobCount, 1);
  EXPECT_EQ(b._animName, "die");
  EXPECT_EQ(b._go->layer(), kLayerDyingMob);
}

TEST_F(Bosses, AMissedBlowPlaysIdleAndStandsAHundredTicks) {
  Boss& b = AwakeBoss();
  Steady(b, Mood::Attacking);
  b._stop = 0;
  state()._lv = 50;
  b.SetTouchingWiz(true);
  b.SetAttackWiz(true);
  Tick();
  EXPECT_EQ(b._currentState, Mood::Hitting);
  EXPECT_EQ(b._animName.rfind("attack0", 0), 0u);
  b.SetTouchingWiz(false);
  ASSERT_GT(TicksUntil([&] { return b._hit == 1; }, 100), 0);
  EXPECT_EQ(state()._lv, 50);
  EXPECT_EQ(b._animName, "idle00");
  EXPECT_EQ(b._currentState, Mood::Idle);
  EXPECT_EQ(b._moodDistance, 100);
  EXPECT_EQ(b._stop, GameScreen::stopWait / 2);
  // A blow that lands leaves mood and wait as they were.
  Fresh();
  Boss& c = AwakeBoss();
  Steady(c, Mood::Attacking);
  c._stop = 0;
  c.SetTouchingWiz(true);
  c.SetAttackWiz(true);
  state()._lv = 50;
  ASSERT_GT(TicksUntil([&] { return state()._lv < 50; }, 100), 0);
  EXPECT_EQ(state()._lv, 40);
  EXPECT_EQ(c._currentState, Mood::Hitting);
  EXPECT_EQ(c._stop, 0);
}

TEST_F(Bosses, AnAnimationAskedForWhileHiddenIsResumedWhenTheModelShows) {
  Boss& b = AwakeBoss();
  b._go->SetActive(false);
  b.AnimateMe("gethit02");
  EXPECT_FALSE(Playing(b, "gethit02"));
  b._go->SetActive(true);
  b._model->SetActive(false);
  b.Draw();
  EXPECT_TRUE(b._model->activeSelf());
  EXPECT_TRUE(Playing(b, "gethit02"));
  // Far from the wizard the model stays: it does not hang on his distance.
  PutWizard(b.mapPosition.x + 150, b.mapPosition.y);
  b.Draw();
  EXPECT_TRUE(b._model->activeSelf());
}

TEST_F(Bosses, AKilledBossComesBackEvenInAWLevel) {
  Boss& b = AwakeBoss();
  state().currentleveltype = "W";
  b.Hit(200);
  ASSERT_GT(TicksUntil([&] { return b.wobject_on() > 6; }, 100), 0);
  EXPECT_EQ(b.lv, 200);
  EXPECT_EQ(b._healthBar->value(), 200.0f);
  EXPECT_FALSE(b._go->activeSelf());
  EXPECT_EQ(b._go->layer(), kLayerMob);
  EXPECT_EQ(b._currentState, Mood::Idle);
}

TEST_F(Bosses, TheHealthBarsOfTheKingAndTheBossTurnAwayFromTheWizardAboutTheVertical) {
  Spawn({"", "", "", "", "", "          j     k"});
  ck::GameObject* wizard = WizardBody(0, 0);
  for (MobCommon* m :
       {static_cast<MobCommon*>(state()._Boss.at(0).get()), static_cast<MobCommon*>(state()._spiderKing.at(0).get())}) {
    SCOPED_TRACE(m->name());
    ck::GameObject* panel = m->_go->FindChild("Canvas");
    ASSERT_TRUE(panel);
    auto* look = panel->GetComponent<LookAtWiz>();
    ASSERT_TRUE(look);
    const ck::Vector3 at = panel->transform().position();
    struct Case {
      ck::Vector2 wizard;  // offset on the ground plane
      ck::Vector3 forward;
    };
    for (const Case c : {Case{{10, 0}, {-1, 0, 0}}, Case{{0, -7}, {0, 0, 1}}, Case{{-3, 3}, {0.7071f, 0, -0.7071f}}}) {
      wizard->transform().SetPosition({at.x + c.wizard.x, at.y + 4, at.z + c.wizard.y});  // higher: no tilt
      look->LateUpdate();
      const ck::Vector3 f = panel->transform().rotation() * ck::Vector3(0, 0, 1);
      EXPECT_NEAR(f.x, c.forward.x, 1e-4f);
      EXPECT_NEAR(f.y, 0.0f, 1e-4f);
      EXPECT_NEAR(f.z, c.forward.z, 1e-4f);
    }
  }
}

}  // namespace
