// The widget dump: every widget of the screen canvases as JSON, hidden ones included.
#include "engine/ui/UiDump.h"

#include "engine/ui/UI.h"
#include "engine/ui/UiInternal.h"

namespace ck::ui {

using namespace internal;

namespace {

// Shown: active, and no panel on the way up to the canvas is fully transparent.
bool Shown(const GameObject& g) {
  if (!g.activeInHierarchy()) return false;
  // The walk tests an object's panel before it checks for a canvas, so a transparent panel on the
  // canvas object itself also hides g. Panels above the nearest canvas are not consulted.
  for (const GameObject* o = &g; o; o = o->parentObject()) {
    if (auto* p = Enabled<Panel>(*o); p && p->alpha <= 0.0f) return false;
    if (o->GetComponent<Canvas>()) break;
  }
  return true;
}

// The first match in the chain decides the kind, so an object with both a Button and an Image is
// listed as a button. Controls therefore have to be tested before Text, Image and Panel. Text and
// value start as JSON null and stay null where a branch sets nothing, such as for a button without
// a label.
void Add(Json& out, const GameObject& g, const std::string& path) {
  Json w = Json::object();
  std::string kind = "widget";
  Json text = nullptr, value = nullptr;
  bool usable = false;
  if (auto* b = Enabled<Button>(g)) {
    kind = "button";
    if (Text* l = b->label()) text = l->text;
    usable = b->IsInteractable();
  } else if (auto* t = Enabled<Toggle>(g)) {
    kind = "toggle";
    if (Text* l = g.GetComponentInChildren<Text>(true)) text = l->text;
    value = t->isOn();
    usable = t->IsInteractable();
  } else if (auto* s = Enabled<Slider>(g)) {
    kind = "slider";
    value = s->value();
    usable = s->IsInteractable();
  } else if (auto* f = Enabled<InputField>(g)) {
    kind = "field";
    text = f->text;
    value = f->text;
    usable = f->IsInteractable();
  } else if (Enabled<OnScreenStick>(g)) {
    kind = "stick";
  } else if (Enabled<OnScreenButton>(g)) {
    kind = "screenbutton";
  } else if (auto* t = Enabled<Text>(g)) {
    kind = "text";
    text = t->text;
  } else if (Enabled<Image>(g)) {
    kind = "image";
  } else if (Enabled<Panel>(g)) {
    kind = "panel";
  }
  w["path"] = path;
  w["kind"] = kind;
  w["text"] = std::move(text);
  w["shown"] = Shown(g);
  w["usable"] = usable;
  w["value"] = std::move(value);
  out.push_back(std::move(w));
}

// A child without a RectTransform is skipped together with its whole subtree. Each parent is added
// before its children, and the starting object is not added, only used as the head of the paths.
void Walk(Json& out, const GameObject& g, const std::string& path) {
  for (auto& ch : g.children()) {
    if (!ch->GetComponent<RectTransform>()) continue;
    const std::string p = path + "/" + ch->name;
    Add(out, *ch, p);
    Walk(out, *ch, p);
  }
}

}  // namespace

Json WidgetsJson() {
  Json out = Json::array();
  for (Canvas* c : Canvas::All()) {
    if (c->renderMode != RenderMode::ScreenSpace) continue;
    Walk(out, c->gameObject(), c->gameObject().name);
  }
  return out;
}

}  // namespace ck::ui
