// Level scene speed: building a dense 90 x 90 level (parse, layers, 8,100 cells of scene objects),
// one fog evaluation frame over half of its tiles, and a rendered frame of level 1 from the
// wizard's start at 1280 x 720 offscreen with two rendering threads.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "game/XNATest.h"
#include "platform/Window.h"
#include "render/Renderer.h"
#include "world/GameScreen.h"
#include "world/KeyLinks.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/LevelKeys.h"
#include "world/Map.h"
#include "world/MapTile.h"
#if __has_include("content/Content.h")
#include "content/Content.h"
// Decides which branch of RegisterTiles is compiled: with the content header present the game's
// own pieces are registered, otherwise the simple ones built below.
#define CK_HAS_CONTENT 1
#endif

namespace {

#ifndef CK_HAS_CONTENT
// Pieces shaped like the game's: merged geometry, a light group, colliders; items with a model.
void RegisterStandInTiles() {
  auto mesh = std::make_shared<ck::Mesh>();
  mesh->positions = {{-2.5f, 0.6f, -2.5f}, {2.5f, 0.6f, -2.5f}, {2.5f, 0.6f, 2.5f}, {-2.5f, 0.6f, 2.5f}};
  // A 5 x 5 square at height 0.6. With this winding the edges 0-2 and 0-1 have a cross product
  // along +Y, so the face points up.
  mesh->indices = {0, 2, 1, 0, 3, 2};
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  auto material = std::make_shared<ck::Material>();
  // The lambdas capture the shared pointers by value: the prefabs are built after this function
  // has returned, and the copies keep the one mesh and material alive for all of them.
  auto piece = [mesh, material](ck::GameObject& root) {
    ck::GameObject* floor = ck::GameObject::Create("Floor", &root.transform());
    auto* r = ck::GameObject::Create("_Combined", &floor->transform())->AddComponent<ck::MeshRenderer>();
    r->mesh = mesh;
    r->sharedMaterial = material;
    ck::GameObject::Create("Light", &root.transform());
    auto* box = ck::GameObject::Create("Colliders", &root.transform())->AddComponent<ck::BoxCollider>();
    // Centre 0.3 and height 0.6 put the top of the box at 0.6, level with the drawn square.
    box->center = ck::Vector3(0, 0.3f, 0);
    box->size = ck::Vector3(5, 0.6f, 5);
  };
  auto item = [mesh, material](ck::GameObject& root) {
    ck::GameObject* floor = ck::GameObject::Create("Floor", &root.transform());
    ck::GameObject* model = ck::GameObject::Create("Model", &floor->transform());
    model->tag = "Model";
    auto* r = model->AddComponent<ck::MeshRenderer>();
    r->mesh = mesh;
    r->sharedMaterial = material;
  };
  for (const char* set : {"Tiles1", "Tiles2"}) {
    const std::string base = std::string("Prefabs/") + set + "/";
    for (int n = 1; n < 100; ++n) ck::Resources::RegisterPrefab(base + "floor" + std::to_string(n), piece);
    for (const char* p : {"Stairs", "lower", "lower2", "base", "miniMap", "miniMap2", "exit", "bridge1", "bridge2"})
      ck::Resources::RegisterPrefab(base + p, piece);
  }
  for (const char* i : {"gold_coins", "Bottle1", "Bottle2", "Bottle3", "Star", "skull_gen", "Web"})
    ck::Resources::RegisterPrefab(std::string("Prefabs/") + i, item);
}
#endif

void RegisterTiles() {
#ifdef CK_HAS_CONTENT
  content::RegisterAllContent();
#else
  RegisterStandInTiles();
#endif
}

// Every cell of the grid holds something: floors, raised blocks, stairs, water and items.
std::string DenseLevel() {
  const std::string pattern = "ffffgFFFhf~~fSFvfGFFfdff";
  std::string text;
  for (int y = 0; y < 90; ++y) {
    // The pattern has 24 characters and 7 shares no factor with 24, so any 24 neighbouring cells
    // of a row use the whole pattern; the next row starts 3 further on. Cell (1, 0) takes index 7,
    // an 'F'.
    for (int x = 0; x < 90; ++x) text += pattern[static_cast<size_t>((x * 7 + y * 3) % pattern.size())];
    text += "\n";
  }
  return text;
}

std::string ColourText() {
  // Six letters among 18 characters: a row of 90 runs through the pattern five times, which gives
  // 30 cells with a letter and 60 blank.
  const std::string pattern = "  r  b W  A   g  y";
  std::string text;
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < 90; ++x) text += pattern[static_cast<size_t>((x * 5 + y) % pattern.size())];
    text += "\n";
  }
  return text;
}

// The least state a map needs to be built, without a PlatformerGame. The constructor must run
// before Build, which dereferences the gMapState made here; the destructor clears the statics for
// the next benchmark.
struct LevelWorld {
  LevelWorld() {
    ck::Log::SetTerminal(false);
    ResetGameStatics();
    RegisterTiles();
    ck::SceneManager::Register("Bench", [](ck::Scene&) { ck::GameObject::Create("World"); });
    ck::SceneManager::LoadSceneNow("Bench");
    MapState& s = MapLoad::GetOrCreate();
    s.levelTiles = "Tiles1";
    s._wizard = std::make_shared<Wizard>(s);
    s._gameScreen = std::make_shared<GameScreen>();
    s._gameScreen->Init("");
    s._gameScreen->CopyToStatic();
  }
  ~LevelWorld() { ResetGameStatics(); }
  // Parses and builds the level; the scene of the one before is thrown away first.
  Map& Build(const std::string& level, const std::string& colours) {
    MapState& s = *MapLoad::gMapState;
    s._level = std::make_shared<Level>();
    s._level->ParseFile(level);
    s._levelColour = std::make_shared<LevelColour>();
    s._levelColour->Load(colours);
    s._levelKeys = std::make_shared<LevelKeys>();
    // Needs the listKey that ParseFile filled above, and must come before Map::Load, which
    // receives the paired keys.
    BuildKeyLinks(s._level->listKey, *s._levelKeys);
    s._map = std::make_shared<Map>();
    s._map->LoadContent("Tiles");
    s._map->Load(s._level, s._levelKeys, s._levelColour);
    return *s._map;
  }
};

