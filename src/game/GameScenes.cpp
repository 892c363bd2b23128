#include "game/GameScenes.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "audio/Sound.h"
#include "content/Content.h"
#include "content/Music.h"
#include "engine/core/Perlin.h"
#include "engine/core/Time.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/InsideScene.h"
#include "game/Loading.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/XNATest.h"
#include "game/menus/FrontEndScenes.h"
#include "world/Map.h"

using ck::Color;
using ck::GameObject;
using ck::Vector3;

bool IsStartableLevel(int level) { return (level >= 1 && level <= 22) || level == 99 || level == 100; }

void RegisterGameScenes() {
  content::RegisterAllContent();
  RegisterMusic();
  RegisterSoundCarrier();
  RegisterInsideScene();

  ck::SceneManager::Register("Boot", [](ck::Scene&) {
    GameObject::Create("GameHost")->AddComponent<XNATest>();
    // A run started at once (--level) leaves the boot scene through its scene loader.
    GameObject::Create("SceneLoader")->AddComponent<LoadNextLevelQuick>();
    GameObject* cam = GameObject::Create("Boot Camera");
    auto* camera = cam->AddComponent<ck::Camera>();
    camera->clearFlags = ck::CameraClear::SolidColor;
    camera->backgroundColor = Color(0, 0, 0);
  });

  RegisterFrontEndScenes();
}

void BeginGame(std::optional<int> level) {
  ck::SceneManager::LoadSceneNow("Boot");
  if (level) {
    MapLoad::GetOrCreate();  // the menu would have made it by now
    StartNewGame(*level);
  }
}

void BeginGameAtScene(const std::string& scene) {
  ck::SceneManager::LoadSceneNow("Boot");
  MapLoad::GetOrCreate();
  // The title runs its own course; every other screen owns the screen as the menus do.
  if (scene != "Title")
    PlatformerGame::_gameMode = scene == "NewHighScore" ? GameMode::NewHighScore : GameMode::Nothing;
  ck::SceneManager::LoadSceneNow(scene);
}
