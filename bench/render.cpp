// Frame time of the renderer at 1280 x 720 with SDL's offscreen driver (Mesa's software
// rasteriser, no display): an empty frame (sky only), the demonstration room, and the room's
// pieces scaled up to a level of 90 x 90 = 8,100 floor-and-wall cells, at quality levels 0, 3, 5.
// Each frame ends with glFinish, so the time includes the rasterising threads' work.
// "x_empty" is the frame's time over the empty frame's (the empty frame runs first).
// Rasteriser threads: LP_NUM_THREADS=2 bench_render (two cores) or unset (one per core).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

#include "demo/DemoScene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "platform/Window.h"
#include "render/Quality.h"
#include "render/Renderer.h"

namespace {

struct Gpu {
  std::unique_ptr<ck::Window> window;
  std::unique_ptr<ck::GLRenderer> renderer;
  Gpu() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ck::WindowOptions o;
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

void Load(const std::string& name, std::function<void(ck::Scene&)> build) {
  ck::SceneManager::Register(name, std::move(build));
  ck::SceneManager::LoadSceneNow(name);
}

// Renders frames of the loaded scene; the engine's frame (behaviours: candles flicker, the cube
// turns) runs too, as in the game.
double RunFrames(benchmark::State& state, int quality) {
  Gpu& g = G();
  if (!g.renderer) {
    state.SkipWithError("no OpenGL context");
    return 0;
  }
  ck::QualitySettings::SetQualityLevel(quality);
  int w = g.window->drawableWidth(), h = g.window->drawableHeight();
  int hook = ck::Engine::Get().AddHook(ck::EnginePhase::Render, [&] { g.renderer->RenderFrame(w, h); });
  for (int i = 0; i < 3; ++i) {  // uploads and batches are built once, outside the timing
    ck::Engine::Get().Frame(1.0 / 60.0);
    glFinish();
  }
  ck::RenderStats stats;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    ck::Engine::Get().Frame(1.0 / 60.0);
    glFinish();
    stats = g.renderer->stats();
  }
  double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ck::Engine::Get().RemoveHook(hook);
  ck::QualitySettings::SetQualityLevel(3);
  state.counters["draws"] = stats.drawCalls;
  state.counters["instances"] = stats.instances;
  state.counters["static"] = static_cast<double>(g.renderer->staticPieces());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  return state.iterations() > 0 ? secs / static_cast<double>(state.iterations()) : 0.0;
}

void SetRatio(benchmark::State& state, double seconds) {
  if (gEmptySeconds > 0) state.counters["x_empty"] = seconds / gEmptySeconds;
}

void BM_EmptyFrame(benchmark::State& state) {
  Load("BenchEmpty", [](ck::Scene& s) {
    ck::BuildDemoMaze(s, 0);  // sky, fog, lights and the camera; no cells
  });
  gEmptySeconds = RunFrames(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_EmptyFrame)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DemoRoom(benchmark::State& state) {
  Load("BenchRoom", [](ck::Scene& s) { ck::BuildDemoRoom(s); });
  SetRatio(state, RunFrames(state, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_DemoRoom)->Arg(3)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Maze8100Cells(benchmark::State& state) {
  Load("BenchMaze", [](ck::Scene& s) { ck::BuildDemoMaze(s, 90); });
  SetRatio(state, RunFrames(state, static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Maze8100Cells)->Arg(0)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The game hides and shows cells by distance every few frames: each frame a tenth of the level
// (810 cells) is hidden and the tenth hidden the frame before is shown again, so the static
// batches of the touched chunks are rebuilt every frame.
void BM_Maze8100CellsWithVisibilityChurn(benchmark::State& state) {
  Load("BenchMazeChurn", [](ck::Scene& s) { ck::BuildDemoMaze(s, 90); });
  ck::GameObject* level = ck::SceneManager::ActiveScene().Find("Level");
  std::vector<ck::GameObject*> cells;
  for (auto& c : level->children()) cells.push_back(c.get());
  size_t band = 0, bands = 10;
  int hook = ck::Engine::Get().AddHook(ck::EnginePhase::FrameBegin, [&] {
    size_t per = cells.size() / bands;
    for (size_t i = 0; i < per; ++i) cells[band * per + i]->SetActive(true);
    band = (band + 1) % bands;
    for (size_t i = 0; i < per; ++i) cells[band * per + i]->SetActive(false);
  });
  RunFrames(state, 3);
  ck::Engine::Get().RemoveHook(hook);
  for (auto* c : cells) c->SetActive(true);
}
BENCHMARK(BM_Maze8100CellsWithVisibilityChurn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
