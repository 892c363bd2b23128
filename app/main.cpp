// Cinderkeep: wires the engine, the platform and the game together.
// Options, then the backends and the scenes, then the loop (headless or in a window).
#include <cstdio>

#include "DataFolder.h"
#include "Options.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "game/GameScenes.h"
#include "game/LoadMap.h"
#include "platform/DemoScene.h"
#include "platform/RunWindowed.h"

int main(int argc, char** argv) {
  AppOptions opt = ParseOptions(argc, argv);
  if (opt.help) {
    std::fputs(UsageText().c_str(), stdout);
    return 0;
  }
  if (!opt.errors.empty()) {
    for (auto& e : opt.errors) std::fprintf(stderr, "cinderkeep: %s\n", e.c_str());
    return 2;
  }
  DataFolderInfo data = OpenDataFolder(opt);
  RegisterGameScenes();
  LoadMap::overview = opt.view == "overview";
  ck::RegisterDemoScenes();
  if (!opt.scene.empty() && !ck::SceneManager::IsRegistered(opt.scene)) {
    std::fprintf(stderr, "cinderkeep: there is no scene \"%s\"\n", opt.scene.c_str());
    return 2;
  }
  // The first scene: the one asked for (--scene Demo: the demonstration room), else the game
  // from its title or, with --level, at that level.
  auto start = [&opt](bool /*windowed*/) {
    if (!opt.scene.empty())
      ck::SceneManager::LoadSceneNow(opt.scene);
    else
      BeginGame(opt.level);
  };

  if (opt.headless) {
    start(false);
    int64_t ticks = opt.ticks.value_or(150);
    while (ck::Time::tickCount < ticks) ck::Engine::Get().FrameWithOneTick();
    std::printf("cinderkeep: ran %lld ticks headless in scene \"%s\"; %s\n", static_cast<long long>(ck::Time::tickCount),
                ck::SceneManager::ActiveSceneName().c_str(), DescribeStore(data).c_str());
    return 0;
  }

  ck::WindowOptions w;
  w.width = opt.width;
  w.height = opt.height;
  w.fullscreen = opt.fullscreen;
  w.vsync = opt.vsync;
  w.screenshot = opt.screenshot;
  w.frames = opt.frames;
  w.fixedFrameTime = !opt.screenshot.empty();
  return ck::RunWindowed(w, [&] { start(true); });
}
