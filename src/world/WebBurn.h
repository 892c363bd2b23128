#pragma once
// A web that a fireball hits: it shudders, glows ember for a moment and chars a little more at
// every hit, so a player sees that shooting it works and keeps at it until it burns away (the
// fading of its colour is the tile's own, per hit).
#include "engine/scene/GameObject.h"

class WebBurn : public ck::Behaviour {
 public:
  float shudderTime = 0.35f;  // seconds
  float shudderSize = 0.12f;  // scene units
  // One hit: the web on this object shudders, flashes and chars.
  void Hit();
  int hits() const { return hits_; }
  void LateUpdate() override;
  std::string DebugName() const override { return "WebBurn"; }

  // The web's burner, added on its first hit.
  static WebBurn& On(ck::GameObject& web);

 private:
  void Apply(float flash);
  int hits_ = 0;
  float left_ = 0;
  bool placed_ = false;
  ck::Vector3 rest_{0};
};
