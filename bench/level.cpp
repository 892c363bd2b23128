// Reading levels: parsing a dense 90 × 90 level text, pairing its key annotations, loading a
// colour file, and the level tool's dump of it.
#include "world/Level.h"

#include <benchmark/benchmark.h>

#include <string>

#include "world/KeyLinks.h"
#include "world/LevelCheck.h"
#include "world/LevelColour.h"
#include "world/LevelKeys.h"

namespace {

// Every cell used: rows of floor, items and monsters, with a numbered row every third line
// (doors, keys, teleporters, switches and platforms), 89 lines of 90 characters.
std::string DenseLevel() {
  const std::string pattern = "fFgGhiIlLtTrRoOpPyYuUeEvV_^[]";
  std::string text;
  for (int y = 0; y < 90; ++y) {
    std::string line;
    for (int x = 0; x < 90; ++x) {
      if (y < 87 && y % 3 == 0)
        line += static_cast<char>('1' + (x % 9));
      else
        line += pattern[(x + y) % pattern.size()];
    }
    text += line + "\n";
  }
  return text;
}

std::string DenseColours() {
  const std::string letters = "wrbgyamekWRBGYAMEKC ";
  std::string text;
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < 90; ++x) text += letters[(x * 7 + y) % letters.size()];
    text += "\n";
  }
  return text;
}

void BM_ParseDenseLevel(benchmark::State& state) {
  const std::string text = DenseLevel();
  for (auto _ : state) {
    Level level;
    level.ParseFile(text);
    benchmark::DoNotOptimize(level.AllValues.data());
  }
}
BENCHMARK(BM_ParseDenseLevel)->Unit(benchmark::kMicrosecond);

void BM_PairKeyLinks(benchmark::State& state) {
  Level level;
  level.ParseFile(DenseLevel());
  state.counters["records"] = static_cast<double>(level.listKey.size());
  for (auto _ : state) {
    LevelKeys keys;
    BuildKeyLinks(level.listKey, keys);
    benchmark::DoNotOptimize(keys.AllValues().data());
  }
}
BENCHMARK(BM_PairKeyLinks)->Unit(benchmark::kMicrosecond);

void BM_LoadColours(benchmark::State& state) {
  const std::string text = DenseColours();
  for (auto _ : state) {
    LevelColour colour;
    colour.Load(text);
    benchmark::DoNotOptimize(colour.AllValues.data());
  }
}
BENCHMARK(BM_LoadColours)->Unit(benchmark::kMicrosecond);

void BM_DumpLevel(benchmark::State& state) {
  const std::string text = DenseLevel();
  const std::string colours = DenseColours();
  for (auto _ : state) {
    bool ok = false;
    benchmark::DoNotOptimize(DumpLevelJson(text, &colours, false, ok));
  }
}
BENCHMARK(BM_DumpLevel)->Unit(benchmark::kMillisecond);

}  // namespace