void BM_BuildDenseLevel(benchmark::State& state) {
  LevelWorld world;
  const std::string level = DenseLevel(), colours = ColourText();
  world.Build(level, colours);  // the tile sets make their meshes the first time
  size_t objects = 0;
  for (auto _ : state) {
    // The old map is taken down off the clock, and the pending destroys are carried out here, so
    // that the timed part is the build alone.
    state.PauseTiming();
    MapLoad::gMapState->_map.reset();
    MapLoad::gMapState->_gameScreen->ResetMap();
    ck::Engine::Get().ProcessDestroys();
    state.ResumeTiming();
    Map& map = world.Build(level, colours);
    benchmark::DoNotOptimize(&map);
    objects = map.TileCount();
  }
  state.counters["tiles"] = static_cast<double>(objects);
}
// A fixed count, because the library's own search for one looks at timed seconds and would not see
// how long the paused teardown takes.
BENCHMARK(BM_BuildDenseLevel)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ApplyFogFrame(benchmark::State& state) {
  LevelWorld world;
  Map& map = world.Build(DenseLevel(), ColourText());
  Wizard& wiz = *MapLoad::gMapState->_wizard;
  // The middle of the grid: with cells of 5 units, 225 / 5 gives column 45 and (2.5 + 222.5) / 5
  // gives row 45.
  wiz.mapPosition = ck::Vector2(225, -222.5f);
  const bool walking = state.range(0) != 0;
  for (int i = 0; i < 6; ++i) map.ApplyFog();  // every tile in its band
  float step = 0;
  for (auto _ : state) {
    // He swings 40 units, or 8 cells, to either side, between x = 185 and 265; at 0.05 radians a
    // step a full swing takes about 126 iterations.
    if (walking) wiz.mapPosition.x = 225 + 40 * std::sin(step += 0.05f);  // bands change as he walks
    // Set before the call so that the iterations all measure the same kind of frame, whatever the
    // call leaves in the counter.
    map._applyFogCounter = 3;
    map.ApplyFog();  // the fourth frame: the odd-numbered half
  }
  state.counters["tiles"] = static_cast<double>(map.TileCount() / 2);
}
// Argument 0 has the wizard standing still, 1 has him walking.
BENCHMARK(BM_ApplyFogFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_LevelOneFrame(benchmark::State& state) {
  // The environment must be set before the window opens, as SDL and the software rasteriser read
  // it when they start. The last argument 1 forces two threads over the caller's setting, while
  // the 0 below keeps a driver already chosen.
  setenv("LP_NUM_THREADS", "2", 1);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  ck::Log::SetTerminal(false);
  ResetGameStatics();
  ck::WindowOptions o;
  o.width = 1280;
  o.height = 720;
  o.hidden = true;
  // With vsync on, a frame could wait for the display and the time would measure its refresh rate.
  o.vsync = false;
  std::string error;
  auto window = ck::Window::Open(o, &error);
  if (!window) {
    state.SkipWithError(("no offscreen window: " + error).c_str());
    return;
  }
  ck::InputFeed::SetScreenSize(1280, 720);
  // Made after the window because the renderer needs its OpenGL context.
  auto renderer = std::make_unique<ck::GLRenderer>();
  RegisterTiles();
  RegisterGameScenes();
  XNATest::game = std::make_unique<PlatformerGame>();
  MapState& s = MapLoad::GetOrCreate();
  s._lv = 50;
  s._currentlevel = 1;
  PlatformerGame::levelIndex = 1;
  // The mode and level are set before the scene loads; the frames below then carry the game from
  // NextLevel to Playing.
  PlatformerGame::_gameMode = GameMode::NextLevel;
  ck::SceneManager::LoadSceneNow("Inside");
  // 120 frames of 0.02 s are 2.4 s of game time; the mode is checked afterwards so that a level
  // that failed to start is reported, not timed.
  for (int i = 0; i < 120; ++i) ck::Engine::Get().Frame(0.02);
  if (PlatformerGame::_gameMode != GameMode::Playing) {
    state.SkipWithError("level 1 did not start");
    return;
  }
  for (int i = 0; i < 6; ++i) s._map->ApplyFog();
  for (auto _ : state) {
    ck::Engine::Get().Frame(1.0 / 60.0);
    renderer->RenderFrame(window->drawableWidth(), window->drawableHeight());
    // Waits until the drawing is complete; without it the clock could stop with work still queued.
    glFinish();
  }
  // The figures of the last frame rendered, read before the renderer goes.
  state.counters["drawCalls"] = renderer->stats().drawCalls;
  state.counters["instances"] = renderer->stats().instances;
  // The renderer is released while the window and its context still exist.
  renderer.reset();
  ResetGameStatics();
  window.reset();
}
// Wall time, because the rasteriser's threads do much of the work and the processor time of the
// calling thread would miss it.
BENCHMARK(BM_LevelOneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

}  // namespace
