// Keyboard and gamepad navigation over the controls of the canvases that ask for it.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/UI.h"
#include "engine/ui/UiInternal.h"

namespace ck::ui {

using namespace internal;

namespace {

constexpr float kRepeatDelay = 0.4f;   // seconds a move key is held before it repeats
constexpr float kRepeatEvery = 0.11f;  // then one move every this many seconds
constexpr float kStickPush = 0.55f;    // the stick counts as pushed past this
constexpr double kFlashSeconds = 0.12;

struct Candidate {
  Selectable* control;
  Rect rect;  // window pixels
};

// The walk starts at g itself, so an object counts as its own descendant. A control sitting on the
// modal panel's own object thus stays reachable.
bool IsDescendant(const GameObject& g, const GameObject& root) {
  for (const GameObject* o = &g; o; o = o->parentObject())
    if (o == &root) return true;
  return false;
}

// The controls the keys can reach now, in drawing order, limited to the top-most modal panel.
std::vector<Candidate> Candidates() {
  // Controls are collected first and filtered afterwards, because a blocking panel may turn up
  // after controls it has to shut out, even on a later canvas.
  std::vector<Candidate> all;
  const GameObject* modal = nullptr;
  for (Canvas* c : Canvas::All()) {
    if (!c->navigation || c->renderMode != RenderMode::ScreenSpace) continue;
    auto fn = [&](const GameObject& g, const Rect& ref, const Ctx& ctx) {
      if (ctx.alpha <= 0.0f) return;
      // Each blocking panel replaces the one before, so the last one visited wins. Fully
      // transparent panels never get here because of the alpha test above.
      if (auto* p = Enabled<Panel>(g); p && p->blocksPointer) modal = &g;
      auto* s = Enabled<Selectable>(g);
      if (!s || !s->navigable || !s->interactable || !ctx.interactable) return;
      // Scaling to window pixels makes rects from canvases with different scales comparable in
      // Toward.
      Rect r{ref.x * ctx.scale, ref.y * ctx.scale, ref.w * ctx.scale, ref.h * ctx.scale};
      if (r.w <= 0 || r.h <= 0) return;
      all.push_back({s, r});
    };
    VisitScreenCanvas(*c, fn);
  }
  if (!modal) return all;
  std::vector<Candidate> inside;
  for (const Candidate& c : all)
    if (IsDescendant(c.control->gameObject(), *modal)) inside.push_back(c);
  return inside;
}

// The result points into cs, so it is valid only while that vector lives unchanged; SelectNext
// also turns it back into an index. A null s matches nothing and gives null.
const Candidate* Find(const std::vector<Candidate>& cs, const Selectable* s) {
  for (const Candidate& c : cs)
    if (c.control == s) return &c;
  return nullptr;
}

// The gap between two spans (0 when they overlap).
float Gap(float a0, float a1, float b0, float b1) { return std::max(0.0f, std::max(a0, b0) - std::min(a1, b1)); }

// Scores each control ahead of the current one and returns the lowest, or null when nothing lies
// that way. Example for Right, with controls 40 high: one 100 ahead in line scores 100, while one
// 60 ahead with a vertical gap of 20 has middles 60 apart and scores 60 + 20 * 3 + 60 * 0.5 = 150,
// so the farther one wins. On equal scores the earlier in drawing order is kept.
const Candidate* Toward(const std::vector<Candidate>& cs, const Candidate& from, NavDirection d) {
  const Vector2 c0 = from.rect.center();
  const Candidate* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Candidate& c : cs) {
    if (c.control == from.control) continue;
    const Vector2 c1 = c.rect.center();
    float along = 0, across = 0;
    const bool horizontal = d == NavDirection::Left || d == NavDirection::Right;
    const float offset = horizontal ? std::fabs(c1.y - c0.y) : std::fabs(c1.x - c0.x);
    switch (d) {
      case NavDirection::Right:
        along = c1.x - c0.x;
        across = Gap(from.rect.y, from.rect.y + from.rect.h, c.rect.y, c.rect.y + c.rect.h);
        break;
      case NavDirection::Left:
        along = c0.x - c1.x;
        across = Gap(from.rect.y, from.rect.y + from.rect.h, c.rect.y, c.rect.y + c.rect.h);
        break;
      case NavDirection::Down:
        along = c1.y - c0.y;
        across = Gap(from.rect.x, from.rect.x + from.rect.w, c.rect.x, c.rect.x + c.rect.w);
        break;
      case NavDirection::Up:
        along = c0.y - c1.y;
        across = Gap(from.rect.x, from.rect.x + from.rect.w, c.rect.x, c.rect.x + c.rect.w);
        break;
    }
    // The other middle must be more than one pixel ahead, which rules out controls behind and
    // those level with this one, such as the rest of a column when moving right.
    if (along <= 1.0f) continue;
    // Straight ahead wins over nearer things off to the side; of two in line, the one whose
    // middle is nearer the line.
    const float score = along + across * 3.0f + offset * 0.5f;
    if (score < bestScore) {
      bestScore = score;
      best = &c;
    }
  }
  return best;
}

// A slider from 0 to 1 moves by 0.05 a step, one with whole numbers by 1. The value is read back
// after SetValue, so the result tells whether it really changed. NavigationStep ignores that
// result, so the selection stays on the slider either way.
bool SliderStep(Slider& s, int sign) {
  const float span = s.maxValue - s.minValue;
  const float step = s.wholeNumbers ? 1.0f : span / 20.0f;
  const float before = s.value();
  s.SetValue(before + step * static_cast<float>(sign));
  return s.value() != before;
}

std::string PadKey(GamepadButton b) { return "joystick button " + std::to_string(static_cast<int>(b)); }

// Which move the keys, the d-pad or the stick ask for this frame (-1: none), with key repeat.
int MoveThisFrame() {
  NavState& n = Nav();
  // Both tables are in the order up, down, left, right. NavigationStep casts the index to
  // NavDirection, and the stick code below returns the same numbers, so all of them must change
  // together.
  static const char* const kKeys[4][2] = {{"up", nullptr}, {"down", nullptr}, {"left", nullptr}, {"right", nullptr}};
  static const GamepadButton kPad[4] = {GamepadButton::DpadUp, GamepadButton::DpadDown, GamepadButton::DpadLeft,
                                        GamepadButton::DpadRight};
  // A fresh press is looked for before any repeat, so a newly pressed key takes over from one
  // still held. It moves at once, again after 0.4 seconds, and then every 0.11 seconds.
  for (int i = 0; i < 4; ++i) {
    if (Input::GetKeyDown(kKeys[i][0]) || Input::GetKeyDown(PadKey(kPad[i]))) {
      n.heldMove = i;
      n.repeatIn = kRepeatDelay;
      return i;
    }
  }
  if (n.heldMove >= 0) {
    if (Input::GetKey(kKeys[n.heldMove][0]) || Input::GetKey(PadKey(kPad[n.heldMove]))) {
      n.repeatIn -= Time::unscaledDeltaTime;
      if (n.repeatIn <= 0.0f) {
        // Adding the interval instead of assigning it carries the overshoot along: 0.01 left and a
        // frame of 0.03 gives -0.02, and the next wait is 0.09. A call returns at most one move,
        // however long the frame was.
        n.repeatIn += kRepeatEvery;
        return n.heldMove;
      }
    } else {
      n.heldMove = -1;
    }
  }
  // The left stick: a push past the threshold moves once, held it repeats like a key.
  if (Input::gamepadConnected()) {
    const float x = Input::GetGamepadAxis(GamepadAxis::LeftX), y = Input::GetGamepadAxis(GamepadAxis::LeftY);
    int dir = -1;
    // The larger axis decides, and an exact diagonal counts as vertical: x and y both 0.6 give 1,
    // down. Positive y is down here.
    if (std::fabs(x) > kStickPush || std::fabs(y) > kStickPush)
      dir = std::fabs(x) > std::fabs(y) ? (x > 0 ? 3 : 2) : (y > 0 ? 1 : 0);
    // A return to the middle is stored as -1 as well, so pushing the same way again counts as a
    // new push and moves at once.
    if (dir != n.stickMove) {
      n.stickMove = dir;
      n.repeatIn = kRepeatDelay;
      if (dir >= 0) return dir;
    } else if (dir >= 0) {
      n.repeatIn -= Time::unscaledDeltaTime;
      if (n.repeatIn <= 0.0f) {
        n.repeatIn += kRepeatEvery;
        return dir;
      }
    }
  }
  return -1;
}

}  // namespace

