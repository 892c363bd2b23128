#pragma once
// Input as the game reads it: keys, mouse, touches, gamepad, the named axes and buttons, and
// a virtual axis layer code can set. Devices (SDL, a replay script, a test) feed it through
// InputFeed; the engine opens and closes the per-frame and per-tick edges.
//
// Edges. "This frame" means the frame whose number (Time::frameCount) was current when the
// event arrived: events fed between frames or in the FrameBegin hooks belong to the frame that
// follows, events fed from code during a frame to the rest of that frame. "This tick" goes
// through the EdgeLatch: everything pressed or released since the previous tick is seen by the
// next tick only (two ticks in one frame: the first one sees it). The key axes glide once per
// frame, at its beginning, by the frame's time. The engine hooks that open ticks and advance
// the axes are installed once and survive Engine::Reset; tests call Input::Reset() to start
// with nothing held.
//
// Coordinates. The feed takes window pixels with the origin at the top left (as devices report
// them). Input::mousePosition and touches answer pixels with the origin at the bottom left. The
// on-screen kit's regions are in the 1280 × 720 reference space, origin top left, scaled per
// axis to the window.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RunReset.h"

namespace ck {

struct Texture;

// Key names follow common engines: "up", "down", "left", "right", "space", "return", "escape",
// "backspace", "tab", "delete", "q", "e", "a" ... "z", "0" ... "9", "left shift", "right shift",
// "left ctrl", "right ctrl", "left alt", "right alt", "f1" ... "f12", "mouse 0" ... "mouse 2",
// "joystick button 0" ... (gamepad buttons by number, see GamepadButton), "page up",
// "page down", "home", "end", "insert", "caps lock", keypad keys "[0]" ... "[9]", "[+]", "enter".
// InputFeed::KeyNameFromDevice turns SDL's key names into these.
//
// The platform's duties: feed events (positions in the same pixels the renderer draws the UI
// in), SetScreenSize on start and on every resize, ReleaseAll when the window loses focus,
// grab the mouse while cursorLocked(), and start SDL text input while keyboardRequested().
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{0, 0};  // pixels, origin bottom-left
  Vector2 deltaPosition{0, 0};
  TouchPhase phase = TouchPhase::Began;
};

// Gamepad buttons and axes, numbered as SDL's game controller numbers them so the platform can
// pass its numbers straight through.
enum class GamepadButton {
  A = 0,
  B,
  X,
  Y,
  Back,
  Guide,
  Start,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DpadUp,
  DpadDown,
  DpadLeft,
  DpadRight,
  Count
};
enum class GamepadAxis { LeftX = 0, LeftY, RightX, RightY, TriggerLeft, TriggerRight, Count };

