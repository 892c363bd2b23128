#pragma once
// The retained widget tree. Widgets are GameObjects under an object that carries a Canvas;
// each widget object has a RectTransform (its layout) and one or more widget components
// (Image, Text, Button, Toggle, Slider, InputField, Panel, GridLayout, ScrollView,
// OnScreenStick, OnScreenButton). So widgets are found, shown and hidden like any object:
// `GameObject::Find("UIScore")->GetComponent<ui::Text>()`, `canvas->Find("Slider")`,
// `canvas->Find("Panel1/ButtonLevel3")`, `obj->SetActive(false)`.
//
// Layout. A canvas lays its tree out on the 1280 × 720 reference, scaled to the window (its
// size comes from InputFeed::SetScreenSize, so the platform must report resizes): the
// scale factor blends width and height ratios half and half in log space (a 1920 × 1080
// window has scale 1.5; other aspect ratios widen or heighten the reference rectangle). Rects
// have their origin at the TOP LEFT, y down, in reference units. A RectTransform places its
// rect inside its parent's rect by anchors (fractions of the parent, (0,0) top-left), a pivot
// (fraction of its own rect), a position (pivot offset from the anchor point) and a size (added
// to the anchor span, so with stretched anchors it is a margin). A GridLayout places its active
// children in cells instead.
//
// Pointer. The UI is the first pointer listener (see Input.h): a press lands on the top-most
// pointer target under it (later siblings and higher canvas sortingOrder are on top); targets
// are Selectables, Panels with blocksPointer and Graphics with raycastTarget. A click is a
// press and a release on the same Button; a Slider follows the drag; an InputField takes the
// focus and edits with the typed text (Input::inputString), return ends the edit. A press on a
// target takes the pointer, so on-screen sticks behind a button never see it. Handlers run when
// the device event arrives; an exception in one is logged, not thrown.
//
// Drawing (for the renderer): CollectDrawList fills one DrawItem per thing to paint, back to
// front, for every enabled screen-space canvas in sortingOrder. Each item has its final pixel
// rectangle (window pixels, origin top-left), the clip rectangle, the opacity of its panels
// multiplied together, the final colour (tint × button state × opacity) and a pointer to the
// component with the kind's data:
//   Panel      — a filled rectangle of panel->background (skip when color.a is 0).
//   Image      — image->sprite (texture + uv rect; no texture: a filled rectangle) or
//                image->texture (a RenderTexture of a second camera), tinted by color.
//   Text       — text->text at text->fontSize × scale pixels, alignment, wrap; colour in color.
//   Slider     — track across rect, fill up to slider->normalizedValue(), a handle there
//                (when showHandle); the slider's trackColor, fillColor and handleColor each
//                multiplied by color (which carries the state tint and the opacity).
//   InputField — a box tinted by color, the text in textColor × alpha (or the placeholder,
//                greyed, when the text is empty) at fontSize × scale, and a caret after the
//                text while focused.
//   Stick      — an on-screen stick: base circle in rect, knob at knobOffset (pixels from the
//                centre).
// Images and texts that would be invisible (alpha 0, empty text) are left out. State flags
// (hovered, pressed, focused, interactable) are there for extra looks. World-space
// canvases (health bars over monsters) are not in the list; CollectWorldCanvas gives the items
// of one in the canvas' own units for a renderer that draws them in 3D.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/RunReset.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"

namespace ck::ui {

inline constexpr float kReferenceWidth = 1280.0f;
inline constexpr float kReferenceHeight = 720.0f;

// A list of handlers called in order.
template <typename... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;
  void AddListener(Fn fn) { fns_.push_back(std::move(fn)); }
  void RemoveAllListeners() { fns_.clear(); }
  // Replaces all handlers by one.
  void Set(Fn fn) {
    fns_.clear();
    fns_.push_back(std::move(fn));
  }
  size_t listenerCount() const { return fns_.size(); }
  void Invoke(Args... args) const {
    auto copy = fns_;  // a handler may change the list
    for (auto& f : copy)
      if (f) f(args...);
  }

