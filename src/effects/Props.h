#pragma once
// Small manners of scene objects: one that keeps its rotation whatever its parent does, a fire
// that burns a wizard standing too close, and a dragonfly that takes off.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

// Keeps the world rotation the object had at start, restored after every frame's updates.
class NoRotate : public ck::Behaviour {
 public:
  ck::Quaternion iniRot{1, 0, 0, 0};
  void Start() override;
  void LateUpdate() override;
  std::string DebugName() const override { return "NoRotate"; }
};

// Once a second: a wizard whose distance from this object, truncated, is 4 or less takes a hit
// of 5 (while he has life points).
class FireHitWiz : public ck::Behaviour {
 public:
  static constexpr int kReach = 4;
  static constexpr int kPain = 5;
  float countdown = 1.0f;

  void Step(float dt);
  void Update() override;
  std::string DebugName() const override { return "FireHitWiz"; }
};

// Sets the animator parameter "Fly Forward" of its object at start.
class DragonFly : public ck::Behaviour {
 public:
  void Start() override;
  std::string DebugName() const override { return "DragonFly"; }
};
