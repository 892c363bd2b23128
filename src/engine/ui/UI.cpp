/*
 * Lays out, hit-tests, drives and draws trees of UI objects under canvases. Layout is not cached:
 * Visit walks down from a canvas and works out rects, alpha, clip and interactability on the way.
 * Hit testing and the draw list both use that walk, so the object drawn last is the one hit.
 * OnPointer turns presses, moves and releases into clicks, slider drags and scrolling; FrameStep
 * adds typing, the wheel and key navigation before drawing. Both work on one shared UiState, and
 * the widget methods further down apply the changes and fire the events.
 */
#include "engine/ui/UI.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"
#include "engine/ui/UiInternal.h"

namespace ck::ui {

using namespace internal;

namespace {

// What the pointer and keyboard are doing now. There is one press, drag, scroll and focus at a
// time, however many pointers are down.
struct UiState {
  std::vector<Canvas*> canvases;
  Handle<Selectable> pressed;
  int pressedPointer = 0;
  Vector2 pressStart{0, 0};
  Handle<Selectable> hovered;
  Handle<InputField> focused;
  Handle<Slider> dragging;
  Handle<ScrollView> scrolling;
  Vector2 scrollLast{0, 0};
};

UiState& U() {
  static UiState* s = new UiState;
  return *s;
}

constexpr float kScrollDragPixels = 10.0f;

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect Scaled(const Rect& r, float s) { return {r.x * s, r.y * s, r.w * s, r.h * s}; }

// The rect of a child from its RectTransform inside the parent's rect.
Rect PlaceRect(const RectTransform* rt, const Rect& p) {
  if (!rt) return p;
  float ax0 = p.x + rt->anchorMin.x * p.w, ay0 = p.y + rt->anchorMin.y * p.h;
  float ax1 = p.x + rt->anchorMax.x * p.w, ay1 = p.y + rt->anchorMax.y * p.h;
  // Anchors are fractions of the parent, and size is added to the span between them. With a parent
  // 200 wide, anchors 0 and 1, pivot 0.5 and size -20, w is 180, px is 100 and the left edge is
  // 100 - 90 = 10. With equal anchors the span is 0 and size is the plain size.
  float w = (ax1 - ax0) + rt->size.x, h = (ay1 - ay0) + rt->size.y;
  float px = ax0 + (ax1 - ax0) * rt->pivot.x + rt->position.x;
  float py = ay0 + (ay1 - ay0) * rt->pivot.y + rt->position.y;
  return {px - w * rt->pivot.x, py - h * rt->pivot.y, w, h};
}

// Rects of the children of g (whose rect is r), in order; inactive children get none.
struct ChildPlacer {
  const GameObject& parent;
  Rect rect;
  const GridLayout* grid;
  const ScrollView* scroll;
  // Counts the cells handed out, so children must be passed once each and in order.
  int gridIndex = 0;
  bool first = true;
  ChildPlacer(const GameObject& g, const Rect& r)
      : parent(g), rect(r), grid(Enabled<GridLayout>(g)), scroll(Enabled<ScrollView>(g)) {}
  Rect Next(const GameObject& child) {
    // A child without a RectTransform takes no cell and leaves gridIndex as it was.
    Rect c = grid && child.GetComponent<RectTransform>() ? grid->CellRect(rect, gridIndex++)
                                                         : PlaceRect(child.GetComponent<RectTransform>(), rect);
    // Just the first child placed moves with the scroll offset; later siblings stay fixed in the
    // view.
    if (scroll && first) {
      c.x -= scroll->offset.x;
      c.y -= scroll->offset.y;
    }
    first = false;
    return c;
  }
};

Canvas* CanvasOf(const GameObject& g) {
  for (const GameObject* o = &g; o; o = o->parentObject())
    if (auto* c = o->GetComponent<Canvas>()) return c;
  return nullptr;
}

// The rect of g in its canvas' reference units (no canvas: empty).
Rect ReferenceRectOf(const GameObject& g, Canvas** canvasOut = nullptr) {
  // A rect depends on its parent's, so the path up to the canvas is collected first and then
  // walked back down.
  std::vector<const GameObject*> chain;
  Canvas* canvas = nullptr;
  for (const GameObject* o = &g; o; o = o->parentObject()) {
    chain.push_back(o);
    if ((canvas = o->GetComponent<Canvas>())) break;
  }
  if (canvasOut) *canvasOut = canvas;
  if (!canvas) return {};
  Rect r = canvas->referenceRect();
  for (size_t i = chain.size() - 1; i > 0; --i) {
    const GameObject& parent = *chain[i];
    const GameObject& child = *chain[i - 1];
    ChildPlacer placer(parent, r);
    for (auto& ch : parent.children()) {
      // Earlier siblings are placed too, because they use up grid cells and the scrolled first
      // slot. Inactive ones are passed over as in Visit, but the child on the path is placed even
      // when inactive, so a hidden object still has a rect.
      if (!ch->activeSelf() && ch.get() != &child) continue;
      Rect cr = placer.Next(*ch);
      if (ch.get() == &child) {
        r = cr;
        break;
      }
    }
  }
  return r;
}

// One enabled Panel with interactable off, from g up to and including the canvas object, is enough
// for false. This is the bottom-up counterpart of ctx.interactable for callers outside a walk.
bool GroupsInteractable(const GameObject& g) {
  for (const GameObject* o = &g; o; o = o->parentObject()) {
    if (auto* p = Enabled<Panel>(*o); p && !p->interactable) return false;
    if (o->GetComponent<Canvas>()) break;
  }
  return true;
}

// ---- Traversal ----

template <typename Fn>
void Visit(const GameObject& g, const Rect& ref, Ctx ctx, Fn& fn) {
  if (!g.activeSelf()) return;
  if (auto* p = Enabled<Panel>(g)) {
    // ctx is a copy, so a panel affects its own object and what lies beneath it, not its siblings.
    // Alphas multiply: 0.5 inside 0.5 gives 0.25.
    ctx.alpha *= Clamp01(p->alpha);
    ctx.interactable = ctx.interactable && p->interactable;
  }
  fn(g, ref, ctx);
  // Narrowed after fn: the view itself is cut by the outer clip, its contents by its own rect too.
  if (Enabled<ScrollView>(g)) ctx.clip = Intersect(ctx.clip, Scaled(ref, ctx.scale));
  ChildPlacer placer(g, ref);
  for (auto& ch : g.children()) {
    if (!ch->activeSelf()) continue;
    Rect cr = placer.Next(*ch);
    Visit(*ch, cr, ctx, fn);
  }
}

template <typename Fn>
void VisitCanvas(const Canvas& c, Fn& fn, bool screen = true) {
  Ctx ctx;
  ctx.scale = screen ? c.scaleFactor() : 1.0f;
  ctx.clip = screen ? Rect{0, 0, static_cast<float>(Input::screenWidth()), static_cast<float>(Input::screenHeight())}
                    : Rect{0, 0, c.referenceResolution.x, c.referenceResolution.y};
  Visit(c.gameObject(), c.referenceRect(), ctx, fn);
}

// ---- Hit test ----

struct Hit {
  GameObject* object = nullptr;
  bool interactable = false;
};

// Later matches overwrite earlier ones. Canvases come in sorting order and parents before
// children, so the last match is the topmost object.
Hit HitAt(Vector2 px) {
  Hit best;
  for (Canvas* c : Canvas::All()) {
    if (c->renderMode != RenderMode::ScreenSpace) continue;
    auto fn = [&](const GameObject& g, const Rect& ref, const Ctx& ctx) {
      if (ctx.alpha <= 0.0f) return;
      Rect r = Scaled(ref, ctx.scale);
      if (!r.Contains(px) || !ctx.clip.Contains(px)) return;
      auto* sel = Enabled<Selectable>(g);
      auto* panel = Enabled<Panel>(g);
      // Being a target and being usable are separate: a disabled control still stops the pointer
      // from reaching what lies behind it.
      bool target = sel || (panel && panel->blocksPointer);
      if (!target)
        for (auto* gr : g.GetComponents<Graphic>())
          if (gr->enabled() && gr->raycastTarget) target = true;
      if (!target) return;
      best.object = const_cast<GameObject*>(&g);
      best.interactable = sel && sel->interactable && ctx.interactable;
    };
    VisitCanvas(*c, fn);
  }
  return best;
}

ScrollView* ScrollViewAbove(GameObject* g) {
  for (GameObject* o = g; o; o = o->parentObject()) {
    if (auto* s = Enabled<ScrollView>(*o)) return s;
    if (o->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

// Takes the last match, so the inner one of two nested scroll views wins. Objects lying over the
// view do not matter here.
ScrollView* ScrollViewAt(Vector2 px) {
  ScrollView* best = nullptr;
  for (Canvas* c : Canvas::All()) {
    if (c->renderMode != RenderMode::ScreenSpace) continue;
    auto fn = [&](const GameObject& g, const Rect& ref, const Ctx& ctx) {
      if (auto* s = Enabled<ScrollView>(g); s && Scaled(ref, ctx.scale).Contains(px) && ctx.clip.Contains(px)) best = s;
    };
    VisitCanvas(*c, fn);
  }
  return best;
}

// Keeps an exception from a callback from cutting short the event or frame step: it is logged and
// the work after the call goes on. Types not derived from std::exception still pass through.
void Guard(const char* what, const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + ": " + e.what());
  }
}

void Activate(Selectable& s) {
  if (auto* b = dynamic_cast<Button*>(&s))
    b->Press();
  else if (auto* t = dynamic_cast<Toggle*>(&s))
    ClickToggle(*t);
}

// Maps the pointer's x across the slider's pixel rect: x 150 on a slider at 100 with width 200
// gives 0.25. SetNormalizedValue clamps positions past the ends.
void SliderFromPointer(Slider& s, Vector2 px) {
  Rect r =
      s.gameObject().GetComponent<RectTransform>() ? s.gameObject().GetComponent<RectTransform>()->pixelRect() : Rect{};
  if (r.w <= 0) return;
  s.SetNormalizedValue((px.x - r.x) / r.w);
}

bool OnPointer(const PointerEvent& e) {
  auto& u = U();
  switch (e.type) {
    case PointerEvent::Type::Down: {
      Hit hit = HitAt(e.position);
      auto* hitSel = hit.object ? hit.object->GetComponent<Selectable>() : nullptr;
      bool keeps = hitSel && hitSel->keepsFocus;
      // Editing ends before the press acts, so onEndEdit runs ahead of whatever the press starts.
      // A press on empty space ends it too; one on the field itself or on a keepsFocus control
      // does not.
      if (InputField* f = u.focused.get(); f && !keeps && (!hit.object || hit.object != &f->gameObject()))
        Guard("end of edit", [&] { f->EndEdit(); });
      if (!hit.object) return false;
      u.pressed.reset();
      u.dragging.reset();
      u.scrolling.reset();
      auto* sel = hit.object->GetComponent<Selectable>();
      if (sel && hit.interactable) {
        u.pressed = sel;
        u.pressedPointer = e.pointerId;
        u.pressStart = e.position;
        if (auto* sl = dynamic_cast<Slider*>(sel)) {
          u.dragging = sl;
          Guard("slider", [&] { SliderFromPointer(*sl, e.position); });
        } else if (auto* f = dynamic_cast<InputField*>(sel)) {
          f->Focus();
        }
      }
      if (!u.dragging) {
        if (ScrollView* sv = ScrollViewAbove(hit.object)) {
          u.scrolling = sv;
          u.scrollLast = e.position;
        }
      }
      return true;
    }
    case PointerEvent::Type::Move: {
      if (e.pointerId == -1) {
        Hit hit = HitAt(e.position);
        u.hovered = hit.object ? hit.object->GetComponent<Selectable>() : nullptr;
        // The mouse over a control selects it, so the keys carry on from there.
        if (Selectable* h = u.hovered.get(); h && hit.interactable && h->navigable && OnNavigationCanvas(*hit.object))
          Select(h);
      }
      if (Slider* s = u.dragging.get(); s && u.pressedPointer == e.pointerId)
        Guard("slider", [&] { SliderFromPointer(*s, e.position); });
      if (ScrollView* sv = u.scrolling.get(); sv && !u.dragging) {
        // Past the threshold the press is given up, so the release will not click. A press that
        // hit no usable control has nothing to give up and scrolls at once.
        if (u.pressed && glm::length(e.position - u.pressStart) > kScrollDragPixels) u.pressed.reset();
        if (!u.pressed) {
          auto* canvas = CanvasOf(sv->gameObject());
          float scale = canvas ? canvas->scaleFactor() : 1.0f;
          // Negated so the content follows the pointer, and divided by the canvas scale to get
          // reference units: moving up 20 pixels at scale 2 asks for 10 more offset.y. scrollLast
          // still holds the press position at the first scroll, so the distance covered before the
          // threshold is caught up.
          sv->ScrollBy(-(e.position - u.scrollLast) / scale);
          u.scrollLast = e.position;
        }
      }
      return false;
    }
    case PointerEvent::Type::Up: {
      Selectable* s = u.pressed.get();
      bool mine = s && u.pressedPointer == e.pointerId;
      u.dragging.reset();
      u.scrolling.reset();
      if (mine) {
        // Cleared before the click handler runs, so code in it sees no press in progress.
        u.pressed.reset();
        Hit hit = HitAt(e.position);
        // A click needs the release over the same object, still usable; sliding off cancels it.
        if (hit.object == &s->gameObject() && hit.interactable) Guard("click", [&] { Activate(*s); });
      }
      return false;
    }
    case PointerEvent::Type::Cancel:
      u.pressed.reset();
      u.dragging.reset();
      u.scrolling.reset();
      return false;
  }
  return false;
}

// Per frame, before drawing: typing into the focused field and the wheel over scroll views.
void FrameStep() {
  auto& u = U();
  // Taken before typing, since a newline typed below can end the edit; navigation is told the
  // state at the start of the step.
  const bool editing = static_cast<bool>(u.focused);
  if (InputField* f = u.focused.get()) {
    // A field that was hidden or disabled loses focus here without firing onEndEdit.
    if (!f->isActiveAndEnabled()) {
      u.focused.reset();
      Input::RequestKeyboard(false);
    } else if (!Input::inputString().empty()) {
      Guard("typing", [&] { f->Type(Input::inputString()); });
    }
  }
  Vector2 wheel = Input::mouseScrollDelta();
  if (wheel != Vector2(0, 0)) {
    Vector2 m = Input::mousePosition();
    // Mouse y counts from the bottom and UI y from the top: 700 on a 720 high screen becomes 20.
    Vector2 px{m.x, static_cast<float>(Input::screenHeight()) - m.y};
    if (ScrollView* sv = ScrollViewAt(px)) sv->ScrollBy({-wheel.x * sv->wheelStep, -wheel.y * sv->wheelStep});
  }
  Guard("navigation", [&] { NavigationStep(editing); });
}

// Runs as a static initialiser, so the listener and the render hook are in place without a call
// from elsewhere.
const bool kInstalled = [] {
  PointerListeners::Add(0, OnPointer);
  Engine::Get().AddHook(EnginePhase::Render, FrameStep, true);
  return true;
}();

// Leaves out continuation bytes (10xxxxxx), so a character stored as C3 A9 counts once.
size_t Utf8Count(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

// Removes bytes from the end up to and including a lead or ASCII byte, so a multi-byte character
// goes as a whole.
void PopUtf8(std::string& s) {
  while (!s.empty()) {
    unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

bool Accepts(ContentType type, const std::string& current, const std::string& ch) {
  // More than one byte means a non-ASCII character, which just Standard takes.
  if (ch.size() != 1) return type == ContentType::Standard;
  unsigned char c = static_cast<unsigned char>(ch[0]);
  if (c < 0x20 || c == 0x7F) return false;
  switch (type) {
    case ContentType::Standard:
      return true;
    case ContentType::Integer:
      return std::isdigit(c) || (c == '-' && current.empty());
    case ContentType::Alphanumeric:
      return std::isalnum(c) != 0;
  }
  return true;
}

// The first match wins: disabled beats pressed, and pressed beats highlighted. A flashed control
// shows the pressed colour until flashUntil.
Color StateTint(const Selectable& s, bool groupInteractable) {
  auto& u = U();
  if (!s.interactable || !groupInteractable) return s.colors.disabled;
  if (u.pressed.get() == &s) return s.colors.pressed;
  const NavState& n = Nav();
  if (n.flashed.get() == &s && Time::time < n.flashUntil) return s.colors.pressed;
  if (u.hovered.get() == &s || n.selected.get() == &s) return s.colors.highlighted;
  return s.colors.normal;
}

// The selectable whose look this graphic shows, if any (on its own object or its parent).
const Selectable* OwnerOf(const Graphic& gr) {
  const GameObject* g = &gr.gameObject();
  for (int up = 0; up < 2 && g; ++up, g = g->parentObject())
    for (auto* s : g->GetComponents<Selectable>())
      if (s->enabled() && s->target() == &gr) return s;
  return nullptr;
}

Color WithAlpha(Color c, float a) {
  c.a *= a;
  return c;
}

void Emit(std::vector<DrawItem>& out, const GameObject& g, const Rect& ref, const Ctx& ctx) {
  auto& u = U();
  DrawItem base;
  base.object = &g;
  base.rect = Scaled(ref, ctx.scale);
  base.clip = ctx.clip;
  base.alpha = ctx.alpha;
  base.scale = ctx.scale;
  if (auto* sel = Enabled<Selectable>(g)) {
    base.hovered = u.hovered.get() == sel;
    base.pressed = u.pressed.get() == sel || (Nav().flashed.get() == sel && Time::time < Nav().flashUntil);
    base.selected = Nav().selected.get() == sel && OnNavigationCanvas(g);
    base.interactable = sel->interactable && ctx.interactable;
  }
  if (ctx.alpha <= 0.0f) return;
  if (auto* p = Enabled<Panel>(g); p && p->background.a > 0) {
    DrawItem it = base;
    it.kind = DrawKind::Panel;
    it.panel = p;
    it.color = WithAlpha(p->background, ctx.alpha);
    out.push_back(it);
  }
  if (auto* im = Enabled<Image>(g)) {
    DrawItem it = base;
    it.kind = DrawKind::Image;
    it.image = im;
    Color c = im->color;
    if (const Selectable* s = OwnerOf(*im)) {
      // The owner can be the parent object, so the group state is looked up from the owner, not
      // from this object's ctx.
      c = c * StateTint(*s, GroupsInteractable(s->gameObject()));
      // A check box's box carries the ring of its toggle, whose own object draws nothing.
      if (&s->gameObject() != &g && Nav().selected.get() == s && OnNavigationCanvas(g)) it.selected = true;
    }
    it.color = WithAlpha(c, ctx.alpha);
    // A clear image with an outline draws its outline alone (a ring, a frame).
    const bool outlined = im->outlineWidth > 0 && im->outlineColor.a > 0 && ctx.alpha > 0;
    if (it.color.a > 0 || outlined) out.push_back(it);
  }
  if (auto* sl = Enabled<Slider>(g)) {
    DrawItem it = base;
    it.kind = DrawKind::Slider;
    it.slider = sl;
    it.color = WithAlpha(StateTint(*sl, ctx.interactable), ctx.alpha);
    out.push_back(it);
  }
  if (auto* f = Enabled<InputField>(g)) {
    DrawItem it = base;
    it.kind = DrawKind::InputField;
    it.input = f;
    it.focused = f->isFocused();
    it.color = WithAlpha(StateTint(*f, ctx.interactable), ctx.alpha);
    out.push_back(it);
  }
  if (auto* t = Enabled<Text>(g)) {
    DrawItem it = base;
    it.kind = DrawKind::Text;
    it.text = t;
    it.color = WithAlpha(t->color, ctx.alpha);
    // The words on a control that cannot be used now fade with its plate.
    if (const GameObject* p = g.parentObject())
      if (auto* s = Enabled<Selectable>(*p); s && (!s->interactable || !GroupsInteractable(*p))) it.color.a *= 0.4f;
    if (it.color.a > 0 && !t->text.empty()) out.push_back(it);
  }
  if (auto* st = Enabled<OnScreenStick>(g)) {
    DrawItem it = base;
    it.kind = DrawKind::Stick;
    it.stick = st;
    it.color = WithAlpha(st->baseColor, ctx.alpha);
    Vector2 p = OnScreenControls::StickPosition(st->stickName);
    float range = st->options.range * ctx.scale;
    // The stick's y points up and screen y down, hence the minus. With range 50 at scale 2, a
    // position of (0.5, 1) gives (50, -100).
    it.knobOffset = {p.x * range, -p.y * range};
    out.push_back(it);
  }
}

GameObject* FindIn(const GameObject& root, std::string_view nameOrPath) {
  // A slash makes it a path from root. A plain name is looked up in the children's subtrees in
  // order, so root itself does not match and the first hit wins.
  if (nameOrPath.find('/') != std::string_view::npos) return root.FindChild(nameOrPath);
  for (auto& ch : root.children())
    if (GameObject* g = ch->FindDeep(nameOrPath)) return g;
  return nullptr;
}

ToggleGroup* GroupOf(const Toggle& t);

// An explicit group wins; otherwise the direct parent is looked at, not higher ancestors.
ToggleGroup* GroupOf(const Toggle& t) {
  if (t.group) return t.group.get();
  GameObject* p = t.gameObject().parentObject();
  return p ? p->GetComponent<ToggleGroup>() : nullptr;
}

}  // namespace

// In a group without allowSwitchOff a click cannot turn off the toggle that is on. SetIsOn called
// from code skips this check.
void internal::ClickToggle(Toggle& t) {
  ToggleGroup* g = GroupOf(t);
  if (t.isOn() && g && !g->allowSwitchOff) return;
  t.SetIsOn(!t.isOn());
}

void internal::VisitScreenCanvas(const Canvas& c, const CanvasVisitor& fn) { VisitCanvas(c, fn); }

// ---- RectTransform ----

void RectTransform::SetAnchor(Anchor a) {
  // Pivot and anchors coincide and y runs down from the top, so BottomRight at position (0, 0)
  // puts the rect's corner in the parent's corner. Position and size are left as they were.
  auto point = [&](float x, float y) { anchorMin = anchorMax = pivot = {x, y}; };
  switch (a) {
    case Anchor::TopLeft:
      point(0, 0);
      break;
    case Anchor::Top:
      point(0.5f, 0);
      break;
    case Anchor::TopRight:
      point(1, 0);
      break;
    case Anchor::Left:
      point(0, 0.5f);
      break;
    case Anchor::Center:
      point(0.5f, 0.5f);
      break;
    case Anchor::Right:
      point(1, 0.5f);
      break;
    case Anchor::BottomLeft:
      point(0, 1);
      break;
    case Anchor::Bottom:
      point(0.5f, 1);
      break;
    case Anchor::BottomRight:
      point(1, 1);
      break;
    // In the stretch cases size on the stretched axis is added to the parent's extent, so 0 fills
    // it and a negative value leaves margins.
    case Anchor::StretchTop:
      anchorMin = {0, 0};
      anchorMax = {1, 0};
      pivot = {0.5f, 0};
      break;
    case Anchor::StretchMiddle:
      anchorMin = {0, 0.5f};
      anchorMax = {1, 0.5f};
      pivot = {0.5f, 0.5f};
      break;
    case Anchor::StretchBottom:
      anchorMin = {0, 1};
      anchorMax = {1, 1};
      pivot = {0.5f, 1};
      break;
    case Anchor::StretchLeft:
      anchorMin = {0, 0};
      anchorMax = {0, 1};
      pivot = {0, 0.5f};
      break;
    case Anchor::StretchCenter:
      anchorMin = {0.5f, 0};
      anchorMax = {0.5f, 1};
      pivot = {0.5f, 0.5f};
      break;
    case Anchor::StretchRight:
      anchorMin = {1, 0};
      anchorMax = {1, 1};
      pivot = {1, 0.5f};
      break;
    case Anchor::Stretch:
      anchorMin = {0, 0};
      anchorMax = {1, 1};
      pivot = {0.5f, 0.5f};
      break;
  }
}

// Margins become a top-left position and a negative size: left 10 and right 20 in a 200 wide
// parent give x 10 and width 200 - 30 = 170.
void RectTransform::Stretch(float left, float top, float right, float bottom) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0, 0};
  position = {left, top};
  size = {-(left + right), -(top + bottom)};
}

Rect RectTransform::rect() const { return ReferenceRectOf(gameObject()); }

Rect RectTransform::pixelRect() const {
  Canvas* c = nullptr;
  Rect r = ReferenceRectOf(gameObject(), &c);
  return c ? Scaled(r, c->scaleFactor()) : r;
}

Canvas* RectTransform::canvas() const { return CanvasOf(gameObject()); }

// ---- Canvas ----

float Canvas::scaleFactor() const {
  float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
  float lw = std::log(static_cast<float>(Input::screenWidth()) / rw);
  float lh = std::log(static_cast<float>(Input::screenHeight()) / rh);
  // The smaller ratio is taken, so the whole reference area fits on the screen.
  if (fitReference) return std::exp(std::min(lw, lh));
  float m = Clamp01(matchWidthOrHeight);
  // Blending logarithms gives a geometric mix of the two ratios. A 1920x1080 screen with a
  // 960x1080 reference has ratios 2 and 1; at 0.5 the scale is about 1.41, not 1.5.
  return std::exp(lw * (1 - m) + lh * m);
}

// A screen canvas covers the whole screen in reference units, so its size can differ from
// referenceResolution: 1920x1080 at scale 2 is 960x540.
Rect Canvas::referenceRect() const {
  if (renderMode == RenderMode::WorldSpace) return {0, 0, referenceResolution.x, referenceResolution.y};
  float s = scaleFactor();
  return {0, 0, static_cast<float>(Input::screenWidth()) / s, static_cast<float>(Input::screenHeight()) / s};
}

GameObject* Canvas::Find(std::string_view nameOrPath) const { return FindIn(gameObject(), nameOrPath); }

void Canvas::OnEnable() {
  auto& cs = U().canvases;
  if (std::find(cs.begin(), cs.end(), this) == cs.end()) cs.push_back(this);
}

void Canvas::OnDisable() {
  auto& cs = U().canvases;
  cs.erase(std::remove(cs.begin(), cs.end(), this), cs.end());
}

// Removes the pointer even if OnDisable did not run before; a second removal does nothing.
void Canvas::OnDestroy() { OnDisable(); }

// Back to front: lowest sortingOrder first, ties in the order of enabling.
std::vector<Canvas*> Canvas::All() {
  std::vector<Canvas*> out;
  for (Canvas* c : U().canvases)
    if (c->isActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

// ---- Grid, scroll ----

Rect GridLayout::CellRect(const Rect& parent, int index) const {
  int cols = columns;
  if (cols <= 0) {
    // One spacing is added because n cells have n - 1 gaps. Width 330, padding 10, cells 100 and
    // spacing 10 give 330 / 110 = 3 columns. At least one column is kept, so the division below
    // cannot be by zero.
    float avail = parent.w - padding.x + spacing.x;
    cols = std::max(1, static_cast<int>(std::floor(avail / std::max(1.0f, cellSize.x + spacing.x))));
  }
  int row = index / cols, col = index % cols;
  return {parent.x + padding.x + col * (cellSize.x + spacing.x), parent.y + padding.y + row * (cellSize.y + spacing.y),
          cellSize.x, cellSize.y};
}

void ScrollView::ScrollBy(Vector2 delta) {
  const GameObject& g = gameObject();
  Rect view = ReferenceRectOf(g);
  Vector2 extent{0, 0};
  for (auto& ch : g.children()) {
    if (!ch->activeSelf()) continue;
    // The content's own extent: its rect and its children's, without the current scroll.
    Rect content = ReferenceRectOf(*ch);
    // ReferenceRectOf has already taken the offset off this child, so it is added back; otherwise
    // the limit would shrink as the view scrolls.
    content.x += offset.x;
    content.y += offset.y;
    float right = content.x + content.w, bottom = content.y + content.h;
    ChildPlacer placer(*ch, content);
    for (auto& gc : ch->children()) {
      if (!gc->activeSelf()) continue;
      Rect r = placer.Next(*gc);
      right = std::max(right, r.x + r.w);
      bottom = std::max(bottom, r.y + r.h);
    }
    extent = {right - view.x, bottom - view.y};
    // Just the first active child counts as content, matching the one ChildPlacer scrolls.
    break;
  }
  // Content 900 high in a 400 high view can scroll by 500; content that fits gives 0 and stays
  // put.
  Vector2 maxOff{std::max(0.0f, extent.x - view.w), std::max(0.0f, extent.y - view.h)};
  if (horizontal) offset.x = Clamp(offset.x + delta.x, 0.0f, maxOff.x);
  if (vertical) offset.y = Clamp(offset.y + delta.y, 0.0f, maxOff.y);
}

// ---- Selectables ----

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && GroupsInteractable(gameObject());
}

Graphic* Selectable::target() const {
  if (Graphic* g = targetGraphic.get()) return g;
  return gameObject().GetComponent<Image>();
}

Text* Button::label() const {
  for (auto& ch : gameObject().children())
    if (Text* t = ch->GetComponentInChildren<Text>(true)) return t;
  return gameObject().GetComponent<Text>();
}

// The check is made here too, for callers other than a click; the result tells whether onClick was
// fired.
bool Button::Press() {
  if (!IsInteractable()) return false;
  onClick.Invoke();
  return true;
}

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

ToggleGroup* Toggle::Group() const { return GroupOf(*this); }

// isOn_ changes before the group is handled and before events fire, so a listener sees the new
// state. Switching the others off passes false, which skips the group branch and ends the
// recursion.
void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  ApplyLook();
  if (on) {
    if (ToggleGroup* g = Group()) {
      // The others' off events come before this toggle's on event. A toggle under g that belongs
      // to a different group is left alone.
      for (Toggle* other : g->gameObject().GetComponentsInChildren<Toggle>(true))
        if (other != this && other->isOn_ && other->Group() == g) other->Set(false, notify);
    }
  }
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::ApplyLook() {
  if (Graphic* g = graphic.get()) g->SetEnabled(isOn_);
  if (onSprite || offSprite)
    if (auto* im = gameObject().GetComponent<Image>()) im->sprite = isOn_ ? onSprite : offSprite;
}

float Slider::Fit(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  // Infinity goes to the upper limit; minus infinity and NaN go to the lower, as NaN > 0 is false.
  if (!std::isfinite(v)) v = v > 0 ? hi : lo;
  v = Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

// Compared after fitting, so pushing past a limit already reached fires no event.
void Slider::SetValue(float v) {
  v = Fit(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Fit(v); }

// Works for reversed limits: min 10, max 0 and value 7.5 give -2.5 / -10 = 0.25.
float Slider::normalizedValue() const {
  float span = maxValue - minValue;
  return span == 0.0f ? 0.0f : Clamp01((Fit(value_) - minValue) / span);
}

void Slider::SetNormalizedValue(float t) {
  if (!std::isfinite(t)) return;
  SetValue(minValue + (maxValue - minValue) * Clamp01(t));
}

bool InputField::isFocused() const { return U().focused.get() == this; }

// The old field ends its edit, event included, before this one takes the focus; the keyboard is
// requested last so it stays on.
void InputField::Focus() {
  auto& u = U();
  if (u.focused.get() == this) return;
  if (InputField* other = u.focused.get()) other->EndEdit();
  u.focused = this;
  Input::RequestKeyboard(true);
}

// Focus is cleared before onEndEdit, so a listener can focus another field and a nested call
// returns at once.
void InputField::EndEdit() {
  auto& u = U();
  if (u.focused.get() != this) return;
  u.focused.reset();
  Input::RequestKeyboard(false);
  onEndEdit.Invoke(text);
}

// Applies a batch of typed characters and fires onValueChanged at most once, then ends the edit if
// a newline came. Whatever follows the newline is dropped.
void InputField::Type(std::string_view typed) {
  std::string before = text;
  bool end = false;
  for (size_t i = 0; i < typed.size();) {
    unsigned char c = static_cast<unsigned char>(typed[i]);
    // Character length from the UTF-8 lead byte; a stray byte counts as 1 so the loop moves on.
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    std::string ch(typed.substr(i, len));
    i += len;
    if (ch == "\b") {
      PopUtf8(text);
    } else if (ch == "\n" || ch == "\r") {
      end = true;
      break;
    } else if ((characterLimit <= 0 || Utf8Count(text) < static_cast<size_t>(characterLimit)) &&
               Accepts(contentType, text, ch)) {
      text += ch;
    }
  }
  if (text != before) onValueChanged.Invoke(text);
  if (end) EndEdit();
}

// Filters t as typing would, but without events. Integer with a limit of 3 turns "1a234" into
// "123": a is refused, and 4 comes after the limit is reached. A newline is dropped and does not
// end the edit.
void InputField::SetText(std::string t) {
  std::string fitted;
  text.clear();
  for (size_t i = 0; i < t.size();) {
    unsigned char c = static_cast<unsigned char>(t[i]);
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    std::string ch = t.substr(i, len);
    i += len;
    if ((characterLimit <= 0 || Utf8Count(fitted) < static_cast<size_t>(characterLimit)) &&
        Accepts(contentType, fitted, ch))
      fitted += ch;
  }
  text = std::move(fitted);
}

// Gives up focus without onEndEdit, as FrameStep does.
void InputField::OnDisable() {
  if (isFocused()) {
    U().focused.reset();
    Input::RequestKeyboard(false);
  }
}

// ---- On-screen controls as widgets ----

void OnScreenStick::Refresh() {
  if (!isActiveAndEnabled()) return;
  // A new name replaces the old registration; options are passed at that moment, not on later
  // refreshes.
  if (registered_ != stickName) {
    if (!registered_.empty()) OnScreenControls::Remove(registered_);
    OnScreenControls::AddStick(stickName, {}, options);
    registered_ = stickName;
  }
  // Sent on each refresh because layout, scrolling or the screen size can move the rect.
  if (auto* rt = gameObject().GetComponent<RectTransform>())
    OnScreenControls::SetRegionPixels(stickName, rt->pixelRect());
}
void OnScreenStick::OnEnable() { Refresh(); }
void OnScreenStick::OnDisable() {
  if (!registered_.empty()) OnScreenControls::Remove(registered_);
  // An empty name marks the stick as unregistered, so OnEnable registers it again and a second
  // OnDisable has nothing to remove.
  registered_.clear();
}
void OnScreenStick::OnDestroy() { OnDisable(); }
void OnScreenStick::LateUpdate() { Refresh(); }

void OnScreenButton::Refresh() {
  if (!isActiveAndEnabled()) return;
  if (registered_ != buttonName) {
    if (!registered_.empty()) OnScreenControls::Remove(registered_);
    OnScreenControls::AddButton(buttonName, {});
    registered_ = buttonName;
  }
  if (auto* rt = gameObject().GetComponent<RectTransform>())
    OnScreenControls::SetRegionPixels(buttonName, rt->pixelRect());
}
void OnScreenButton::OnEnable() { Refresh(); }
void OnScreenButton::OnDisable() {
  if (!registered_.empty()) OnScreenControls::Remove(registered_);
  registered_.clear();
}
void OnScreenButton::OnDestroy() { OnDisable(); }
void OnScreenButton::LateUpdate() { Refresh(); }

InputField* FocusedField() { return U().focused.get(); }

GameObject* HitTest(Vector2 px) { return HitAt(px).object; }

// Wider than HitTest: a visible panel, image or other item counts even if it takes no pointer
// input. Text is left out.
bool IsPointerOverUI(Vector2 px) {
  if (HitAt(px).object) return true;
  std::vector<DrawItem> items;
  CollectDrawList(items);
  for (auto& it : items)
    if (it.kind != DrawKind::Text && it.color.a > 0 && it.rect.Contains(px) && it.clip.Contains(px)) return true;
  return false;
}

bool IsPointerOverUI() {
  if (!Input::mousePresent()) return false;
  Vector2 m = Input::mousePosition();
  return IsPointerOverUI({m.x, static_cast<float>(Input::screenHeight()) - m.y});
}

// True from a press on a usable control or inside a scroll view until release or cancel.
bool ControlHoldsPointer() { return U().pressed || U().dragging || U().scrolling; }

// ---- Drawing ----

void CollectDrawList(std::vector<DrawItem>& out) {
  out.clear();
  for (Canvas* c : Canvas::All()) {
    if (c->renderMode != RenderMode::ScreenSpace) continue;
    auto fn = [&](const GameObject& g, const Rect& ref, const Ctx& ctx) { Emit(out, g, ref, ctx); };
    VisitCanvas(*c, fn);
  }
}

// Rects and clips come out in reference units, unaffected by the screen size.
void CollectWorldCanvas(const Canvas& canvas, std::vector<DrawItem>& out) {
  out.clear();
  auto fn = [&](const GameObject& g, const Rect& ref, const Ctx& ctx) { Emit(out, g, ref, ctx); };
  VisitCanvas(canvas, fn, false);
}

// Forgets interaction and navigation without firing events. The canvas list is kept, since
// canvases add themselves just in OnEnable.
void Reset() {
  auto& u = U();
  u.pressed.reset();
  u.hovered.reset();
  u.focused.reset();
  u.dragging.reset();
  u.scrolling.reset();
  Nav() = NavState{};
}

}  // namespace ck::ui