 private:
  std::vector<Fn> fns_;
};

enum class Anchor {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight,
  StretchTop,
  StretchMiddle,
  StretchBottom,  // full width, at one height
  StretchLeft,
  StretchCenter,
  StretchRight,  // full height, at one side
  Stretch        // the whole parent
};

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 position{0, 0};  // the pivot's offset from the anchor point, reference units, y down
  Vector2 size{100, 100};  // plus the anchor span

  // Sets anchors (and, for the point presets, the pivot to the same point).
  void SetAnchor(Anchor a);
  // Fills the parent, keeping these insets (reference units).
  void Stretch(float left = 0, float top = 0, float right = 0, float bottom = 0);

  // Where it is now, in its canvas' reference units and in window pixels.
  Rect rect() const;
  Rect pixelRect() const;
  Canvas* canvas() const;
  std::string DebugName() const override { return "RectTransform"; }
};

enum class RenderMode { ScreenSpace, WorldSpace };

class Canvas : public Component {
 public:
  int sortingOrder = 0;
  // Keys and the gamepad move a selection over the controls of this canvas (see Navigation).
  bool navigation = false;
  RenderMode renderMode = RenderMode::ScreenSpace;
  Vector2 referenceResolution{kReferenceWidth, kReferenceHeight};
  float matchWidthOrHeight = 0.5f;  // 0: scale by width, 1: by height
  // Scale so the whole reference rectangle fits in the window (by the smaller of the width and
  // height ratios) instead of blending them; the window's extra width or height widens or
  // heightens the canvas' rectangle. For layouts that need all of their reference width.
  bool fitReference = false;
  Vector2 worldSize{1.0f, 0.25f};  // world-space canvases: the size in scene units

  // Reference units to window pixels.
  float scaleFactor() const;
  // The canvas' own rectangle in reference units (0, 0, width, height).
  Rect referenceRect() const;
  // A widget below the canvas by name (depth first) or by a path of names ("Panel/Slider").
  GameObject* Find(std::string_view nameOrPath) const;
  template <typename T>
  T* Find(std::string_view nameOrPath) const {
    GameObject* g = Find(nameOrPath);
    return g ? g->GetComponent<T>() : nullptr;
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  std::string DebugName() const override { return "Canvas"; }

  // Enabled canvases on active objects, in sortingOrder (stable).
  static std::vector<Canvas*> All();
};

// Something drawn with a colour.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = false;  // takes pointer presses (and hides what is behind)
};

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;
  std::shared_ptr<Texture> texture;  // shown instead of a sprite (a camera's RenderTexture)
  bool preserveAspect = false;
  // Without a picture: a rectangle with these rounded corners; the outline frames a picture too
  // (reference units).
  float cornerRadius = 0.0f;
  Color outlineColor = Color::Clear();
  float outlineWidth = 0.0f;
  std::string DebugName() const override { return "Image"; }
};

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

class Text : public Graphic {
 public:
  Text() { color = Color::Black(); }
  std::string text;
  float fontSize = 24.0f;  // reference units
  TextAnchor alignment = TextAnchor::MiddleCenter;
  bool wrap = true;
  bool bold = false;
  // A dark rim and drop shadow under the letters (clear: none), so the text reads over a bright
  // sky or a moon behind it.
  Color shadowColor = Color::Clear();
  std::string DebugName() const override { return "Text"; }
};

// A group: its opacity multiplies everything under it; it can switch off the controls below
// and, with blocksPointer, catch presses on its whole rectangle (modal panels).
class Panel : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksPointer = false;
  Color background = Color::Clear();
  std::string DebugName() const override { return "Panel"; }
};

class GridLayout : public Component {
 public:
  Vector2 cellSize{100, 100};
  Vector2 spacing{0, 0};
  int columns = 0;        // 0: as many as fit the width
  Vector2 padding{0, 0};  // left, top
  // Rect of the n-th active child inside the given parent rect.
  Rect CellRect(const Rect& parent, int index) const;
  std::string DebugName() const override { return "GridLayout"; }
};

