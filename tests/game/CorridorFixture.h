// The wizard put down where a test needs him, and two rooms joined by a one-cell corridor:
// shared by the corner-steering and fireball-beside-a-wall tests.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "game/FirstPersonController.h"
#include "game/Replay.h"
#include "game/Wizard.h"
#include "world/GameScreen.h"

inline Wizard& Wiz() { return *MapLoad::gMapState->_wizard; }

// Puts the wizard at cell (x, y) (fractions allowed) at `height`, turned `yaw`, standing still.
inline void PutAt(float x, float y, int height, float yaw) {
  Wizard& w = Wiz();
  GameScreen::MoveWizard(w._go.get(), x * 32 + 6.5f, y * 32 + 6.5f, static_cast<float>(height));
  if (auto* kit = w._go->GetComponent<FirstPersonController>()) {
    kit->SetYawPitch(yaw, 0);
    kit->Halt();
  }
}

// Two rooms joined by a one-cell corridor on row 13 (cells 21 to 30), walls 3.7 units apart.
inline std::string TwoRooms() {
  std::vector<std::string> rows(17);
  for (int y = 10; y <= 16; ++y)
    rows[y] = std::string(10, ' ') + std::string(11, 'f') + std::string(10, ' ') + "ffffffffff";
  rows[13] = std::string(10, ' ') + "ffQfffffffffffffffffffffffffXff";
  return Grid(rows);
}

// Plays `level` (empty: level 1) with seed 3; from tick 60 on, once he stands in the scene,
// `step` runs after every tick (counted from 0 there) until it answers false.
inline void PlayFromTick60(const std::string& level, int64_t ticks, const std::function<bool(int64_t)>& step) {
  ReplayOptions o;
  o.levelText = level;
  o.ticks = ticks;
  o.seed = 3;
  bool going = true;
  o.afterTick = [&](int64_t t) {
    if (t >= 60 && going && MapLoad::gMapState->_wizard && MapLoad::gMapState->_wizard->_go) going = step(t - 60);
  };
  RunReplay(o);
}
