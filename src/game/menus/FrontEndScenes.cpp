/*
 * Builds the title, end and loading screens and registers them, with the builders from the other
 * menu sources, under the names that scene loads use. Each builder fills a fresh scene with a
 * canvas and its texts. The title and end screens take their camera from the shared backdrop,
 * while the loading screen makes its own and carries the component that brings in the play scene.
 * RegisterFrontEndScenes has to run before a scene is loaded by one of these names.
 */
#include "game/menus/FrontEndScenes.h"

#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "game/Loading.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/menus/Credits.h"
#include "game/menus/HighScoreScreens.h"
#include "game/menus/MenuLook.h"
#include "game/menus/MenuScript.h"
#include "game/menus/SettingsScreen.h"
#include "world/Map.h"

using ck::Color;
using ck::GameObject;
namespace ui = ck::ui;

namespace {

void BuildTitle(ck::Scene& scene) {
  look::Backdrop(scene, Color(1.0f, 0.45f, 0.2f));
  GameObject* canvas = &ui::CreateCanvas("TitleCanvas")->gameObject();
  look::Heading(canvas, "GameName", "CINDERKEEP", 150, 110, look::kEmber);
  look::Heading(canvas, "Tagline", "A wizard, a staff, and ninety by ninety tiles of dark", 290, 28, look::kBone);
  look::PressSpace(canvas);
}

// The end screen follows a death above the built-in levels: in the closing levels, after the
// last of them, and in the tutorial or a custom map.
void BuildCompleted(ck::Scene& scene) {
  look::Backdrop(scene, Color(1.0f, 0.85f, 0.4f));
  GameObject* canvas = &ui::CreateCanvas("CompletedCanvas")->gameObject();
  // Without a world state the level and the score both read as 0, so the screen can still be built
  // on its own.
  const int level = MapLoad::gMapState ? MapLoad::gMapState->_currentlevel : 0;
  std::string heading = "Completed";
  std::string line = "The keep is quiet at last. Well done, wizard.";
  // 99 (tutorial) and 100 (custom map) are tested by exact value before the range check. A level
  // above Map::MaxLevel + 2 that is neither keeps the default victory text.
  if (level == 99) {
    heading = "Tutorial over";
    line = "Now the keep itself awaits.";
  } else if (level == 100) {
    heading = "Your map is over";
    line = "Draw another, or brave the keep.";
  } else if (level <= Map::MaxLevel + 2) {
    line = "You reached the keep's last halls.";
  }
  look::Heading(canvas, "Completed", heading, 150, 100, look::kGold);
  look::Heading(canvas, "Tagline", line, 290, 30, look::kBone);
  const int score = MapLoad::gMapState ? MapLoad::gMapState->_score : 0;
  look::Heading(canvas, "FinalScore", "Score " + std::to_string(score), 360, 40, look::kEmber);
  look::PressSpace(canvas);
}

// Drawn once, then the play scene loads behind it.
void BuildLoading(ck::Scene&) {
  GameObject* go = GameObject::Create("Loading");
  go->AddComponent<LoadLevel>()->level = "Inside";
  // There is no dungeon backdrop here, so the scene needs its own camera; it clears to a
  // near-black colour.
  auto* camera = go->AddComponent<ck::Camera>();
  camera->clearFlags = ck::CameraClear::SolidColor;
  camera->backgroundColor = Color(0.02f, 0.015f, 0.02f);
  GameObject* canvas = &ui::CreateCanvas("LoadingCanvas")->gameObject();
  // The level comes from the game's static index, not from the world state that the end screen
  // reads.
  const int level = PlatformerGame::levelIndex;
  const std::string name = level == 99 ? "Tutorial" : level == 100 ? "Your own map" : "Level " + std::to_string(level);
  look::Heading(canvas, "LevelName", name, 270, 64, look::kEmber);
  look::Words(canvas, "LoadingText", "Loading...", {ui::Anchor::Top, {0, 380}, {600, 50}}, 30);
}

}  // namespace

// The match is exact, including case. These names repeat the ones registered below, so a scene
// added there must be added here too.
bool IsFrontEndScene(const std::string& name) {
  for (const char* n : {"Title", "Menu", "Settings", "HighScore", "NewHighScore", "Credits", "Completed", "Loading"})
    if (name == n) return true;
  return false;
}

// Only the builder functions are handed over; no scene is built by this call itself.
void RegisterFrontEndScenes() {
  ck::SceneManager::Register("Title", BuildTitle);
  ck::SceneManager::Register("Menu", BuildMenuScene);
  ck::SceneManager::Register("Settings", BuildSettingsScene);
  ck::SceneManager::Register("HighScore", BuildHighScoreScene);
  ck::SceneManager::Register("NewHighScore", BuildNewHighScoreScene);
  ck::SceneManager::Register("Credits", BuildCreditsScene);
  ck::SceneManager::Register("Completed", BuildCompleted);
  ck::SceneManager::Register("Loading", BuildLoading);
}