// Scrolls its content (the first child) inside its rectangle with the wheel or a drag, and
// clips it.
class ScrollView : public Component {
 public:
  bool vertical = true;
  bool horizontal = false;
  Vector2 offset{0, 0};  // content shift in reference units (positive: content moved up/left)
  float wheelStep = 60.0f;
  void ScrollBy(Vector2 delta);  // clamped to the content
  std::string DebugName() const override { return "ScrollView"; }
};

struct ColorBlock {
  Color normal = Color::White();
  Color highlighted{0.96f, 0.96f, 0.96f, 1};
  Color pressed{0.78f, 0.78f, 0.78f, 1};
  Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

// A control that takes the pointer.
class Selectable : public Component {
 public:
  bool interactable = true;
  Handle<Graphic> targetGraphic;  // tinted by state; the object's own Image when not set
  ColorBlock colors;
  bool keepsFocus = false;  // pressing it leaves the focused input field editing (keyboard keys)
  bool navigable = true;    // keys and the gamepad can select it
  // Usable: interactable here and in every Panel above.
  bool IsInteractable() const;
  Graphic* target() const;
};

class Button : public Selectable {
 public:
  Event<> onClick;
  // The Text under the button (its label), or nullptr.
  Text* label() const;
  // Runs onClick when the button is usable and shown; the answer says whether it ran.
  bool Press();
  std::string DebugName() const override { return "Button"; }
};

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  std::string DebugName() const override { return "ToggleGroup"; }
};

class Toggle : public Selectable {
 public:
  Event<bool> onValueChanged;
  Handle<Graphic> graphic;                      // the check mark, shown while on
  std::shared_ptr<Sprite> onSprite, offSprite;  // pictures of the own Image for each state
  Handle<ToggleGroup> group;                    // the parent's group when not set

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);  // tells onValueChanged when it changes
  void SetIsOnWithoutNotify(bool on);
  void Awake() override { ApplyLook(); }
  std::string DebugName() const override { return "Toggle"; }

 private:
  void Set(bool on, bool notify);
  void ApplyLook();
  ToggleGroup* Group() const;
  bool isOn_ = false;
};

class Slider : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Event<float> onValueChanged;
  Color trackColor{0.25f, 0.25f, 0.25f, 1};
  Color fillColor{0.85f, 0.2f, 0.2f, 1};
  Color handleColor = Color::White();
  bool showHandle = true;

  float value() const { return value_; }
  // Clamped to min..max (rounded with wholeNumbers); tells onValueChanged when it changes.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  float normalizedValue() const;
  void SetNormalizedValue(float t);
  std::string DebugName() const override { return "Slider"; }

 private:
  float Fit(float v) const;
  float value_ = 0.0f;
};

enum class ContentType { Standard, Integer, Alphanumeric };

class InputField : public Selectable {
 public:
  std::string text;
  std::string placeholder;
  int characterLimit = 0;  // 0: no limit (characters, not bytes)
  ContentType contentType = ContentType::Standard;
  float fontSize = 24.0f;
  Color textColor = Color::Black();
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  bool isFocused() const;
  void Focus();
  // Ends the edit and tells onEndEdit with the text.
  void EndEdit();
  // Types as the keyboard would: characters, '\b' erases, '\n' ends the edit.
  void Type(std::string_view typed);
  void SetText(std::string t);  // limit and content type applied; no events
  void OnDisable() override;
  std::string DebugName() const override { return "InputField"; }
};

// An on-screen stick or button of the input kit whose region is this widget's rectangle, while
// the widget is shown.
class OnScreenStick : public Behaviour {
 public:
  std::string stickName = "Joy1";
  OnScreenControls::StickOptions options;
  Color baseColor{1, 1, 1, 0.25f};
  Color knobColor{1, 1, 1, 0.6f};
  // Registers under stickName and places the region now (after changing name or options).
  void Refresh();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;
  std::string DebugName() const override { return "OnScreenStick"; }

