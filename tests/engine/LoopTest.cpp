// The game loop: behaviour lifecycle order, the fixed-step accumulator and the input edge latch.
#include <cmath>
#include <string>
#include <vector>

#include "SceneFixture.h"
#include "engine/core/EdgeLatch.h"

using namespace ck;

namespace {
std::vector<std::string> calls;

struct Recorder : Behaviour {
  explicit Recorder(std::string who_) : who(std::move(who_)) {}
  std::string who;
  void Note(const char* what) { calls.push_back(who + "." + what); }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
};

std::vector<std::string> Take() {
  std::vector<std::string> out;
  out.swap(calls);
  return out;
}
using Calls = std::vector<std::string>;
}  // namespace

TEST_F(SceneTest, BehaviourLifecycleRunsInOrder) {
  calls.clear();
  GameObject* g = GameObject::Create("Wizard");
  g->AddComponent<Recorder>("a");
  EXPECT_EQ(Take(), (Calls{"a.Awake", "a.OnEnable"}));

  Engine::Get().Frame(0.02);  // one fixed step is due
  EXPECT_EQ(Take(), (Calls{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  Engine::Get().Frame(0.01);  // none due
  EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate"}));

  g->SetActive(false);
  EXPECT_EQ(Take(), (Calls{"a.OnDisable"}));
  Engine::Get().Frame(0.04);
  EXPECT_EQ(Take(), Calls{});
  g->SetActive(true);
  EXPECT_EQ(Take(), (Calls{"a.OnEnable"}));

  GameObject::Destroy(g);
  Engine::Get().Frame(0.0);
  EXPECT_EQ(Take(), (Calls{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(SceneTest, StartComesOnTheFirstFrameTheComponentIsActive) {
  calls.clear();
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", &parent->transform());
  parent->SetActive(false);
  child->AddComponent<Recorder>("hidden");
  auto* off = GameObject::Create("Other")->AddComponent<Recorder>("off");
  off->SetEnabled(false);
  EXPECT_EQ(Take(), (Calls{"hidden.Awake", "off.Awake", "off.OnEnable", "off.OnDisable"}));
  Engine::Get().Frame(0.02);
  EXPECT_EQ(Take(), Calls{});

  parent->SetActive(true);  // the child becomes active in the hierarchy
  EXPECT_EQ(Take(), (Calls{"hidden.OnEnable"}));
  Engine::Get().Frame(0.0);
  EXPECT_EQ(Take(), (Calls{"hidden.Start", "hidden.Update", "hidden.LateUpdate"}));

  off->SetEnabled(true);
  Engine::Get().Frame(0.0);
  // Every pending Start runs before the frame's first Update.
  EXPECT_EQ(Take(),
            (Calls{"off.OnEnable", "off.Start", "hidden.Update", "off.Update", "hidden.LateUpdate", "off.LateUpdate"}));
}

TEST_F(SceneTest, DestroyingATreeDisablesThenDestroysEveryBehaviour) {
  calls.clear();
  GameObject* root = GameObject::Create("Root");
  root->AddComponent<Recorder>("root");
  GameObject::Create("Child", &root->transform())->AddComponent<Recorder>("child");
  auto* idle = GameObject::Create("Idle", &root->transform())->AddComponent<Recorder>("idle");
  idle->SetEnabled(false);  // disabled: no OnDisable, but still OnDestroy
  Take();
  GameObject::DestroyImmediate(root);
  EXPECT_EQ(Take(),
            (Calls{"root.OnDisable", "child.OnDisable", "child.OnDestroy", "idle.OnDestroy", "root.OnDestroy"}));
  EXPECT_EQ(Engine::Get().behaviourCount(), 0u);
}

TEST_F(SceneTest, FixedStepCatchesUpAtMostFiveStepsAndDropsTheBacklog) {
  struct Frame {
    double seconds;
    int ticks;           // fixed steps this frame
    double accumulator;  // left for the next frame
  };
  // One run of frames: the accumulator carries from each frame to the next.
  const Frame frames[] = {
      {0.016, 0, 0.016}, {0.016, 1, 0.012}, {0.033, 2, 0.005}, {0.020, 1, 0.005},
      {0.100, 5, 0.005},  // exactly the catch-up limit
      {1.000, 5, 0.005},  // a long stall: five steps, the rest of the second is dropped
      {0.105, 5, 0.010},  // just over the limit: the extra step is dropped too
      {0.000, 0, 0.010}, {-1.0, 0, 0.010},  {NAN, 0, 0.010},   {INFINITY, 0, 0.010},  // bad clocks: no steps
      {0.010, 1, 0.000},
  };
  int ticksBefore = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.seconds);
    Engine::Get().Frame(f.seconds);
    EXPECT_EQ(Time::tickCount - ticksBefore, f.ticks);
    EXPECT_NEAR(Engine::Get().accumulator(), f.accumulator, 1e-6);
    ticksBefore = static_cast<int>(Time::tickCount);
  }
  EXPECT_EQ(Time::frameCount, static_cast<int64_t>(std::size(frames)));
  EXPECT_NEAR(Time::fixedTime, Time::tickCount * 0.02, 1e-6);
  EXPECT_GT(Time::smoothDeltaTime, 0.0f);
  EXPECT_LT(Time::smoothDeltaTime, 1.0f);  // smoothed: the stall does not dominate

  // Fifty frames of a fiftieth of a second make fifty ticks.
  int64_t t0 = Time::tickCount;
  for (int i = 0; i < 50; ++i) Engine::Get().Frame(1.0 / 50);
  EXPECT_EQ(Time::tickCount - t0, 50);
}

TEST_F(SceneTest, EdgeBetweenTicksIsSeenByExactlyOneTick) {
  EdgeLatch<int> latch;
  enum { Jump = 1, Fire = 2 };
  std::vector<int> pending;  // presses the "device" reports at the next poll
  Engine::Get().AddHook(EnginePhase::FrameBegin, [&] {
    for (int k : pending) latch.Press(k);
    pending.clear();
  });
  Engine::Get().AddHook(EnginePhase::TickBegin, [&] { latch.BeginTick(); });
  struct Seen : Behaviour {
    EdgeLatch<int>* latch;
    std::vector<int> jumpsPerTick;
    void FixedUpdate() override { jumpsPerTick.push_back(latch->PressedThisTick(Jump) ? 1 : 0); }
  };
  auto* seen = GameObject::Create("Player")->AddComponent<Seen>();
  seen->latch = &latch;
  struct Step {
    bool press;
    double seconds;
    std::vector<int> jumps;  // per tick of this frame
  };
  const Step steps[] = {
      {true, 0.04, {1, 0}},  // two ticks in one frame: only the first sees it
      {true, 0.01, {}},      // no tick this frame: the edge waits ...
      {false, 0.01, {1}},    // ... and the next tick sees it
      {false, 0.02, {0}},    // and no later tick
      {true, 0.06, {1, 0, 0}},
  };
  for (const Step& s : steps) {
    if (s.press) pending.push_back(Jump);
    seen->jumpsPerTick.clear();
    Engine::Get().Frame(s.seconds);
    EXPECT_EQ(seen->jumpsPerTick, s.jumps);
  }
  // A press and release between two ticks both reach the next tick.
  latch.Press(Fire);
  latch.Release(Fire);
  latch.BeginTick();
  EXPECT_TRUE(latch.PressedThisTick(Fire));
  EXPECT_TRUE(latch.ReleasedThisTick(Fire));
  latch.BeginTick();
  EXPECT_FALSE(latch.PressedThisTick(Fire));
  EXPECT_FALSE(latch.ReleasedThisTick(Fire));
}
