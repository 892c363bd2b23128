// The monsters at work: a playing tick with 60 active monsters of all nine kinds around the
// wizard (and the monster lists' step alone), and a rendered frame at 1280 x 720 with 20 animated
// knights and spiders in view, next to the empty frame (sky only) of the same run.
// Rasteriser threads: LP_NUM_THREADS=2 bench_melee (two cores) or unset (one per core).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "demo/DemoScene.h"
#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "frontend/Settings.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Replay.h"
#include "game/XNATest.h"
#include "mobs/Ball.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"
#include "mobs/Skulls.h"
#include "mobs/Spiders.h"
#include "platform/Window.h"
#include "render/Quality.h"
#include "render/Renderer.h"
#include "world/Layers.h"

namespace {

// A hall of 40 x 20 cells with the wizard in the middle of its south side (facing the exit in
// the north) and the given generators placed row by row in front of him, every `step` columns
// from x0 to x1 and every other row from y0; a knight ("n") takes the variants 0 to 4 in turn,
// written above it.
std::string Hall(const std::string& generators, int y0 = 8, int x0 = 14, int x1 = 47, int step = 3) {
  std::vector<std::string> rows(90, std::string(90, ' '));
  for (int y = 6; y < 26; ++y)
    for (int x = 10; x < 50; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = 'f';
  rows[5][30] = 'f';
  rows[6][30] = 'X';
  rows[25][30] = 'Q';
  size_t i = 0;
  int knights = 0;
  for (int y = y0; y < 24 && i < generators.size(); y += 2)
    for (int x = x0; x < x1 && i < generators.size(); x += step) {
      const char g = generators[i++];
      rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = g;
      if (g == 'n') rows[static_cast<size_t>(y - 1)][static_cast<size_t>(x)] = static_cast<char>('0' + knights++ % 5);
    }
  std::string text;
  for (const std::string& r : rows) text += r + "\n";
  return text;
}

MapState& World() { return *MapLoad::gMapState; }

int Active() {
  int n = 0;
  auto count = [&](const auto& list) {
    for (const auto& m : list)
      if (m && m->wobject_on() == 1) ++n;
  };
  MapState& s = World();
  count(s._acid);
  count(s._KingSkull);
  count(s._smallskull);
  count(s._spider);
  count(s._knight);
  count(s._spiderKing);
  count(s._Boss);
  count(s._skull);
  count(s._Ball);
  return n;
}

// Starts the hall as level 1 and runs ticks until its monsters have woken.
bool StartHall(benchmark::State& state, const std::string& hall, int wanted) {
  ck::Log::SetTerminal(false);
  ResetGameStatics();
  UseLevelTexts(hall, std::nullopt);
  RegisterGameScenes();
  BeginGame(1);
  for (int i = 0; i < 200 && (PlatformerGame::_gameMode != GameMode::Playing || Active() < wanted); ++i)
    ck::Engine::Get().FrameWithOneTick();
  if (PlatformerGame::_gameMode != GameMode::Playing || !XNATest::game) {
    state.SkipWithError("the hall did not start");
    return false;
  }
  if (Active() < wanted) {
    state.SkipWithError("the monsters did not wake");
    return false;
  }
  Settings::Soundfx = false;
  return true;
}

// 60 generators, every kind: knights of every variant, spiders, spider kings, a boss, skulls,
// small and king skulls, acid monsters and fire generators.
const std::string kMixed =
    "nnnnnnnnnnn"  // 11 knights (variant 0)
    "iiiiiiiiiii"  // 11 spiders
    "kkkkkjaaaaa"  // 5 spider kings, a boss, 5 acid monsters
    "tttttrrrrrl"  // 5 small skulls, 5 king skulls, a skull
    "lllllll,,,,"  // 7 skulls, 4 fire generators
    "iiiiinnnnn";  // 5 spiders, 5 knights

void BM_PlayingTickWith60MixedMonsters(benchmark::State& state) {
  if (!StartHall(state, Hall(kMixed), 50)) return;
  PlatformerGame& game = *XNATest::game;
  for (auto _ : state) {
    World()._lv = 1000000;  // the wizard outlives every blow and shot
    game.Update();
  }
  state.counters["active"] = Active();
  ResetGameStatics();
}
BENCHMARK(BM_PlayingTickWith60MixedMonsters)->Unit(benchmark::kMicrosecond);

void BM_MonsterListsOf60MixedMonsters(benchmark::State& state) {
  if (!StartHall(state, Hall(kMixed), 50)) return;
  PlatformerGame& game = *XNATest::game;
  for (auto _ : state) {
    World()._lv = 1000000;
    game.UpdateWorldLists();
  }
  state.counters["active"] = Active();
  ResetGameStatics();
}
BENCHMARK(BM_MonsterListsOf60MixedMonsters)->Unit(benchmark::kMicrosecond);

// ---- frames --------------------------------------------------------------------------------

struct Gpu {
  std::unique_ptr<ck::Window> window;
  std::unique_ptr<ck::GLRenderer> renderer;
  Gpu() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ck::WindowOptions o;
    o.width = 1280;
    o.height = 720;
    o.hidden = true;
    o.vsync = false;
    std::string error;
    window = ck::Window::Open(o, &error);
    if (window) renderer = std::make_unique<ck::GLRenderer>();
  }
};

Gpu& G() {
  static Gpu g;
  return g;
}

double gEmptySeconds = 0.0;

// Runs frames until the loading screen of the level start is over and the eye sees the level.
bool PastTheLoadingScreen() {
  auto loading = [] {
    for (const ck::Camera* c : ck::RenderRegistry::cameras())
      if (c->cullingMask == kMaskLoading) return true;
    return false;
  };
  for (int i = 0; i < 400 && loading(); ++i) ck::Engine::Get().Frame(0.02);
  return !loading();
}

// Renders frames of what is loaded, with the engine's frame (the game's ticks and behaviours, the
// animations) running as in play; the seconds per frame.
double RunFrames(benchmark::State& state) {
  Gpu& g = G();
  if (!g.renderer) {
    state.SkipWithError("no OpenGL context");
    return 0;
  }
  const int w = g.window->drawableWidth(), h = g.window->drawableHeight();
  const int hook = ck::Engine::Get().AddHook(ck::EnginePhase::Render, [&] { g.renderer->RenderFrame(w, h); });
  for (int i = 0; i < 3; ++i) {
    ck::Engine::Get().Frame(1.0 / 60.0);
    glFinish();
  }
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    if (MapLoad::gMapState) World()._lv = 1000000;
    ck::Engine::Get().Frame(1.0 / 60.0);
    glFinish();
  }
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ck::Engine::Get().RemoveHook(hook);
  state.counters["draws"] = g.renderer->stats().drawCalls;
  state.counters["meshes"] = g.renderer->stats().dynamicMeshes;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  return state.iterations() > 0 ? secs / static_cast<double>(state.iterations()) : 0.0;
}