// A rectangle: x, y of the top-left corner, width, height.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  Vector2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  friend bool operator==(const Rect&, const Rect&) = default;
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
  static bool anyKey();      // a key or button is held
  static bool anyKeyDown();  // one went down this frame
  // The keys and buttons that went down this frame, by name (a settings screen waiting for one).
  static std::vector<std::string> keysDownThisFrame();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();  // pixels, origin bottom-left
  static Vector2 mouseScrollDelta();
  // Relative motion of the mouse this frame, in pixels (x right, y up); also while captured.
  static Vector2 mouseDelta();
  static bool mousePresent();

  // Pointer capture: the game asks for it (first-person look), the platform grabs the mouse
  // and hides the cursor while it is set.
  static void SetCursorLocked(bool locked);
  static bool cursorLocked();
  // The pointer's picture: a texture with its hot spot (pixels from the top-left), or none
  // for the system arrow. The platform shows it.
  static void SetCursor(std::shared_ptr<Texture> picture, Vector2 hotspot = {0, 0});
  static const std::shared_ptr<Texture>& cursorPicture();
  static Vector2 cursorHotspot();

  static int touchCount();
  static Touch GetTouch(int index);
  // The first finger down also works the mouse: its position and "mouse 0" (not the relative
  // motion, so drags on a stick do not turn the "Mouse X" view). Off: touches stay touches.
  static inline bool simulateMouseWithTouches = true;
  static bool touchSupported();

  // Gamepad state (the first pad). Axis values are as fed: −1..1, sticks' y positive down.
  static bool gamepadConnected();
  static float GetGamepadAxis(GamepadAxis axis);
  static bool GetGamepadButton(GamepadButton button);

  // Named axes "Horizontal", "Vertical" (arrows, WASD, left stick, d-pad), "Mouse X",
  // "Mouse Y", "Mouse ScrollWheel" and buttons "Fire1" (left ctrl, mouse 0, pad A), "Fire2"
  // (left alt, mouse 1, pad B), "Fire3" (left shift, mouse 2, pad X), "Jump" (space, pad Y),
  // "Submit" (return, pad A), "Cancel" (escape, pad B). Key axes glide: they move toward the
  // pressed direction at 3 per second, snap to 0 when reversed and fall back at 20 per second;
  // the pad's stick counts as it is (dead zone 0.19). GetAxis answers the larger of the two.
  static float GetAxis(const std::string& axis);
  // The keys (and pad buttons, "joystick button N") of a key axis: the player's bindings.
  // Reset gives the axes their default keys again.
  static void SetAxisKeys(const std::string& axis, std::vector<std::string> negative,
                          std::vector<std::string> positive);
  // Without smoothing: −1, 0 or 1 for keys, the stick past its dead zone.
  static float GetAxisRaw(const std::string& axis);
  // The keys' part of "Horizontal" or "Vertical" alone (arrows, WASD, d-pad; smoothed as
  // GetAxis), for a game that gives the stick its own meaning. 0 for other names.
  static float GetKeyAxis(const std::string& axis);
  // A gamepad stick past its dead zone, rescaled to 0..1 beyond it (0 without a pad).
  static float GetGamepadStick(GamepadAxis axis);
  static bool GetButton(const std::string& button);
  static bool GetButtonDown(const std::string& button);
  static bool GetButtonUp(const std::string& button);
  // Inside a fixed step, as GetKeyDownTick.
  static bool GetButtonDownTick(const std::string& button);
  static bool GetButtonUpTick(const std::string& button);

  // Text typed this frame: characters, '\b' for each backspace, '\n' for return.
  static const std::string& inputString();
  // Asks the platform for text entry (and, on a touch screen, the on-screen keyboard).
  static void RequestKeyboard(bool show);
  static bool keyboardRequested();

  // Window size in pixels (from the feed; 1280 × 720 until told).
  static int screenWidth();
  static int screenHeight();

  // Frame and tick edges. The engine hooks call these; code outside tests never needs to.
  static void BeginTick();
  static void BeginFrame();  // moves the key axes by this frame's time
  // Releases everything and forgets all state, virtual axes and on-screen controls included.
  static void Reset();
  // A new run also lets touches drive the mouse again.
  static inline RunReset runReset_{"Input",
                                   [] {
                                     Reset();
                                     simulateMouseWithTouches = true;
                                   },
                                   ResetPhase::Engine};
};

// What devices tell the input system. SDL, replays and tests all go through here.
class InputFeed {
 public:
  // `repeat` marks the key repeat of a held key: it types (backspace) but makes no edge.
  static void KeyDown(const std::string& key, bool repeat = false);
  static void KeyUp(const std::string& key);
  // Absolute position in window pixels (origin top-left); relative motion separately, as the
  // platform reports it (it keeps coming while the pointer is captured).
  static void MouseMove(Vector2 windowPos);
  static void MouseMotion(Vector2 relative);  // pixels, x right, y down
  static void MouseButton(int button, bool down);
  static void MouseLeft();           // the pointer left the window
  static void Wheel(Vector2 delta);  // y positive away from the user
  static void TouchDown(int finger, Vector2 windowPos);
  static void TouchMove(int finger, Vector2 windowPos);
  static void TouchUp(int finger, Vector2 windowPos);
  static void TouchCancel(int finger);
  static void GamepadConnected(bool connected);
  static void GamepadAxisValue(GamepadAxis axis, float value);
  static void GamepadButtonState(GamepadButton button, bool down);
  static void Text(std::string_view utf8);
  static void SetScreenSize(int width, int height);
  // Whether the device has a touch screen (the platform says so at start; false until then).
  static void SetTouchSupported(bool supported);
  // Everything held is let go (focus lost); a pointer press in progress is called off.
  static void ReleaseAll();