 private:
  std::string registered_;
};

class OnScreenButton : public Behaviour {
 public:
  std::string buttonName = "Button1";
  void Refresh();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;
  std::string DebugName() const override { return "OnScreenButton"; }

 private:
  std::string registered_;
};

// Keys on the screen for typing into the focused input field where there is no keyboard.
// The keys live in the child "Keys", shown while a field is focused (on touch screens only,
// unless showOnlyOnTouch is off); they type without taking the focus.
class OnScreenKeyboard : public Behaviour {
 public:
  bool showOnlyOnTouch = true;
  bool upperCase = true;
  void LateUpdate() override;
  // Shows or hides the keys for the present focus now.
  void Refresh();
  std::string DebugName() const override { return "OnScreenKeyboard"; }
};

// ---- Building widgets in code ----

// Where a new widget goes. Along a stretched axis the size is added to the parent's span
// (0: as wide as the parent, negative: inset), so stretched layouts usually pass {0, 0}.
struct Layout {
  Anchor anchor = Anchor::Center;
  Vector2 position{0, 0};
  Vector2 size{160, 40};
};

// A canvas object (a root of the active scene when parent is nullptr).
Canvas* CreateCanvas(const std::string& name = "Canvas", Transform* parent = nullptr);
// A plain widget object with its RectTransform.
GameObject* CreateWidget(const std::string& name, GameObject* parent, const Layout& layout);
Panel* AddPanel(GameObject* parent, const std::string& name, const Layout& layout, Color background = Color::Clear());
Text* AddText(GameObject* parent, const std::string& name, const std::string& text, const Layout& layout,
              float fontSize = 24.0f);
Image* AddImage(GameObject* parent, const std::string& name, const Layout& layout,
                std::shared_ptr<Sprite> sprite = nullptr, Color tint = Color::White());
// Background Image + Button, with a child "Text" for the label (none when label is empty).
Button* AddButton(GameObject* parent, const std::string& name, const std::string& label, const Layout& layout);
// Background Image + Toggle, a child "Checkmark" image and a child "Label" text.
Toggle* AddToggle(GameObject* parent, const std::string& name, const std::string& label, const Layout& layout,
                  bool isOn = false);
Slider* AddSlider(GameObject* parent, const std::string& name, const Layout& layout, float minValue, float maxValue,
                  float value, bool wholeNumbers = false);
InputField* AddInputField(GameObject* parent, const std::string& name, const Layout& layout,
                          const std::string& placeholder = "");
GridLayout* AddGrid(GameObject* parent, const std::string& name, const Layout& layout, Vector2 cellSize,
                    Vector2 spacing = {0, 0}, int columns = 0);
OnScreenStick* AddStick(GameObject* parent, const std::string& stickName, const Layout& layout, float range = 100.0f);
OnScreenButton* AddScreenButton(GameObject* parent, const std::string& buttonName, const Layout& layout);
// Digits, letters, "Space", "Back" (erases), "Shift" (case) and "OK" (ends the edit) in rows
// filling the layout; key objects are named "Key" + the key ("KeyA", "Key7", "KeySpace").
OnScreenKeyboard* AddOnScreenKeyboard(GameObject* parent, const Layout& layout);

// ---- Look-ups and the headless API (tests, replays) ----

// A widget by name or path in the enabled canvases (in canvas order), or nullptr.
GameObject* Find(std::string_view nameOrPath);
template <typename T>
T* Find(std::string_view nameOrPath) {
  GameObject* g = Find(nameOrPath);
  return g ? g->GetComponent<T>() : nullptr;
}
// Shown: active in the hierarchy and every Panel above it has opacity above zero.
bool IsVisible(std::string_view nameOrPath);
// Presses a Button (onClick) or flips a Toggle by name, when usable and shown.
bool Press(std::string_view nameOrPath);
// Sets a slider's value as a drag would (events included); false when there is none or it is
// not usable. SetToggle likewise.
bool SetSlider(std::string_view nameOrPath, float value);
bool SetToggle(std::string_view nameOrPath, bool on);
// Focuses an input field, types the text and ends the edit (onEndEdit).
bool EnterText(std::string_view nameOrPath, std::string_view text);
// The text of a Text, an InputField or a Button's label; empty when there is none.
std::string ReadText(std::string_view nameOrPath);
// A real pointer press and release (the mouse) at the centre of a widget, through the input
// feed and the hit test. False when the widget has no rectangle.
bool Click(std::string_view nameOrPath);

