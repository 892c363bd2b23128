#pragma once
// Input as the game reads it: keys, mouse, touches, gamepad, the named axes and buttons, and
// a virtual axis layer code can set. Devices (SDL, a replay script, a test) feed it through
// InputFeed; the engine opens and closes the per-frame and per-tick edges.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace ck {

// Key names follow common engines: "up", "down", "left", "right", "space", "return", "escape",
// "q", "e", "a" ... "z", "0" ... "9", "left shift", "f11", "mouse 0".
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};  // pixels, origin bottom-left
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Keys by name.
  static bool GetKey(const std::string& key);
  static bool GetKeyDown(const std::string& key);  // pressed this frame
  static bool GetKeyUp(const std::string& key);    // released this frame
  // Inside a fixed step: pressed / released since the previous tick, seen by this tick only.
  static bool GetKeyDownTick(const std::string& key);
  static bool GetKeyUpTick(const std::string& key);

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();  // pixels, origin bottom-left
  static Vector2 mouseScrollDelta();

  static int touchCount();
  static Touch GetTouch(int index);
  static bool touchSupported();

  // Named axes "Horizontal", "Vertical", "Mouse X", "Mouse Y" and buttons "Fire1", "Fire2".
  static float GetAxis(const std::string& axis);
  static float GetAxisRaw(const std::string& axis);
  static bool GetButton(const std::string& button);
  static bool GetButtonDown(const std::string& button);
  static bool GetButtonUp(const std::string& button);
};

}  // namespace ck
