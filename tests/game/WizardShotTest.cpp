// The player's shot through the game tick: at most one every 31 ticks, a quota of 19 shots in
// flight, the slot counted from the front of the pool, the launch sound, and the clearing of
// shots 1 to 19 after 500 ticks without a shot, and a fire key tapped quicker than one tick.
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "frontend/KeyBindings.h"
#include "frontend/Settings.h"
#include "game/Fire.h"
#include "game/GameStatics.h"
#include "game/PlatformerGame.h"
#include "game/XNATest.h"
#include "world/SceneFixture.h"

namespace {

using ck::GameObject;
using ck::InputFeed;
using PG = PlatformerGame;

class WizardShot : public fixture::World {
 protected:
  void SetUp() override {
    World::SetUp();
    ck::Input::Reset();
    ck::ResetNullMixer();
    Settings::Soundfx = true;
    Build({});
    state()._currentlevel = 1;
    state()._lv = 50;
    state()._firef = 1;
    PG::levelIndex = 1;
    PG::_gameMode = GameMode::Playing;
    GameObject* body = GameObject::Create("Wizard");
    body->transform().SetLocalPosition(ck::Vector3(22.5f, -2.5f, -22.5f));
    state()._wizard->ResetValues();
    auto fire = std::make_shared<ck::AudioClip>();
    fire->name = "FIRE";
    fire->samples.assign(441, 1000);
    state()._wizard->_fire = fire;
    Fire::MakePool(state());
    game = std::make_unique<PlatformerGame>();
  }
  void TearDown() override {
    ck::Input::Reset();
    KeyBindings::ResetStatics();
    PG::_gameMode = GameMode::Title;
    PG::levelIndex = -1;
    Settings::ResetStatics();
    World::TearDown();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) game->Update();
  }
  int Active() const {
    int n = 0;
    for (auto& f : MapLoad::gMapState->_fire) n += f->wobject_on() != 0;
    return n;
  }
  static void HoldFire(bool on) {
    if (on)
      InputFeed::KeyDown("space");
    else
      InputFeed::KeyUp("space");
  }
  std::unique_ptr<PlatformerGame> game;
};

TEST_F(WizardShot, HoldingFireShootsAtMostEveryThirtyOneTicks) {
  HoldFire(true);
  game->fc = 31;
  Ticks(1);
  EXPECT_EQ(Active(), 1);
  EXPECT_EQ(game->fc, 0);
  EXPECT_EQ(ck::GetNullMixer()->CountPlayed("FIRE"), 1u);
  Ticks(30);  // fc reaches 30 on the 30th tick: not yet
  EXPECT_EQ(Active(), 1);
  EXPECT_EQ(game->fc, 30);
  Ticks(1);
  EXPECT_EQ(Active(), 2);
  EXPECT_EQ(ck::GetNullMixer()->CountPlayed("FIRE"), 2u);
  // The shot flies along the wizard's facing from two steps ahead of him.
  Fire& second = *state()._fire[1];
  EXPECT_EQ(second.height, state()._wizard->height - 30);
  EXPECT_EQ(second.direction, state()._wizard->direction);
}

TEST_F(WizardShot, QuotaOfNineteenAndSlotsCountedFromTheFront) {
  HoldFire(true);
  for (int i = 0; i < 19; ++i) state()._fire[i]->SetWobjectOn(1);  // 0..18 in flight, without bodies
  game->fc = 100;
  Ticks(1);
  EXPECT_EQ(Active(), 19);  // refused, and the counter runs on
  EXPECT_EQ(game->fc, 101);
  EXPECT_EQ(ck::GetNullMixer()->CountPlayed("FIRE"), 0u);

  // Shot 1 ends: the next shot takes slot 1, though 2..18 still fly.
  state()._fire[1]->SetWobjectOn(0);
  game->fc = 100;
  Ticks(1);
  EXPECT_EQ(state()._fire[1]->wobject_on(), 1);
  EXPECT_EQ(state()._fire[19]->wobject_on(), 0);
  EXPECT_EQ(game->fc, 0);

  // A smaller quota refuses earlier.
  for (int i = 0; i < 21; ++i) state()._fire[i]->SetWobjectOn(0);
  state()._fire[0]->SetWobjectOn(1);
  state()._fire[1]->SetWobjectOn(1);
  game->fireq = 2;
  game->fc = 100;
  Ticks(1);
  EXPECT_EQ(state()._fire[2]->wobject_on(), 0);
}

TEST_F(WizardShot, FiveHundredTicksWithoutAShotClearShotsOneToNineteenButNotZero) {
  // Every shot sits in a burst that outlasts the wait.
  for (auto& f : state()._fire) {
    f->_wobject_on = 3;
    f->_health = 10000;
  }
  game->fc = 0;
  Ticks(500);
  EXPECT_EQ(Active(), 21);
  Ticks(1);
  EXPECT_EQ(game->fc, 0);
  EXPECT_EQ(state()._fire[0]->wobject_on(), 3);
  for (int i = 1; i <= 19; ++i) EXPECT_EQ(state()._fire[i]->wobject_on(), 0) << i;
  EXPECT_EQ(state()._fire[20]->wobject_on(), 3);  // beyond the quota
}

// A quick tap (an `xdotool key`, a light touch) puts the key down and up between two fixed
// steps, in frames drawn faster than the steps: no tick ever sees it held. The press still
// counts, once, on the tick that follows: the default fire key, a key the player bound to fire,
// "Fire2" and the pad's fire button alike.
TEST_F(WizardShot, AFireKeyTappedBetweenTwoTicksShootsOnceOnTheNextTick) {
  struct Case {
    const char* bound;  // given to fire's second key slot first ("" keeps the defaults)
    const char* tapped;
  };
  const Case cases[] = {{"", "space"}, {"f", "f"}, {"", "left alt"}, {"", "joystick button 0"}};
  GameObject::Create("Host")->AddComponent<XNATest>();
  XNATest::game = std::move(game);
  PlatformerGame& host = *XNATest::game;
  ck::Engine& engine = ck::Engine::Get();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tapped);
    if (*c.bound) KeyBindings::Set(Action::Fire, 1, c.bound);
    for (auto& f : state()._fire) f->SetWobjectOn(0);
    ck::ResetNullMixer();
    engine.FrameWithOneTick();  // a step has just run: the next one is a whole step away
    host.fc = 100;
    const int64_t before = ck::Time::tickCount;
    InputFeed::KeyDown(c.tapped);
    engine.Frame(0.004);
    InputFeed::KeyUp(c.tapped);
    engine.Frame(0.004);
    ASSERT_EQ(ck::Time::tickCount, before) << "the tap was meant to fall between two steps";
    EXPECT_EQ(Active(), 0);
    for (int i = 0; i < 3; ++i) engine.Frame(0.004);  // the step comes due
    ASSERT_EQ(ck::Time::tickCount, before + 1);
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(host.fc, 0);
    EXPECT_EQ(ck::GetNullMixer()->CountPlayed("FIRE"), 1u);
    // Counted once: the steps after it, the cool-down long over, shoot no more.
    for (int i = 0; i < 40; ++i) engine.FrameWithOneTick();
    EXPECT_EQ(Active(), 1);
    EXPECT_EQ(ck::GetNullMixer()->CountPlayed("FIRE"), 1u);
  }
}

}  // namespace
