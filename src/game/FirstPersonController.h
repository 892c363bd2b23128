#pragma once
// The first-person controller kit on the wizard's scene object: it turns the body about the
// up axis from the virtual axis "Mouse X" (and the mouse), tilts the eye camera from the mouse,
// and takes over a rotation set from outside (the level start turns the wizard to the exit).
// Walking from the "Vertical" and "Horizontal" axes is the player-movement work's to add.
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

class FirstPersonController : public ck::Behaviour {
 public:
  float turnSpeed = 120.0f;       // degrees per second at full axis
  float mouseSensitivity = 0.15f;  // degrees per pixel of mouse motion
  float keyTurnSpeed = 90.0f;      // degrees per second with the arrow keys
  float pitchLimit = 60.0f;
  bool walk = true;       // walk (true) or run
  bool footsteps = true;  // plays footstep sounds while moving

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  // Takes the body's current rotation as its own (after someone turned the wizard).
  void TakeOverRotation();
  void SetYawPitch(float yawDeg, float pitchDeg);

  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "FirstPersonController"; }

 private:
  void Apply();
  float yaw_ = 0, pitch_ = 0;
};
