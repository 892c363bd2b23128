#pragma once
// The fire generator: a stationary, killable turret that turns through a fixed pattern of
// directions and shoots a fireball every 102 ticks along the next one.
#include <array>

#include "mobs/MobCommon.h"

class Ball : public MobCommon {
 public:
  static constexpr int kLife = 10;
  static const MobTraits kTraits;
  Ball(MobWorld& world, ck::Vector2 start, int height, int index);

  int _startx = 0, _starty = 0;  // the generator cell
  int _type = 0;                 // the firing pattern, read from the key layer at every start
  int _dir = 0;
  static constexpr std::array<int, 8> dx{-1, 0, 1, 1, 1, 0, -1, -1};
  static constexpr std::array<int, 8> dy{1, 1, 1, 0, -1, -1, -1, 0};
  int _fireCounter = 100;

  // StartSkull: the pattern read again, no floor test, no colour.
  void Start() override;
  // CreatSkull: the fade counts without touching colours.
  void Creat() override;
  void Update() override;
  bool DoFire() override;
  void Hit(int damage) override;
  // The next direction of the pattern.
  void SetDir();
  // The shot's range: 100 for patterns 2 and above, else 50.
  int ShotRange() const { return _type >= 2 ? 100 : 50; }
  // The mirrored yaw table of the generators (radians).
  static float GeneratorYaw(const ck::Vector2& d);

 protected:
  bool Recolours() const override { return false; }
};
