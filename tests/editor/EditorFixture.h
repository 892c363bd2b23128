#pragma once
// A level editor in a scene of its own, run by the real engine: the main camera, the grid
// overlay, the canvas with the editor's interface, and a palette of plain templates.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "editor/EditorScenes.h"
#include "editor/LevelEditor.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/GameStatics.h"

class EditorTest : public ::testing::Test {
 protected:
  static constexpr int kScreenW = 1280, kScreenH = 720;
  static constexpr float kCameraSize = 5.0f;

  void SetUp() override {
    ResetGameStatics();
    ck::Input::Reset();
    ck::ui::Reset();
    ck::InputFeed::SetScreenSize(kScreenW, kScreenH);
    RegisterEditorScenes();
  }
  void TearDown() override {
    ResetGameStatics();
    ck::Input::Reset();
    ck::ui::Reset();
  }

  struct Setup {
    int width = 16, height = 14, layers = 10, paletteSize = 30;
    bool camera = true, canvas = true, overlay = true;
    std::string startMap;
    std::function<std::string()> startWith;  // when set, the start map comes from here
  };

  // Builds the scene and runs one frame, so the editor has started.
  LevelEditor& Open(const Setup& s) {
    ck::SceneManager::Register("EditorTest", [s](ck::Scene&) {
      if (s.camera) {
        ck::GameObject* cam = ck::GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->transform().SetPosition(ck::Vector3(0, 0, -10));
        auto* c = cam->AddComponent<ck::Camera>();
        c->orthographic = true;
        c->orthographicSize = kCameraSize;
      }
      if (s.overlay) ck::GameObject::Create("GridOverlay")->AddComponent<ck::GridOverlay>();
      if (s.canvas) ck::ui::CreateCanvas("Canvas");
      auto* e = ck::GameObject::Create("LevelEditor")->AddComponent<LevelEditor>();
      e->WIDTH = s.width;
      e->HEIGHT = s.height;
      e->LAYERS = s.layers;
      for (int i = 0; i < s.paletteSize; ++i)
        e->tiles.push_back({"Tile" + std::to_string(i), nullptr, 0.0f, nullptr, nullptr});
      e->tiles.push_back({"Delete", nullptr, 0.0f, nullptr, nullptr});
      const std::string map = s.startMap;
      e->startMap = s.startWith ? s.startWith : [map] { return map; };
    });
    ck::SceneManager::LoadSceneNow("EditorTest");
    Frame();
    EXPECT_NE(LevelEditor::instance, nullptr);
    return *LevelEditor::instance;
  }
  LevelEditor& Open() { return Open(Setup{}); }

  static void Frame() { ck::Engine::Get().Frame(1.0 / 60.0); }

  // The window pixel (origin top left) of a cell's centre, with the camera where the editor put
  // it at start.
  static ck::Vector2 CellPixel(const LevelEditor& e, float x, float y) {
    const ck::Vector3 c = e.camera()->transform().position();
    const float size = e.camera()->orthographicSize;
    const float aspect = static_cast<float>(kScreenW) / kScreenH;
    const float nx = (x - c.x) / (size * aspect), ny = (y - c.y) / size;
    return {(nx + 1) * 0.5f * kScreenW, kScreenH - (ny + 1) * 0.5f * kScreenH};
  }
};
