// Per-frame costs of the engine services: posing animated monsters, and laying out and
// collecting a menu screen for drawing and hit-testing.
#include <benchmark/benchmark.h>

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"

using namespace ck;

namespace {

// The first and last keys of each part are equal, so the loop closes without a jump. The key paths
// start at the object that holds the Animation, which is why Monster has to build a "Model" child
// with parts of exactly these names.
std::shared_ptr<AnimationClip> Walk() {
  auto c = std::make_shared<AnimationClip>("walk", WrapMode::Loop);
  for (const char* part : {"Model/LegL", "Model/LegR", "Model/ArmL", "Model/ArmR", "Model/Head"}) {
    c->RotationEuler(part, 0, {-30, 0, 0}).RotationEuler(part, 0.5f, {30, 0, 0}).RotationEuler(part, 1, {-30, 0, 0});
    c->Position(part, 0, {0, 0, 0}).Position(part, 0.5f, {0, 0.1f, 0}).Position(part, 1, {0, 0, 0});
  }
  return c;
}

// Both clips are shared by all the monsters through the pointers; only the object tree and the
// Animation component are made anew for each.
GameObject* Monster(int i, const std::shared_ptr<AnimationClip>& walk, const std::shared_ptr<AnimationClip>& idle) {
  GameObject* m = GameObject::Create("MobK" + std::to_string(i));
  GameObject* model = GameObject::Create("Model", &m->transform());
  for (const char* part : {"LegL", "LegR", "ArmL", "ArmR", "Head"}) GameObject::Create(part, &model->transform());
  auto* a = m->AddComponent<Animation>();
  a->AddClip(walk);
  a->AddClip(idle);
  a->Play("walk");
  return m;
}

// 200 monsters, half of them always in a cross-fade: one rendered frame of animation.
void BM_AnimateMonsters(benchmark::State& state) {
  SceneManager::Reset();
  Engine::Get().Reset();
  auto walk = Walk();
  auto idle = Walk();
  // Idle has the same keys as walk, so a fade poses as many tracks on both sides. The rename has
  // to come before the monsters are built, because CrossFade asks for the clip by name.
  idle->name = "idle";
  std::vector<Animation*> anims;
  for (int i = 0; i < 200; ++i) anims.push_back(Monster(i, walk, idle)->GetComponent<Animation>());
  // Update is called directly below, without an engine frame, so the time step is set by hand.
  Time::deltaTime = 1.0f / 60;
  int frame = 0;
  for (auto _ : state) {
    for (size_t i = 0; i < anims.size(); ++i) {
      // Even monsters start a fade every 30 frames: to idle at frame 0, to walk at 30, to idle at
      // 60. At 1/60 s a frame, 30 frames are the 0.5 s of the fade, so one ends as the next
      // begins.
      if (i % 2 == 0 && frame % 30 == 0) anims[i]->CrossFade(frame % 60 ? "walk" : "idle", 0.5f);
      anims[i]->Update();
    }
    ++frame;
  }
  SceneManager::Reset();
}
BENCHMARK(BM_AnimateMonsters)->Unit(benchmark::kMicrosecond);

// The level select: 4 panels of 5 level buttons (each with lock and star pictures), arrows,
// settings widgets; collected for drawing and hit-tested once, as a frame with a mouse move.
void BM_MenuFrame(benchmark::State& state) {
  SceneManager::Reset();
  Engine::Get().Reset();
  InputFeed::SetScreenSize(1280, 720);
  ui::Canvas* canvas = ui::CreateCanvas();
  GameObject* root = &canvas->gameObject();
  for (int p = 0; p < 4; ++p) {
    auto* panel = ui::AddGrid(root, "Panel" + std::to_string(p), {ui::Anchor::Center, {0, 0}, {1000, 400}}, {180, 180},
                              {10, 10}, 5);
    for (int n = 1; n <= 5; ++n) {
      // Names run on across the panels while labels restart: the third button of panel 2 is
      // ButtonLevel13 with the label 3.
      auto* b = ui::AddButton(&panel->gameObject(), "ButtonLevel" + std::to_string(p * 5 + n), std::to_string(n), {});
      ui::AddImage(&b->gameObject(), "Lock", {ui::Anchor::Center, {0, 0}, {64, 64}});
      ui::AddImage(&b->gameObject(), "Stars", {ui::Anchor::Bottom, {0, 0}, {120, 40}});
    }
    if (p > 0) panel->gameObject().SetActive(false);
  }
  ui::AddButton(root, "Prev", "<", {ui::Anchor::Left, {20, 0}, {80, 80}});
  ui::AddButton(root, "Next", ">", {ui::Anchor::Right, {-20, 0}, {80, 80}});
  ui::AddSlider(root, "ZoomSlider", {ui::Anchor::Bottom, {0, -60}, {400, 30}}, 0, 10, 5, true);
  ui::AddToggle(root, "MusicOnCheck", "Music", {ui::Anchor::BottomLeft, {20, -20}, {200, 40}});
  // Declared outside the loop because the counter after it reads the size of the last collected
  // list.
  std::vector<ui::DrawItem> items;
  float x = 0;
  for (auto _ : state) {
    ui::CollectDrawList(items);
    // The pointer sweeps right in steps of 7 up to 1204, then returns to 0, so it stays on the
    // 1280 wide screen.
    x = x > 1200 ? 0 : x + 7;
    InputFeed::MouseMove({x, 360});
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["items"] = static_cast<double>(items.size());
  SceneManager::Reset();
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
