/*
 * Turns device events into input state that the game can query. InputFeed writes keys, mouse,
 * touches, gamepad and text into the one InputState behind S(), and Input reads them back by key,
 * button or axis name. Mouse buttons and gamepad buttons are stored as named keys, so one binding
 * can mix devices. Pointer events also go through Dispatch to the registered listeners, where the
 * listener that accepts a press owns that pointer until release. Engine hooks call BeginTick and
 * BeginFrame, which turn over the tick latches and move the smoothed axes. VirtualInput keeps its
 * own axes and buttons apart from the device keys.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cmath>
#include <unordered_map>

#include "engine/core/EdgeLatch.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/InputState.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Render.h"

namespace ck {

using namespace input_internal;

namespace {

constexpr float kStickDeadZone = 0.19f;
constexpr float kKeyAxisSpeed = 3.0f;  // sensitivity of key axes: how fast they rise, per second
// How fast a released key axis falls back, per second. Quick, so letting go of a key stops the
// wizard's walk and turn at once instead of carrying him on for a third of a second.
constexpr float kKeyAxisGravity = 20.0f;
constexpr float kMouseAxisScale = 0.1f;  // per pixel of relative motion
// The keys are alternatives: holding one of them is enough to hold the button.
struct ButtonDef {
  std::vector<std::string> keys;
};

// An axis fed by two key lists and optionally one stick axis. stickSign turns the stick's
// direction to match the keys: Vertical uses -1, so a negative LeftY reading counts as up.
struct AxisDef {
  std::vector<std::string> negative, positive;  // keys (digital, smoothed)
  int stickAxis = -1;                           // GamepadAxis, or -1
  float stickSign = 1.0f;
};

const std::unordered_map<std::string, ButtonDef>& Buttons() {
  static const std::unordered_map<std::string, ButtonDef> defs = {
      {"Fire1", {{"left ctrl", "mouse 0", "joystick button 0"}}},
      {"Fire2", {{"left alt", "mouse 1", "joystick button 1"}}},
      {"Fire3", {{"left shift", "mouse 2", "joystick button 2"}}},
      {"Jump", {{"space", "joystick button 3"}}},
      {"Submit", {{"return", "enter", "joystick button 0"}}},
      {"Cancel", {{"escape", "joystick button 1"}}},
  };
  return defs;
}

std::string PadKey(int button) { return "joystick button " + std::to_string(button); }

std::unordered_map<std::string, AxisDef> DefaultKeyAxes() {
  return {
      {"Horizontal",
       {{"left", "a", PadKey(static_cast<int>(GamepadButton::DpadLeft))},
        {"right", "d", PadKey(static_cast<int>(GamepadButton::DpadRight))},
        static_cast<int>(GamepadAxis::LeftX),
        1.0f}},
      {"Vertical",
       {{"down", "s", PadKey(static_cast<int>(GamepadButton::DpadDown))},
        {"up", "w", PadKey(static_cast<int>(GamepadButton::DpadUp))},
        static_cast<int>(GamepadAxis::LeftY),
        -1.0f}},
  };
}

// The key axes with the keys the player gave them (Input::SetAxisKeys).
std::unordered_map<std::string, AxisDef>& KeyAxes() {
  // Allocated and never deleted, so the bindings stay usable while other statics are destroyed at
  // exit.
  static auto* defs = new std::unordered_map<std::string, AxisDef>(DefaultKeyAxes());
  return *defs;
}

float KeyTarget(const AxisDef& d) {
  auto any = [](const std::vector<std::string>& ks) {
    for (auto& k : ks)
      if (S().keys.Held(k)) return true;
    return false;
  };
  // Opposite keys cancel out: left and right held together give 0.
  return (any(d.positive) ? 1.0f : 0.0f) - (any(d.negative) ? 1.0f : 0.0f);
}

float StickValue(const AxisDef& d) {
  if (d.stickAxis < 0 || !S().gamepad) return 0.0f;
  float v = S().padAxes[static_cast<size_t>(d.stickAxis)] * d.stickSign;
  float a = std::fabs(v);
  if (a <= kStickDeadZone) return 0.0f;
  // Rescales what lies beyond the dead zone to start at 0, so there is no jump at its edge: a
  // reading of 0.595 gives (0.595 - 0.19) / 0.81 = 0.5. copysign puts the direction back.
  return std::copysign(std::min(1.0f, (a - kStickDeadZone) / (1.0f - kStickDeadZone)), v);
}

// Moves every key axis one frame toward its keys; runs once per frame, at its beginning.
void AdvanceAxes() {
  auto& s = S();
  // Unscaled time drives the axes; a negative step is treated as 0, since it would move them away
  // from their target.
  float dt = std::max(0.0f, Time::unscaledDeltaTime);
  for (auto& [name, def] : KeyAxes()) {
    float& v = s.smoothed[name];
    float target = KeyTarget(def);
    if (target != 0.0f) {
      if (v * target < 0.0f) v = 0.0f;  // snap on reversal
      // At a frame time of 0.02 s a held key adds 0.06 per frame and reaches 1 after about a third
      // of a second; a released one loses 0.4 per frame and is at 0 after three.
      v = MoveTowards(v, target, kKeyAxisSpeed * dt);
    } else {
      v = MoveTowards(v, 0.0f, kKeyAxisGravity * dt);
    }
  }
}

// Touch phases age lazily: a phase belongs to the frame it arrived in; a finger that ended
// is gone the frame after.
void AgeTouches() {
  // Run by the touch readers and by the feed before it changes a touch. Records already stamped
  // with this frame are left alone, so repeated calls within a frame change nothing more.
  auto& t = S().touches;
  int64_t f = Frame();
  for (auto& r : t) {
    if (r.phaseFrame == f) continue;
    // A finger that landed and lifted in frame 10 was kept as Began there. It turns Ended when
    // aged in frame 11 and is removed in a later frame.
    if (r.endPending) {
      r.endPending = false;
      r.phase = r.pendingPhase;
      r.phaseFrame = f;
    } else if (r.phase == TouchPhase::Began || r.phase == TouchPhase::Moved) {
      r.phase = TouchPhase::Stationary;
    }
  }
  t.erase(std::remove_if(t.begin(), t.end(),
                         [&](const TouchRec& r) {
                           // The frame test spares a touch whose end was stamped just now, so
                           // readers get one frame to see it.
                           return (r.phase == TouchPhase::Ended || r.phase == TouchPhase::Canceled) &&
                                  r.phaseFrame != f;
                         }),
          t.end());
}

// Window positions count y downward from the top, the game's upward from the bottom: in a window
// 600 high, y = 100 becomes 500.
Vector2 BottomLeft(Vector2 windowPos) { return {windowPos.x, static_cast<float>(S().screenH) - windowPos.y}; }

// ---- Pointer routing ----

void Dispatch(const PointerEvent& e) {
  auto& s = S();
  auto listeners = s.listeners;  // a listener may add or remove listeners
  // A handler that throws is logged and counts as not having taken the event, so the remaining
  // listeners still get their turn.
  auto call = [&](const Listener& l) {
    try {
      return l.fn(e);
    } catch (const std::exception& ex) {
      Log::Error(std::string("pointer handler: ") + ex.what());
      return false;
    }
  };
  auto cap = s.captured.find(e.pointerId);
  if (e.type == PointerEvent::Type::Down) {
    // A new press drops an old capture of the same pointer. Listeners are then asked in order
    // until one returns true and captures it; if none does, later moves and the release go to all
    // of them.
    s.captured.erase(e.pointerId);
    for (auto& l : listeners)
      if (call(l)) {
        s.captured[e.pointerId] = l.id;
        break;
      }
    return;
  }
  if (cap != s.captured.end()) {
    int owner = cap->second;
    // The owner's id was copied first because erasing ends the iterator. The capture is gone
    // before the handler runs, so the handler already sees the pointer as free.
    if (e.type == PointerEvent::Type::Up || e.type == PointerEvent::Type::Cancel) s.captured.erase(cap);
    // If the owner has been removed since the press, nobody receives the event; it does not fall
    // back to the others.
    for (auto& l : listeners)
      if (l.id == owner) call(l);
    return;
  }
  for (auto& l : listeners) call(l);
}

// Engine hooks, installed once; they outlive Engine::Reset.
const bool kHooksInstalled = [] {
  Engine::Get().AddHook(
      EnginePhase::TickBegin, [] { Input::BeginTick(); }, true);
  Engine::Get().AddHook(
      EnginePhase::FrameBegin, [] { Input::BeginFrame(); }, true);
  // This runs during static initialisation, which works because S() makes the state on first use.
  // Listeners with an order below 10 are asked before this one.
  PointerListeners::Add(10, KitListener);
  return true;
}();

bool AnyHeld(const ButtonDef& d) {
  for (auto& k : d.keys)
    if (S().keys.Held(k)) return true;
  return false;
}

}  // namespace

// ---- State shared with the on-screen kit ----

InputState& input_internal::S() {
  // Never deleted, like the key axes, so it outlasts the other statics.
  static InputState* s = new InputState;
  return *s;
}

// Width and height are scaled separately, so the two factors differ when the window's proportions
// are not those of the reference size.
Vector2 input_internal::RefScale() {
  return {static_cast<float>(S().screenW) / kRefWidth, static_cast<float>(S().screenH) / kRefHeight};
}

// ---- Input ----

bool Input::GetKey(const std::string& key) { return S().keys.Held(key); }
bool Input::GetKeyDown(const std::string& key) { return S().keys.DownThisFrame(key); }
bool Input::GetKeyUp(const std::string& key) { return S().keys.UpThisFrame(key); }
// The Tick variants read the latch that BeginTick turns over at each fixed step. Code in the fixed
// step needs them because a rendered frame can contain no tick or several.
bool Input::GetKeyDownTick(const std::string& key) { return S().keys.latch.PressedThisTick(key); }
bool Input::GetKeyUpTick(const std::string& key) { return S().keys.latch.ReleasedThisTick(key); }

// Mouse and gamepad buttons count as well, since they are held in the same key table.
bool Input::anyKey() {
  for (auto& [k, st] : S().keys.state)
    if (st.held) return true;
  return false;
}
std::vector<std::string> Input::keysDownThisFrame() {
  std::vector<std::string> out;
  for (auto& [k, st] : S().keys.state)
    if (st.downFrame == Frame()) out.push_back(k);  // a tap within the frame counts too
  // Sorted by name so that the result does not depend on the order of the key table.
  std::sort(out.begin(), out.end());
  return out;
}

bool Input::anyKeyDown() {
  for (auto& [k, st] : S().keys.state)
    if (st.downFrame == Frame()) return true;
  return false;
}

static std::string MouseKey(int button) { return "mouse " + std::to_string(button); }

bool Input::GetMouseButton(int b) { return GetKey(MouseKey(b)); }
bool Input::GetMouseButtonDown(int b) { return GetKeyDown(MouseKey(b)); }
bool Input::GetMouseButtonUp(int b) { return GetKeyUp(MouseKey(b)); }
Vector2 Input::mousePosition() { return BottomLeft(S().mouse); }
Vector2 Input::mouseScrollDelta() { return S().scroll.Read(); }
Vector2 Input::mouseDelta() {
  Vector2 d = S().motion.Read();
  // Flipped so that upward motion is positive, matching mousePosition.
  return {d.x, -d.y};
}
bool Input::mousePresent() { return S().mousePresent; }
void Input::SetCursorLocked(bool locked) { S().cursorLocked = locked; }
bool Input::cursorLocked() { return S().cursorLocked; }
void Input::SetCursor(std::shared_ptr<Texture> picture, Vector2 hotspot) {
  S().cursor = std::move(picture);
  S().cursorHotspot = hotspot;
}
const std::shared_ptr<Texture>& Input::cursorPicture() { return S().cursor; }
Vector2 Input::cursorHotspot() { return S().cursorHotspot; }

int Input::touchCount() {
  // Ageing first means the count and the GetTouch calls that follow in the same frame agree, as
  // long as no new touch event comes in between.
  AgeTouches();
  return static_cast<int>(S().touches.size());
}

Touch Input::GetTouch(int index) {
  AgeTouches();
  auto& t = S().touches;
  // An index out of range gives a default Touch instead of failing.
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  const TouchRec& r = t[static_cast<size_t>(index)];
  Touch out;
  out.fingerId = r.id;
  out.position = BottomLeft(r.pos);
  Vector2 d = r.delta.Read();
  out.deltaPosition = {d.x, -d.y};
  out.phase = r.phase;
  return out;
}

namespace {
// A property of the device, not of what is held: it survives Input::Reset.
bool gTouchSupported = false;
}  // namespace

bool Input::touchSupported() { return gTouchSupported; }
void InputFeed::SetTouchSupported(bool supported) { gTouchSupported = supported; }

bool Input::gamepadConnected() { return S().gamepad; }
float Input::GetGamepadAxis(GamepadAxis a) {
  size_t i = static_cast<size_t>(a);
  return i < S().padAxes.size() && S().gamepad ? S().padAxes[i] : 0.0f;
}
bool Input::GetGamepadButton(GamepadButton b) { return GetKey(PadKey(static_cast<int>(b))); }

float Input::GetAxis(const std::string& axis) {
  auto it = KeyAxes().find(axis);
  if (it != KeyAxes().end()) {
    float keys = S().smoothed[axis];
    float stick = StickValue(it->second);
    // The stronger source wins instead of the two being added, so together they cannot exceed 1:
    // keys at 0.3 and stick at -0.8 give -0.8. On a tie the keys win.
    return std::fabs(stick) > std::fabs(keys) ? stick : keys;
  }
  if (axis == "Mouse X") return mouseDelta().x * kMouseAxisScale;
  if (axis == "Mouse Y") return mouseDelta().y * kMouseAxisScale;
  if (axis == "Mouse ScrollWheel") return mouseScrollDelta().y * kMouseAxisScale;
  return 0.0f;
}

float Input::GetKeyAxis(const std::string& axis) { return KeyAxes().count(axis) ? S().smoothed[axis] : 0.0f; }

// Applies the same dead zone as StickValue but no stickSign, so LeftY has the opposite sign here
// from the Vertical axis.
float Input::GetGamepadStick(GamepadAxis axis) {
  const float v = GetGamepadAxis(axis);
  const float a = std::fabs(v);
  if (a <= kStickDeadZone) return 0.0f;
  return std::copysign(std::min(1.0f, (a - kStickDeadZone) / (1.0f - kStickDeadZone)), v);
}

float Input::GetAxisRaw(const std::string& axis) {
  auto it = KeyAxes().find(axis);
  if (it != KeyAxes().end()) {
    // Reads the keys directly, so they give -1, 0 or 1 at once without the smoothing of GetAxis.
    // Names that are not key axes fall through to GetAxis.
    float keys = KeyTarget(it->second);
    float stick = StickValue(it->second);
    return std::fabs(stick) > std::fabs(keys) ? stick : keys;
  }
  return GetAxis(axis);
}

bool Input::GetButton(const std::string& button) {
  auto it = Buttons().find(button);
  return it != Buttons().end() && AnyHeld(it->second);
}
bool Input::GetButtonDown(const std::string& button) {
  auto it = Buttons().find(button);
  if (it == Buttons().end()) return false;
  // Each bound key counts by itself: pressing a second key of a button already held reports
  // another press.
  for (auto& k : it->second.keys)
    if (GetKeyDown(k)) return true;
  return false;
}
bool Input::GetButtonUp(const std::string& button) {
  auto it = Buttons().find(button);
  if (it == Buttons().end()) return false;
  // Likewise, letting go of one of two held keys reports a release while GetButton is still true.
  for (auto& k : it->second.keys)
    if (GetKeyUp(k)) return true;
  return false;
}
bool Input::GetButtonDownTick(const std::string& button) {
  auto it = Buttons().find(button);
  if (it == Buttons().end()) return false;
  for (auto& k : it->second.keys)
    if (GetKeyDownTick(k)) return true;
  return false;
}
bool Input::GetButtonUpTick(const std::string& button) {
  auto it = Buttons().find(button);
  if (it == Buttons().end()) return false;
  for (auto& k : it->second.keys)
    if (GetKeyUpTick(k)) return true;
  return false;
}

const std::string& Input::inputString() {
  static const std::string empty;
  auto& t = S().text;
  // Text from an earlier frame reads as empty. The result refers to the live buffer, so copy it to
  // keep it beyond the frame.
  return t.frame == Frame() ? t.value : empty;
}
void Input::RequestKeyboard(bool show) { S().keyboardRequested = show; }
bool Input::keyboardRequested() { return S().keyboardRequested; }

int Input::screenWidth() { return S().screenW; }
int Input::screenHeight() { return S().screenH; }

void Input::BeginTick() {
  // All three latches must turn over together, before the tick's code asks for presses, so that
  // key, virtual and control buttons agree on what belongs to this tick.
  auto& s = S();
  s.keys.latch.BeginTick();
  s.virtualButtons.latch.BeginTick();
  s.controlButtons.latch.BeginTick();
}

// Meant for one call per frame: a second would move the axes twice for the same frame time.
void Input::BeginFrame() { AdvanceAxes(); }

void Input::SetAxisKeys(const std::string& axis, std::vector<std::string> negative, std::vector<std::string> positive) {
  auto it = KeyAxes().find(axis);
  // Unknown axes are ignored. For known ones just the keys change; the stick binding stays, so two
  // empty lists leave an axis driven by the stick alone.
  if (it == KeyAxes().end()) return;
  it->second.negative = std::move(negative);
  it->second.positive = std::move(positive);
}

void Input::Reset() {
  KeyAxes() = DefaultKeyAxes();
  auto& s = S();
  // Listeners outlive the reset because the kit's listener is added once, at static
  // initialisation, and would not come back. The id counter is kept too, so a new listener cannot
  // get an id that is still in use.
  auto listeners = std::move(s.listeners);
  int next = s.nextListener;
  s = InputState{};
  s.listeners = std::move(listeners);
  s.nextListener = next;
}

// ---- Feed ----

void InputFeed::KeyDown(const std::string& key, bool repeat) {
  // Backspace and return are added to the text as characters, so code reading inputString sees
  // them in typing order.
  if (key == "backspace") S().text.Write() += '\b';
  if (key == "return" || key == "enter") S().text.Write() += '\n';
  // Auto-repeat adds text again but does not count as a new key press.
  if (!repeat) S().keys.Down(key);
}

void InputFeed::KeyUp(const std::string& key) { S().keys.Up(key); }

std::string InputFeed::KeyNameFromDevice(std::string_view device) {
  std::string n;
  n.reserve(device.size());
  // The cast matters: tolower is undefined for negative char values.
  for (char c : device) n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  static const std::unordered_map<std::string, std::string> renamed = {
      {"pageup", "page up"},     {"pagedown", "page down"}, {"capslock", "caps lock"},
      {"keypad enter", "enter"}, {"left gui", "left cmd"},  {"right gui", "right cmd"},
      {"numlock", "numlock"},    {"printscreen", "print"},  {"scrolllock", "scroll lock"},
  };
  if (auto it = renamed.find(n); it != renamed.end()) return it->second;
  // Exactly one character after "keypad ": "keypad 7" becomes "[7]", while longer names pass
  // through unchanged.
  if (n.rfind("keypad ", 0) == 0 && n.size() == 8) return "[" + n.substr(7) + "]";
  return n;
}

void InputFeed::MouseMove(Vector2 p) {
  auto& s = S();
  // Stored before dispatching, so a handler that asks for mousePosition gets the new place.
  s.mouse = p;
  s.mousePresent = true;
  Dispatch({PointerEvent::Type::Move, kMousePointer, p});
}

void InputFeed::MouseMotion(Vector2 rel) { S().motion.Write() += rel; }

void InputFeed::MouseButton(int button, bool down) {
  auto& s = S();
  // Read before the key changes, so that a repeated down or up sends no second pointer event. Only
  // button 0 acts as a pointer; the others are just keys.
  bool was = s.keys.Held(MouseKey(button));
  if (down)
    s.keys.Down(MouseKey(button));
  else
    s.keys.Up(MouseKey(button));
  if (button == 0 && was != down)
    Dispatch({down ? PointerEvent::Type::Down : PointerEvent::Type::Up, kMousePointer, s.mouse});
}

void InputFeed::MouseLeft() { S().mousePresent = false; }

void InputFeed::Wheel(Vector2 d) { S().scroll.Write() += d; }

void InputFeed::TouchDown(int finger, Vector2 p) {
  AgeTouches();
  auto& t = S().touches;
  // Drops a leftover record of the same finger, such as one that ended this frame, so an id
  // appears at most once.
  t.erase(std::remove_if(t.begin(), t.end(), [&](const TouchRec& r) { return r.id == finger; }), t.end());
  TouchRec r;
  r.id = finger;
  r.pos = p;
  r.phase = TouchPhase::Began;
  r.phaseFrame = Frame();
  t.push_back(r);
  auto& st = S();
  // The first finger also acts as the mouse, unless the left button is already held. The key is
  // set directly rather than through MouseButton, so the touch sends a single pointer event, under
  // the finger's own id.
  if (Input::simulateMouseWithTouches && st.mouseFinger == kNoPointer && !st.keys.Held("mouse 0")) {
    st.mouseFinger = finger;
    st.mouse = p;
    st.mousePresent = true;
    st.keys.Down("mouse 0");
  }
  Dispatch({PointerEvent::Type::Down, finger, p});
}

void InputFeed::TouchMove(int finger, Vector2 p) {
  if (S().mouseFinger == finger) S().mouse = p;
  AgeTouches();
  for (auto& r : S().touches) {
    if (r.id != finger || r.phase == TouchPhase::Ended || r.phase == TouchPhase::Canceled || r.endPending) continue;
    // The delta is added before the position is overwritten, and several moves in one frame add
    // up.
    r.delta.Write() += p - r.pos;
    r.pos = p;
    // A touch that began this frame stays Began, so its start is not hidden by an early move.
    if (!(r.phase == TouchPhase::Began && r.phaseFrame == Frame())) {
      r.phase = TouchPhase::Moved;
      r.phaseFrame = Frame();
    }
  }
  Dispatch({PointerEvent::Type::Move, finger, p});
}

static void EndTouch(int finger, Vector2 p, bool cancel) {
  AgeTouches();
  for (auto& r : S().touches) {
    if (r.id != finger || r.endPending) continue;
    r.delta.Write() += p - r.pos;
    r.pos = p;
    TouchPhase end = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
    // Landing and lifting within one frame would otherwise hide the start; AgeTouches applies the
    // stored end later.
    if (r.phase == TouchPhase::Began && r.phaseFrame == Frame()) {
      r.endPending = true;  // let the frame see it begin
      r.pendingPhase = end;
    } else {
      r.phase = end;
      r.phaseFrame = Frame();
    }
  }
  auto& st = S();
  // The finger that played the mouse releases the button and frees the role for the next touch.
  if (st.mouseFinger == finger) {
    st.mouseFinger = kNoPointer;
    st.mouse = p;
    st.keys.Up("mouse 0");
  }
  Dispatch({cancel ? PointerEvent::Type::Cancel : PointerEvent::Type::Up, finger, p});
}

void InputFeed::TouchUp(int finger, Vector2 p) { EndTouch(finger, p, false); }

void InputFeed::TouchCancel(int finger) {
  // A cancel carries no position, so the finger's last known one is used, or (0, 0) for an unknown
  // finger.
  Vector2 p{0, 0};
  for (auto& r : S().touches)
    if (r.id == finger) p = r.pos;
  EndTouch(finger, p, true);
}

void InputFeed::GamepadConnected(bool connected) {
  auto& s = S();
  if (!connected) {
    // No release events will come from a pad that is gone, so its buttons are let go here;
    // otherwise they would stay held.
    for (int b = 0; b < static_cast<int>(GamepadButton::Count); ++b) s.keys.Up(PadKey(b));
    s.padAxes.fill(0.0f);
  }
  s.gamepad = connected;
}

void InputFeed::GamepadAxisValue(GamepadAxis axis, float value) {
  size_t i = static_cast<size_t>(axis);
  if (i >= S().padAxes.size()) return;
  // Input from a pad is taken as proof that it is connected, even without a GamepadConnected call.
  // Values that are not finite become 0.
  S().gamepad = true;
  S().padAxes[i] = std::isfinite(value) ? Clamp(value, -1.0f, 1.0f) : 0.0f;
}

void InputFeed::GamepadButtonState(GamepadButton button, bool down) {
  S().gamepad = true;
  if (down)
    S().keys.Down(PadKey(static_cast<int>(button)));
  else
    S().keys.Up(PadKey(static_cast<int>(button)));
}

void InputFeed::Text(std::string_view utf8) { S().text.Write() += utf8; }

void InputFeed::SetScreenSize(int w, int h) {
  // At least 1 in each direction, so RefScale does not become 0 for a window without area.
  S().screenW = std::max(1, w);
  S().screenH = std::max(1, h);
}

void InputFeed::ReleaseAll() {
  auto& s = S();
  // Names are gathered first, so the key table is not changed while it is being walked.
  std::vector<std::string> held;
  for (auto& [k, st] : s.keys.state)
    if (st.held) held.push_back(k);
  for (auto& k : held) s.keys.Up(k);
  // A press in progress is called off, not completed: focus loss must not click anything.
  if (std::find(held.begin(), held.end(), "mouse 0") != held.end())
    Dispatch({PointerEvent::Type::Cancel, kMousePointer, s.mouse});
  // Ids are copied because TouchCancel ages the touches and may erase from the list. Fingers that
  // have ended or are about to are skipped, so they get no second end.
  std::vector<int> fingers;
  for (auto& r : s.touches)
    if (r.phase != TouchPhase::Ended && r.phase != TouchPhase::Canceled && !r.endPending) fingers.push_back(r.id);
  for (int f : fingers) TouchCancel(f);
  s.padAxes.fill(0.0f);
}

// ---- Pointer listeners ----

int PointerListeners::Add(int order, Listener fn) {
  auto& s = S();
  int id = s.nextListener++;
  // Inserting before the first larger order keeps the list sorted, with equal orders in the order
  // they were added.
  auto pos =
      std::find_if(s.listeners.begin(), s.listeners.end(), [&](const ck::Listener& l) { return l.order > order; });
  s.listeners.insert(pos, {id, order, std::move(fn)});
  return id;
}

void PointerListeners::Remove(int id) {
  auto& l = S().listeners;
  // An unknown id does nothing. Dispatch works on a copy of the list, so a removal made by a
  // handler takes effect from the next event.
  l.erase(std::remove_if(l.begin(), l.end(), [&](const ck::Listener& x) { return x.id == id; }), l.end());
}

// ---- Virtual input ----

void VirtualInput::SetAxis(const std::string& name, float value) {
  S().virtualAxes[name] = std::isfinite(value) ? value : 0.0f;
}
float VirtualInput::GetAxis(const std::string& name) {
  auto it = S().virtualAxes.find(name);
  return it == S().virtualAxes.end() ? 0.0f : it->second;
}
// An axis exists from its first SetAxis, even with value 0, until Clear or Input::Reset.
bool VirtualInput::AxisExists(const std::string& name) { return S().virtualAxes.count(name) != 0; }
void VirtualInput::SetButtonDown(const std::string& name) { S().virtualButtons.Down(name); }
void VirtualInput::SetButtonUp(const std::string& name) { S().virtualButtons.Up(name); }
bool VirtualInput::GetButton(const std::string& name) { return S().virtualButtons.Held(name); }
bool VirtualInput::GetButtonDown(const std::string& name) { return S().virtualButtons.DownThisFrame(name); }
bool VirtualInput::GetButtonUp(const std::string& name) { return S().virtualButtons.UpThisFrame(name); }
bool VirtualInput::GetButtonDownTick(const std::string& name) { return S().virtualButtons.latch.PressedThisTick(name); }
void VirtualInput::Clear() {
  S().virtualAxes.clear();
  S().virtualButtons.Clear();
}

}  // namespace ck
