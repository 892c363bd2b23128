#pragma once
// The game loop. Per frame: pending starts, the fixed steps that are due (each one runs every
// behaviour's FixedUpdate, then the tick-end hooks such as the trigger pass), then Update,
// LateUpdate, drawing, deferred destroys and the scene switch.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"

namespace ck {

enum class EnginePhase {
  FrameBegin,  // before anything of the frame (input devices are polled here)
  TickBegin,   // before each fixed step's FixedUpdates (the input latch opens here)
  TickEnd,     // after each fixed step's FixedUpdates (physics trigger pass)
  Render,      // after LateUpdate
  FrameEnd,    // after deferred destroys and the scene switch
};

class Engine {
 public:
  static Engine& Get();

  // One rendered frame that took realDeltaSeconds of wall time since the previous one.
  void Frame(double realDeltaSeconds);
  // Exactly one fixed step (tests, replays): starts, FixedUpdate, tick-end hooks.
  void Tick();
  // A frame that runs exactly one fixed step regardless of time (headless replays).
  void FrameWithOneTick();
  // The headless loop: frames of one fixed step each until Time::tickCount reaches ticks or
  // someone asks to quit (the quit is honoured after the frame that asked).
  void RunHeadless(int64_t ticks);

  // At most this many fixed steps catch up in one frame; the rest of the backlog is dropped.
  int maxCatchUpSteps = 5;
  double accumulator() const { return accumulator_; }

  // A hook added with keepOnReset belongs to an engine service (input edges, the mixer clock)
  // and survives Reset(); the others are dropped by it.
  int AddHook(EnginePhase phase, std::function<void()> fn, bool keepOnReset = false);
  void RemoveHook(int id);

  // The background notice: focus lost or minimised (true), back (false).
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  // Quit request (the window loop ends).
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Drops behaviours, hooks (except service hooks) and clocks (tests start clean). Scenes are
  // reset separately.
  void Reset();

  // Registry used by GameObject.
  void RegisterBehaviour(Behaviour* b);
  void UnregisterBehaviour(Behaviour* b);
  size_t behaviourCount() const;

  // Deferred destroys.
  void QueueDestroy(GameObject* obj);
  void QueueDestroy(Component* c);
  void ProcessDestroys();

 private:
  Engine() = default;
  void RunStarts();
  void RunFixedStep();
  void RunHooks(EnginePhase phase);
  template <typename Fn>
  void ForEachBehaviour(Fn fn);
  void Compact();

  std::vector<Behaviour*> behaviours_;
  size_t holes_ = 0;
  int iterating_ = 0;
  struct Hook {
    int id;
    EnginePhase phase;
    std::function<void()> fn;
    bool keepOnReset = false;
  };
  std::vector<Hook> hooks_;
  int nextHook_ = 1;
  std::vector<std::shared_ptr<ObjectToken>> destroyQueue_;
  double accumulator_ = 0.0;
  bool paused_ = false;
  bool quitRequested_ = false;
};

}  // namespace ck
