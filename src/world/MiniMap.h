#pragma once
// The minimap controls: the picture grows to twice its size and back when pressed, and the
// map button swaps the view between the play camera and the map camera.
#include <string>
#include <vector>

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
  // Its keys work it too (M and the pad's Back unless the player chose others).
  void Update() override;
  std::string DebugName() const override { return "ShowMap"; }
  static inline std::vector<std::string> keys = {"m", "joystick button 4"};
};
