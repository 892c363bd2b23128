#pragma once
// The first-person controller kit on the wizard's scene object. It moves and turns the body
// from three virtual axes (VirtualInput): "Mouse X" turns, "Vertical" walks forward and back,
// "Horizontal" steps sideways. The game sets the axes (per tick from the keys, per frame from
// the on-screen sticks); the kit reads them every rendered frame as rates, -1..1 being full
// deflection, and moves the capsule through its character controller, so walls stop it,
// floors and stairs carry it, and gravity pulls it down ledges.
//
// Besides: a walk/run switch (walk), a footstep switch (footsteps), mouse look while the game
// allows it (mouseLook: the mouse turns the body and tilts the eye), and TakeOverRotation for
// a turn made from outside (the level start faces the wizard to the exit).
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace ck {
class CharacterController;
}

class FirstPersonController : public ck::Behaviour {
 public:
  // Speeds in scene units (5 to a cell) per second: walking covers two cells a second,
  // running four.
  float walkSpeed = 10.0f;
  float runSpeed = 20.0f;
  // How fast the body reaches the wanted speed, units per second squared: about a tenth of a
  // second to full walking speed, so steps start and stop crisply but never jerk.
  float acceleration = 110.0f;
  // Turning in degrees per second at full "Mouse X". The turn builds up over turnRampTime, so
  // a tap of a key turns a few degrees and a held key sweeps round briskly.
  float turnSpeed = 150.0f;
  float turnRampTime = 0.12f;
  // Falling.
  float gravity = 32.0f;
  float maxFallSpeed = 45.0f;
  // The highest ledge walked up without a jump (stairs climb by their ramps).
  float stepHeight = 0.6f;
  // Mouse look: degrees per pixel of motion; the eye tilts within pitchLimit.
  float mouseSensitivity = 0.12f;
  float pitchLimit = 60.0f;
  // Distance between two footsteps, scene units.
  float strideLength = 3.4f;
  // How far the eye bobs with the steps (scene units at full walking speed; 0: not at all).
  float headBob = 0.045f;

  bool walk = true;        // walk (true) or run
  bool footsteps = true;   // plays footstep sounds while walking on the ground
  bool mouseLook = false;  // the mouse turns the body and tilts the eye (set by the game)

  float yaw() const { return yaw_; }
  float pitch() const { return pitch_; }
  // Takes the body's current rotation as its own (after someone turned the wizard).
  void TakeOverRotation();
  void SetYawPitch(float yawDeg, float pitchDeg);

  // Where the body moved in the last frame (scene units per second, horizontal part) and
  // whether it stands on something.
  ck::Vector3 velocity() const { return velocity_; }
  bool grounded() const { return grounded_; }
  int footstepCount() const { return footstepCount_; }
  // Forgets the movement (speed, fall, turn) after the body was put somewhere new.
  void Halt();

  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "FirstPersonController"; }

 private:
  void Turn(float dt);
  void Move(float dt);
  void Footsteps(float travelled);
  void Apply();
  void Bob(float travelled, float dt);
  ck::CharacterController* Controller();

  float yaw_ = 0, pitch_ = 0;
  float turnRate_ = 0;  // degrees per second now
  ck::Vector3 velocity_{0, 0, 0};
  float fallSpeed_ = 0;
  bool grounded_ = false;
  float strideLeft_ = 0;
  int footstepCount_ = 0;
  std::shared_ptr<ck::AudioClip> stepClip_[2];
  ck::Handle<ck::GameObject> eye_;
  ck::Handle<ck::CharacterController> body_;
  ck::Vector3 eyeRest_{0, 0, 0};
  float bobPhase_ = 0, bobWeight_ = 0;
};
