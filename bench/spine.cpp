// The spine's costs: one playing tick of level 1 (budget 0.1 ms with every monster active),
// one rendered frame's game work, and composing the music at start-up.
#include <benchmark/benchmark.h>

#include "BenchFixture.h"
#include "content/Music.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "game/GameStatics.h"
#include "game/PlatformerGame.h"
#include "game/XNATest.h"

namespace {

void BM_PlayingTick(benchmark::State& state) {
  if (!StartLevelOne(state)) return;
  PlatformerGame& game = *XNATest::game;
  for (auto _ : state) game.Update();
  ResetGameStatics();
}
BENCHMARK(BM_PlayingTick)->Unit(benchmark::kMicrosecond);

void BM_PlayingFrameWithOneTick(benchmark::State& state) {
  if (!StartLevelOne(state)) return;
  for (auto _ : state) ck::Engine::Get().FrameWithOneTick();
  ResetGameStatics();
}
BENCHMARK(BM_PlayingFrameWithOneTick)->Unit(benchmark::kMicrosecond);

void BM_ComposeMusic(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ComposeDungeonMusic());
}
BENCHMARK(BM_ComposeMusic)->Unit(benchmark::kMillisecond);

}  // namespace
