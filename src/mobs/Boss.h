#pragma once
// The boss of the ghost cells: 200 life and a health bar; it wanders, charges, strikes and,
// after six wounds, leaps through the air at the wizard. Every point of fireball damage done to
// it is reported to the world state (a "B" level ends when the bosses have taken enough). It runs
// its own copy of the mood machine: no run mood, every mood allowed, a faster and straight leap.
#include <string>

#include "mobs/MobCommon.h"

class Boss : public MobCommon {
 public:
  static constexpr int kLife = 200;
  static constexpr int kDamage = 10;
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

  Boss(MobWorld& world, ck::Vector2 start, int height, int index);
  static const MobTraits kTraits;

  ck::Handle<ck::ui::Slider> _healthBar;
  int _hitCount = 0;
  int distance = 0;
  int _moodDistance = 0;
  moodState _oldState = moodState::None;
  moodState _currentState = moodState::Idle;
  int _beingHit = 0;      // the colour-flash countdown
  std::string _animName;  // the animation last asked for

  // Activation plays "walk" from its beginning; one tick while active; the hit.
  void Start() override;
  void Update() override;
  void Hit(int damage) override;
  // Shows the model while active, whatever the wizard's distance, resuming the last animation.
  void Draw() override;

  // Remembers the clip and plays it when the boss is shown.
  void AnimateMe(const std::string& name);
  void DecideMood();
  void Reset();

 private:
  bool soverlap() const { return TouchingWiz && AttackWiz; }
  float LocalY() const;
  // Moves the controller and reads the position back.
  void MoveBy(const ck::Vector3& v);
  void FaceWizard();
  bool IsPlaying() const;
  void PlayFromStart(const std::string& name);
};
