// The skulls and the acid monster, one tick at a time.
#include "mobs/Skulls.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "mobs/MobSounds.h"
#include "world/GameScreen.h"
#include "world/Map.h"

using ck::Color;
using ck::Vector2;
using ck::Vector3;

namespace {

constexpr int kWait = GameScreen::stopWait;

// No clips, divisor or melee damage are set, since Skull::Update neither plays clips nor calls
// MoveStep.
MobTraits SkullTraits() {
  MobTraits t;
  t.life = Skull::kLife;
  t.score = 5;
  t.deathTicks = kWait;
  t.sink = 0.2f;
  t.sinksObject = true;
  t.countsKill = false;
  t.dyingLayer = false;
  t.keepsDeadInW = false;
  return t;
}

MobTraits SmallSkullTraits() {
  MobTraits t;
  t.life = SmallSkull::kLife;
  t.meleeDamage = 10;
  t.divisor = 10;
  t.walk = "run";
  t.idle = "idle";
  t.attack = "attack3";
  t.wounded = "block_hit";
  t.death = "death";
  t.score = 1;
  // Times the sink this comes to 0.1 * kWait, the same product as in the chasers' row but spread
  // over ten times the ticks.
  t.deathTicks = 10 * kWait;
  t.sink = 0.01f;
  t.woundedWait = kWait;
  t.putStoresDirectly = true;
  return t;
}

MobTraits ChaserTraits(int life, int damage, int divisor, int respawn, int score) {
  MobTraits t;
  t.life = life;
  t.meleeDamage = damage;
  t.divisor = divisor;
  t.walk = "Walk";
  t.idle = "Idle1";
  t.attack = "Attack1h1";
  t.wounded = "Hit1";
  t.death = "Hit1";
  t.respawn = respawn;
  t.score = score;
  t.deathTicks = kWait;
  t.sink = 0.1f;
  t.woundedWait = kWait / 2;
  t.putStoresDirectly = true;
  return t;
}

}  // namespace

const MobTraits Skull::kTraits = SkullTraits();
const MobTraits SmallSkull::kTraits = SmallSkullTraits();
// The arguments run life, damage, divisor, respawn, score: the king skull strikes for 15 and is
// worth 20.
const MobTraits KingSkull::kTraits = ChaserTraits(KingSkull::kLife, 15, 50, 1000, 20);
const MobTraits Acid::kTraits = ChaserTraits(Acid::kLife, 10, 60, 400, 1);

// ---------------------------------------------------------------- Skull

Skull::Skull(MobWorld& world, Vector2 start, int height, int index)
    : MobCommon(MobKind::Skull, {world, start, height, index}, kTraits) {
  // Read before CreateObject because the variant picks the model. Without a map it is 0, which
  // gives the plain skull.
  _type = _map ? _map->GetTileNumber(static_cast<int>(start.x), static_cast<int>(start.y)) : 0;
  CreateObject(_type == 1 ? GameScreen::Skull2 : GameScreen::Skull);
  SetWobjectOn(2);
  this->height = height;
}

void Skull::Start() {
  ordMapPosition = mapPosition;
  _fade = 0;
  CompleteSetup();
  SetColours(Color(1, 1, 1, 0));
  Hide();
  // ActivateMob lowers this 6 by one a call until it reaches 3, where Creat is due.
  SetWobjectOn(6);
  PlaceAtStart();
}

// Only the velocity is returned; the smoothed position o serves just for the overshoot test. From
// rest at 10 units, c is cut to 0.3, omega is 6.67 and e about 0.0101, so the result is about
// 0.135 toward the target.
Vector2 Skull::AimStep(const Vector2& from, const Vector2& to, const Vector2& v) {
  const float smoothTime = 0.3f, maxSpeed = 1.0f, d = 1.0f;
  const float omega = 2.0f / smoothTime;
  const float x = omega * d;
  const float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector2 c = from - to;
  const float maxChange = maxSpeed * smoothTime;
  const float len = std::sqrt(c.x * c.x + c.y * c.y);
  // The division is reached only when len exceeds 0.3, so a skull right at the target never
  // divides by zero.
  if (len > maxChange) c = c / len * maxChange;
  const Vector2 target = from - c;
  const Vector2 q = (v + omega * c) * d;
  Vector2 out = (v - omega * q) * e;
  const Vector2 o = target + (c + q) * e;
  // A step that would pass the wizard stops dead.
  const Vector2 toTarget = to - from, past = o - to;
  if (toTarget.x * past.x + toTarget.y * past.y > 0) out = Vector2(0, 0);
  return out;
}

