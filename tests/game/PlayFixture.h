#pragma once
// Set-ups shared by the tests that play: a level text from a few rows, a fresh game with a level
// queued for its start, and the clean slate around a replay.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Resources.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/XNATest.h"

// A 90 × 90 level text whose first rows are lines, every row padded with spaces.
inline std::string Grid(std::vector<std::string> lines) {
  std::string out;
  lines.resize(90);
  for (auto& l : lines) {
    l.resize(90, ' ');
    out += l + "\n";
  }
  return out;
}

// Queues a level for its start as the level select does: full life, the level chosen and the
// level start next. Nothing is built until the play scene opens.
inline MapState& QueueLevel(int level) {
  MapState& s = MapLoad::GetOrCreate();
  s._lv = 50;
  s._currentlevel = level;
  PlatformerGame::levelIndex = level;
  PlatformerGame::_gameMode = GameMode::NextLevel;
  return s;
}

// A new game (the scenes registered, a fresh PlatformerGame) with a level queued for its start.
inline MapState& NewGameAtLevel(int level) {
  RegisterGameScenes();
  XNATest::game = std::make_unique<PlatformerGame>();
  return QueueLevel(level);
}

// Clears the game's statics, the input and the level 1 texts a replay may have registered (one
// reset covers them all).
inline void ClearReplayState() { ResetGameStatics(); }
