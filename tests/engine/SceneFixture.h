#pragma once
// Every scene test starts from an empty engine: no scenes, objects, resources or clocks.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }
  static void ResetAll() {
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
    ck::Resources::Clear();
    ck::Engine::Get().maxCatchUpSteps = 5;
  }
};
