#include "game/GameStatics.h"

#include "audio/Sound.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "frontend/Settings.h"
#include "game/SettingsScript.h"
#include "game/LoadMap.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "frontend/VirtualJoystickRegion.h"
#include "game/WizardController.h"
#include "game/GameControl.h"
#include "game/XNATest.h"
#include "world/GameScreen.h"

void ResetGameStatics() {
  // Scenes first: their objects may still reach the statics while they go.
  ck::SceneManager::Reset();
  ck::Engine::Get().Reset();
  ck::Time::Reset();

  XNATest::ResetStatics();
  PlatformerGame::QuitPanel.reset();
  PlatformerGame::_Counter = 0;
  PlatformerGame::prevIndex = -1;
  PlatformerGame::levelIndex = -1;
  PlatformerGame::_gameMode = GameMode::Title;
  PlatformerGame::loadLevel = false;
  MapLoad::gMapState.reset();
  Settings::ResetStatics();
  VirtualJoystickRegion::ResetStatics();
  WizardController::ResetStatics();
  GameControl::ResetStatics();
  MediaPlayer::ResetStatics();
  LoadMap::ResetStatics();
  GameScreen::ResetStatics();
  SettingsScript::CustomMap.clear();

  ck::SetPlayerPrefs(ck::MakeMemoryStore());
  ck::SetMixer(std::make_unique<ck::NullMixer>());
  ck::QualitySettings::SetQualityLevel(3);  // the platform's level at start
}
