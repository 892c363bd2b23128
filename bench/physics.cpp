// Physics over a full 90 × 90 level: about 30,000 boxes (floor slabs and their bases, walls,
// posts, raised blocks, stairs), a few hundred cell triggers, and 300 monsters, each a character
// controller with a trigger sphere around it.
#include "engine/physics/Physics.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

using namespace ck;

namespace {

constexpr float kGroundTop = -4.125f;
constexpr float kRaisedTop = -1.8975f;

struct Rng {
  uint32_t s;
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  int Range(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
};

GameObject* Box(const char* name, Transform* parent, const Vector3& at, const Vector3& size, bool trigger = false) {
  GameObject* g = GameObject::Create(name, parent);
  g->transform().SetLocalPosition(at);
  auto* b = g->AddComponent<BoxCollider>();
  b->size = size;
  b->isTrigger = trigger;
  return g;
}

struct Level {
  std::vector<CharacterController*> mobs;
  std::vector<Vector3> dirs;
  std::vector<GameObject*> pieces;
  size_t boxes = 0;
};

Level level;

Level& BuildLevel() {
  if (!level.mobs.empty()) return level;
  SceneManager::Reset();
  Physics::Reset();
  GameObject* world = GameObject::Create("WorldMap");
  Rng rng{12345};
  std::vector<int> kind(90 * 90);
  for (int& k : kind) {
    int r = rng.Range(100);
    k = r < 30 ? 1 : (r < 38 ? 2 : (r < 40 ? 3 : 0));  // wall, raised, stairs, floor
  }
  const float rise = kRaisedTop - kGroundTop;
  for (int x = 0; x < 90; ++x)
    for (int y = 0; y < 90; ++y) {
      int k = kind[static_cast<size_t>(x * 90 + y)];
      GameObject* piece = GameObject::Create("MapTile", &world->transform());
      piece->isStatic = true;
      piece->transform().SetLocalPosition({5.0f * x + 2.5f, kGroundTop, 2.5f - 5.0f * y});
      level.pieces.push_back(piece);
      Transform* p = &piece->transform();
      Box("Floor", p, {0, -0.25f, 0}, {5, 0.5f, 5});
      Box("Base", p, {0, -1.5f, 0}, {5, 2, 5});
      if (k == 1) {
        Box("Wall", p, {0, 2.5f, 0}, {5, 5, 5});
        Box("Front", p, {0, 2.5f, 2.4f}, {5, 5, 0.2f});
      } else if (k == 2) {
        Box("Raised", p, {0, rise * 0.5f, 0}, {5, rise, 5});
        Box("Post", p, {2.3f, rise + 1.0f, 2.3f}, {0.4f, 2, 0.4f});
      } else if (k == 3) {
        GameObject* s = GameObject::Create("Stairs", p);
        s->transform().SetLocalPosition({0, rise * 0.5f, 0});
        s->transform().SetLocalEulerAngles({0, 90.0f * rng.Range(4), 0});
        s->AddComponent<RampCollider>()->size = {5, rise, 5};
      } else {
        Box("Post", p, {2.3f, 1.5f, 2.3f}, {0.4f, 3, 0.4f});
        if (rng.Range(10) == 0) Box("Door0000", p, {0, 1.5f, 0}, {5, 3, 5}, true);  // cell triggers
        if (rng.Range(10) == 0) Box("Coin", p, {0, 0.5f, 0}, {1, 1, 1}, true);
      }
    }
  level.boxes = Physics::ColliderCount();
  // 300 monsters on floor cells.
  int placed = 0;
  for (int i = 0; placed < 300 && i < 90 * 90; i = (i + 37) % (90 * 90)) {
    if (kind[static_cast<size_t>(i)] != 0) {
      kind[static_cast<size_t>(i)] = -1;
      continue;
    }
    kind[static_cast<size_t>(i)] = -1;
    int x = i / 90, y = i % 90;
    GameObject* mob = GameObject::Create("MobS" + std::to_string(placed), &world->transform());
    mob->SetLayer(9);
    mob->transform().SetLocalPosition({5.0f * x + 2.5f, kGroundTop, 2.5f - 5.0f * y});
    auto* cc = mob->AddComponent<CharacterController>();
    cc->radius = 0.8f;
    cc->height = 2.0f;
    cc->center = {0, 1, 0};
    cc->stepOffset = 0.7f;
    auto* sense = mob->AddComponent<SphereCollider>();
    sense->center = {0, 1, 0};
    sense->radius = 1.6f;
    sense->isTrigger = true;
    level.mobs.push_back(cc);
    static const Vector3 dirs[8] = {{1, 0, 0},  {1, 0, 1},   {0, 0, 1},  {-1, 0, 1},
                                    {-1, 0, 0}, {-1, 0, -1}, {0, 0, -1}, {1, 0, -1}};
    level.dirs.push_back(dirs[placed % 8] * 0.1f);
    ++placed;
  }
  for (int i = 0; i < 10; ++i)
    for (auto* cc : level.mobs) cc->Move({0, -0.2f, 0});
  Physics::RunTriggerPass();
  return level;
}

// Every monster moves once, the way the game moves them: one tenth of a unit along its heading,
// gravity when it is off the ground; back and forth so the scene stays the same over the runs.
void MoveAll(Level& level, float sign) {
  for (size_t i = 0; i < level.mobs.size(); ++i) {
    CharacterController* cc = level.mobs[i];
    Vector3 m = level.dirs[i] * sign;
    if (!cc->isGrounded()) m.y -= 0.06f;
    cc->Move(m);
  }
}

void BM_Move300Controllers(benchmark::State& state) {
  Level& level = BuildLevel();
  float sign = 1;
  for (auto _ : state) {
    MoveAll(level, sign);
    sign = -sign;
  }
  state.counters["colliders"] = static_cast<double>(level.boxes);
  state.counters["controllers"] = static_cast<double>(level.mobs.size());
}
BENCHMARK(BM_Move300Controllers)->Unit(benchmark::kMicrosecond);

void BM_TriggerPass(benchmark::State& state) {
  Level& level = BuildLevel();
  float sign = 1;
  for (auto _ : state) {
    state.PauseTiming();
    MoveAll(level, sign);
    sign = -sign;
    state.ResumeTiming();
    Physics::RunTriggerPass();
  }
  state.counters["contacts"] = static_cast<double>(Physics::ContactCount());
}
BENCHMARK(BM_TriggerPass)->Unit(benchmark::kMicrosecond);

// One game tick's physics: every monster moves, then the trigger pass.
void BM_TickOfPhysics(benchmark::State& state) {
  Level& level = BuildLevel();
  float sign = 1;
  for (auto _ : state) {
    MoveAll(level, sign);
    sign = -sign;
    Physics::RunTriggerPass();
  }
}
BENCHMARK(BM_TickOfPhysics)->Unit(benchmark::kMicrosecond);

void BM_RaycastAcrossTheLevel(benchmark::State& state) {
  BuildLevel();
  Rng rng{7};
  RaycastHit hit;
  int hits = 0;
  for (auto _ : state) {
    Vector3 o(rng.Range(450), kGroundTop + 1.0f, -static_cast<float>(rng.Range(450)));
    Vector3 d(static_cast<float>(rng.Range(200)) - 100.0f, 0, static_cast<float>(rng.Range(200)) - 100.0f);
    hits += Physics::Raycast(o, d, hit, 100.0f) ? 1 : 0;
  }
  benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_RaycastAcrossTheLevel)->Unit(benchmark::kMicrosecond);

// Distance culling switches bands of cells off and on as the wizard walks: two rows of 90 cells
// leave the physics world and come back.
void BM_SwitchTwoRowsOffAndOn(benchmark::State& state) {
  Level& level = BuildLevel();
  int row = 0;
  for (auto _ : state) {
    for (int k = 0; k < 2; ++k)
      for (int x = 0; x < 90; ++x) level.pieces[static_cast<size_t>(x * 90 + (row + k) % 90)]->SetActive(false);
    Physics::SyncTransforms();
    for (int k = 0; k < 2; ++k)
      for (int x = 0; x < 90; ++x) level.pieces[static_cast<size_t>(x * 90 + (row + k) % 90)]->SetActive(true);
    Physics::SyncTransforms();
    row = (row + 2) % 90;
  }
}
BENCHMARK(BM_SwitchTwoRowsOffAndOn)->Unit(benchmark::kMicrosecond);

// Registering the level's colliders and putting them in the grid, as at a level start.
void BM_BuildLevelColliders(benchmark::State& state) {
  level = Level{};  // its objects go with the reset
  for (auto _ : state) {
    state.PauseTiming();
    SceneManager::Reset();
    GameObject* world = GameObject::Create("WorldMap");
    state.ResumeTiming();
    for (int x = 0; x < 90; ++x)
      for (int y = 0; y < 90; ++y) {
        GameObject* piece = GameObject::Create("MapTile", &world->transform());
        piece->transform().SetLocalPosition({5.0f * x + 2.5f, kGroundTop, 2.5f - 5.0f * y});
        Box("Floor", &piece->transform(), {0, -0.25f, 0}, {5, 0.5f, 5});
        Box("Base", &piece->transform(), {0, -1.5f, 0}, {5, 2, 5});
        Box("Wall", &piece->transform(), {0, 2.5f, 0}, {5, 5, 1});
        Box("Post", &piece->transform(), {2.3f, 1.5f, 2.3f}, {0.4f, 3, 0.4f});
      }
    Physics::SyncTransforms();
  }
  state.counters["colliders"] = static_cast<double>(Physics::ColliderCount());
  SceneManager::Reset();
}
BENCHMARK(BM_BuildLevelColliders)->Unit(benchmark::kMillisecond)->Iterations(3);

// Many overlapping triggers: monsters made as the templates make them (a controller and a trigger
// box around it) standing in knots of 16, every one's trigger overlapping every other's in its
// knot; three contacts for each two of a knot (each trigger with the other's capsule, and the two
// triggers).
struct Crowd {
  std::vector<GameObject*> bodies;
  std::vector<Vector3> homes;
};

Crowd BuildCrowd(int bodies) {
  level = Level{};  // its objects go with the reset
  SceneManager::Reset();
  Physics::Reset();
  Crowd crowd;
  constexpr int kKnot = 16;
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(bodies) / kKnot)));
  for (int i = 0; i < bodies; ++i) {
    const int knot = i / kKnot;
    const float jitter = 0.05f * static_cast<float>(i % kKnot);
    Vector3 at(10.0f * static_cast<float>(knot % side) + jitter, 0, 10.0f * static_cast<float>(knot / side) - jitter);
    GameObject* g = GameObject::Create("MobK" + std::to_string(i));
    g->SetLayer(9);
    g->transform().SetPosition(at);
    auto* cc = g->AddComponent<CharacterController>();
    cc->radius = 0.55f;
    cc->height = 1.3f;
    auto* sense = g->AddComponent<BoxCollider>();
    sense->size = {1.265f, 1.365f, 1.265f};
    sense->isTrigger = true;
    crowd.bodies.push_back(g);
    crowd.homes.push_back(at);
  }
  Physics::RunTriggerPass();
  return crowd;
}

