// Builders of the widget tree: canvases, panels, texts, buttons, toggles, sliders, fields,
// grids, the on-screen sticks and buttons, and the on-screen keyboard.
#include <cctype>

#include "engine/ui/UI.h"

namespace ck::ui {

// ---- Building ----

Canvas* CreateCanvas(const std::string& name, Transform* parent) {
  GameObject* g = GameObject::Create(name, parent);
  auto* rt = g->AddComponent<RectTransform>();
  rt->SetAnchor(Anchor::Stretch);
  // Along stretched axes the size is added to the parent's span, so anything but zero here would
  // make the canvas rectangle larger or smaller than its parent.
  rt->size = {0, 0};
  return g->AddComponent<Canvas>();
}

// Shared first step of the Add functions below: it makes the object and its layout, and they put
// their components on it. A null parent is passed on, giving a root object.
GameObject* CreateWidget(const std::string& name, GameObject* parent, const Layout& layout) {
  GameObject* g = GameObject::Create(name, parent ? &parent->transform() : nullptr);
  auto* rt = g->AddComponent<RectTransform>();
  // For point presets this also moves the pivot, and position is measured from the pivot:
  // BottomRight with position (-10, -10) leaves the widget's bottom-right corner 10 units inside
  // the parent's.
  rt->SetAnchor(layout.anchor);
  rt->position = layout.position;
  rt->size = layout.size;
  return g;
}

Panel* AddPanel(GameObject* parent, const std::string& name, const Layout& layout, Color background) {
  auto* p = CreateWidget(name, parent, layout)->AddComponent<Panel>();
  p->background = background;
  return p;
}

Text* AddText(GameObject* parent, const std::string& name, const std::string& text, const Layout& layout,
              float fontSize) {
  auto* t = CreateWidget(name, parent, layout)->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  return t;
}

Image* AddImage(GameObject* parent, const std::string& name, const Layout& layout, std::shared_ptr<Sprite> sprite,
                Color tint) {
  auto* im = CreateWidget(name, parent, layout)->AddComponent<Image>();
  // A null sprite is fine: the image is then a filled rectangle in the tint, which AddToggle uses
  // for its box and check mark.
  im->sprite = std::move(sprite);
  im->color = tint;
  return im;
}

Button* AddButton(GameObject* parent, const std::string& name, const std::string& label, const Layout& layout) {
  GameObject* g = CreateWidget(name, parent, layout);
  // targetGraphic stays unset, so the state tint falls on this Image and multiplies its light
  // grey.
  g->AddComponent<Image>()->color = Color(0.92f, 0.92f, 0.92f, 1);
  auto* b = g->AddComponent<Button>();
  if (!label.empty()) AddText(g, "Text", label, {Anchor::Stretch, {0, 0}, {0, 0}}, 24.0f);
  return b;
}

Toggle* AddToggle(GameObject* parent, const std::string& name, const std::string& label, const Layout& layout,
                  bool isOn) {
  GameObject* g = CreateWidget(name, parent, layout);
  // Fully transparent, so the toggle's own rectangle paints nothing; the visible box is the
  // Background child.
  g->AddComponent<Image>()->color = Color(1, 1, 1, 0);
  // The box is a square as high as the layout: 160 × 40 gives a 40 unit box, a 24 unit check mark
  // and a label starting at 48. The layout therefore needs a real height, not a stretched one with
  // size.y 0.
  float box = layout.size.y;
  auto* bg = AddImage(g, "Background", {Anchor::Left, {0, 0}, {box, box}}, nullptr, Color::White());
  auto* check = AddImage(&bg->gameObject(), "Checkmark", {Anchor::Center, {0, 0}, {box * 0.6f, box * 0.6f}}, nullptr,
                         Color(0.1f, 0.5f, 0.1f, 1));
  auto* t = g->AddComponent<Toggle>();
  // Without this the state tint would go to the transparent Image above and never be seen.
  t->targetGraphic = bg;
  t->graphic = check;
  if (!label.empty()) {
    auto* txt = AddText(g, "Label", label, {Anchor::Stretch, {0, 0}, {0, 0}}, 24.0f);
    auto* rt = txt->gameObject().GetComponent<RectTransform>();
    rt->Stretch(box + 8, 0, 0, 0);
    txt->alignment = TextAnchor::MiddleLeft;
  }
  t->SetIsOnWithoutNotify(isOn);
  // isOn_ starts out false, so hiding the mark here does not depend on the call above seeing a
  // change.
  if (!isOn) check->SetEnabled(false);
  return t;
}

Slider* AddSlider(GameObject* parent, const std::string& name, const Layout& layout, float minValue, float maxValue,
                  float value, bool wholeNumbers) {
  auto* s = CreateWidget(name, parent, layout)->AddComponent<Slider>();
  s->minValue = minValue;
  s->maxValue = maxValue;
  s->wholeNumbers = wholeNumbers;
  // Set last, because the value is fitted to the range and rounding in force: 50 for a 0 to 100
  // slider would be clamped to 1 under the default maximum.
  s->SetValueWithoutNotify(value);
  return s;
}

InputField* AddInputField(GameObject* parent, const std::string& name, const Layout& layout,
                          const std::string& placeholder) {
  GameObject* g = CreateWidget(name, parent, layout);
  auto* f = g->AddComponent<InputField>();
  f->placeholder = placeholder;
  return f;
}

GridLayout* AddGrid(GameObject* parent, const std::string& name, const Layout& layout, Vector2 cellSize,
                    Vector2 spacing, int columns) {
  auto* gl = CreateWidget(name, parent, layout)->AddComponent<GridLayout>();
  gl->cellSize = cellSize;
  gl->spacing = spacing;
  gl->columns = columns;
  return gl;
}

OnScreenStick* AddStick(GameObject* parent, const std::string& stickName, const Layout& layout, float range) {
  auto* s = CreateWidget(stickName, parent, layout)->AddComponent<OnScreenStick>();
  s->stickName = stickName;
  s->options.range = range;
  // The component starts with default settings; this registers the region under the name and range
  // just assigned.
  s->Refresh();
  return s;
}

OnScreenButton* AddScreenButton(GameObject* parent, const std::string& buttonName, const Layout& layout) {
  GameObject* g = CreateWidget(buttonName, parent, layout);
  // raycastTarget stays off, since as a pointer target the picture would take the press before the
  // on-screen control could get it.
  g->AddComponent<Image>()->color = Color(1, 1, 1, 0.35f);
  auto* b = g->AddComponent<OnScreenButton>();
  b->buttonName = buttonName;
  b->Refresh();
  return b;
}

// Switches the child "Keys" and not its own object, so LateUpdate goes on running while the keys
// are hidden and can bring them back. The child is found by name; without it nothing happens.
void OnScreenKeyboard::Refresh() {
  GameObject* keys = gameObject().FindChild("Keys");
  if (!keys) return;
  bool show = FocusedField() && (!showOnlyOnTouch || Input::touchSupported());
  if (keys->activeSelf() != show) keys->SetActive(show);
}

void OnScreenKeyboard::LateUpdate() { Refresh(); }

OnScreenKeyboard* AddOnScreenKeyboard(GameObject* parent, const Layout& layout) {
  GameObject* g = CreateWidget("OnScreenKeyboard", parent, layout);
  auto* kb = g->AddComponent<OnScreenKeyboard>();
  auto* keys = AddPanel(g, "Keys", {Anchor::Stretch, {0, 0}, {0, 0}}, Color(0.1f, 0.1f, 0.12f, 0.85f));
  const std::vector<std::vector<std::string>> rows = {
      {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
      {"Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P"},
      {"A", "S", "D", "F", "G", "H", "J", "K", "L", "Back"},
      {"Shift", "Z", "X", "C", "V", "B", "N", "M", "Space", "OK"},
  };
  // The key handlers keep this handle instead of the raw pointer and test it on each press.
  Handle<OnScreenKeyboard> self(kb);
  const float rowH = 1.0f / static_cast<float>(rows.size());
  for (size_t r = 0; r < rows.size(); ++r) {
    // Each row divides the full width by its own key count. With 4 rows of 10, "G" (row 2, column
    // 4) spans 0.4 to 0.5 across and 0.5 to 0.75 down.
    const float colW = 1.0f / static_cast<float>(rows[r].size());
    for (size_t c = 0; c < rows[r].size(); ++c) {
      const std::string key = rows[r][c];
      // The object name comes from the key and not the caption, so "KeyBack" shows "<-". The
      // default layout is overwritten just below.
      Button* b = AddButton(&keys->gameObject(), "Key" + key, key == "Back" ? "<-" : key, {});
      auto* rt = b->gameObject().GetComponent<RectTransform>();
      rt->anchorMin = {colW * static_cast<float>(c), rowH * static_cast<float>(r)};
      rt->anchorMax = {colW * static_cast<float>(c + 1), rowH * static_cast<float>(r + 1)};
      rt->pivot = {0.5f, 0.5f};
      rt->position = {0, 0};
      // Negative size with a centred pivot insets each key by 3 units per side, leaving 6 between
      // neighbours.
      rt->size = {-6, -6};
      // Otherwise a press would take the focus from the field, and the handler would find nothing
      // to type into.
      b->keepsFocus = true;
      b->onClick.AddListener([self, key] {
        // Looked up at press time, so the keys serve whichever field has the focus then.
        InputField* f = FocusedField();
        OnScreenKeyboard* k = self.get();
        // Handled before the field check, as it needs no field. The case stays switched until the
        // next press, and the captions do not change.
        if (key == "Shift") {
          if (k) k->upperCase = !k->upperCase;
          return;
        }
        if (!f) return;
        // The named keys are matched first, so what remains is one letter or digit. With upperCase
        // off "Q" types "q"; digits go through unchanged.
        if (key == "Back")
          f->Type("\b");
        else if (key == "OK")
          f->EndEdit();
        else if (key == "Space")
          f->Type(" ");
        else if (key.size() == 1 && std::isalpha(static_cast<unsigned char>(key[0])) && k && !k->upperCase)
          f->Type(std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(key[0])))));
        else
          f->Type(key);
      });
    }
  }
  // Starts hidden; Refresh shows the keys once a field has the focus.
  keys->gameObject().SetActive(false);
  return kb;
}

}  // namespace ck::ui
