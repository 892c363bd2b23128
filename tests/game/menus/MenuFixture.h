#pragma once
// The front end's screens through the real engine: the game host, its scenes and their widgets,
// an in-memory store and the null mixer.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "engine/ui/UI.h"
#include "game/GameScenes.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/XNATest.h"

class MenuFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    ck::Input::Reset();
    RegisterGameScenes();
  }
  void TearDown() override {
    ResetGameStatics();
    ck::Input::Reset();
  }
  // The host, then the screen at once (as `--scene NAME` does), and its first frames.
  static void Open(const std::string& scene) {
    BeginGameAtScene(scene);
    Frames(2);
  }
  static void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) ck::Engine::Get().FrameWithOneTick();
  }
  static void Tap(const std::string& key) {
    ck::InputFeed::KeyDown(key);
    Frames();
    ck::InputFeed::KeyUp(key);
    Frames();
  }
  // A key that goes down and up between two frames, as a quick finger on a slow machine does.
  static void QuickTap(const std::string& key) {
    ck::InputFeed::KeyDown(key);
    ck::InputFeed::KeyUp(key);
    Frames();
  }
  static std::string Scene() { return ck::SceneManager::ActiveSceneName(); }
  static ck::KeyValueStore& Store() { return ck::PlayerPrefs(); }
  static std::string SelectedName() {
    ck::ui::Selectable* s = ck::ui::Selected();
    return s ? s->gameObject().name : std::string("(none)");
  }
};
