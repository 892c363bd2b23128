// Fireballs and the display: one playing tick of level 1 with the full quota of wizard
// fireballs in flight (re-armed as they burst), the fireballs' own step alone, and the frame-rate
// governor's step.
#include "game/Fire.h"

#include <benchmark/benchmark.h>

#include "BenchFixture.h"
#include "engine/scene/Scene.h"
#include "frontend/Settings.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "game/XNATest.h"

namespace {

// Keeps 19 fireballs flying from the wizard in eight directions.
void Rearm(MapState& s) {
  static const ck::Vector3 dirs[8] = {{1, 0, 0},
                                      {-1, 0, 0},
                                      {0, 0, 1},
                                      {0, 0, -1},
                                      {0.7071f, 0, 0.7071f},
                                      {-0.7071f, 0, 0.7071f},
                                      {0.7071f, 0, -0.7071f},
                                      {-0.7071f, 0, -0.7071f}};
  int k = 0;
  while (Fire::Launch(s._fire, 19, s._wizard->mapPosition, s._wizard->height, dirs[k++ % 8])) {
  }
}

void BM_PlayingTickWithNineteenFireballs(benchmark::State& state) {
  if (!StartLevelOne(state)) return;
  Settings::Soundfx = false;
  MapState& s = *MapLoad::gMapState;
  PlatformerGame& game = *XNATest::game;
  for (auto _ : state) {
    Rearm(s);
    game.Update();
  }
  ResetGameStatics();
}
BENCHMARK(BM_PlayingTickWithNineteenFireballs)->Unit(benchmark::kMicrosecond);

void BM_FireballStepsOfATick(benchmark::State& state) {
  if (!StartLevelOne(state)) return;
  Settings::Soundfx = false;
  MapState& s = *MapLoad::gMapState;
  for (auto _ : state) {
    Rearm(s);
    for (auto& f : s._fire)
      if (f->wobject_on() != 0) f->Update();
  }
  ResetGameStatics();
}
BENCHMARK(BM_FireballStepsOfATick)->Unit(benchmark::kMicrosecond);

void BM_DisplayStep(benchmark::State& state) {
  if (!StartLevelOne(state)) return;
  Settings::Soundfx = false;
  PlatformerGame& game = *XNATest::game;
  for (auto _ : state) game.Draw();
  ResetGameStatics();
}
BENCHMARK(BM_DisplayStep)->Unit(benchmark::kMicrosecond);

}  // namespace
