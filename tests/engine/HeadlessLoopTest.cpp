// The headless loop runs one fixed step per frame up to its tick count, and stops early when
// something asks to quit.
#include "SceneFixture.h"
#include "engine/scene/GameObject.h"

namespace {

class QuitsOnTick : public ck::Behaviour {
 public:
  int64_t tick = 0;
  void FixedUpdate() override {
    if (ck::Time::tickCount + 1 >= tick) ck::Engine::Get().Quit();
  }
};

using HeadlessLoop = SceneTest;

TEST_F(HeadlessLoop, RunsToItsTickCountOrUntilAQuitRequest) {
  ck::SceneManager::Register("Run", [](ck::Scene&) {});
  ck::SceneManager::LoadSceneNow("Run");
  ck::Engine::Get().RunHeadless(12);
  EXPECT_EQ(ck::Time::tickCount, 12);

  ck::GameObject::Create("Quitter")->AddComponent<QuitsOnTick>()->tick = 20;
  ck::Engine::Get().RunHeadless(100);
  EXPECT_EQ(ck::Time::tickCount, 20);
  EXPECT_TRUE(ck::Engine::Get().quitRequested());
  ck::Engine::Get().RunHeadless(100);  // a quit stays asked for
  EXPECT_EQ(ck::Time::tickCount, 20);
}

}  // namespace
