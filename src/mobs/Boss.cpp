/*
 * Drives the boss through its moods, one tick at a time. Update deals with death, the wound flash
 * and a running strike first, then lets DecideMood choose, and the switch carries out leaps and
 * idling; what is left is striking or walking. Hit only sets counters, life and colour, which
 * later ticks of Update and DecideMood act on. Clip names pass through _animName, so that Draw can
 * resume the right one when the model is shown again.
 */
#include "mobs/Boss.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"
#include "mobs/MobWorld.h"
#include "world/GameScreen.h"
#include "world/Map.h"
#include "world/TileType.h"

using ck::Vector2;
using ck::Vector3;

namespace {
constexpr int kStopWait = GameScreen::stopWait;
int MoodLength() { return 50 * ck::GameRandom().Range(10, 20); }
// The upper bound is exclusive: "idle0" with 2 gives "idle00" or "idle01".
std::string Numbered(const char* stem, int hi) { return stem + std::to_string(ck::GameRandom().Range(0, hi)); }
}  // namespace

float Boss::LocalY() const { return _go ? _go->transform().localPosition().y : 0.0f; }

void Boss::MoveBy(const Vector3& v) {
  if (_control)
    _control->Move(v);
  else if (_go)
    _go->transform().SetLocalPosition(_go->transform().localPosition() + v);
  GameScreen::SetMapPositon(_go.get(), mapPosition, height);
}

bool Boss::IsPlaying() const { return _anim && _anim->isPlaying(); }

void Boss::PlayFromStart(const std::string& name) {
  // The name is kept even when the boss is inactive and nothing can be played.
  _animName = name;
  if (_anim && _go && _go->activeInHierarchy()) _anim->Play(name);
}

void Boss::AnimateMe(const std::string& name) {
  _animName = name;
  // Blends from the running clip, where PlayFromStart switches to the new one directly.
  if (_anim && _go && _go->activeInHierarchy()) _anim->CrossFade(name);
}

// ---- activation ----------------------------------------------------------------------------

void Boss::Start() {
  // Must come first, as the state tested next is read after the common activation has run.
  MobCommon::Start();
  if (wobject_on() == 6) PlayFromStart("walk");
}

// ---- one tick --------------------------------------------------------------------------------

void Boss::Update() {
  // Hit sets _death while lv is already 0 or less, so the body sinks for that many ticks and the
  // test below then resets it.
  if (_death > 0) {
    MoveBy({0, -0.1f, 0});
    --_death;
    return;
  }
  if (lv <= 0) {  // whatever the level type, the boss comes back
    Reset();
    return;
  }
  if (_beingHit == 1) {
    SetColours(_orgColour);
    _beingHit = 0;
  } else if (_beingHit > 1) {
    --_beingHit;
  }
  if (_hit > 0) {
    --_hit;
    if (_hit != 1) return;
    if (soverlap()) {
      _world.HurtWizardFrom(kDamage, mapPosition);
      // The mood stays Hitting with no wait added, so a wizard still in contact is struck again
      // after one more tick.
      return;
    }
    // Missed: it stands a while before it goes for him again.
    AnimateMe("idle00");
    _currentState = moodState::Idle;
    _moodDistance = 100;
    // The idle mood returns before _stop is counted, so this wait is added after the idling rather
    // than running during it.
    _stop = kStopWait / 2;
    return;
  }
  // Called during a leap as well, but it returns at once for the three leap moods.
  DecideMood();
  switch (_currentState) {
    case moodState::MovingJump: {
      if (_moodDistance <= 0) {
        _currentState = moodState::EndJump;
        AnimateMe("appair00");
        return;
      }
      // Straight along the direction it took off in.
      const Vector3 before = _go ? _go->transform().localPosition() : Vector3(0);
      MoveBy({direction.x / 10.0f, 0, -direction.y / 10.0f});
      const Vector3 after = _go ? _go->transform().localPosition() : Vector3(0);
      // Blocked, or taken off with no direction: without sideways movement the flight ends early.
      if (before.x == after.x && before.z == after.z) {
        direction = {0, 0};
        _currentState = moodState::EndJump;
        AnimateMe("appair00");
      }
      --_moodDistance;
      return;
    }
    case moodState::EndJump:
      if (_control && _control->isGrounded()) {
        distance = 0;
        _moodDistance = MoodLength();
        AnimateMe("idle00");
        _currentState = moodState::Attacking;
        return;
      }
      MoveBy({0, -0.2f, 0});
      if (LocalY() < -10.0f) {  // fell out of the level: back at the start
        height = 125;
        mapPosition = ordMapPosition;
        if (_go) _go->transform().SetLocalPosition({ordMapPosition.x, -2.5f, ordMapPosition.y});
      }
      return;
    case moodState::StartJump:
      if (_oldState != moodState::StartJump) {
        AnimateMe("appair00");
        // Left at StartJump through flight and landing, so the charge that follows sees a change
        // and starts the walk clip.
        _oldState = _currentState;
      }
      // About fifty ticks from height 0 to 10.
      if (LocalY() < 10.0f) MoveBy({0, 0.2f, 0});
      if (LocalY() >= 10.0f) {
        // Flight time in ticks; at 0.1 a tick the leap covers at most about 10 units along each
        // axis.
        _moodDistance = 100;
        _currentState = moodState::MovingJump;
        AnimateMe("appair00");
        DirectionTowardWizard();
      }
      return;
    case moodState::Idle:
      if (_oldState != moodState::Idle) {
        direction = {0, 0};
        AnimateMe(Numbered("idle0", 2));
        _oldState = moodState::Idle;
      }
      // Another idle clip is drawn whenever the last one has finished.
      if (!IsPlaying()) PlayFromStart(Numbered("idle0", 2));
      return;
    default:
      break;
  }
  // Tested before _stop, so the pause after a wound holds up walking but not a strike.
  if (soverlap()) {
    _currentState = moodState::Hitting;
    AnimateMe(Numbered("attack0", 3));
    _hit = 2 * kStopWait;
    FaceWizard();
    return;
  }
  if (_stop > 0) {
    --_stop;
    return;
  }
  if (_oldState != _currentState) {
    AnimateMe("walk");
    _oldState = _currentState;
  }
  if (!IsPlaying()) PlayFromStart("walk");
  if (_currentState == moodState::Roaming && direction.x == 0 && direction.y == 0) {
    // Gives -1 or 1 along one axis. A roaming boss keeps that heading until it is zeroed.
    const float s = static_cast<float>(2 * ck::GameRandom().Range(1, 3) - 3);
    direction = ck::GameRandom().Range(0, 2) == 1 ? Vector2(s, 0) : Vector2(0, s);
  } else if (_currentState == moodState::Attacking) {
    DirectionTowardWizard();
  }
  TurnModel();
  // A charging boss keeps going, since it is aimed afresh on each tick; a roaming one pauses and
  // then picks a new heading.
  if (!MoveStep(_traits.divisor) && _currentState == moodState::Roaming) {
    direction = {0, 0};
    _stop = kStopWait;
  }
}

