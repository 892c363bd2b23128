/*
 * Plays a knight's animations in answer to the notifications of _AI, and handles its activation
 * and the fireballs that strike it. SetUpMind connects the notifications to the handlers, and each
 * handler picks one of three ways of playing from the variant. The flags such as _isWalking and
 * _isRunning remember what was last started, so that repeated notifications do not restart it and
 * Draw can resume it. Position, life and waits are kept in _AI here, not in the base class fields
 * of the same names.
 */
#include "mobs/Knight.h"

#include "engine/anim/Animation.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Particles.h"
#include "mobs/MobWorld.h"
#include "world/GameScreen.h"
#include "world/Level.h"
#include "world/Map.h"
#include "world/TileType.h"

namespace {
constexpr int kStopWait = GameScreen::stopWait;
}

int Knight::MovementOf(int variant) {
  using M = AI::MovementTypes;
  if (variant == 3) return M::Flying | M::Attack | M::Idle | M::Run;
  if (variant == 4) return M::Flying | M::Attack | M::Idle;
  return M::Attack | M::Idle | M::Run;
}

Knight::Style Knight::StyleOf(int variant) {
  if (variant == 1 || variant == 2) return Style::StateNumber;
  if (variant == 3 || variant == 4) return Style::Switches;
  // Variant 0, negative variants and those from 5 up all end here.
  return Style::Clips;
}

// Needs lv, damage, _type, ordMapPosition and the object handles to be set already, because they
// are handed over here. The handlers are subscribed after the assignment to _AI, since the
// assignment replaces the object they are attached to. They capture this, so the knight must stay
// at its address.
void Knight::SetUpMind() {
  AI::Setup s;
  s.life = lv;
  s.control = _control.get();
  s.pos = ordMapPosition;
  s.go = _go.get();
  s.model = _model.get();
  s.damage = damage;
  s.speed = 30;
  s.moveTypes = MovementOf(_type);
  s.type = _type;
  s.owner = this;
  _AI = AI(s);
  _AI.Attack1.Subscribe([this](AI&) { Attack(); });
  _AI.Idle.Subscribe([this](AI&) { Idle(); });
  _AI.Walk.Subscribe([this](AI&) { Walk(); });
  _AI.Run.Subscribe([this](AI&) { Run(); });
  _AI.ContinueWalk.Subscribe([this](AI&) { ContWalk(); });
  _AI.ContinueRun.Subscribe([this](AI&) { ContRun(); });
  _AI.Air.Subscribe([this](AI&) { Air(); });
  _AI.TakeOff.Subscribe([this](AI&) { TakeOff(); });
  _AI.Land.Subscribe([this](AI&) { Land(); });
  _AI.ResetColours.Subscribe([this](AI&) { ResetColors(); });
}

// ---- activation ----------------------------------------------------------------------------

void Knight::Start() {
  // The floor test reads the grid straight from the level at the scene-plane values / 16.
  const int cx = GameScreen::WorldToCell(static_cast<int>(_AI.mapPosition.x));
  const int cy = GameScreen::WorldToCell(static_cast<int>(_AI.mapPosition.y));
  Level* level = _map ? _map->_level.get() : nullptr;
  int code = level ? level->GetConvertedValue(cx, cy) : 0;
  if (code <= 0) code = 0;
  // A start cell of plain floor switches the knight off with -1 and skips the rest. Without a
  // level the code is 0.
  if (code == static_cast<int>(tileType::Floor1)) {
    SetWobjectOn(-1);
    return;
  }
  _fade = 0;
  // Must come before the colour is set: it gathers the renderers and the normal colour, which the
  // transparent white would otherwise hide from it.
  CompleteSetup();
  SetMainColours(ck::Color(1, 1, 1, 0));
  GetAnimation();
  Walk();
  SetWobjectOn(6);
  // A knight on a raised cell stands on top of it.
  const int f =
      level ? level->GetFloorValue2(static_cast<int>(ordStartPosition.x), static_cast<int>(ordStartPosition.y)) : 1;
  // A floor value of 1 gives a height of -2.5, 2 gives 0 and 3 gives 2.5.
  if (_go)
    _go->transform().SetLocalPosition({_AI.mapPosition.x, static_cast<float>(f - 1) * 2.5f - 2.5f, _AI.mapPosition.y});
  GameScreen::SetMapPositon(_go.get(), _AI.mapPosition, _AI.height);
  // Saved after the object has been placed, so Put returns to the position as SetMapPositon left
  // it.
  ordMapPosition = _AI.mapPosition;
}

