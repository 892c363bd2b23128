// The fire generator, one tick at a time.
#include "mobs/Ball.h"

#include "engine/core/Time.h"
#include "mobs/MobSounds.h"
#include "world/GameScreen.h"
#include "world/Map.h"

using ck::Vector2;
using ck::Vector3;

namespace {

MobTraits BallTraits() {
  MobTraits t;
  t.life = Ball::kLife;
  t.score = 2;
  t.deathTicks = GameScreen::stopWait;
  // Update lowers the object by this much on each dying tick.
  t.sink = 0.2f;
  t.sinksObject = true;
  t.countsKill = true;
  t.dyingLayer = false;
  t.keepsDeadInW = false;
  return t;
}

}  // namespace

const MobTraits Ball::kTraits = BallTraits();

Ball::Ball(MobWorld& world, Vector2 start, int height, int index)
    : MobCommon(MobKind::Ball, {world, start, height, index}, kTraits) {
  // The fraction is cut off, so 12.7 gives cell 12; Start looks up the firing pattern with these.
  _startx = static_cast<int>(start.x);
  _starty = static_cast<int>(start.y);
  // A generator of its own look; the skull's where the content has none.
  CreateObject(!GameScreen::FireGen.empty() ? GameScreen::FireGen : GameScreen::Skull);
  SetWobjectOn(2);
  // The parameter hides the member of the same name, so the qualifier is needed.
  this->height = height;
}

void Ball::Start() {
  ordMapPosition = mapPosition;
  _type = _map ? _map->keyx(_startx, _starty) : 0;
  _fade = 0;
  CompleteSetup();
  Hide();
  SetWobjectOn(6);
  PlaceAtStart();
  // SetDir steps before it looks, so -1 makes the pattern begin at its first entry: 0 for type 0,
  // 1 for type 1.
  _dir = -1;
  SetDir();
}

void Ball::Creat() {
  // Rises by 0.1 a call up to the original alpha. State 1, which DoFire waits for, comes only
  // after that.
  if (_orgColour.a > _fade) {
    SetWobjectOn(6);
    _fade += 0.1f;
  } else {
    _fade = 1;
    SetWobjectOn(1);
  }
}

void Ball::SetDir() {
  int d = _dir + 1;
  // Even entries are the diagonals and odd ones the straight directions; other types walk through
  // all eight. Type 0 at 6 goes to 7, is pushed to 8 and wraps to 0.
  if (_type == 0 || _type == 3) {
    if (d % 2 != 0) d += 1;
  } else if (_type == 1 || _type == 4) {
    if (d % 2 == 0) d += 1;
  }
  if (d > 7) d -= 8;
  _dir = d;
  direction = Vector2(static_cast<float>(dx[static_cast<size_t>(d)]), static_cast<float>(dy[static_cast<size_t>(d)]));
}

float Ball::GeneratorYaw(const Vector2& d) {
  constexpr float pi = ck::kPi;
  const int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
  // Only whole-number directions are in the table; 0.5 is cut to 0, differs, and gives yaw 0.
  if (static_cast<float>(x) != d.x || static_cast<float>(y) != d.y) return 0;
  if (x == -1 && y == -1) return pi / 4;
  if (x == -1 && y == 0) return pi / 2;
  if (x == -1 && y == 1) return 3 * pi / 4;
  if (x == 0 && y == 1) return pi;
  if (x == 1 && y == 1) return 5 * pi / 4;
  if (x == 1 && y == 0) return 3 * pi / 2;
  if (x == 0 && y == -1) return 2 * pi;
  if (x == 1 && y == -1) return 7 * pi / 4;
  return 0;
}

void Ball::Update() {
  // Sinking is tested first because lv is already spent by then; the reset follows once _death has
  // run out.
  if (_death > 0) {
    if (_go) _go->transform().SetLocalPosition(_go->transform().localPosition() - Vector3(0, _traits.sink, 0));
    _death -= 1;
    return;
  }
  if (lv <= 0) {
    ResetAfterDeath();  // whatever the level type
    return;
  }
  if (hit > 0) hit -= 1;
  // The model turns to the pattern's direction, rolled over (it is built upside down).
  TurnModelToward(ck::Euler(0, GeneratorYaw(direction) * ck::kRad2Deg, 180));
}

bool Ball::DoFire() {
  if (_wobject_on != 1) return false;
  // Turning about halfway between shots gives the model time to swing round before the next one.
  if (_fireCounter == 50) SetDir();
  // The count runs from 0 to 101. It starts at 100, so the first shot comes on the second active
  // call.
  const bool fire = _fireCounter > 100;
  _fireCounter = fire ? 0 : _fireCounter + 1;
  return fire;
}

void Ball::Hit(int damage) {
  lv -= damage;
  if (lv <= 0) {
    Die();  // two points and the kill counted, no layer change
  } else {
    // Update counts this down, one a tick.
    hit = 5;
    MobSounds::Wounded(_world, *this);
  }
}
