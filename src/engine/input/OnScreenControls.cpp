// The on-screen kit: sticks and buttons in regions of the screen, driven by touches and the
// mouse through the pointer listeners; sticks write virtual axes, buttons switch like keys.
#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputState.h"

namespace ck {

using namespace input_internal;

namespace {

// Binds pointers to on-screen controls and turns drags and presses into stick positions and button
// edges. KitListener assigns a pointer id to one control on a press, follows it on moves and lets
// go on release. Each stick change is written to the virtual axes the stick names, while buttons
// go through the controlButtons switches that the Button queries read. Regions stay in the unit
// they were given in and are converted at each use, so reference regions follow a window resize by
// themselves.
Rect ControlPixels(const Control& c) { return c.pixels ? c.region : OnScreenControls::ToPixels(c.region); }

// The result points into the controls vector, so adding or removing a control invalidates it; use
// it at once and don't keep it.
Control* FindControl(const std::string& name) {
  for (auto& c : S().controls)
    if (c.name == name) return &c;
  return nullptr;
}

// A stick's full deflection in window pixels: its range scaled as the UI scales.
float RangePixels(const Control& c) {
  Vector2 sc = RefScale();
  // The geometric mean gives one range for both axes: in a 2560 × 720 window the scales are 2 and
  // 1, so a range of 100 becomes about 141 pixels. The floor keeps StickOf from dividing by zero.
  return std::max(1e-3f, c.options.range * std::sqrt(sc.x * sc.y));
}

Vector2 StickOf(const Control& c) {
  if (c.pointer == kNoPointer) return {0, 0};
  float range = RangePixels(c);
  Vector2 d = (c.current - c.start) / range;
  // With a range of 100 pixels, a drag from (200, 500) to (260, 350) gives (0.6, −1.5) and ends as
  // (0.6, 1). Each axis is limited separately, so a diagonal can reach (1, 1), longer than 1.
  return {Clamp(d.x, -1.0f, 1.0f), Clamp(-d.y, -1.0f, 1.0f)};
}

void WriteStickAxes(const Control& c) {
  Vector2 p = StickOf(c);
  if (!c.options.horizontalAxis.empty()) S().virtualAxes[c.options.horizontalAxis] = p.x;
  if (!c.options.verticalAxis.empty()) S().virtualAxes[c.options.verticalAxis] = p.y;
}

void LetGo(Control& c) {
  if (c.pointer == kNoPointer) return;
  // Cleared before the axes are written, because StickOf then answers (0, 0) and the virtual axes
  // return to zero.
  c.pointer = kNoPointer;
  if (c.stick)
    WriteStickAxes(c);
  else
    S().controlButtons.Up(c.name);
}

}  // namespace

// The kit as a pointer listener: a press inside an enabled control takes that pointer until it
// lifts.
bool input_internal::KitListener(const PointerEvent& e) {
  auto& cs = S().controls;
  switch (e.type) {
    case PointerEvent::Type::Down:
      // Later controls lie on top of earlier ones.
      for (auto it = cs.rbegin(); it != cs.rend(); ++it) {
        Control& c = *it;
        // A control already held is skipped, so a second finger on it falls through to a control
        // beneath, if there is one.
        if (!c.enabled || c.pointer != kNoPointer || !ControlPixels(c).Contains(e.position)) continue;
        c.pointer = e.pointerId;
        c.start = c.current = e.position;
        if (c.stick)
          WriteStickAxes(c);
        else
          S().controlButtons.Down(c.name);
        return true;
      }
      return false;
    case PointerEvent::Type::Move:
      for (auto& c : cs)
        if (c.pointer == e.pointerId) {
          // The region is not tested again, so a drag may leave it and still drive the control.
          c.current = e.position;
          if (c.stick) WriteStickAxes(c);
        }
      return false;
    case PointerEvent::Type::Up:
    case PointerEvent::Type::Cancel:
      for (auto& c : cs)
        if (c.pointer == e.pointerId) {
          c.current = e.position;
          LetGo(c);
        }
      return false;
  }
  return false;
}

void OnScreenControls::AddStick(const std::string& name, Rect region, StickOptions options) {
  // Drops a control of the same name first, which keeps names unique and releases a press on the
  // old one. The new control goes to the end of the list, on top of the others.
  Remove(name);
  Control c;
  c.name = name;
  c.stick = true;
  c.region = region;
  c.options = std::move(options);
  S().controls.push_back(std::move(c));
}

void OnScreenControls::AddButton(const std::string& name, Rect region) {
  Remove(name);
  Control c;
  c.name = name;
  c.region = region;
  S().controls.push_back(std::move(c));
}

void OnScreenControls::SetRegionPixels(const std::string& name, Rect pixels) {
  // A press in progress carries on; the new region matters only for later presses.
  if (Control* c = FindControl(name)) {
    c->region = pixels;
    c->pixels = true;
  }
}

void OnScreenControls::SetRegion(const std::string& name, Rect reference) {
  if (Control* c = FindControl(name)) {
    c->region = reference;
    c->pixels = false;
  }
}

void OnScreenControls::Remove(const std::string& name) {
  auto& cs = S().controls;
  // Letting go before erasing zeroes a held stick's axes and gives a held button its release edge,
  // which stays readable this frame because the switches are kept apart from the list.
  for (auto& c : cs)
    if (c.name == name) LetGo(c);
  cs.erase(std::remove_if(cs.begin(), cs.end(), [&](const Control& c) { return c.name == name; }), cs.end());
}

void OnScreenControls::SetEnabled(const std::string& name, bool on) {
  if (Control* c = FindControl(name)) {
    c->enabled = on;
    // Enabling again does not resume the old press; the control waits for a new one.
    if (!on) LetGo(*c);
  }
}

bool OnScreenControls::Exists(const std::string& name) { return FindControl(name) != nullptr; }

std::vector<OnScreenControls::ControlInfo> OnScreenControls::List() {
  std::vector<ControlInfo> out;
  for (const Control& c : S().controls) {
    ControlInfo i;
    i.name = c.name;
    i.stick = c.stick;
    i.enabled = c.enabled;
    i.held = c.pointer != kNoPointer;
    i.pixels = ControlPixels(c);
    i.rangePixels = RangePixels(c);
    out.push_back(std::move(i));
  }
  return out;
}

void OnScreenControls::Clear() {
  // Sticks must let go while they still exist, or their virtual axes would keep the last
  // deflection. The button switches are then wiped, so unlike Remove no release edge is left to
  // see.
  for (auto& c : S().controls) LetGo(c);
  S().controls.clear();
  S().controlButtons.Clear();
}

Vector2 OnScreenControls::StickPosition(const std::string& name) {
  Control* c = FindControl(name);
  return c && c->stick ? StickOf(*c) : Vector2{0, 0};
}

bool OnScreenControls::StickTouch(const std::string& name, Vector2* start, Vector2* current) {
  Control* c = FindControl(name);
  // On false the outputs are left untouched; either may be null.
  if (!c || !c->stick || c->pointer == kNoPointer) return false;
  if (start) *start = c->start;
  if (current) *current = c->current;
  return true;
}

bool OnScreenControls::ButtonHeld(const std::string& name) { return S().controlButtons.Held(name); }
bool OnScreenControls::ButtonPressed(const std::string& name) { return S().controlButtons.DownThisFrame(name); }
bool OnScreenControls::ButtonReleased(const std::string& name) { return S().controlButtons.UpThisFrame(name); }
bool OnScreenControls::ButtonPressedTick(const std::string& name) {
  return S().controlButtons.latch.PressedThisTick(name);
}

Rect OnScreenControls::ToPixels(Rect r) {
  Vector2 sc = RefScale();
  // In a 1920 × 1080 window both scales are 1.5, so {100, 400, 200, 100} becomes {150, 600, 300,
  // 150}.
  return {r.x * sc.x, r.y * sc.y, r.w * sc.x, r.h * sc.y};
}

Vector2 OnScreenControls::ToReference(Vector2 p) {
  Vector2 sc = RefScale();
  return {p.x / sc.x, p.y / sc.y};
}

}  // namespace ck
