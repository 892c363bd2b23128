/*
 * Start records the picture's normal layout and works out the enlarged one, and Click swaps
 * between them, so Start has to run first. ShowMap hands the view from one camera to the other.
 */
#include "world/MiniMap.h"

#include "engine/input/Input.h"
#include "engine/ui/UI.h"

void MiniMapResizer::Start() {
  ck::GameObject* image = MiniMapImage ? MiniMapImage.get() : &gameObject();
  ck::ui::RectTransform* rt = image->GetComponent<ck::ui::RectTransform>();
  if (!rt) return;
  _rectTrans = rt;
  _orgsize = rt->size;
  _orgpos = rt->position;
  // A 200 by 160 picture grows to 400 by 320 and moves 100 left and 100 down.
  _largesize = _orgsize * 2.0f;
  // Left by half its width and down by its height / 1.6 (positions run downward here).
  _newpos = ck::Vector2(_orgpos.x + _orgsize.x * -0.5f, _orgpos.y + _orgsize.y / 1.6f);
}

void MiniMapResizer::Click() {
  const bool s = _small;
  _small = !s;
  ck::ui::RectTransform* rt = _rectTrans.get();
  if (!rt) return;
  if (s) {
    rt->size = _largesize;
    rt->position = _newpos;
  } else {
    rt->size = _orgsize;
    rt->position = _orgpos;
  }
}

void ShowMap::OnClick() {
  ck::Camera* main = MainCamera.get();
  const bool a = main && main->isActiveAndEnabled();
  if (main) main->SetEnabled(!a);
  // The map camera takes the state the play camera just had, so the two are never both on.
  if (ck::Camera* map = MapCamera.get()) map->SetEnabled(a);
}

void ShowMap::Update() {
  for (const std::string& k : keys)
    if (ck::Input::GetKeyDown(k)) {
      OnClick();
      // Stops at the first key, since two pressed together would swap the view twice.
      return;
    }
}
