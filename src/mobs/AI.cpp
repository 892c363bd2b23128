/*
 * Runs a monster's behaviour one tick at a time. Update works down a fixed ladder: death, wound
 * flash, a running strike, a leap, then a fresh mood from DecideMood, a new strike, the wait and
 * finally a walking step. A rung that takes the tick returns, so its place in the ladder is its
 * priority. The moods share _oldState and _currentState, whose difference marks a change still to
 * be announced to the subscribers. Steering writes direction, and MoveBy turns it into movement
 * and refreshes mapPosition, from which the next tick steers.
 */
#include "mobs/AI.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "mobs/MobCommon.h"
#include "mobs/MobWorld.h"
#include "world/GameScreen.h"

using ck::Vector2;
using ck::Vector3;

namespace {
constexpr int kStopWait = GameScreen::stopWait;
}

// Position and life are stored twice: the live values change in play, while ordMapPosition and
// _startLife are what ResetPos restores.
AI::AI(const Setup& s)
    : _moveTypes(s.moveTypes),
      _type(s.type),
      _healthBar(s.healthBar),
      _model(s.model),
      _go(s.go),
      mapPosition(s.pos),
      ordMapPosition(s.pos),
      _control(s.control),
      lv(s.life),
      damage(s.damage),
      speed(s.speed),
      _startLife(s.life),
      _owner(s.owner) {}

int AI::wobject_on() const { return _owner ? _owner->wobject_on() : _ownWobjectOn; }

void AI::SetWobjectOn(int value) {
  if (_owner)
    _owner->SetWobjectOn(value);
  else
    _ownWobjectOn = value;
}

// The upper bound is exclusive, so the factor runs from 10 to 19.
int AI::GetMoodDistance() { return 50 * ck::GameRandom().Range(10, 20); }

float AI::LocalY() const { return _go ? _go->transform().localPosition().y : 0.0f; }

ck::CollisionFlags AI::MoveBy(const Vector3& v) {
  ck::CollisionFlags flags = ck::CollisionFlags::None;
  // The controller reports what it bumped into. Moving the object directly leaves the flags at
  // None, so the wall test in Update cannot fire without a controller.
  if (_control) {
    flags = _control->Move(v);
  } else if (_go) {
    _go->transform().SetLocalPosition(_go->transform().localPosition() + v);
  }
  GameScreen::SetMapPositon(_go.get(), mapPosition, height);
  return flags;
}

// Null without an owner, so callers test it before they reach for the wizard.
MobWorld* AI::world() const { return _owner ? &_owner->_world : nullptr; }

void AI::TurnModel() {
  ck::GameObject* model = _model.get();
  if (!model) return;
  const ck::Quaternion target = ck::AngleAxis(MobCommon::HeadingYaw(direction) * ck::kRad2Deg, Vector3(0, 1, 0));
  const ck::Quaternion q = model->transform().localRotation();
  // The model already faces the heading, so the turn is skipped.
  if (glm::dot(q, target) > 0.999999f) return;
  // Turns by a fraction of what remains, so the turn slows towards its end: a tick of 0.02 seconds
  // covers 0.08 of the angle left.
  model->transform().SetLocalRotation(ck::Slerp(q, target, 4.0f * ck::Time::deltaTime));
}