void Knight::Creat() {
  // The alpha climbs by 0.1 a step from 0. Once it reaches the alpha of the normal colour, that
  // colour is restored exactly and the knight becomes active with 1.
  if (_orgColour.a > _fade) {
    SetMainColours(ck::Color(_orgColour.r, _orgColour.g, _orgColour.b, _fade));
    SetWobjectOn(6);
    _fade += 0.1f;
  } else {
    _fade = 1;
    SetMainColours(_orgColour);
    SetWobjectOn(1);
  }
}

void Knight::Put() {
  SetWobjectOn(2);
  _AI.mapPosition = ordMapPosition;
}

void Knight::SetMainColours(const ck::Color& c) {
  for (auto& r : _rend) {
    if (!r || r->gameObject().layer() == kLayerNeverRecoloured) continue;
    r->material().color = c;
  }
}

// ---- hits and visibility -------------------------------------------------------------------

void Knight::Hit(int fire) {
  // With 5 life, a hit of 3 leaves 2 and only hurts; a second one leaves -1 and kills. Exactly 0
  // also kills.
  _AI.lv -= fire;
  if (_AI.lv <= 0) {
    Death();
    // It lies still for the wait, then sinks as long again.
    _AI._stop = _AI._death = 6 * kStopWait;
    // Variant 3 is worth 6 points and variant 0 none.
    _world.AddScore(2 * _type);
    SetLayer(kLayerDyingMob);
    _world.WizardKillMob();
    return;
  }
  Hurt();
  // The red goes when the ResetColours notification calls ResetColors.
  SetMainColours(ck::Color(1, 0, 0, 1));
  _AI._beingHit = 5;
  _AI._hitCount += 1;
  _AI._stop = 2 * kStopWait;
}

void Knight::Draw() {
  if (_type == 3 || _type == 4) return;  // the winged knights are shown with their object
  // Remembered before the distance check, which may show or hide the model, so that only a change
  // from hidden to shown restarts the clip.
  const bool was = _model && _model->activeSelf();
  GameScreen::OverDistance(_AI.mapPosition, _model.get(), ActiveItem);
  if (_model && _model->activeSelf() && !was) {
    // Back in view: the walk or run it was playing starts again.
    if (_isWalking) {
      // Walk returns at once while this flag is set, so it has to be cleared first; the same holds
      // for Run below.
      _isWalking = false;
      Walk();
    } else if (_isRunning) {
      _isRunning = false;
      Run();
    }
  }
}

// ---- animations ----------------------------------------------------------------------------

bool Knight::ClipsAvailable() const { return _anim && _aniObj && _aniObj->activeInHierarchy(); }
// Walking, running and idling ask for an object active in the scene; Attack, Death and Hurt ask
// only that the component exists.
bool Knight::AnimatorAvailable() const { return _animat && _aniObj && _aniObj->activeInHierarchy(); }

void Knight::SwitchOn(const char* name) {
  if (_animat) _animat->SetBool(name, true);
}

void Knight::SetAnimatValue(int value) {
  if (!_animat) return;
  // From running, a request for 3 writes 5, 1, 3 in turn.
  if (_animat->GetInteger("State") != 1) _animat->SetInteger("State", 1);
  _animat->SetInteger("State", value);
}

void Knight::SetAnimatValue(int value, int subValue) {
  if (!_animat) return;
  if (_animat->GetInteger("State") != 1) _animat->SetInteger("State", 1);
  _animat->SetInteger("SubState", subValue);
  _animat->SetInteger("State", value);
}

void Knight::Walk() {
  if (_isWalking) return;
  _isWalking = true;
  _isAir = _isTakeOff = _isLand = false;
  switch (style()) {
    case Style::Clips:
      if (ClipsAvailable()) _anim->CrossFade(animWalk);
      break;
    case Style::StateNumber:
      if (AnimatorAvailable()) _animat->SetInteger("State", 1);
      break;
    case Style::Switches:
      if (AnimatorAvailable() && !_animat->GetBool("Walk")) {
        _animat->SetBool("Idle02", false);
        _animat->SetBool("Walk", true);
      }
      break;
  }
}

void Knight::Run() {
  if (_isRunning) return;
  _isAir = _isTakeOff = _isLand = false;
  bool played = false;
  switch (style()) {
    case Style::Clips:
      if (ClipsAvailable()) {
        _anim->CrossFade(animRun);
        played = true;
      }
      break;
    case Style::StateNumber:
      if (AnimatorAvailable()) {
        _animat->SetInteger("State", 1);
        _animat->SetInteger("State", 5);
        played = true;
      }
      break;
    case Style::Switches:
      if (AnimatorAvailable() && !_animat->GetBool("Run")) {
        _animat->SetBool("Idle02", false);
        _animat->SetBool("Run", true);
        played = true;
      }
      break;
  }
  // The flags change only if the run was really started. A run asked for while the object is
  // inactive leaves _isRunning false, so the next notification tries again.
  if (played) {
    _isRunning = true;
    _isWalking = false;
  }
}

