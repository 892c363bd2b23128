// The headless face of the widget tree: finding widgets by name or path, pressing, setting and
// reading them as a player would, and a text description of what is on screen (for tests and
// scripted runs).
#include <cstdio>

#include "engine/ui/UI.h"
#include "engine/ui/UiInternal.h"

namespace ck::ui {

using namespace internal;

// ---- Look-ups and headless API ----

GameObject* Find(std::string_view nameOrPath) {
  // Canvases are tried in order, each by its own name and then by its contents, so the first match
  // hides widgets of the same name on later canvases. The render mode plays no part here.
  for (Canvas* c : Canvas::All()) {
    if (c->gameObject().name == nameOrPath) return &c->gameObject();
    if (GameObject* g = c->Find(nameOrPath)) return g;
  }
  return nullptr;
}

bool IsVisible(std::string_view nameOrPath) {
  GameObject* g = Find(nameOrPath);
  if (!g || !g->activeInHierarchy()) return false;
  // Unlike the dump's Shown, this walk does not stop at the canvas but goes on to the root. It
  // looks at activity and transparent panels only, not at size or position.
  for (GameObject* o = g; o; o = o->parentObject())
    if (auto* p = Enabled<Panel>(*o); p && p->alpha <= 0.0f) return false;
  return true;
}

// Calls the widget directly, without going through the pointer. A button is tried first and its
// own Press gives the result; a toggle follows the group rule in ClickToggle.
bool Press(std::string_view nameOrPath) {
  GameObject* g = Find(nameOrPath);
  if (!g || !g->activeInHierarchy()) return false;
  if (auto* b = g->GetComponent<Button>()) return b->Press();
  if (auto* t = g->GetComponent<Toggle>(); t && t->IsInteractable()) {
    ClickToggle(*t);
    return true;
  }
  return false;
}

bool SetSlider(std::string_view nameOrPath, float value) {
  auto* s = Find<Slider>(nameOrPath);
  if (!s || !s->IsInteractable()) return false;
  s->SetValue(value);
  return true;
}

// Sets the state through SetIsOn and not through ClickToggle, so asking for the present state does
// not flip the toggle.
bool SetToggle(std::string_view nameOrPath, bool on) {
  auto* t = Find<Toggle>(nameOrPath);
  if (!t || !t->IsInteractable()) return false;
  t->SetIsOn(on);
  return true;
}

bool EnterText(std::string_view nameOrPath, std::string_view text) {
  auto* f = Find<InputField>(nameOrPath);
  if (!f || !f->IsInteractable()) return false;
  f->Focus();
  f->Type(text);
  f->EndEdit();
  return true;
}

// The more specific sources come first: an input field gives its own text before any nested Text
// is considered, and a button its label. An empty result can mean an empty text as well as a
// widget that was not found.
std::string ReadText(std::string_view nameOrPath) {
  GameObject* g = Find(nameOrPath);
  if (!g) return {};
  if (auto* t = g->GetComponent<Text>()) return t->text;
  if (auto* f = g->GetComponent<InputField>()) return f->text;
  if (auto* b = g->GetComponent<Button>())
    if (Text* l = b->label()) return l->text;
  if (auto* t = g->GetComponentInChildren<Text>(true)) return t->text;
  return {};
}

// Feeds mouse events at the widget's middle instead of calling it as Press does. The move has to
// come first so that the button goes down at the right place. True means that the events were fed,
// not that a widget reacted.
bool Click(std::string_view nameOrPath) {
  GameObject* g = Find(nameOrPath);
  auto* rt = g ? g->GetComponent<RectTransform>() : nullptr;
  if (!rt) return false;
  Rect r = rt->pixelRect();
  if (r.w <= 0 || r.h <= 0) return false;
  Vector2 c = r.center();
  InputFeed::MouseMove(c);
  InputFeed::MouseButton(0, true);
  InputFeed::MouseButton(0, false);
  return true;
}

std::string Describe() {
  std::string out;
  for (Canvas* c : Canvas::All()) {
    if (c->renderMode != RenderMode::ScreenSpace) continue;
    const GameObject* canvasObj = &c->gameObject();
    auto fn = [&](const GameObject& g, const Rect&, const Ctx& ctx) {
      if (ctx.alpha <= 0.0f) return;
      std::string what;
      char num[32];
      if (auto* b = Enabled<Button>(g)) {
        Text* l = b->label();
        what = "button \"" + (l ? l->text : std::string()) + "\"";
        // The inherited flag is checked too, so a button that is itself interactable still reads
        // as unusable under a parent that switches interaction off.
        if (!(b->interactable && ctx.interactable)) what += " unusable";
      } else if (auto* t = Enabled<Toggle>(g)) {
        what = std::string("toggle ") + (t->isOn() ? "on" : "off");
      } else if (auto* s = Enabled<Slider>(g)) {
        // %g prints at most six significant digits, so even a negative value with an exponent fits
        // in 32 characters.
        std::snprintf(num, sizeof num, "%g", static_cast<double>(s->value()));
        what = std::string("slider ") + num;
      } else if (auto* f = Enabled<InputField>(g)) {
        what = "field \"" + f->text + "\"" + (f->isFocused() ? " focused" : "");
      } else if (auto* t = Enabled<Text>(g)) {
        if (g.parentObject() && g.parentObject()->GetComponent<Selectable>()) return;  // a label, said above
        what = "text \"" + t->text + "\"";
      } else if (auto* im = Enabled<Image>(g); im && im->color.a * ctx.alpha > 0) {
        what = "image" + std::string(im->sprite && !im->sprite->name.empty() ? " " + im->sprite->name : "");
      } else {
        return;
      }
      std::string path = g.name;
      // Parents are put in front until the canvas is reached, whose name is added below. A panel
      // gets no line of its own but still shows up in the paths, as in: Canvas/Panel/Play button
      // "Play".
      for (const GameObject* p = g.parentObject(); p && p != canvasObj; p = p->parentObject())
        path = p->name + "/" + path;
      out += canvasObj->name + "/" + path + " " + what + "\n";
    };
    VisitScreenCanvas(*c, fn);
  }
  return out;
}

}  // namespace ck::ui