namespace internal {

// Created on the first call and never deleted, so the state stays usable while other statics are
// destroyed at exit.
NavState& Nav() {
  static NavState* s = new NavState;
  return *s;
}

// The nearest canvas at or above g decides, even when a canvas further up has a different setting.
// Without a canvas the answer is false.
bool OnNavigationCanvas(const GameObject& g) {
  for (const GameObject* o = &g; o; o = o->parentObject())
    if (auto* c = o->GetComponent<Canvas>()) return c->navigation;
  return false;
}

void NavigationStep(bool editing) {
  NavState& n = Nav();
  // The flag covers a field whose editing ended earlier in this frame: without it, the Return that
  // closed the field would also reach Submit below. FocusedField covers one that is being edited
  // now. Dropping heldMove keeps a key held throughout from repeating afterwards until it is
  // pressed again.
  if (editing || n.held || FocusedField()) {
    n.heldMove = -1;
    return;
  }
  const int move = MoveThisFrame();
  if (move >= 0) {
    const auto d = static_cast<NavDirection>(move);
    Selectable* s = Selected();
    // A selected slider takes left and right as steps of its value.
    auto* slider = dynamic_cast<Slider*>(s);
    if (slider && (d == NavDirection::Left || d == NavDirection::Right) && slider->IsInteractable())
      SliderStep(*slider, d == NavDirection::Right ? 1 : -1);
    else
      Navigate(d);
  }
  if (Input::GetKeyDown("tab")) SelectNext(Input::GetKey("left shift") || Input::GetKey("right shift"));
  if (Input::GetKeyDown("return") || Input::GetKeyDown("enter") || Input::GetKeyDown(PadKey(GamepadButton::A)))
    Submit();
}

}  // namespace internal