void Skull::Update() {
  // Tested before lv, which is already 0 or less while the skull sinks; the other way round the
  // reset would cut the sinking short.
  if (_death > 0) {
    if (_go) _go->transform().SetLocalPosition(_go->transform().localPosition() - Vector3(0, _traits.sink, 0));
    _death -= 1;
    return;
  }
  if (lv <= 0) {
    ResetAfterDeath();
    return;
  }
  ColourFlash();
  // The whole skull turns toward the wizard: it looks away from him, upside down (its model
  // is built to face the other way up).
  ck::GameObject* body = _world.WizardBody();
  if (_go && body) {
    const Vector3 a = _go->transform().position(), w = body->transform().position();
    const Vector3 away(a.x - w.x, 0, a.z - w.z);
    // With the wizard straight above or below there is no heading to normalise, so the skull keeps
    // its rotation.
    if (glm::length(away) > 1e-6f) {
      const ck::Quaternion target = ck::LookRotation(glm::normalize(away), Vector3(0, -1, 0));
      // Turns by a share of the remaining angle, so it eases in: a tick of 0.02 seconds covers 4
      // percent of it.
      _go->transform().SetRotation(ck::Slerp(_go->transform().rotation(), target, 2.0f * ck::Time::deltaTime));
    }
  }
  Vector2 wiz;
  // The last result is fed back in as the current velocity, so direction must keep its value
  // between ticks.
  if (_world.WizardPosition(wiz)) direction = AimStep(mapPosition, wiz, direction);
}

bool Skull::DoFire() {
  if (_wobject_on != 1) return false;
  if (_fireCounter > 100) {
    Vector2 wiz;
    const bool near = _world.WizardPosition(wiz) && glm::length(mapPosition - wiz) < 100.0f;
    // Out of range the counter stays at 101, so the skull remains armed and tests the distance
    // again on the next call. After a shot it restarts at 0, and the 102nd call is the first that
    // can fire again.
    _fireCounter = near ? 0 : 101;
    return near;
  }
  _fireCounter += 1;
  return false;
}

void Skull::Hit(int damage) {
  lv -= damage;
  if (lv <= 0) {
    Die();  // five points, no kill counted, no clip, no layer change
  } else {
    SetColours(Color(1, 0, 0, 1));
    hit = 5;
    MobSounds::Wounded(_world, *this);
  }
}

// ---------------------------------------------------------------- SmallSkull

SmallSkull::SmallSkull(MobWorld& world, Vector2 start, int height, int index)
    : MobCommon(MobKind::SmallSkull, {world, start, height, index}, kTraits) {
  CreateObject(GameScreen::SmallSkull);
  SetWobjectOn(2);
  Hide();
  this->height = height;
}

void SmallSkull::Put() {
  MobCommon::Put();
  // A draw of 2 stores 1, so a skull that has just been put back may head for its start before it
  // hunts the wizard.
  statn = ck::GameRandom().Range(1, 3) - 1;
}

namespace {

// The offset for one axis from the distance along the other: far off it aims beside the
// wizard, near it runs straight in.
float OffsetFrom(float a, float b) {
  // Offsets passes b as the negative of a, so at most one group of tests can match: a gap of 120
  // gives -50, a gap of -120 gives 50, and 50 or less either way gives 0.
  if (a > 150) return 50;
  if (a > 100) return -50;
  if (a > 50) return 30;
  if (b > 150) return -50;
  if (b > 100) return 50;
  if (b > 50) return -30;
  return 0;
}

}  // namespace

Vector2 SmallSkull::Offsets(const Vector2& p, const Vector2& t) {
  // Each axis is shifted by the gap along the other, with y compared by magnitude. From (100,
  // -100) to a target at (220, -100) the x gap of 120 gives oy = -50, so the skull steers for
  // (220, -150).
  const float ox = OffsetFrom(std::fabs(t.y) - std::fabs(p.y), std::fabs(p.y) - std::fabs(t.y));
  const float oy = OffsetFrom(t.x - p.x, p.x - t.x);
  return {ox, oy};
}

