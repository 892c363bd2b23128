// The minimap's two controls: the picture doubles and comes back, the map button swaps views.
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "world/MiniMap.h"

namespace {

class MiniMap : public ::testing::Test {
 protected:
  // The scene manager and the engine are shared by the whole process, so both are reset before and
  // after each test. The empty scene is loaded before a test creates its objects.
  void SetUp() override {
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
    ck::SceneManager::Register("Inside", [](ck::Scene&) {});
    ck::SceneManager::LoadSceneNow("Inside");
  }
  void TearDown() override {
    ck::SceneManager::Reset();
    ck::Engine::Get().Reset();
  }
};

TEST_F(MiniMap, PictureDoublesToTheLeftAndDownThenComesBack) {
  ck::ui::Canvas* canvas = ck::ui::CreateCanvas("MapCanvas");
  ck::ui::Button* picture =
      ck::ui::AddButton(&canvas->gameObject(), "MiniMapImage", "", {ck::ui::Anchor::TopRight, {-16, 16}, {180, 160}});
  auto* resizer = picture->gameObject().AddComponent<MiniMapResizer>();
  ck::Engine::Get().Frame(0.02);  // the resizer starts
  auto* rt = picture->gameObject().GetComponent<ck::ui::RectTransform>();
  resizer->Click();
  EXPECT_FALSE(resizer->_small);
  EXPECT_EQ(rt->size, ck::Vector2(360, 320));
  // Doubling adds 180 to the width and 160 to the height. The picture moves left by 90, half the
  // added width, but down by 100, which is more than half the added height. Here y grows
  // downwards.
  EXPECT_EQ(rt->position, ck::Vector2(-16 - 90, 16 + 100));
  resizer->Click();
  EXPECT_TRUE(resizer->_small);
  EXPECT_EQ(rt->size, ck::Vector2(180, 160));
  // The second click must restore the exact starting values, so the shifts may not add up over
  // repeated clicks.
  EXPECT_EQ(rt->position, ck::Vector2(-16, 16));
}

TEST_F(MiniMap, MapButtonSwapsThePlayAndMapCameras) {
  auto* main = ck::GameObject::Create("Eye")->AddComponent<ck::Camera>();
  auto* map = ck::GameObject::Create("MapCamera")->AddComponent<ck::Camera>();
  // The map camera starts off, so one camera is on at a time and each click flips both.
  map->SetEnabled(false);
  auto* show = ck::GameObject::Create("ShowMap")->AddComponent<ShowMap>();
  show->MainCamera = main;
  show->MapCamera = map;
  show->OnClick();
  EXPECT_FALSE(main->enabled());
  EXPECT_TRUE(map->enabled());
  show->OnClick();
  EXPECT_TRUE(main->enabled());
  EXPECT_FALSE(map->enabled());
}

}  // namespace
