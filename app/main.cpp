// Cinderkeep: wires the engine, the platform and the game together.
#include <cstdio>

#include "DataFolder.h"
#include "Options.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "game/GameScenes.h"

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
  BeginGame(opt.level);
  int64_t ticks = opt.ticks.value_or(150);
  while (ck::Time::tickCount < ticks) ck::Engine::Get().FrameWithOneTick();
  std::printf("cinderkeep: ran %lld ticks headless in scene \"%s\"; %s\n", static_cast<long long>(ck::Time::tickCount),
              ck::SceneManager::ActiveSceneName().c_str(), DescribeStore(data).c_str());
  return 0;
}
