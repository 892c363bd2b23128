// Monsters at speed: one playing tick of level 1 with 60 active monsters of the skull kinds, acid
// monsters and fire generators and 30 monster shots in flight; and a rendered frame of level 1 at
// 1280 x 720 offscreen with two software-rasteriser threads, with 20 animated monsters in view,
// beside the same view without them and an empty frame (sky only) of the same run. "x_empty" is
// a frame's time over the sky-only frame's; "x_without" the frame with monsters over the same
// view without them (the budget: under 3). "cpuMs" is the processor time of every thread of the
// process per frame (the rasteriser threads' work, which waiting for a core on a loaded machine
// does not inflate). LP_NUM_THREADS set in the environment replaces the two threads; with 0
// the rasterising runs inside the timed loop (`TimedFrames`) on the calling thread, so an
// instruction counter toggled on that function counts a frame's whole work.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

#include "BenchFixture.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "frontend/Settings.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/SimpleBall.h"
#include "game/Wizard.h"
#include "mobs/Ball.h"
#include "mobs/Skulls.h"
#include "platform/Window.h"
#include "render/Renderer.h"
#include "world/Level.h"
#include "world/Map.h"

namespace {

// The floor cells of the built level (plain ground floor), in reading order.
std::vector<ck::Vector2> FloorCells(const MapState& s) {
  std::vector<ck::Vector2> cells;
  for (int y = 5; y < Level::Rows; ++y)
    for (int x = 0; x < Level::Columns; ++x)
      if (s._level->GetConvertedValue(x, y) == 1) cells.emplace_back(static_cast<float>(x), static_cast<float>(y));
  return cells;
}

// A monster of kind k made at a cell and brought to life at once (started, faded in).
void AddActive(MapState& s, int k, const ck::Vector2& cell) {
  MobCommon* m = nullptr;
  switch (k % 5) {
    case 0:
      s._acid.push_back(std::make_shared<Acid>(s, cell, 100, static_cast<int>(s._acid.size())));
      m = s._acid.back().get();
      break;
    case 1:
      s._smallskull.push_back(std::make_shared<SmallSkull>(s, cell, 100, static_cast<int>(s._smallskull.size())));
      m = s._smallskull.back().get();
      break;
    case 2:
      s._KingSkull.push_back(std::make_shared<KingSkull>(s, cell, 100, static_cast<int>(s._KingSkull.size())));
      m = s._KingSkull.back().get();
      break;
    case 3:
      s._skull.push_back(std::make_shared<Skull>(s, cell, 100, static_cast<int>(s._skull.size())));
      m = s._skull.back().get();
      break;
    default:
      s._Ball.push_back(std::make_shared<Ball>(s, cell, 100, static_cast<int>(s._Ball.size())));
      m = s._Ball.back().get();
      break;
  }
  m->Start();
  for (int i = 0; i < 20 && m->wobject_on() != 1; ++i) m->Creat();
}

// Keeps n monster shots flying across the halls (ranges long enough to cross them).
void KeepShotsFlying(MapState& s, const std::vector<ck::Vector2>& from, int n) {
  static const ck::Vector2 dirs[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  int k = 0;
  while (s.ShotsInFlight() < n) {
    const ck::Vector2& c = from[static_cast<size_t>(k * 7) % from.size()];
    PlatformerGame::AddSimpleBall(s, ck::Vector2(5 * c.x + 2.5f, 2.5f - 5 * c.y), dirs[k % 4], 100, 1.0f / 3.0f, 400,
                                  5);
    ++k;
  }
}

void BM_PlayingTickWithSixtyMonstersAndThirtyShots(benchmark::State& state) {
  if (!StartLevelOne(state)) return;
  Settings::Soundfx = false;
  MapState& s = *MapLoad::gMapState;
  const std::vector<ck::Vector2> cells = FloorCells(s);
  for (int i = 0; i < 60; ++i) AddActive(s, i, cells[static_cast<size_t>(i * 11) % cells.size()]);
  s._lv = 1000000;  // the fight goes on however long it runs
  PlatformerGame& game = *XNATest::game;
  for (int i = 0; i < 5; ++i) game.Update();
  for (auto _ : state) {
    state.PauseTiming();
    KeepShotsFlying(s, cells, 30);
    s._lv = 1000000;
    state.ResumeTiming();
    game.Update();
  }
  int active = 0;
  auto count = [&active](const auto& list) {
    for (const auto& m : list) active += m->wobject_on() == 1;
  };
  count(s._acid);
  count(s._smallskull);
  count(s._KingSkull);
  count(s._skull);
  count(s._Ball);
  state.counters["active"] = active;
  state.counters["shots"] = s.ShotsInFlight();
  ResetGameStatics();
}
BENCHMARK(BM_PlayingTickWithSixtyMonstersAndThirtyShots)->Unit(benchmark::kMicrosecond);

// ---- frames

struct Screen {
  std::unique_ptr<ck::Window> window;
  std::unique_ptr<ck::GLRenderer> renderer;
};

bool OpenScreen(benchmark::State& state, Screen& sc) {
  setenv("LP_NUM_THREADS", "2", 0);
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
  sc.window = ck::Window::Open(o, &error);
  if (!sc.window) {
    state.SkipWithError(("no offscreen window: " + error).c_str());
    return false;
  }
  ck::InputFeed::SetScreenSize(1280, 720);
  sc.renderer = std::make_unique<ck::GLRenderer>();
  return true;
}

double gEmpty = 0;
double gWithout = 0;

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

void OneFrame(Screen& sc) {
  ck::Engine::Get().Frame(1.0 / 60.0);
  sc.renderer->RenderFrame(sc.window->drawableWidth(), sc.window->drawableHeight());
  glFinish();
}

// The measured frames alone (the warm-up compiles the shaders first), kept out of line so a
// profiler can be pointed at it.
[[gnu::noinline]] void TimedFrames(benchmark::State& state, Screen& sc) {
  for (auto _ : state) OneFrame(sc);
}

double TimeFrames(benchmark::State& state, Screen& sc) {
  for (int i = 0; i < 3; ++i) OneFrame(sc);
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ProcessCpuSeconds();
  TimedFrames(state, sc);
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double cpu = ProcessCpuSeconds() - cpuStart;
  const double n = static_cast<double>(state.iterations());
  const double per = n > 0 ? secs / n : 0;
  state.counters["drawCalls"] = sc.renderer->stats().drawCalls;
  state.counters["cpuMs"] = n > 0 ? 1000.0 * cpu / n : 0;
  state.counters["quality"] = ck::QualitySettings::GetQualityLevel();
  return per;
}

void BM_EmptyFrame(benchmark::State& state) {
  Screen sc;
  if (!OpenScreen(state, sc)) return;
  ck::SceneManager::Register("BenchEmpty", [](ck::Scene&) {
    ck::GameObject* cam = ck::GameObject::Create("Camera");
    cam->AddComponent<ck::Camera>();
  });
  ck::SceneManager::LoadSceneNow("BenchEmpty");
  gEmpty = TimeFrames(state, sc);
  sc.renderer.reset();
  ResetGameStatics();
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void LevelOneFrame(benchmark::State& state, int monsters) {
  Screen sc;
  if (!OpenScreen(state, sc)) return;
  RegisterGameScenes();
  XNATest::game = std::make_unique<PlatformerGame>();
  MapState& s = MapLoad::GetOrCreate();
  s._lv = 1000000;
  s._currentlevel = 1;
  PlatformerGame::levelIndex = 1;
  PlatformerGame::_gameMode = GameMode::NextLevel;
  ck::SceneManager::LoadSceneNow("Inside");
  for (int i = 0; i < 120; ++i) ck::Engine::Get().Frame(0.02);
  if (PlatformerGame::_gameMode != GameMode::Playing) {
    state.SkipWithError("level 1 did not start");
    return;
  }
  Settings::Soundfx = false;
  // Twenty monsters in front of the wizard, in the start hall, within the 50 units at which their
  // models show.
  const Wizard& w = *s._wizard;
  const ck::Vector3 fwd = w._go->transform().forward();
  const ck::Vector2 ahead =
      glm::length(ck::Vector2(fwd.x, fwd.z)) > 1e-3f ? glm::normalize(ck::Vector2(fwd.x, fwd.z)) : ck::Vector2(0, 1);
  const ck::Vector2 side(ahead.y, -ahead.x);
  for (int i = 0; i < monsters; ++i) {
    const float along = 6.0f + 3.0f * static_cast<float>(i / 5), across = -8.0f + 4.0f * static_cast<float>(i % 5);
    const ck::Vector2 p = w.mapPosition + ahead * along + side * across;
    AddActive(s, i, ck::Vector2(std::floor(p.x / 5.0f), std::floor((2.5f - p.y) / 5.0f + 0.5f)));
  }
  for (int i = 0; i < 6; ++i) s._map->ApplyFog();
  const double per = TimeFrames(state, sc);
  if (gEmpty > 0) state.counters["x_empty"] = per / gEmpty;
  if (monsters == 0) gWithout = per;
  if (monsters > 0 && gWithout > 0) state.counters["x_without"] = per / gWithout;
  int shown = 0;
  auto count = [&shown](const auto& list) {
    for (const auto& m : list) shown += m->_model && m->_model->activeInHierarchy();
  };
  count(s._acid);
  count(s._smallskull);
  count(s._KingSkull);
  count(s._skull);
  count(s._Ball);
  state.counters["modelsShown"] = shown;
  sc.renderer.reset();
  ResetGameStatics();
}

void BM_LevelOneFrameWithoutMonsters(benchmark::State& state) { LevelOneFrame(state, 0); }
BENCHMARK(BM_LevelOneFrameWithoutMonsters)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

void BM_LevelOneFrameWithTwentyMonstersInView(benchmark::State& state) { LevelOneFrame(state, 20); }
BENCHMARK(BM_LevelOneFrameWithTwentyMonstersInView)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
