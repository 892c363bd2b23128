#pragma once
// The wandering melee monsters: Spider walks straight lines; SpiderKing also guards its home.
#include "mobs/MobCommon.h"

class Spider : public MobCommon {
 public:
  static constexpr int kLife = 5;
  static constexpr const char* animIdle = "Idle";
  static constexpr const char* animWalk = "Walk";
  static constexpr const char* animAttack = "Attack";
  static constexpr const char* animDeath = "Death";
  static constexpr const char* animHit = "Idle";
  static const MobTraits kTraits;
  Spider(MobWorld& world, ck::Vector2 start, int height, int index);
};

class SpiderKing : public MobCommon {
 public:
  static constexpr int kLife = 50;
  static const MobTraits kTraits;
  SpiderKing(MobWorld& world, ck::Vector2 start, int height, int index);
  int distance = 0;  // moving ticks in the current guard cycle
  ck::Handle<ck::ui::Slider> _healthBar;
};
