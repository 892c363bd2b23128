#pragma once
// The two clocks: the fixed step (0.02 s, 50 ticks a second) that drives the game tick, and
// the rendered frame.
#include <cstdint>

#include "engine/core/RunReset.h"

namespace ck {

struct Time {
  static constexpr float fixedDeltaTime = 0.02f;
  static inline float deltaTime = 0.0f;  // this frame (inside a fixed step: the step)
  static inline float unscaledDeltaTime = 0.0f;
  static inline float smoothDeltaTime = 0.0f;  // smoothed frame time
  static inline double time = 0.0;             // since start
  static inline double fixedTime = 0.0;
  static inline int64_t frameCount = 0;
  static inline int64_t tickCount = 0;
  static inline bool inFixedStep = false;
  static void Reset() {
    deltaTime = unscaledDeltaTime = smoothDeltaTime = 0.0f;
    time = fixedTime = 0.0;
    frameCount = tickCount = 0;
    inFixedStep = false;
  }
  static inline RunReset runReset_{"Time", &Time::Reset, ResetPhase::Engine};
};

}  // namespace ck