  // Our name of a key from the device's name of it (SDL_GetKeyName: "Left Shift", "PageUp",
  // "Keypad 7", "Return"): lower case, with the few names that differ mapped.
  static std::string KeyNameFromDevice(std::string_view deviceName);

  // A convenience for tests and replays: a press and release of a key at once.
  static void Tap(const std::string& key) {
    KeyDown(key);
    KeyUp(key);
  }
};

// Pointer events as the UI and the on-screen kit see them: the mouse (id −1) and each finger,
// in window pixels with the origin top-left. A listener that answers true takes the pointer: the
// listeners after it do not see that press, nor its moves and release.
struct PointerEvent {
  enum class Type { Down, Move, Up, Cancel };
  Type type = Type::Down;
  int pointerId = -1;
  Vector2 position{0, 0};
};
class PointerListeners {
 public:
  using Listener = std::function<bool(const PointerEvent&)>;
  // Lower order first (the UI is 0, the on-screen kit 10).
  static int Add(int order, Listener fn);
  static void Remove(int id);
};

// The cross-platform layer of virtual axes and buttons that code sets and reads (a movement
// kit's axes driven by keys, sticks or scripts). Unknown names read as 0 / not pressed.
class VirtualInput {
 public:
  static void SetAxis(const std::string& name, float value);
  static float GetAxis(const std::string& name);
  static bool AxisExists(const std::string& name);
  static void SetButtonDown(const std::string& name);
  static void SetButtonUp(const std::string& name);
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);  // this frame
  static bool GetButtonUp(const std::string& name);    // this frame
  static bool GetButtonDownTick(const std::string& name);
  static void Clear();
};

// The on-screen kit: sticks and buttons by name, each with a region of the screen. A touch or
// a mouse press that begins inside a region drives that control until it is let go.
//
// A stick's position is the drag from where the press began, divided by its range (reference
// pixels) and limited to −1..1 on each axis, y positive up; it returns to (0, 0) on release.
// A button reports pressed / released on the frame it happens. Controls can be added in code
// (AddStick, AddButton) or by UI widgets, which keep their region in step with the layout.
class OnScreenControls {
 public:
  struct StickOptions {
    float range = 100.0f;        // reference pixels for a full deflection
    std::string horizontalAxis;  // virtual axes the stick writes, when named
    std::string verticalAxis;
  };
  static void AddStick(const std::string& name, Rect region, StickOptions options);
  static void AddStick(const std::string& name, Rect region) { AddStick(name, region, StickOptions{}); }
  static void AddButton(const std::string& name, Rect region);
  // Region in window pixels instead of the reference space (widgets that lay out themselves).
  static void SetRegionPixels(const std::string& name, Rect pixels);
  static void SetRegion(const std::string& name, Rect reference);
  static void Remove(const std::string& name);
  static void SetEnabled(const std::string& name, bool on);  // a disabled control lets go
  static bool Exists(const std::string& name);
  static void Clear();

  static Vector2 StickPosition(const std::string& name);
  // Where the press began and where it is now, in window pixels (for drawing the knob).
  static bool StickTouch(const std::string& name, Vector2* startPixels, Vector2* currentPixels);
  static bool ButtonHeld(const std::string& name);
  static bool ButtonPressed(const std::string& name);   // this frame
  static bool ButtonReleased(const std::string& name);  // this frame
  static bool ButtonPressedTick(const std::string& name);

  // Every control as it stands, for drawing: region in window pixels, held or not, and for a
  // stick its full-deflection range in window pixels.
  struct ControlInfo {
    std::string name;
    bool stick = false;
    bool enabled = true;
    bool held = false;
    Rect pixels;
    float rangePixels = 0.0f;
  };
  static std::vector<ControlInfo> List();
  // Reference (1280 × 720, top-left origin) to window pixels and back.
  static Rect ToPixels(Rect reference);
  static Vector2 ToReference(Vector2 pixels);
};

}  // namespace ck
