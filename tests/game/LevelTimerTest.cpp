// The level timer starts at every level start and runs by the fixed step while playing.
#include <gtest/gtest.h>

#include <memory>

#include "PlayFixture.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/XNATest.h"

namespace {

TEST(LevelTimer, StartsAtZeroWithEveryLevelAndRunsWhilePlaying) {
  ResetGameStatics();
  MapState& s = NewGameAtLevel(1);
  s._startTime = 123.0f;  // left from the level before
  s._stage = 2;
  ck::SceneManager::LoadSceneNow("Inside");
  for (int i = 0; i < 3; ++i) ck::Engine::Get().Frame(0.02);
  ASSERT_EQ(PlatformerGame::_gameMode, GameMode::Playing);
  EXPECT_EQ(s._startTime, 0.0f);
  EXPECT_EQ(s._stage, 0);
  // The host is not in this scene, so the ticks are run here as the host would.
  for (int i = 0; i < 50; ++i) XNATest::game->Update();
  EXPECT_NEAR(s._startTime, 1.0f, 1e-3f);
  ResetGameStatics();
}

}  // namespace
