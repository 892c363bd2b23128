#pragma once
// The knight of the knight generators. The number above the generator picks one of five
// variants: its model, life, damage, how it moves and how its animations are played (named clips
// for 0 and 5 and up, the animator's "State" number for 1 and 2, switches for 3 and 4). Its
// behaviour is the mood machine (AI.h); the knight turns the machine's notifications into
// animations and takes the hits.
#include "mobs/AI.h"
#include "mobs/MobCommon.h"

class Knight : public MobCommon {
 public:
  static constexpr const char* animIdle = "idle";
  static constexpr const char* animWalk = "walk";
  static constexpr const char* animAttack = "punch";
  static constexpr const char* animDeath = "death";
  static constexpr const char* animHit = "hit";
  static constexpr const char* animRun = "run";

  enum class Style { Clips, StateNumber, Switches };

  static const MobTraits kTraits;
  Knight(MobWorld& world, ck::Vector2 start, int height, int index);

  // Life and blow of a variant (variants outside 0..4 are weak walkers: 5 and 1).
  static int LifeOf(int variant);
  static int DamageOf(int variant);
  // What a variant can do: Attack, Idle and Run for most; 3 flies too; 4 flies but never runs.
  static int MovementOf(int variant);
  // "Prefabs/knight" for a variant of 0 or less, else "Prefabs/knight_{n}".
  static std::string ResourceOf(int variant);
  static Style StyleOf(int variant);

  AI _AI;
  ck::Vector2 ordStartPosition{0, 0};  // the generator cell
  int _type = 0;                       // the variant
  int damage = 0;
  ck::Handle<ck::Animator> _animat;
  ck::Handle<ck::GameObject> _flames;
  ck::Handle<ck::GameObject> _aniObj;  // the object that carries _anim or _animat
  bool _isWalking = false, _isAir = false, _isTakeOff = false, _isLand = false, _isRunning = false;

  // The contact flags live in the mood machine.
  bool GetTouchingWiz() const override { return _AI.TouchingWiz; }
  void SetTouchingWiz(bool on) override { _AI.TouchingWiz = on; }
  bool GetAttackWiz() const override { return _AI.AttackWiz; }
  void SetAttackWiz(bool on) override { _AI.AttackWiz = on; }
  void Hit(int damage) override;
  void Draw() override;

  // Activation: start at the generator (standing on a raised cell), one fade step, back to
  // waiting; the update is the mood machine's.
  void Start() override;
  void Creat() override;
  void Put() override;
  void Update() override { _AI.Update(); }
  // The mood machine, made once the object is (construction's last step).
  void SetUpMind();

  // Finds the animation player or animator and the flames (hidden), once.
  void GetAnimation();
  Style style() const { return StyleOf(_type); }

  // The notification handlers.
  void Walk();
  void Run();
  void ContWalk();
  void ContRun();
  void Idle();
  void Attack();
  void Death();
  void Hurt();
  void Air();
  void TakeOff();
  void Land();
  void ResetColors();

  // "State" goes through 1 (walk) on its way to any other value; SubState is set before State.
  void SetAnimatValue(int value);
  void SetAnimatValue(int value, int subValue);

  // The knight's colour: the main colour of every renderer not on layer 13.
  void SetMainColours(const ck::Color& c);

 private:
  bool ClipsAvailable() const;
  bool AnimatorAvailable() const;
  void SwitchOn(const char* name);
  // The flying notifications: switch the clip on unless its own flag is set, then only it.
  void FlyState(bool& own, const char* name);
};
