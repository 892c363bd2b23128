// Engine core speed: building a level-sized tree of prefabs, name look-ups in it, store writes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"

using namespace ck;

namespace {
constexpr int kCells = 90 * 90;

// A small tile prefab: the piece, its model with a mesh, a trigger, and every other one a lid.
void RegisterTilePrefabs() {
  // The library may enter a benchmark function several times while it settles the iteration count,
  // and several benchmarks call this, so the flag lets only the first call register.
  static bool done = false;
  if (done) return;
  done = true;
  // One empty mesh for both variants. The lambdas hold it by shared_ptr, so it outlives this
  // function.
  auto mesh = std::make_shared<Mesh>();
  for (int variant = 0; variant < 2; ++variant) {
    Resources::RegisterPrefab("Prefabs/Tiles1/red/floor" + std::to_string(variant), [mesh, variant](GameObject& root) {
      root.AddComponent<MeshRenderer>()->mesh = mesh;
      GameObject* model = GameObject::Create("Model", &root.transform());
      model->AddComponent<MeshRenderer>()->mesh = mesh;
      GameObject::Create("Trigger", &model->transform());
      if (variant == 1) GameObject::Create("Lid", &root.transform())->AddComponent<MeshRenderer>()->mesh = mesh;
    });
  }
}

GameObject* BuildLevel() {
  GameObject* world = GameObject::Create("World");
  for (int i = 0; i < kCells; ++i) {
    GameObject* tile =
        Resources::Instantiate(i % 2 ? "Prefabs/Tiles1/red/floor1" : "Prefabs/Tiles1/red/floor0", &world->transform());
    // Row then column, two digits each: i = 8099 gives 89 and 89, "Floor8989", the name the
    // look-ups below search for. Even tiles have 3 objects and odd ones 4 (the lid), so the tree
    // holds 4050 * 3 + 4050 * 4 + 1 = 28,351 with its root.
    tile->name = Format("Floor{0,2:D2}{1,2:D2}", i / 90, i % 90);
  }
  return world;
}

void BM_InstantiateLevelOfPrefabs(benchmark::State& state) {
  RegisterTilePrefabs();
  for (auto _ : state) {
    GameObject* world = BuildLevel();
    benchmark::DoNotOptimize(world);
    // The tree has to go before the next round or the scene would keep growing, but taking it down
    // is not part of this measurement.
    state.PauseTiming();
    GameObject::DestroyImmediate(world);
    state.ResumeTiming();
  }
  state.counters["prefabs"] = kCells;
  // Rate and invert together give seconds per prefab: the timed seconds divided by iterations *
  // 8100. At 81 ms a level that shows 10 microseconds.
  state.counters["per_prefab"] = benchmark::Counter(
      static_cast<double>(kCells), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantiateLevelOfPrefabs)->Unit(benchmark::kMillisecond);

void BM_DestroyLevelOfPrefabs(benchmark::State& state) {
  RegisterTilePrefabs();
  for (auto _ : state) {
    // The mirror of the benchmark above: here building is kept off the clock and only the teardown
    // is timed.
    state.PauseTiming();
    GameObject* world = BuildLevel();
    state.ResumeTiming();
    GameObject::DestroyImmediate(world);
  }
}
BENCHMARK(BM_DestroyLevelOfPrefabs)->Unit(benchmark::kMillisecond);

struct LevelTree {
  LevelTree() {
    RegisterTilePrefabs();
    world = BuildLevel();
  }
  // Runs when the benchmark function returns, after its timed loop, so neither building nor
  // destroying the tree counts towards a look-up.
  ~LevelTree() { GameObject::DestroyImmediate(world); }
  GameObject* world;
};

// Depth-first search by name for the last tile's trigger: the whole tree (about 30,000 objects).
void BM_FindDeepWorstCase(benchmark::State& state) {
  LevelTree level;
  for (auto _ : state) benchmark::DoNotOptimize(level.world->FindDeep("Floor8989"));
}
BENCHMARK(BM_FindDeepWorstCase)->Unit(benchmark::kMicrosecond);

// A name in the middle of the tree.
void BM_FindDeepMiddle(benchmark::State& state) {
  // "Floor4545" is tile 45 * 90 + 45 = 4095 of 8100, so about half the tiles come before it.
  LevelTree level;
  for (auto _ : state) benchmark::DoNotOptimize(level.world->FindDeep("Floor4545"));
}
BENCHMARK(BM_FindDeepMiddle)->Unit(benchmark::kMicrosecond);

// A child path under the root of 8,100 children, the last one.
void BM_FindPathLastChild(benchmark::State& state) {
  LevelTree level;
  for (auto _ : state) benchmark::DoNotOptimize(level.world->transform().Find("Floor8989/Model/Trigger"));
}
BENCHMARK(BM_FindPathLastChild)->Unit(benchmark::kMicrosecond);

// The global look-up over the active scene (the game's GameObject.Find).
void BM_GlobalFindWorstCase(benchmark::State& state) {
  LevelTree level;
  for (auto _ : state) benchmark::DoNotOptimize(GameObject::Find("Floor8989"));
}
BENCHMARK(BM_GlobalFindWorstCase)->Unit(benchmark::kMicrosecond);

void BM_FormatCellName(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    // The column comes first here, unlike in BuildLevel: i = 100 gives "Key1001#abc". The second %
    // 90 keeps both parts at two digits however long the loop runs.
    benchmark::DoNotOptimize(Format("{0}{1,2:D2}{2,2:D2}#{3}", "Key", i % 90, (i / 90) % 90, "abc"));
    ++i;
  }
}
BENCHMARK(BM_FormatCellName);

std::filesystem::path BenchStorePath() {
  static std::filesystem::path dir = [] {
    // mkdtemp writes the chosen name over the X's in place, so it needs this writable string and
    // not a literal.
    std::string tmpl = (std::filesystem::temp_directory_path() / "ck-bench-XXXXXX").string();
    return std::filesystem::path(mkdtemp(tmpl.data()));
  }();
  return dir / "cinderkeep.db";
}

// One committed write (its own transaction, WAL, synchronous=FULL) to a file store.
void BM_SqliteStoreWriteFullSync(benchmark::State& state) {
  Log::SetTerminal(false);
  auto store = OpenSqliteStore(BenchStorePath());
  int i = 0;
  for (auto _ : state) {
    // The names repeat after 100 rounds, so the store stays at 100 keys at most, while the value
    // changes with every write.
    store->SetInt("Level" + std::to_string(i % 100), i);
    ++i;
  }
  // Let go of the store before its folder is deleted.
  store.reset();
  std::filesystem::remove_all(BenchStorePath().parent_path());
}
BENCHMARK(BM_SqliteStoreWriteFullSync)->Unit(benchmark::kMicrosecond);

void BM_SqliteStoreRead(benchmark::State& state) {
  auto store = OpenSqliteStore(BenchStorePath());
  // Written before the clock starts, with the same 100 names the loop asks for. Building the name
  // string is part of each timed read.
  for (int i = 0; i < 100; ++i) store->SetInt("Level" + std::to_string(i), i);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("Level" + std::to_string(i++ % 100)));
  store.reset();
  std::filesystem::remove_all(BenchStorePath().parent_path());
}
BENCHMARK(BM_SqliteStoreRead);

void BM_MemoryStoreWrite(benchmark::State& state) {
  auto store = MakeMemoryStore();
  int i = 0;
  // The same loop as the SQLite write benchmark, so the gap between the two results is the price
  // of the file store.
  for (auto _ : state) {
    store->SetInt("Level" + std::to_string(i % 100), i);
    ++i;
  }
}
BENCHMARK(BM_MemoryStoreWrite);

}  // namespace