void AI::Update() {
  // Dead: the dead stay in "W" levels; elsewhere they go back to their start.
  if (_death == 0 && lv <= 0) {
    // Returning on each tick leaves the body lying where it sank.
    if (world() && world()->LevelType() == "W") return;
    ResetPos();
    return;
  }
  // Dying: lies still for the wait, then sinks.
  if (_death > 0) {
    if (_stop > 0) {
      --_stop;
    } else {
      MoveBy({0, -0.05f, 0});
      --_death;
    }
    return;
  }
  // The flash is counted before DecideMood reads it: a count of 5 keeps the mood under its
  // influence for four ticks, and the fifth restores the colour.
  if (_beingHit == 1) {
    SetOrgColour();
    _beingHit = 0;
  } else if (_beingHit > 1) {
    --_beingHit;
  }
  // A strike runs its course; on its last tick the blow lands if the wizard is still there.
  if (_hit > 0) {
    --_hit;
    // The blow falls when the count reaches 1. One more tick takes it to 0 and returns here before
    // moods are decided again.
    if (_hit != 1) return;
    if (soverlap()) {
      if (MobWorld* w = world()) w->HurtWizardFrom(damage, mapPosition);
    } else {
      SetIdle();
    }
    _currentState = moodState::Attacking;
    // This wait holds back walking but not striking, because Attack is asked before _stop is
    // looked at.
    _stop = 10 * kStopWait;
    return;
  }
  // A leap in progress bypasses DecideMood and Attack, so neither a new mood nor contact with the
  // wizard interrupts it.
  switch (_currentState) {
    case moodState::MovingJump:
      MovingJump();
      return;
    case moodState::EndJump:
      EndJump();
      return;
    case moodState::StartJump:
      StartJump();
      return;
    default:
      break;
  }
  DecideMood();
  if (_currentState == moodState::Idle) {
    if (_oldState != moodState::Idle) {
      direction = {0, 0};
      SetIdle();
      _oldState = moodState::Idle;
    }
    SetContinueIdle();
    return;
  }
  if (Attack()) return;
  if (_stop > 0) {
    --_stop;
    return;
  }
  if (_oldState != _currentState) {
    if (_currentState == moodState::StartJump) {
      // Take-off begins in the tick that notices the mood; later ticks reach StartJump through the
      // switch above.
      StartJump();
      return;
    }
    if (_currentState == moodState::Run)
      SetRun();
    else
      SetWalk();
    _oldState = _currentState;
  }
  if (_oldState == moodState::Run)
    SetContinueRun();
  else
    SetContinueWalk();
  if (_currentState == moodState::Run || _currentState == moodState::Roaming)
    DecideDirectionRoaming();
  else if (_currentState == moodState::Attacking)
    DecideDirectionAttach();
  TurnModel();
  const ck::CollisionFlags flags = Move();
  // A charge is left out because it aims at the wizard again on each tick, while a roamer would
  // keep pushing along its old direction.
  if (ck::HasFlag(flags, ck::CollisionFlags::Sides) &&
      (_currentState == moodState::Run || _currentState == moodState::Roaming)) {
    direction = {0, 0};  // a new one is chosen on the next steering
    _stop = kStopWait;
  }
}

void AI::DecideMood() {
  if (_currentState == moodState::StartJump || _currentState == moodState::EndJump ||
      _currentState == moodState::MovingJump)
    return;
  // Counts ticks since the last mood draw, not a length travelled.
  ++distance;
  // A fresh wound restarts the mood clock, and a monster able to attack turns on the wizard.
  if (_beingHit >= 1) {
    distance = 0;
    if (Has(MovementTypes::Attack)) _currentState = moodState::Attacking;
    return;
  }
  // Six wounds: a flyer leaps at the wizard, a walker charges; not while he stands beside it.
  if (_hitCount >= 6 && GameScreen::OverDistanceFromWiz3(mapPosition)) {
    // Cleared only here, so wounds taken while the distance test fails still count towards the
    // six.
    _hitCount = 0;
    if (Has(MovementTypes::Flying))
      _currentState = moodState::StartJump;
    else if (Has(MovementTypes::Attack))
      _currentState = moodState::Attacking;
    return;
  }
  if (distance > _moodDistance) {
    distance = 0;
    _moodDistance = GetMoodDistance();
    // Draws 0 to 4. A monster lacking the flag for idling, leaping or running roams instead. Cases
    // 1 and 2 go on to the distance test below; the others return before it.
    switch (ck::GameRandom().Range(0, 5)) {
      case 4:
        _currentState = Has(MovementTypes::Run) ? moodState::Run : moodState::Roaming;
        return;
      case 3:
        _currentState = Has(MovementTypes::Flying) ? moodState::StartJump : moodState::Roaming;
        return;
      case 0:
        _currentState = moodState::Idle;
        if (Has(MovementTypes::Idle))
          _moodDistance = 100;
        else
          _currentState = moodState::Roaming;
        return;
      case 1:
        _currentState = moodState::Roaming;
        break;
      default:
        _currentState = moodState::Attacking;
        break;
    }
  }
  // Applied on ticks without a draw too, so a charge is given up once the wizard is too far off.
  if (_currentState == moodState::Attacking && GameScreen::OverDistanceFromWiz2(mapPosition))
    _currentState = moodState::Roaming;
}