// A pass over a crowd that stands still: every contact is found again, none begins or ends.
void BM_TriggerPassCrowdStill(benchmark::State& state) {
  Crowd crowd = BuildCrowd(static_cast<int>(state.range(0)));
  for (auto _ : state) Physics::RunTriggerPass();
  state.counters["bodies"] = static_cast<double>(crowd.bodies.size());
  state.counters["contacts"] = static_cast<double>(Physics::ContactCount());
  SceneManager::Reset();
}
BENCHMARK(BM_TriggerPassCrowdStill)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

// A pass over a crowd on the move: each pass one body in eight steps out of its knot or back in,
// so a few thousand contacts end or begin.
void BM_TriggerPassCrowdChurn(benchmark::State& state) {
  Crowd crowd = BuildCrowd(static_cast<int>(state.range(0)));
  bool out = false;
  for (auto _ : state) {
    state.PauseTiming();
    out = !out;
    for (size_t i = 0; i < crowd.bodies.size(); i += 8)
      crowd.bodies[i]->transform().SetPosition(crowd.homes[i] + Vector3(out ? 4.0f : 0.0f, 0, 0));
    state.ResumeTiming();
    Physics::RunTriggerPass();
  }
  state.counters["bodies"] = static_cast<double>(crowd.bodies.size());
  SceneManager::Reset();
}
BENCHMARK(BM_TriggerPassCrowdChurn)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

}  // namespace
