#pragma once
// The skull family and the acid monster: Skull (a turret that turns toward the wizard and
// shoots), SmallSkull (a chaser on a slanted course), KingSkull (a slow chaser with a health bar
// that shoots on a timer) and Acid (a small chaser).
#include "mobs/MobCommon.h"

class Skull : public MobCommon {
 public:
  static constexpr int kLife = 10;
  Skull(std::shared_ptr<Map> map, std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start, FireList* fire, int height,
        int index);
  int _type = 0;  // the variant: the number above the generator; 1 never flashes red
  int _fireCounter = 100;

 protected:
  bool ReadsNormalColour() const override { return _type != 1; }
};

class SmallSkull : public MobCommon {
 public:
  static constexpr int kLife = 5;
  SmallSkull(std::shared_ptr<Map> map, std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start,
             std::shared_ptr<Wizard> wizard, FireList* fire, int height, int index);
  int statn = 0;  // 1 while the skull heads back toward its start
};

class KingSkull : public MobCommon {
 public:
  static constexpr int kLife = 80;
  KingSkull(std::shared_ptr<Map> map, std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start,
            std::shared_ptr<Wizard> wizard, FireList* fire, int height, int index);
  int _fireCounter = 100;
  int statn = 0;
  ck::Handle<ck::ui::Slider> _healthBar;
};

class Acid : public MobCommon {
 public:
  static constexpr int kLife = 3;
  Acid(std::shared_ptr<Map> map, std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start,
       std::shared_ptr<Wizard> wizard, FireList* fire, int height, int index);
  int statn = 0;
};