void SmallSkull::Update() {
  if (DeathStep()) return;
  // Comes before the attack returns, so the flash also runs on while the skull strikes.
  ColourFlash();
  if (AttackCountdown()) return;
  if (BeginAttack()) return;
  TurnModel();  // toward the heading of the last moving tick
  if (_stop > 0) {
    _stop -= 1;
    return;
  }
  // A roll of about one in 500, made only on ticks that get past the attack and the pause, sends
  // the skull back toward its start.
  if (ck::GameRandom().Range(1, 500) == 1) statn = 1;
  Vector2 t = mapPosition;
  if (statn == 1)
    t = ordMapPosition;
  else
    _world.WizardPosition(t);
  const Vector2 p = mapPosition;
  const Vector2 o = Offsets(p, t);
  direction = Vector2(0, 0);
  const float tx = t.x + o.x, ty = t.y + o.y;
  // One unit of slack per axis keeps it from jittering around the goal. The sign for y is the
  // reverse of that for x: a goal with smaller y gives +1, so any change here must stay in step
  // with MoveStep.
  if (std::fabs(p.x - tx) > 1) direction.x = p.x > tx ? -1.0f : 1.0f;
  if (std::fabs(p.y - ty) > 1) direction.y = p.y > ty ? 1.0f : -1.0f;
  // Arrival on both axes ends a trip home, and the next moving tick aims at the wizard again.
  if (direction.x == 0 && direction.y == 0) statn = 0;
  if (MoveStep(_traits.divisor)) {
    PlayClip(_traits.walk);
  } else {
    PlayClip(_traits.idle);
    // During the pause the skull still turns and can begin an attack, as both come before the
    // _stop test.
    _stop = GameScreen::stopWait;
  }
}

// ---------------------------------------------------------------- chasers

void Chaser::Put() {
  MobCommon::Put();
  statn = ck::GameRandom().Range(1, 3) - 1;
}

void Chaser::Update() {
  if (DeathStep()) return;
  ColourFlash();
  if (AttackCountdown()) return;
  if (BeginAttack()) return;
  // Taken before the pause test, so a waiting chaser keeps turning after the wizard; SmallSkull
  // picks its heading only after its pause.
  DirectionTowardWizard();
  TurnModel();
  if (_stop > 0) {
    _stop -= 1;
    return;
  }
  if (MoveStep(_traits.divisor)) {
    PlayClip(_traits.walk);
  } else {
    // Blocked, or already at the wizard on both axes: it waits before trying again.
    PlayClip(_traits.idle);
    _stop = GameScreen::stopWait;
  }
}

void Chaser::Hit(int damage) {
  lv -= damage;
  if (lv <= 0) {
    Die();  // its clip is the hurt clip
  } else {
    // A hook for kinds with a bar: KingSkull overrides it, Acid does not. It runs only for blows
    // the chaser survives.
    ShowHealth();
    Wound();
  }
}

KingSkull::KingSkull(MobWorld& world, Vector2 start, int height, int index)
    : Chaser(MobKind::KingSkull, {world, start, height, index}, kTraits) {
  CreateObject(GameScreen::KingSkull);
  _healthBar = SetUpHealthBar(static_cast<float>(kLife));
  SetWobjectOn(2);
  Hide();
  this->height = height;
}

void KingSkull::ShowHealth() {
  // The handle can be empty, in which case there is nothing to update. With 20 of the 80 life lost
  // the bar stands at 60.
  if (ck::ui::Slider* bar = _healthBar.get()) {
    bar->maxValue = static_cast<float>(kLife);
    bar->SetValue(static_cast<float>(lv));
  }
}

// Unlike Skull it tests no distance. Starting from 100, 51 calls raise the counter to 151 and the
// 52nd fires; from 0 the 152nd does.
bool KingSkull::DoFire() {
  if (_wobject_on != 1) return false;
  if (_fireCounter <= 150) {
    _fireCounter += 1;
    return false;
  }
  _fireCounter = 0;
  return true;
}

Acid::Acid(MobWorld& world, Vector2 start, int height, int index)
    : Chaser(MobKind::Acid, {world, start, height, index}, kTraits) {
  CreateObject(GameScreen::Acid);
  // State 2 is the waiting state, which ActivateMob leaves by calling Start once the wizard is
  // near enough.
  SetWobjectOn(2);
  Hide();
  this->height = height;
}