// One line per shown widget, in drawing order, with its path from the canvas and what it
// says: "Menu/Panel1/ButtonLevel3 button \"3\"", "UIHeartSlider slider 50", "Music toggle on".
// For logs, replays' state dumps and failing tests.
std::string Describe();

// (A JSON view of every widget for bug reports and tests: engine/ui/UiDump.h.)

// ---- Keyboard and gamepad navigation ----
//
// On canvases with `navigation` one control at a time is selected and drawn with a focus ring.
// Each frame (after typing): the arrows, the d-pad and the left stick move the selection to the
// nearest control that way, Tab and Shift+Tab go through them in drawing order, Return, keypad
// Enter and the pad's A activate it (a button presses, a toggle flips, a field starts editing); a
// selected slider takes Left and Right as steps of its value. Held keys repeat. Only controls
// that are shown and usable count, and while a modal panel (a Panel with blocksPointer) is shown,
// only those inside the top-most one. Moving the mouse over a control selects it too. Nothing
// moves while a field is being edited or while navigation is held (a screen waiting for a key).
Selectable* Selected();
void Select(Selectable* s);  // nullptr: nothing selected
enum class NavDirection { Up, Down, Left, Right };
// The moves the keys make, for screens and tests; false when nothing lies that way.
bool Navigate(NavDirection d);
bool SelectNext(bool backwards = false);
bool Submit();
void SetNavigationHeld(bool held);
bool navigationHeld();
// The controls the keys can reach now, in drawing order.
std::vector<Selectable*> NavigationCandidates();

// The focused input field, or nullptr.
InputField* FocusedField();
// Whether the pointer is over something the UI draws (a picture, a panel's background, a
// control) — so a press there is not meant for the world behind (the editor's painting) —
// and whether a UI control holds a pointer now (a press that began on it).
bool IsPointerOverUI(Vector2 windowPixel);
bool IsPointerOverUI();  // the mouse
bool ControlHoldsPointer();
// The widget under a window pixel that would take a press, or nullptr.
GameObject* HitTest(Vector2 windowPixel);

// ---- Drawing ----

enum class DrawKind { Panel, Image, Text, Slider, InputField, Stick };

struct DrawItem {
  DrawKind kind = DrawKind::Image;
  const GameObject* object = nullptr;
  Rect rect;           // window pixels, origin top-left
  Rect clip;           // draw only inside
  float alpha = 1.0f;  // panels' opacity multiplied together
  Color color;         // final colour (tint, state, alpha)
  float scale = 1.0f;  // reference units to pixels (font sizes)
  bool hovered = false, pressed = false, focused = false, interactable = true;
  bool selected = false;  // the control the keys and the gamepad have selected
  const Panel* panel = nullptr;
  const Image* image = nullptr;
  const Text* text = nullptr;
  const Slider* slider = nullptr;
  const InputField* input = nullptr;
  const OnScreenStick* stick = nullptr;
  Vector2 knobOffset{0, 0};  // sticks: pixels from the centre
};

// Every screen-space canvas, back to front. `out` is cleared first.
void CollectDrawList(std::vector<DrawItem>& out);
// One canvas (any mode) laid out on its reference rectangle at scale 1.
void CollectWorldCanvas(const Canvas& canvas, std::vector<DrawItem>& out);

// Drops the focus, pressed and hovered widgets (tests start clean).
void Reset();
inline RunReset runReset_{"ui", &Reset, ResetPhase::Engine};

}  // namespace ck::ui
