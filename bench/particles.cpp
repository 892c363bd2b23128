// A rendered frame of level 1 from the wizard's start at 1280 x 720 (software rasteriser, two
// threads) with 0 or 20 particle emitters in view: brazier fires (the largest particles the game
// has) and fireball trails spread 3 to 14 units ahead of him, to see what the particles cost
// against the frame's budget of 16 ms.
#include "engine/scene/Particles.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "content/Content.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "game/XNATest.h"
#include "platform/Window.h"
#include "render/Renderer.h"
#include "world/Map.h"

namespace {

void BM_LevelOneFrameWithEmitters(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ck::Log::SetTerminal(false);
  ResetGameStatics();
  ck::WindowOptions o;
  o.width = 1280;
  o.height = 720;
  o.hidden = true;
  o.vsync = false;
  std::string error;
  auto window = ck::Window::Open(o, &error);
  if (!window) {
    state.SkipWithError(("no offscreen window: " + error).c_str());
    return;
  }
  ck::InputFeed::SetScreenSize(1280, 720);
  auto renderer = std::make_unique<ck::GLRenderer>();
  content::RegisterAllContent();
  RegisterGameScenes();
  XNATest::game = std::make_unique<PlatformerGame>();
  MapState& s = MapLoad::GetOrCreate();
  s._lv = 50;
  s._currentlevel = 1;
  PlatformerGame::levelIndex = 1;
  PlatformerGame::_gameMode = GameMode::NextLevel;
  ck::SceneManager::LoadSceneNow("Inside");
  for (int i = 0; i < 120; ++i) ck::Engine::Get().Frame(0.02);
  ck::GameObject* body = s._wizard ? s._wizard->_go.get() : nullptr;
  if (PlatformerGame::_gameMode != GameMode::Playing || !body) {
    state.SkipWithError("level 1 did not start");
    return;
  }
  for (int i = 0; i < 6; ++i) s._map->ApplyFog();

  // The emitters: in a fan before the wizard, at the height of his eye and a little below.
  const int emitters = static_cast<int>(state.range(0));
  ck::GameObject* holder = ck::GameObject::Create("BenchEmitters");
  const ck::Vector3 eye = body->transform().position(), ahead = body->transform().forward(),
                    side = body->transform().right();
  for (int i = 0; i < emitters; ++i) {
    const float along = 3.0f + 11.0f * static_cast<float>(i % 10) / 9.0f;
    const float across = (static_cast<float>(i % 5) - 2.0f) * 0.9f;
    ck::GameObject* at = ck::GameObject::Create("At", &holder->transform());
    at->transform().SetPosition(eye + ahead * along + side * across + ck::Vector3(0, i % 2 ? -0.6f : -1.2f, 0));
    ck::Particles::Attach(*at, i % 2 ? "FireballTrail" : "BrazierFlame");
  }
  for (int i = 0; i < 90; ++i) ck::Engine::Get().Frame(1.0 / 60.0);  // the fires have grown

  // The CPU time of every thread of the process (the rasteriser's among them): on a busy machine
  // the wall time says more about the neighbours than about the frame, this does not.
  auto processCpu = [] {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
  };
  int particles = 0, draws = 0;
  const double cpu0 = processCpu();
  for (auto _ : state) {
    ck::Engine::Get().Frame(1.0 / 60.0);
    renderer->RenderFrame(window->drawableWidth(), window->drawableHeight());
    glFinish();
    particles = renderer->stats().particles;
    draws = renderer->stats().drawCalls;
  }
  if (state.iterations() > 0)
    state.counters["cpuMsAllThreads"] = 1e3 * (processCpu() - cpu0) / static_cast<double>(state.iterations());
  state.counters["emitters"] = emitters;
  state.counters["particles"] = particles;
  state.counters["drawCalls"] = draws;
  renderer.reset();
  ResetGameStatics();
  window.reset();
}
BENCHMARK(BM_LevelOneFrameWithEmitters)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
