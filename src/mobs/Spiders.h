#pragma once
// The wandering melee monsters. Spider walks straight lines and picks a new axis when it runs
// into something; it never seeks the wizard but strikes when he touches it. SpiderKing wanders
// the same way with a health bar, and guards its home: for the last 51 of every 151 moving ticks
// it heads for the wizard when he is within 30 units of its generator.
#include "mobs/MobCommon.h"

class Spider : public MobCommon {
 public:
  static constexpr int kLife = 5;
  static constexpr const char* animIdle = "Idle";
  static constexpr const char* animWalk = "Walk";
  static constexpr const char* animAttack = "Attack";
  static constexpr const char* animDeath = "Death";
  static constexpr const char* animHit = "Idle";
  Spider(MobWorld& world, ck::Vector2 start, int height, int index);
  static const MobTraits kTraits;
  void Update() override;
};

class SpiderKing : public MobCommon {
 public:
  static constexpr int kLife = 50;
  SpiderKing(MobWorld& world, ck::Vector2 start, int height, int index);
  static const MobTraits kTraits;
  void Update() override;
  void Hit(int damage) override;
  // Where a blocked king turns: x −1 → (0, 1), x 1 → (0, −1), (0, 1) → (1, 0), else (−1, 0).
  static ck::Vector2 TurnWhenBlocked(const ck::Vector2& d);

  int distance = 0;  // moving ticks in the current guard cycle
  ck::Handle<ck::ui::Slider> _healthBar;

 protected:
  void ShowHealth() override;
};
