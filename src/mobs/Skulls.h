#pragma once
// The skull family and the acid monster: Skull (a turret that turns toward the wizard and
// shoots), SmallSkull (a fast runner on a slanted course), KingSkull (a slow chaser with a health
// bar that shoots on a timer) and Acid (a small chaser, the king skull's walk without bar or shots).
#include "mobs/MobCommon.h"

class Skull : public MobCommon {
 public:
  static constexpr int kLife = 10;
  static const MobTraits kTraits;
  Skull(MobWorld& world, ck::Vector2 start, int height, int index);
  int _type = 0;  // the variant: the number above the generator; 1 never flashes red
  int _fireCounter = 100;

  // StartSkull: no floor test, no clip; hidden before the setter shows it again.
  void Start() override;
  void Update() override;
  // Armed after 101 ticks, it fires as soon as the wizard is within 100 units.
  bool DoFire() override;
  void Hit(int damage) override;

  // One step of the aim: the velocity of a critically damped smoothing of `from` toward `to`
  // (smooth time 0.3, top speed 1, a step of 1), from the current velocity `v`.
  static ck::Vector2 AimStep(const ck::Vector2& from, const ck::Vector2& to, const ck::Vector2& v);

 protected:
  bool Recolours() const override { return _type != 1; }
};

class SmallSkull : public MobCommon {
 public:
  static constexpr int kLife = 5;
  static const MobTraits kTraits;
  SmallSkull(MobWorld& world, ck::Vector2 start, int height, int index);
  int statn = 0;  // 1 while the skull heads back toward its start

  void Put() override;
  void Update() override;
  // The point beside the target the skull steers for: offsets (ox, oy) from the distances.
  static ck::Vector2 Offsets(const ck::Vector2& position, const ck::Vector2& target);
};

// The chasers that walk straight at the wizard: the king skull and the acid monster.
class Chaser : public MobCommon {
 public:
  int statn = 0;
  void Put() override;
  void Update() override;
  void Hit(int damage) override;

 protected:
  using MobCommon::MobCommon;
};

class KingSkull : public Chaser {
 public:
  static constexpr int kLife = 80;
  static const MobTraits kTraits;
  KingSkull(MobWorld& world, ck::Vector2 start, int height, int index);
  int _fireCounter = 100;
  ck::Handle<ck::ui::Slider> _healthBar;

  // From the first active tick the first shot comes after 51 ticks, then one every 152.
  bool DoFire() override;

 protected:
  void ShowHealth() override;
};

class Acid : public Chaser {
 public:
  static constexpr int kLife = 3;
  static const MobTraits kTraits;
  Acid(MobWorld& world, ck::Vector2 start, int height, int index);
};
