#pragma once
// The fire generator: it never moves, and shoots along a pattern of directions.
#include <array>

#include "mobs/MobCommon.h"

class Ball : public MobCommon {
 public:
  static constexpr int kLife = 10;
  Ball(std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start, FireList* fire, int height, int index);

  int _startx = 0, _starty = 0;  // the generator cell
  int _type = 0;                 // the firing pattern, read from the key layer at every start
  int _dir = 0;
  static constexpr std::array<int, 8> dx{-1, 0, 1, 1, 1, 0, -1, -1};
  static constexpr std::array<int, 8> dy{1, 1, 1, 0, -1, -1, -1, 0};
  int _fireCounter = 100;
};
