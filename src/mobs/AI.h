#pragma once
// The mood machine of the monsters that roam, run, charge, strike and, when they can fly, leap at
// the wizard. It decides a mood at random intervals, steers by it, times strikes and blows, and
// tells its owner through notifications when to play an animation or restore its colour. It has
// no scene object of its own: it moves the owner's character controller and turns the owner's
// model. The knight owns one; the boss runs a copy of its own (Boss.cpp).
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"

class MobCommon;
class MobWorld;
namespace ck::ui {
class Slider;
}

class AI {
 public:
  enum class moodState {
    Idle = 0,
    Roaming = 1,
    Attacking = 2,
    StartJump = 3,
    Hitting = 4,
    None = 5,
    EndJump = 6,
    MovingJump = 7,
    Run = 8
  };

  // What a monster can do (flags); a mood is taken only when its flag is there.
  enum class MovementTypes : int { Normal = 0, Flying = 1, Attack = 2, Idle = 4, Run = 8 };
  friend constexpr int operator|(MovementTypes a, MovementTypes b) { return static_cast<int>(a) | static_cast<int>(b); }
  friend constexpr int operator|(int a, MovementTypes b) { return a | static_cast<int>(b); }

  // A multicast notification: every subscriber is called with the machine that raised it.
  class Notification {
   public:
    using Handler = std::function<void(AI&)>;
    int Subscribe(Handler h) {
      handlers_.emplace_back(++last_, std::move(h));
      return last_;
    }
    void Unsubscribe(int token) {
      std::erase_if(handlers_, [token](const auto& p) { return p.first == token; });
    }
    bool empty() const { return handlers_.empty(); }
    void Raise(AI& sender) const {
      for (const auto& p : handlers_) p.second(sender);
    }

   private:
    std::vector<std::pair<int, Handler>> handlers_;
    int last_ = 0;
  };

  // What the owner hands over. `owner` carries the activation state the machine shares with it
  // (one value) and the scene object a reset hides; `life` is what a reset gives back.
  struct Setup {
    int life = 0;
    ck::CharacterController* control = nullptr;
    ck::Vector2 pos{0, 0};
    ck::GameObject* go = nullptr;
    ck::GameObject* model = nullptr;
    int damage = 0;
    int speed = 30;
    int moveTypes = 0;
    int type = 0;
    MobCommon* owner = nullptr;
    ck::ui::Slider* healthBar = nullptr;
  };

  AI() = default;
  explicit AI(const Setup& s);

  int _moveTypes = 0;
  bool TouchingWiz = false;
  bool AttackWiz = false;
  int distance = 0;
  int _moodDistance = 100;
  moodState _oldState = moodState::None;
  moodState _currentState = moodState::Idle;
  int _beingHit = 0;
  int _stop = 0;
  int _death = 0;
  int _hit = 0;
  int _hitCount = 0;
  int _type = 0;
  ck::Handle<ck::ui::Slider> _healthBar;
  ck::Handle<ck::GameObject> _model;
  ck::Handle<ck::GameObject> _go;
  int height = 100;
  ck::Vector2 mapPosition{0, 0};
  ck::Vector2 ordMapPosition{0, 0};
  ck::Vector2 direction{0, 0};
  ck::Vector2 orgdirection{0, 0};
  ck::Handle<ck::CharacterController> _control;
  int lv = 0;
  int damage = 0;
  int speed = 30;
  int _startLife = 0;  // the owner's starting life, given back by a reset

  Notification Attack1, Idle, ContinueIdle, Air, TakeOff, Land, ResetColours, Walk, Run, ContinueWalk, ContinueRun;
  int _animAttack = 0;  // a strike sends its attack notification only while this is 0

  // The owner's activation state.
  int wobject_on() const;
  void SetWobjectOn(int value);

  // One tick while the owner is active.
  void Update();

  void SetWalk() { Walk.Raise(*this); }
  void SetRun() { Run.Raise(*this); }
  void SetAttack() { Attack1.Raise(*this); }
  void SetContinueWalk() { ContinueWalk.Raise(*this); }
  void SetContinueRun() { ContinueRun.Raise(*this); }
  void SetIdle() { Idle.Raise(*this); }
  void SetContinueIdle() { ContinueIdle.Raise(*this); }
  void SetAir() { Air.Raise(*this); }
  void SetTakeOff() { TakeOff.Raise(*this); }
  void SetLand() { Land.Raise(*this); }
  void SetOrgColour() { ResetColours.Raise(*this); }
  // The next strike sends no attack notification.
  void SetHitWait() { _animAttack = 1; }
  // A new mood length: 500 to 950 ticks.
  static int GetMoodDistance();
  // Both contact flags set.
  bool soverlap() const { return TouchingWiz && AttackWiz; }
  bool Has(MovementTypes t) const { return (_moveTypes & static_cast<int>(t)) != 0; }

  void DecideMood();
  // Starts a strike when both contact flags are set; answers whether it did.
  bool Attack();
  void StartJump();
  void MovingJump();
  void EndJump();
  void DecideDirectionRoaming();
  void SetNewDirFrom(int dir);
  void SetNewDir0();
  void SetNewDir2();
  void SetNewDir3();
  void DecideDirectionAttach() { SetDirToWiz(); }
  void SetDirToWiz();
  // The movement step with divisor speed (half of it while running); the controller's flags.
  ck::CollisionFlags Move();
  // The end of a death where the dead do not stay: back to the start, hidden, counting down.
  void ResetPos();

 private:
  // Moves the controller by a vector and reads the position back.
  ck::CollisionFlags MoveBy(const ck::Vector3& v);
  float LocalY() const;
  void TurnModel();
  MobWorld* world() const;
  MobCommon* _owner = nullptr;
  int _ownWobjectOn = 0;  // without an owner (machine tests)
};