// Clips and state numbers are sent again on each call without looking at _isWalking. The switch
// style uses the flag to write its switches once per walk.
void Knight::ContWalk() {
  switch (style()) {
    case Style::Clips:
      if (ClipsAvailable()) _anim->CrossFade(animWalk);
      break;
    case Style::StateNumber:
      if (AnimatorAvailable()) _animat->SetInteger("State", 1);
      break;
    case Style::Switches:
      if (AnimatorAvailable() && !_isWalking) {
        _isWalking = true;
        _animat->SetBool("Idle02", false);
        _animat->SetBool("Walk", true);
      }
      break;
  }
}

void Knight::ContRun() {
  switch (style()) {
    case Style::Clips:
      if (ClipsAvailable()) _anim->CrossFade(animRun);
      break;
    case Style::StateNumber:
      // Written directly, without the step through 1 that Run makes.
      if (AnimatorAvailable()) _animat->SetInteger("State", 5);
      break;
    case Style::Switches:
      if (AnimatorAvailable() && !_isRunning) {
        _isRunning = true;
        _animat->SetBool("Idle02", false);
        _animat->SetBool("Run", true);
      }
      break;
  }
}

void Knight::Idle() {
  switch (style()) {
    case Style::Clips:
      // Variants from 5 up play the walk clip here and also for attack, death and hurt.
      if (ClipsAvailable()) _anim->CrossFade(_type >= 5 ? animWalk : animIdle);
      break;
    case Style::StateNumber:
      if (AnimatorAvailable()) SetAnimatValue(0);
      break;
    case Style::Switches:
      if (AnimatorAvailable()) {
        // With both flags cleared, the next ContWalk or ContRun sets its switches again.
        _isWalking = _isRunning = false;
        _animat->SetBool("Idle02", true);
      }
      break;
  }
}

void Knight::Attack() {
  switch (style()) {
    case Style::Clips:
      if (_anim) _anim->CrossFade(_type >= 5 ? animWalk : animAttack);
      break;
    case Style::StateNumber:
      // The random SubState lets the blow vary from one attack to the next.
      if (_animat) SetAnimatValue(3, ck::GameRandom().Range(0, 3));
      break;
    case Style::Switches:
      if (!_animat) break;
      _isWalking = _isRunning = false;
      if (_type == 3) SwitchOn("Basic Attack");
      if (_type == 4) {
        SwitchOn("Flame Attack");
        if (_flames) {  // the breath starts again
          // Switching the object off and on restarts it even if the previous breath left it
          // active.
          _flames->SetActive(false);
          _flames->SetActive(true);
          if (auto* e = _flames->GetComponentInChildren<ck::ParticleEmitter>(true)) e->Play();
        }
      }
      break;
  }
}

void Knight::Death() {
  switch (style()) {
    case Style::Clips:
      if (_anim) _anim->CrossFade(_type >= 5 ? animWalk : animDeath);
      break;
    case Style::StateNumber:
      if (_animat) SetAnimatValue(4);
      break;
    case Style::Switches:
      SwitchOn("Die");
      break;
  }
}

void Knight::Hurt() {
  switch (style()) {
    case Style::Clips:
      if (_anim) _anim->CrossFade(_type >= 5 ? animWalk : animHit);
      break;
    case Style::StateNumber:
      if (!_animat) break;
      // A running knight goes 5, 1, 2 and a walking one 1, 2. In another state, such as attack 3
      // or death 4, nothing is written, so that animation is not cut short by a hit.
      if (_animat->GetInteger("State") == 5) _animat->SetInteger("State", 1);
      if (_animat->GetInteger("State") == 1) _animat->SetInteger("State", 2);
      break;
    case Style::Switches:
      if (!_animat) break;
      SwitchOn("Get Hit");
      _isRunning = _isWalking = false;
      break;
  }
}

void Knight::FlyState(bool& own, const char* name) {
  if (!_animat) return;
  if (!own) _animat->SetBool(name, true);
  // own refers to one of these flags, so it has to be set after they are cleared. Without an
  // animator the flags stay as they were.
  _isWalking = _isRunning = _isAir = _isTakeOff = _isLand = false;
  own = true;
}

void Knight::Air() { FlyState(_isAir, "Fly Forward"); }
void Knight::TakeOff() { FlyState(_isTakeOff, "Take Off"); }
void Knight::Land() { FlyState(_isLand, "Land"); }

void Knight::ResetColors() { SetMainColours(_orgColour); }