void Boss::DecideMood() {
  if (_currentState == moodState::StartJump || _currentState == moodState::EndJump ||
      _currentState == moodState::MovingJump)
    return;
  ++distance;
  if (_beingHit >= 1) {
    distance = 0;
    _currentState = moodState::Attacking;
    return;
  }
  // Wounds go on adding up while the distance test fails, so the leap may come well after the
  // sixth.
  if (_hitCount >= 6 && GameScreen::OverDistanceFromWiz3(mapPosition)) {
    _hitCount = 0;
    _currentState = moodState::StartJump;
    return;
  }
  if (distance > _moodDistance) {
    distance = 0;
    _moodDistance = MoodLength();
    // The cast relies on the first four enumerators being Idle, Roaming, Attacking and StartJump;
    // reordering them would change what is drawn.
    _currentState = static_cast<moodState>(ck::GameRandom().Range(0, 4));
    if (_currentState == moodState::Idle) {
      _moodDistance = 100;
      return;
    }
  }
  // Also undoes an Attacking mood drawn just above when the wizard is too far away.
  if (_currentState == moodState::Attacking && GameScreen::OverDistanceFromWiz2(mapPosition))
    _currentState = moodState::Roaming;
}

void Boss::FaceWizard() {
  ck::GameObject* wizard = _world.WizardBody();
  if (!_model || !wizard) return;
  const Vector3 wiz = wizard->transform().position();
  const Vector3 m = _model->transform().position();
  // Height is left out, so the boss turns without leaning.
  const Vector3 look(wiz.x - m.x, 0, wiz.z - m.z);
  if (look.x == 0 && look.z == 0) return;
  ck::Quaternion target = ck::LookRotation(look);
  const ck::Quaternion cur = _model->transform().rotation();
  if (glm::dot(cur, target) > 0.999999f) return;
  // The share of the turn made at once grows with game time: 0.3 after three seconds, the whole
  // from ten seconds on.
  const float t = std::min(1.0f, 0.1f * static_cast<float>(ck::Time::time));
  // Of the two signs that describe the same rotation, takes the one nearer to the present one.
  if (glm::dot(cur, target) < 0) target = -target;
  _model->transform().SetRotation(glm::normalize(cur * (1.0f - t) + target * t));
}

// ---- hits, death and reset -------------------------------------------------------------------

void Boss::Hit(int fire) {
  lv -= fire;
  // Reports the full damage even when it exceeds the life left: 10 against a life of 3 still
  // counts as 10.
  _world.WizardShootBoss(fire);
  if (lv <= 0) {
    _hitCount = 0;
    AnimateMe("die");
    _death = kStopWait;
    _world.AddScore(10);
    SetLayer(kLayerDyingMob);
    _world.WizardKillMob();
    return;
  }
  _hitCount += 1;
  if (_healthBar) _healthBar->SetValue(static_cast<float>(lv));
  AnimateMe(Numbered("gethit0", 3));
  SetColours(ck::Color(1, 0, 0, 1));
  // Holds the red and forces the attacking mood until Update has counted it down.
  _beingHit = 5;
  _stop = kStopWait;
}

void Boss::Reset() {
  TouchingWiz = AttackWiz = false;
  direction = {0, 0};
  lv = kLife;
  mapPosition = ordMapPosition;
  _fade = 0;
  PlayFromStart("walk");
  Hide();
  SetLayer(kLayerMob);
  // Alpha 0 goes with _fade at 0, so the colour and the fade counter start again together.
  SetColours(ck::Color(_orgColour.r, _orgColour.g, _orgColour.b, 0));
  SetWobjectOn(400);
  if (_healthBar) {
    _healthBar->maxValue = static_cast<float>(kLife);
    _healthBar->SetValue(static_cast<float>(kLife));
  }
  // Equal states mean that no change is seen if the boss comes back idle.
  _oldState = _currentState = moodState::Idle;
}

void Boss::Draw() {
  if (!_model) return;
  if (ActiveItem && !_model->activeSelf()) {
    // The model is switched on before the clip is asked for, as AnimateMe plays only on an object
    // active in the scene.
    _model->SetActive(true);
    if (!_animName.empty()) AnimateMe(_animName);
  } else if (!ActiveItem && _model->activeSelf()) {
    _model->SetActive(false);
  }
}
