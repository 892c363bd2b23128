#pragma once
// The knight of the knight generators. The number above the generator picks one of five
// variants: its model, life, damage and how it moves.
#include "mobs/MobCommon.h"

class Knight : public MobCommon {
 public:
  static constexpr const char* animIdle = "idle";
  static constexpr const char* animWalk = "walk";
  static constexpr const char* animAttack = "punch";
  static constexpr const char* animDeath = "death";
  static constexpr const char* animHit = "hit";
  static constexpr const char* animRun = "run";

  static const MobTraits kTraits;
  Knight(MobWorld& world, ck::Vector2 start, int height, int index);

  // Life and blow of a variant (variants outside 0..4 are weak walkers: 5 and 1).
  static int LifeOf(int variant);
  static int DamageOf(int variant);
  // "Prefabs/knight" for a variant of 0 or less, else "Prefabs/knight_{n}".
  static std::string ResourceOf(int variant);

  ck::Vector2 ordStartPosition{0, 0};  // the generator cell
  int _type = 0;                       // the variant
  int damage = 0;
  ck::Handle<ck::Animator> _animat;
  ck::Handle<ck::GameObject> _flames;
  ck::Handle<ck::GameObject> _aniObj;  // the object that carries _anim or _animat

  // Finds the animation player or animator and the flames (hidden), once.
  void GetAnimation();
  bool _isWalking = false, _isAir = false, _isTakeOff = false, _isLand = false, _isRunning = false;
};
