/*
 * Drives the loop: each frame turns elapsed time into fixed steps, then runs the variable-rate
 * callbacks, hooks, destroys and scene load in a set order. Behaviours sit in a registry of plain
 * pointers that can change while it is being walked, and destroys are queued as tokens until late
 * in the frame. The clocks in Time are shared by the whole loop, and deltaTime is switched between
 * fixed and frame values.
 */
#include "engine/scene/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/RunReset.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace ck {

Engine& Engine::Get() {
  static Engine e;
  return e;
}

void Engine::RegisterBehaviour(Behaviour* b) {
  b->registryIndex_ = static_cast<int>(behaviours_.size());
  behaviours_.push_back(b);
}

// Empties the slot instead of erasing it, so positions stay put for a pass that is running. The
// slot must still hold b, which makes a second call harmless to the hole count.
void Engine::UnregisterBehaviour(Behaviour* b) {
  int i = b->registryIndex_;
  if (i >= 0 && i < static_cast<int>(behaviours_.size()) && behaviours_[i] == b) {
    behaviours_[i] = nullptr;
    ++holes_;
  }
  b->registryIndex_ = -1;
  // Compacts outside a pass once holes exceed both 64 and half the slots: 65 holes in 129 slots
  // qualify, 65 in 130 do not.
  if (iterating_ == 0 && holes_ > 64 && holes_ * 2 > behaviours_.size()) Compact();
}

size_t Engine::behaviourCount() const { return behaviours_.size() - holes_; }

void Engine::Compact() {
  size_t w = 0;
  for (size_t r = 0; r < behaviours_.size(); ++r) {
    if (!behaviours_[r]) continue;
    behaviours_[r]->registryIndex_ = static_cast<int>(w);
    behaviours_[w++] = behaviours_[r];
  }
  behaviours_.resize(w);
  holes_ = 0;
}

// The size is taken up front, so a behaviour registered during the pass waits for the next one.
// iterating_ counts nested passes, and only the outermost may compact, since moving entries would
// upset the index of an outer loop.
template <typename Fn>
void Engine::ForEachBehaviour(Fn fn) {
  ++iterating_;
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n && i < behaviours_.size(); ++i) {
    Behaviour* b = behaviours_[i];
    if (!b || !b->isActiveAndEnabled()) continue;
    try {
      fn(b);
    } catch (const std::exception& e) {
      Log::Error(b->DebugName() + ": " + e.what());
    }
  }
  --iterating_;
  if (iterating_ == 0 && holes_ > 0) Compact();
}

void Engine::RunStarts() {
  ForEachBehaviour([](Behaviour* b) {
    if (!b->started_) {
      // Set before the call, so a Start that throws is logged once and not tried again.
      b->started_ = true;
      b->Start();
    }
  });
}

int Engine::AddHook(EnginePhase phase, std::function<void()> fn, bool keepOnReset) {
  int id = nextHook_++;
  hooks_.push_back({id, phase, std::move(fn), keepOnReset});
  return id;
}

void Engine::RemoveHook(int id) {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.id == id; }), hooks_.end());
}

void Engine::RunHooks(EnginePhase phase) {
  for (size_t i = 0; i < hooks_.size(); ++i) {
    if (hooks_[i].phase != phase) continue;
    auto fn = hooks_[i].fn;  // a hook may add or remove hooks
    try {
      fn();
    } catch (const std::exception& e) {
      Log::Error(std::string("engine hook: ") + e.what());
    }
  }
}

void Engine::RunFixedStep() {
  RunStarts();
  RunHooks(EnginePhase::TickBegin);
  Time::inFixedStep = true;
  Time::deltaTime = Time::fixedDeltaTime;
  ForEachBehaviour([](Behaviour* b) { b->FixedUpdate(); });
  RunHooks(EnginePhase::TickEnd);
  Time::fixedTime += Time::fixedDeltaTime;
  ++Time::tickCount;
  Time::inFixedStep = false;
}

void Engine::Tick() { RunFixedStep(); }

void Engine::Frame(double dt) {
  // The negated comparison also catches NaN; such a dt, like a negative or infinite one, counts as
  // zero time.
  if (!(dt >= 0.0) || !std::isfinite(dt)) dt = 0.0;
  Time::unscaledDeltaTime = static_cast<float>(dt);
  RunHooks(EnginePhase::FrameBegin);
  RunStarts();
  accumulator_ += dt;
  const double step = Time::fixedDeltaTime;
  int steps = 0;
  // With a step of 0.02, a dt of 0.05 on an empty accumulator runs two steps and carries about
  // 0.01 over. The 1e-9 absorbs rounding, so a sum a hair below a full step still counts.
  while (accumulator_ + 1e-9 >= step && steps < maxCatchUpSteps) {
    RunFixedStep();
    accumulator_ -= step;
    ++steps;
  }
  if (accumulator_ + 1e-9 >= step) accumulator_ = std::fmod(accumulator_, step);  // drop the backlog
  // A step let through by the tolerance can leave a tiny negative remainder.
  if (accumulator_ < 0) accumulator_ = 0;
  // The fixed steps left their own step length in deltaTime, so the frame's value must be set
  // before Update.
  Time::deltaTime = static_cast<float>(dt);
  Time::time += dt;
  Time::smoothDeltaTime = Time::frameCount == 0
                              ? Time::deltaTime
                              : Time::smoothDeltaTime + (Time::deltaTime - Time::smoothDeltaTime) * 0.2f;
  RunStarts();
  ForEachBehaviour([](Behaviour* b) { b->Update(); });
  ForEachBehaviour([](Behaviour* b) { b->LateUpdate(); });
  RunHooks(EnginePhase::Render);
  ProcessDestroys();
  SceneManager::ProcessPendingLoad();
  RunHooks(EnginePhase::FrameEnd);
  ++Time::frameCount;
}

void Engine::FrameWithOneTick() {
  accumulator_ = 0.0;
  Frame(Time::fixedDeltaTime);
}

void Engine::RunHeadless(int64_t ticks) {
  while (Time::tickCount < ticks && !quitRequested_) FrameWithOneTick();
}

void Engine::QueueDestroy(GameObject* obj) { destroyQueue_.push_back(obj->token()); }
void Engine::QueueDestroy(Component* c) { destroyQueue_.push_back(c->token()); }

void Engine::ProcessDestroys() {
  // Destroying one object may queue others, so the queue is moved out and the loop repeats until
  // nothing is added. An entry whose object is already gone is skipped.
  while (!destroyQueue_.empty()) {
    auto queue = std::move(destroyQueue_);
    destroyQueue_.clear();
    for (auto& tok : queue) {
      Object* o = tok->object;
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o)) {
        GameObject::DestroyImmediate(g);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        c->gameObject().RemoveComponent(c);
      }
    }
  }
}

void Engine::SetPaused(bool p) {
  if (paused_ == p) return;
  paused_ = p;
  ForEachBehaviour([p](Behaviour* b) { b->OnApplicationPause(p); });
}

void Engine::Reset() {
  hooks_.erase(std::remove_if(hooks_.begin(), hooks_.end(), [](const Hook& h) { return !h.keepOnReset; }),
               hooks_.end());
  destroyQueue_.clear();
  accumulator_ = 0.0;
  paused_ = false;
  quitRequested_ = false;
  Time::Reset();
}

namespace {
const RunReset kRunReset{"Engine", [] { Engine::Get().Reset(); }, ResetPhase::Engine};
}  // namespace

}  // namespace ck
