// The input system's state, shared by Input.cpp and the on-screen kit (OnScreenControls.cpp):
// not for use outside src/engine/input.
#pragma once

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/EdgeLatch.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace ck::input_internal {

// The reference size the on-screen kit's regions are given in.
constexpr float kRefWidth = 1280.0f;
constexpr float kRefHeight = 720.0f;
constexpr int kMousePointer = -1;
constexpr int kNoPointer = INT_MIN;

inline int64_t Frame() { return Time::frameCount; }

struct KeyState {
  bool held = false;
  int64_t downFrame = -1;
  int64_t upFrame = -1;
};

// Edges of a set of named switches (keys, virtual buttons, on-screen buttons).
struct Switches {
  std::unordered_map<std::string, KeyState> state;
  EdgeLatch<std::string> latch;

  void Down(const std::string& name) {
    KeyState& k = state[name];
    if (k.held) return;
    k.held = true;
    k.downFrame = Frame();
    latch.Press(name);
  }
  void Up(const std::string& name) {
    auto it = state.find(name);
    if (it == state.end() || !it->second.held) return;
    it->second.held = false;
    it->second.upFrame = Frame();
    latch.Release(name);
  }
  bool Held(const std::string& name) const {
    auto it = state.find(name);
    return it != state.end() && it->second.held;
  }
  bool DownThisFrame(const std::string& name) const {
    auto it = state.find(name);
    return it != state.end() && it->second.downFrame == Frame();
  }
  bool UpThisFrame(const std::string& name) const {
    auto it = state.find(name);
    return it != state.end() && it->second.upFrame == Frame();
  }
  void Clear() {
    state.clear();
    latch.Clear();
  }
};

// A value that collects what arrives during one frame and reads as zero afterwards.
template <typename T>
struct PerFrame {
  T value{};
  int64_t frame = -1;
  T& Write() {
    if (frame != Frame()) {
      value = T{};
      frame = Frame();
    }
    return value;
  }
  T Read() const { return frame == Frame() ? value : T{}; }
};

struct TouchRec {
  int id = 0;
  Vector2 pos{0, 0};  // window pixels, top-left
  PerFrame<Vector2> delta;
  TouchPhase phase = TouchPhase::Began;
  int64_t phaseFrame = -1;
  bool endPending = false;  // began and ended in one frame: Ended shows on the next
  TouchPhase pendingPhase = TouchPhase::Ended;
};

struct Control {
  std::string name;
  bool stick = false;
  Rect region;
  bool pixels = false;
  OnScreenControls::StickOptions options;
  bool enabled = true;
  int pointer = kNoPointer;
  Vector2 start{0, 0}, current{0, 0};
};

struct Listener {
  int id;
  int order;
  PointerListeners::Listener fn;
};

struct InputState {
  Switches keys;
  Vector2 mouse{0, 0};
  bool mousePresent = false;
  PerFrame<Vector2> scroll, motion;
  bool cursorLocked = false;
  std::shared_ptr<Texture> cursor;
  Vector2 cursorHotspot{0, 0};
  std::vector<TouchRec> touches;
  int mouseFinger = kNoPointer;  // the finger that stands in for the mouse
  bool gamepad = false;
  std::array<float, static_cast<size_t>(GamepadAxis::Count)> padAxes{};
  PerFrame<std::string> text;
  bool keyboardRequested = false;
  int screenW = 1280, screenH = 720;
  std::unordered_map<std::string, float> smoothed;

  Switches virtualButtons;
  std::unordered_map<std::string, float> virtualAxes;

  std::vector<Control> controls;
  Switches controlButtons;

  std::vector<Listener> listeners;
  int nextListener = 1;
  std::unordered_map<int, int> captured;  // pointer -> listener id
};

InputState& S();
// Window pixels per reference unit, along x and y.
Vector2 RefScale();
// The on-screen kit's pointer listener (installed by Input.cpp with the engine hooks).
bool KitListener(const PointerEvent& e);

}  // namespace ck::input_internal
