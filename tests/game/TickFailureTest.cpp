// A failure inside a game tick drops the rest of the tick and is logged once, with where it was
// caught; its repeats are counted and written when the next level starts.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "world/GameScreen.h"

namespace {

TEST(TickFailure, IsLoggedOnceWithWhereAndItsRepeatsAtTheNextLevel) {
  ResetGameStatics();
  ck::SceneManager::Register("Inside", [](ck::Scene&) {});
  ck::SceneManager::LoadSceneNow("Inside");
  MapState& state = MapLoad::GetOrCreate();
  state._wizard = std::make_shared<Wizard>(state);
  state._gameScreen = std::make_shared<GameScreen>();  // the scene has no head-up display
  PlatformerGame game;
  PlatformerGame::_gameMode = GameMode::Playing;

  ck::Log::StartCapture();
  for (int i = 0; i < 3; ++i) EXPECT_NO_THROW(game.Update());
  game.InitLevel();
  const auto lines = ck::Log::StopCapture();

  ASSERT_EQ(lines.size(), 2u);
  const std::string first = lines[0].text;
  EXPECT_EQ(lines[0].channel, ck::Log::Channel::Error);
  EXPECT_EQ(first.rfind("PlatformerGame::Update dropped the rest of its step: missing object: ", 0), 0u) << first;
  EXPECT_EQ(lines[1].text, first + " (repeated 2 times)");
  EXPECT_EQ(game._failures.count(), 0);  // the new level starts with a clean slate
  ResetGameStatics();
}

}  // namespace
