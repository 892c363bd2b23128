// Registering the game's content, and instantiating the pieces of a dense 90 x 90 level.
#include "content/Content.h"

#include <benchmark/benchmark.h>

#include <string>

#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"

static void BM_RegisterAllContent(benchmark::State& state) {
  for (auto _ : state) {
    ck::Resources::Clear();
    content::RegisterAllContent();
    benchmark::DoNotOptimize(ck::Resources::Count());
  }
}
BENCHMARK(BM_RegisterAllContent)->Unit(benchmark::kMillisecond);

// Every cell a floor piece (shapes varied as in a maze), every fourth a base, every ninth an item.
static void BM_InstantiateDenseLevel(benchmark::State& state) {
  ck::Resources::Clear();
  content::RegisterAllContent();
  const char* items[] = {"Prefabs/gold_coins", "Prefabs/Star", "Prefabs/Bottle1", "Prefabs/key_gold_1"};
  // Warm the shared meshes once, as the first level of a run does.
  for (int s = 1; s <= 47; ++s)
    ck::GameObject::DestroyImmediate(ck::Resources::Instantiate("Prefabs/Tiles1/floor" + std::to_string(s)));
  for (auto _ : state) {
    state.PauseTiming();
    ck::SceneManager::Reset();  // throwing the last level away is not part of building one
    state.ResumeTiming();
    ck::GameObject* world = ck::GameObject::Create("WorldMap");
    for (int y = 0; y < 90; ++y)
      for (int x = 0; x < 90; ++x) {
        int shape = 1 + (x * 7 + y * 13) % 47;
        ck::GameObject* g =
            ck::Resources::Instantiate("Prefabs/Tiles1/floor" + std::to_string(shape), &world->transform());
        g->transform().SetLocalPosition({5.0f * x + 2.5f, content::kGroundPieceY, 2.5f - 5.0f * y});
        if ((x + y) % 4 == 0) ck::Resources::Instantiate("Prefabs/Tiles1/wall/base", &g->transform());
        if ((x * 3 + y) % 9 == 0) ck::Resources::Instantiate(items[(x + y) % 4], &world->transform());
      }
    benchmark::DoNotOptimize(world);
  }
  ck::SceneManager::Reset();
  state.SetItemsProcessed(state.iterations() * 8100);
}
BENCHMARK(BM_InstantiateDenseLevel)->Unit(benchmark::kMillisecond);

// First use of every floor shape of both sets: the cost of building their meshes.
static void BM_BuildFloorMeshes(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    ck::Resources::Clear();
    ck::SceneManager::Reset();
    content::RegisterAllContent();
    state.ResumeTiming();
    for (const std::string& set : content::TileSetNames())
      for (int s = 1; s <= 47; ++s)
        ck::GameObject::DestroyImmediate(ck::Resources::Instantiate("Prefabs/" + set + "/floor" + std::to_string(s)));
  }
}
BENCHMARK(BM_BuildFloorMeshes)->Unit(benchmark::kMillisecond);
