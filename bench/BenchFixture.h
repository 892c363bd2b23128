#pragma once
// Level 1 built and playing, as after the level start, for the benchmarks of play.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/XNATest.h"

// Starts a new game at level 1 and runs frames until it plays. On failure the benchmark is
// marked skipped and false comes back.
inline bool StartLevelOne(benchmark::State& state) {
  ck::Log::SetTerminal(false);
  ResetGameStatics();
  RegisterGameScenes();
  BeginGame(1);
  for (int i = 0; i < 30 && PlatformerGame::_gameMode != GameMode::Playing; ++i) ck::Engine::Get().FrameWithOneTick();
  if (PlatformerGame::_gameMode == GameMode::Playing && XNATest::game && MapLoad::gMapState) return true;
  state.SkipWithError("level 1 did not start");
  return false;
}
