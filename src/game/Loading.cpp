#include "game/Loading.h"

#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "game/LoadMap.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/WizardController.h"

void StartNewGame(int level) {
  if (MapState* state = MapLoad::gMapState.get()) {
    state->_lv = 50;
    state->_score = 0;
    state->_currentlevel = level;
    PlatformerGame::levelIndex = state->_currentlevel;
    state->_firef = 1;
  }
  WizardController::Exited = false;
  PlatformerGame::prevIndex = -1;
  PlatformerGame::LoadLevel("Inside");
}

void LoadNextLevelQuick::Update() {
  if (!PlatformerGame::loadLevel) return;
  PlatformerGame::loadLevel = false;
  if (ck::SceneManager::ActiveSceneName() == "Inside") {
    LoadMap::_start = 3;  // the level start runs again in place
    return;
  }
  // Nothing is cached outside the scenes, so there are no unused resources to free first.
  ck::SceneManager::LoadSceneAsync("Loading");
}

void LoadLevel::Start() {
  _counter = 0;
  ck::QualitySettings::SetQualityLevel(1);
}

void LoadLevel::Update() {
  if (_counter == 1) ck::SceneManager::LoadScene(level);
  _counter += 1;
}
