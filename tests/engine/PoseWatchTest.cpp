// The pose-watch notice of the scene core: caches of world poses (the physics grid) rely on
// hearing of every change made after they last read a pose, through the object or a parent.
#include <gtest/gtest.h>

#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

using namespace ck;

namespace {

struct PoseWatcher : Component {
  int notices = 0;
  void OnWorldPoseChanged() override { ++notices; }
};

class PoseWatchTest : public ::testing::Test {
 protected:
  void SetUp() override { SceneManager::Reset(); }
  void TearDown() override { SceneManager::Reset(); }
};

TEST_F(PoseWatchTest, AWatchedObjectHearsOfChangesMadeAfterItsPoseWasRead) {
  GameObject* parent = GameObject::Create("Platform");
  GameObject* child = GameObject::Create("PlatCol", &parent->transform());
  auto* w = child->AddComponent<PoseWatcher>();
  child->WatchPose();
  (void)child->transform().position();  // read: from here on every change is told
  child->transform().SetLocalPosition({0, -0.9f, 0});
  EXPECT_EQ(w->notices, 1);
  // Not read again since: a further change needs no second notice.
  child->transform().SetLocalPosition({0, -1.3f, 0});
  EXPECT_EQ(w->notices, 1);
  (void)child->transform().position();
  parent->transform().SetPosition({5, 0, 0});  // through the parent
  EXPECT_EQ(w->notices, 2);
  (void)child->transform().localToWorldMatrix();
  parent->transform().SetLocalEulerAngles({0, 90, 0});
  parent->transform().SetLocalScale({1, 1, 2});
  EXPECT_EQ(w->notices, 3);
  (void)child->transform().position();
  GameObject* other = GameObject::Create("Other");
  child->transform().SetParent(&other->transform());
  EXPECT_EQ(w->notices, 4);
}

TEST_F(PoseWatchTest, UnwatchedObjectsHearNothing) {
  GameObject* g = GameObject::Create("Post");
  auto* w = g->AddComponent<PoseWatcher>();
  (void)g->transform().position();
  g->transform().SetPosition({1, 2, 3});
  EXPECT_EQ(w->notices, 0);
}

}  // namespace