void BM_EmptyFrame(benchmark::State& state) {
  G();
  ck::SceneManager::Register("BenchEmpty", [](ck::Scene& s) { ck::BuildDemoMaze(s, 0); });
  ck::SceneManager::LoadSceneNow("BenchEmpty");
  ck::QualitySettings::SetQualityLevel(3);
  gEmptySeconds = RunFrames(state);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same hall seen from the same start with no monster in it: what the 20 creatures add is
// the difference from this frame.
double gHallSeconds = 0.0;
void BM_HallFrameWithoutMonsters(benchmark::State& state) {
  G();
  if (!StartHall(state, Hall(""), 0)) return;
  if (!PastTheLoadingScreen()) {
    state.SkipWithError("the loading screen stayed");
    return;
  }
  ck::QualitySettings::SetQualityLevel(3);
  gHallSeconds = RunFrames(state);
  ResetGameStatics();
}
BENCHMARK(BM_HallFrameWithoutMonsters)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameWith20AnimatedKnightsAndSpiders(benchmark::State& state) {
  G();
  // Ten knights of the five variants and ten spiders in the hall right before the wizard's eyes
  // (4 to 8 cells ahead, at most 3 to either side: in the field of view and within the 50 units
  // at which their models show).
  if (!StartHall(state, Hall("nininininininininini", 17, 27, 34, 1), 20)) return;
  if (!PastTheLoadingScreen()) {
    state.SkipWithError("the loading screen stayed");
    return;
  }
  ck::QualitySettings::SetQualityLevel(3);
  const double secs = RunFrames(state);
  if (gEmptySeconds > 0) state.counters["x_empty"] = secs / gEmptySeconds;
  if (gHallSeconds > 0) state.counters["x_without"] = secs / gHallSeconds;
  state.counters["active"] = Active();
  ResetGameStatics();
}
BENCHMARK(BM_FrameWith20AnimatedKnightsAndSpiders)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