bool AI::Attack() {
  if (!soverlap()) {
    // Losing contact rearms the notification for the next strike.
    _animAttack = 0;
    return false;
  }
  _currentState = moodState::Hitting;
  // Consecutive strikes alternate: the first notifies and sets 1, the second only takes it back to
  // 0, the third notifies again.
  if (_animAttack >= 1) {
    --_animAttack;
  } else {
    if ((_type == 3 || _type == 4) && world()) world()->WizardRoar();
    _animAttack = 1;
    SetAttack();
  }
  _hit = kStopWait * (_type == 4 ? 4 : 2);
  // Face the wizard; the turn is gentle just after the game starts and at once after ten seconds.
  ck::GameObject* wizard = world() ? world()->WizardBody() : nullptr;
  if (_model && wizard) {
    const Vector3 wiz = wizard->transform().position();
    const Vector3 m = _model->transform().position();
    // The height difference is dropped so that the model turns without tilting.
    const Vector3 look(wiz.x - m.x, 0, wiz.z - m.z);
    if (look.x != 0 || look.z != 0) {
      ck::Quaternion target = ck::LookRotation(look);
      const ck::Quaternion cur = _model->transform().rotation();
      if (glm::dot(cur, target) <= 0.999999f) {
        const float t = std::min(1.0f, 0.1f * static_cast<float>(ck::Time::time));
        // A quaternion and its negative are the same rotation; flipping the sign makes the blend
        // take the shorter way round.
        if (glm::dot(cur, target) < 0) target = -target;
        _model->transform().SetRotation(glm::normalize(cur * (1.0f - t) + target * t));
      }
    }
  }
  return true;
}

void AI::StartJump() {
  if (_oldState != _currentState) {
    SetTakeOff();
    _oldState = _currentState;
  }
  // Climbs 0.1 a tick, about a hundred ticks from height 0. The second test reads the height
  // again, so the flight is set up in the tick that reaches 10.
  if (LocalY() < 10.0f) MoveBy({0, 0.1f, 0});
  if (LocalY() >= 10.0f) {
    // From here _moodDistance counts the ticks of flight left. _oldState stays StartJump, which
    // lets EndJump notice the change and announce the landing.
    _moodDistance = GetMoodDistance();
    _currentState = moodState::MovingJump;
    SetAir();
    SetDirToWiz();
  }
}

void AI::MovingJump() {
  if (_moodDistance <= 0) {
    _currentState = moodState::EndJump;
    SetAir();
    return;
  }
  // Aims again on each tick, so the flight follows a moving wizard.
  SetDirToWiz();
  TurnModel();
  const Vector3 before = _go ? _go->transform().localPosition() : Vector3(0);
  MoveBy({direction.x / 10.0f, 0, -direction.y / 10.0f});
  const Vector3 after = _go ? _go->transform().localPosition() : Vector3(0);
  // No sideways progress means an obstacle, or a wizard within one unit on both axes, which leaves
  // direction at zero. Either way it comes down.
  if (before.x == after.x && before.z == after.z) {
    direction = {0, 0};
    _currentState = moodState::EndJump;
    SetAir();
  }
  --_moodDistance;
}

void AI::EndJump() {
  if (_oldState != _currentState) {
    SetLand();
    _oldState = _currentState;
  }
  if (_control && _control->isGrounded()) {
    distance = 0;
    _moodDistance = GetMoodDistance();
    SetIdle();
    _currentState = moodState::Attacking;
    return;
  }
  MoveBy({0, -0.1f, 0});
  if (LocalY() < -10.0f) {
    // Fell out of the level: back at the start.
    height = 125;
    mapPosition = ordMapPosition;
    if (_go) _go->transform().SetLocalPosition({ordMapPosition.x, -2.5f, ordMapPosition.y});
  }
}

void AI::DecideDirectionRoaming() {
  // A heading is kept until something zeroes it, such as a wall or an idle spell.
  if (direction.x != 0 || direction.y != 0) return;
  switch (_type) {
    case 1:
      SetNewDirFrom(ck::GameRandom().Range(0, 8));
      break;
    case 2:
      SetNewDir2();
      break;
    case 3:
      SetNewDir3();
      break;
    default:
      SetNewDir0();
      break;
  }
}