// A disabled or inactive selection reads as null, but the handle is kept, so it counts as selected
// again once the control is active.
Selectable* Selected() {
  Selectable* s = Nav().selected.get();
  return s && s->isActiveAndEnabled() ? s : nullptr;
}

void Select(Selectable* s) { Nav().selected = s; }

std::vector<Selectable*> NavigationCandidates() {
  std::vector<Selectable*> out;
  for (const Candidate& c : Candidates()) out.push_back(c.control);
  return out;
}

// A selection that is no longer among the candidates, for example because a modal panel opened
// over it, is treated like none. The result is false when there are no candidates or nothing lies
// in that direction, and the selection then stays as it was.
bool Navigate(NavDirection d) {
  const auto cs = Candidates();
  if (cs.empty()) return false;
  const Candidate* from = Find(cs, Selected());
  if (!from) {
    Select(cs.front().control);  // the first press only shows where the selection is
    return true;
  }
  const Candidate* to = Toward(cs, *from, d);
  if (!to) return false;
  Select(to->control);
  return true;
}

bool SelectNext(bool backwards) {
  const auto cs = Candidates();
  if (cs.empty()) return false;
  const Candidate* from = Find(cs, Selected());
  if (!from) {
    Select((backwards ? cs.back() : cs.front()).control);
    return true;
  }
  const auto i = static_cast<size_t>(from - cs.data());
  // Adding the size before subtracting keeps the unsigned index from wrapping below zero: with
  // three controls, going back from 0 gives (0 + 3 - 1) % 3 = 2.
  const size_t next = backwards ? (i + cs.size() - 1) % cs.size() : (i + 1) % cs.size();
  Select(cs[next].control);
  return true;
}

bool Submit() {
  const auto cs = Candidates();
  Selectable* s = Selected();
  // A selection the keys cannot reach now is not activated. The press only moves the selection to
  // the first candidate, which a second press can then activate.
  if (!s || !Find(cs, s)) {
    if (cs.empty()) return false;
    Select(cs.front().control);
    return true;
  }
  NavState& n = Nav();
  // The flash is recorded before the control acts, since the branches below return straight away.
  // A slider flashes too, yet falls through to false because it has nothing to activate.
  n.flashed = s;
  n.flashUntil = Time::time + kFlashSeconds;
  if (auto* b = dynamic_cast<Button*>(s)) return b->Press();
  if (auto* t = dynamic_cast<Toggle*>(s)) {
    ClickToggle(*t);
    return true;
  }
  if (auto* f = dynamic_cast<InputField*>(s)) {
    f->Focus();
    return true;
  }
  return false;
}

void SetNavigationHeld(bool held) { Nav().held = held; }
bool navigationHeld() { return Nav().held; }

}  // namespace ck::ui
