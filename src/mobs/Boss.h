#pragma once
// The boss of the ghost cells: 200 life and a health bar; it wanders, charges, strikes and leaps.
#include "mobs/MobCommon.h"

class Boss : public MobCommon {
 public:
  static constexpr int kLife = 200;
  enum class moodState {
    Idle = 0,
    Roaming = 1,
    Attacking = 2,
    StartJump = 3,
    Hitting = 4,
    None = 5,
    EndJump = 6,
    MovingJump = 7
  };

  static const MobTraits kTraits;
  Boss(MobWorld& world, ck::Vector2 start, int height, int index);

  ck::Handle<ck::ui::Slider> _healthBar;
  int _hitCount = 0;
  int distance = 0;
  int _moodDistance = 0;
  moodState _oldState = moodState::None;
  moodState _currentState = moodState::Idle;
  int _beingHit = 0;
  std::string _animName;
};
