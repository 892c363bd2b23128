// The costs of the map interactions during play: a playing tick of level 1 while its platform
// moves (one step and up to two grid writes that refresh the compact form), working a lever
// (the lamps of every lever of the level and the platform chain queued), and a key swap.
#include <benchmark/benchmark.h>

#include "BenchFixture.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "game/XNATest.h"
#include "world/Map.h"
#include "world/TileType.h"

namespace {

// Level 1's platform and its raising lever.
constexpr int kPlatX = 33, kPlatY = 29, kLeverX = 32, kLeverY = 29;

void BM_PlayingTickWhileAPlatformMoves(benchmark::State& state) {
  if (!StartLevelOne(state)) return;
  PlatformerGame& game = *XNATest::game;
  MapState& s = *MapLoad::gMapState;
  int v = 2;
  for (auto _ : state) {
    if (s._map->platformToMove.empty()) {
      s._wizard->SetPlatforms(kPlatX, kPlatY, v);
      v = 3 - v;
    }
    game.Update();
  }
  ResetGameStatics();
}
BENCHMARK(BM_PlayingTickWhileAPlatformMoves)->Unit(benchmark::kMicrosecond);

void BM_WorkingALever(benchmark::State& state) {
  if (!StartLevelOne(state)) return;
  MapState& s = *MapLoad::gMapState;
  Wizard& w = *s._wizard;
  const ck::Vector2 lever(kLeverX * 16.0f, kLeverY * 16.0f);
  for (auto _ : state) {
    w._pickeupkey = 0;
    s._map->platformToMove.clear();
    w.PickUpKey(lever);
  }
  ResetGameStatics();
}
BENCHMARK(BM_WorkingALever)->Unit(benchmark::kMicrosecond);

void BM_KeySwap(benchmark::State& state) {
  if (!StartLevelOne(state)) return;
  MapState& s = *MapLoad::gMapState;
  Wizard& w = *s._wizard;
  // Two cells of the start hall holding keys of their own, swapped back and forth.
  s._map->wputworldblock(6 * 16, 8 * 16, ToCode(tileType::Key1));
  s._map->wputworldblock(7 * 16, 8 * 16, ToCode(tileType::Key2));
  int i = 0;
  for (auto _ : state) {
    const int x = 6 + (i++ & 1);
    w.PickUpKeyItem(ck::Vector2(x * 16.0f, 8 * 16.0f), tileType::Key1);
    if (s._map->_itemsToUpdate) s._map->_itemsToUpdate->clear();
  }
  ResetGameStatics();
}
BENCHMARK(BM_KeySwap)->Unit(benchmark::kMicrosecond);

}  // namespace
