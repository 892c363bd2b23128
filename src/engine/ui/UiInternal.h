// What UI.cpp shares with the other files of the widget tree (UiQuery.cpp): not for use outside
// src/engine/ui.
#pragma once

#include <functional>

#include "engine/ui/UI.h"

namespace ck::ui::internal {

// The component T of g when it is there and enabled.
template <typename T>
T* Enabled(const GameObject& g) {
  T* c = g.GetComponent<T>();
  return c && c->enabled() ? c : nullptr;
}

// What a walk over the tree carries down to each widget.
struct Ctx {
  float scale = 1.0f;
  Rect clip;
  float alpha = 1.0f;
  bool interactable = true;
};

// Calls fn for every active widget of a screen canvas, parents before children, with its rect in
// reference units.
using CanvasVisitor = std::function<void(const GameObject&, const Rect&, const Ctx&)>;
void VisitScreenCanvas(const Canvas& c, const CanvasVisitor& fn);

// The keyboard and gamepad selection (UiNavigation.cpp).
struct NavState {
  Handle<Selectable> selected;
  Handle<Selectable> flashed;  // activated by a key: drawn pressed for a moment
  double flashUntil = 0.0;
  bool held = false;
  // Key repeat of the move keys and the stick's last direction.
  int heldMove = -1;
  float repeatIn = 0.0f;
  int stickMove = -1;
};
NavState& Nav();
// Once per frame after typing; `editing` says a field was being edited when the frame began.
void NavigationStep(bool editing);
// Whether g sits on a canvas with navigation.
bool OnNavigationCanvas(const GameObject& g);

// A click on a toggle: flips it, unless it is the lit one of a group that must keep one lit.
void ClickToggle(Toggle& t);

}  // namespace ck::ui::internal
