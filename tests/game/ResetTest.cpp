// One reset for every run-wide static: each owner registers its own, and ResetGameStatics puts
// the engine, the world state and the game's statics back to how a fresh process has them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/RunReset.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "frontend/Settings.h"
#include "frontend/VirtualJoystickRegion.h"
#include "game/GameStatics.h"
#include "game/LoadMap.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/SettingsScript.h"
#include "game/WizardController.h"
#include "world/GameScreen.h"

namespace {

// Covers the reset registry from two sides: the names its owners register, then the values a reset
// leaves behind. The second test resets, gives statics of many owners values they do not start
// with, resets again and reads them back. Because these statics live as long as the process, a new
// one is covered only once its owner is in the name list and it has both a changed value and a
// matching check.
TEST(RunReset, EveryOwnerRegistersOnceAndTheScenesGoFirst) {
  const std::vector<std::string> owners = ck::RunReset::Owners();
  for (const char* owner : {"SceneManager",     "Engine",      "Time",        "Input",    "ui",
                            "Physics",          "Resources",   "PlayerPrefs", "Mixer",    "QualitySettings",
                            "PlatformerGame",   "MapLoad",     "XNATest",     "Settings", "VirtualJoystickRegion",
                            "WizardController", "GameControl", "MediaPlayer", "LoadMap",  "GameScreen",
                            "SettingsScript"}) {
    // A count of 0 means the owner never registered, 2 that it did so twice; an owner missing from
    // this list goes unnoticed.
    EXPECT_EQ(std::count(owners.begin(), owners.end(), owner), 1) << owner;
  }
  // Stops the test here on an empty list, since front() on an empty vector is undefined.
  ASSERT_FALSE(owners.empty());
  EXPECT_EQ(owners.front(), "SceneManager");
}

TEST(RunReset, ResetGameStaticsPutsEveryRunWideStaticBack) {
  // Clears whatever earlier tests in the same process left behind.
  ResetGameStatics();
  // A run that has been going for a while.
  ck::SceneManager::Register("Inside", [](ck::Scene&) {});
  ck::SceneManager::LoadSceneNow("Inside");
  ck::GameObject::Create("Wall")->AddComponent<ck::BoxCollider>();
  ck::Resources::RegisterText("Content/Levels/LEVEL77", "Q");
  ck::VirtualInput::SetAxis("Vertical", 1);
  ck::Input::simulateMouseWithTouches = false;
  // Each value set here has to differ from the one expected after the reset, as 99 does from 0, or
  // its check would pass with no reset at all.
  ck::Time::frameCount = 99;
  ck::QualitySettings::SetQualityLevel(0);
  ck::PlayerPrefs().SetInt("Gfx", 0);
  PlatformerGame::_gameMode = GameMode::Playing;
  PlatformerGame::levelIndex = 7;
  MapLoad::GetOrCreate()._score = 1234;
  LoadMap::overview = true;
  Settings::MusicOn = false;
  VirtualJoystickRegion::VJDual = false;
  WizardController::Exited = true;
  SettingsScript::CustomMap = "Q";
  GameScreen::LevelColor = ck::Color::Black();
  // Proves the wall's collider was counted; otherwise the zero after the reset would show nothing.
  ASSERT_GT(ck::Physics::ColliderCount(), 0u);

  ResetGameStatics();

  EXPECT_EQ(ck::Physics::ColliderCount(), 0u);
  EXPECT_FALSE(ck::Resources::Exists("Content/Levels/LEVEL77"));
  EXPECT_FALSE(ck::VirtualInput::AxisExists("Vertical"));
  EXPECT_TRUE(ck::Input::simulateMouseWithTouches);
  EXPECT_EQ(ck::Time::frameCount, 0);
  EXPECT_EQ(ck::QualitySettings::GetQualityLevel(), 3);
  // Asks for the key itself, because a stored 0 is still an entry.
  EXPECT_FALSE(ck::PlayerPrefs().HasKey("Gfx"));
  EXPECT_EQ(PlatformerGame::_gameMode, GameMode::Title);
  EXPECT_EQ(PlatformerGame::levelIndex, -1);
  // The whole map state goes, not just its score of 1234.
  EXPECT_EQ(MapLoad::gMapState, nullptr);
  EXPECT_FALSE(LoadMap::overview);
  EXPECT_TRUE(Settings::MusicOn);
  EXPECT_TRUE(VirtualJoystickRegion::VJDual);
  EXPECT_FALSE(WizardController::Exited);
  EXPECT_TRUE(SettingsScript::CustomMap.empty());
  EXPECT_EQ(GameScreen::LevelColor, ck::Color::White());
}

}  // namespace
