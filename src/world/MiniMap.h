#pragma once
// The minimap controls: the picture grows to twice its size and back when pressed, and the
// map button swaps the view between the play camera and the map camera.
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"

namespace ck::ui {
class RectTransform;
}

class MiniMapResizer : public ck::Behaviour {
 public:
  bool _small = true;
  ck::Handle<ck::GameObject> MiniMapImage;  // the picture; its own object when not set
  ck::Vector2 _orgsize{0, 0}, _orgpos{0, 0}, _newpos{0, 0}, _largesize{0, 0};
  ck::Handle<ck::ui::RectTransform> _rectTrans;

  void Start() override;
  void Click();
  std::string DebugName() const override { return "MiniMapResizer"; }
};

class ShowMap : public ck::Behaviour {
 public:
  ck::Handle<ck::Camera> MainCamera;
  ck::Handle<ck::Camera> MapCamera;
  void OnClick();
  // M and the pad's Back button work it too.
  void Update() override;
  std::string DebugName() const override { return "ShowMap"; }

 private:
  bool _backHeld = false;
};