void AI::SetNewDirFrom(int dir) {
  // The eight neighbours of a cell row by row, with the centre left out: 0 is (-1, -1), 4 is (1,
  // 0).
  static constexpr float kTable[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
  if (dir >= 0 && dir < 8)
    direction = {kTable[dir][0], kTable[dir][1]};
  else
    direction = {static_cast<float>(2 * dir - 3), 0};
}

void AI::SetNewDir0() {
  // Draws 1 or 2, which becomes -1 or 1; the second draw picks the axis, so this pattern has no
  // diagonals.
  const float s = static_cast<float>(2 * ck::GameRandom().Range(1, 3) - 3);
  direction = ck::GameRandom().Range(0, 2) == 1 ? Vector2(s, 0) : Vector2(0, s);
}

namespace {
// The rings the patterns 2 and 3 step around: a direction's place in the ring (0 for one not in
// it). The ring index goes to SetNewDirFrom's table, which is ordered differently.
int RingIndex(const Vector2& d, const int (&ring)[8]) {
  static constexpr float kDirs[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
  for (int i = 0; i < 8; ++i)
    if (d.x == kDirs[i][0] && d.y == kDirs[i][1]) return ring[i];
  return 0;
}
int StepRing(int i) {
  // Adds -1 or 1; the tests below wrap the ends, so 0 steps down to 7 and 7 steps up to 0.
  i += 2 * ck::GameRandom().Range(0, 2) - 1;
  if (i < 0) return 7;
  if (i >= 8) return 0;
  return i;
}
constexpr int kRing2[8] = {0, 1, 2, 3, 4, 5, 6, 7};
constexpr int kRing3[8] = {0, 3, 2, 1, 6, 5, 4, 7};
}  // namespace

void AI::SetNewDir2() {
  // Starts from orgdirection because direction has been zeroed by now. From (1, -1) the index is
  // 2, the step gives 1 or 3, and the table answers (0, -1) or (-1, 0).
  SetNewDirFrom(StepRing(RingIndex(orgdirection, kRing2)));
  orgdirection = direction;
}

void AI::SetNewDir3() {
  // With this ring (0, -1) has index 3, so the step gives 2 or 4: (1, -1) or (1, 0).
  SetNewDirFrom(StepRing(RingIndex(orgdirection, kRing3)));
  orgdirection = direction;
}

void AI::SetDirToWiz() {
  direction = Vector2(0, 0);
  Vector2 w;
  if (!world() || !world()->WizardPosition(w)) return;
  // Within one unit an axis counts as reached, which stops the monster from jittering around the
  // wizard's line.
  if (std::fabs(mapPosition.x - w.x) > 1) direction.x = w.x < mapPosition.x ? -1.0f : 1.0f;
  // The y sign is opposite to the map's; Move and MovingJump negate it again when they build z.
  if (std::fabs(mapPosition.y - w.y) > 1) direction.y = mapPosition.y < w.y ? -1.0f : 1.0f;
}

ck::CollisionFlags AI::Move() {
  // A divisor, so a larger speed is slower and zero is not allowed: 30 moves 1/30 a tick, or 1/15
  // when running.
  const float k = _currentState == moodState::Run ? static_cast<float>(speed) * 0.5f : static_cast<float>(speed);
  Vector3 v(direction.x / k, 0, -direction.y / k);
  // The pull downwards is scaled by frame time, unlike the step itself, which is a fixed amount
  // per tick.
  if (_control && !_control->isGrounded() && _go)
    v += _go->transform().rotation() * Vector3(0, -3.0f * ck::Time::deltaTime, 0);
  return MoveBy(v);
}

void AI::ResetPos() {
  TouchingWiz = AttackWiz = false;
  direction = {0, 0};
  mapPosition = ordMapPosition;
  // A knight comes back with its own life (a fixed 200 would make the weakest of them a tank).
  lv = _startLife;
  SetWalk();
  if (_go) {
    _go->SetActive(false);
    _go->SetLayer(kLayerMob);
  }
  SetWobjectOn(400);
  if (_healthBar) {
    _healthBar->maxValue = static_cast<float>(lv);
    _healthBar->SetValue(static_cast<float>(lv));
  }
  // With both equal, an idle first tick after the return raises ContinueIdle but not Idle.
  _oldState = _currentState = moodState::Idle;
}
