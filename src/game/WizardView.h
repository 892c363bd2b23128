#pragma once
// What the wizard's eye sees of himself: his hands and staff are drawn by a camera of their own
// after the eye's, into a cleared depth buffer, so no wall can cut them; and the eye's near
// plane stays inside his capsule, so the eye never looks into or through a piece he leans on.
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"

// The hands' camera, a child of the eye: shown only while the eye shows the world (not the
// loading or death view, not while the map is open), with the eye's field of view.
class HandsCamera : public ck::Behaviour {
 public:
  ck::Handle<ck::Camera> eye;
  void LateUpdate() override;
  std::string DebugName() const override { return "HandsCamera"; }
};

// The wizard's hands, sleeves and staff under the eye ("Hands", on no layer yet): the staff
// with its glowing crystal in the right fist, the left hand raised with a flame over its palm.
ck::GameObject* BuildHandsAndStaff(ck::GameObject* eye);

// Keeps the hands alive: the crystal's glow and the palm's flame flicker, and the staff thrusts
// and flares as a fireball leaves.
class HandsMotion : public ck::Behaviour {
 public:
  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "HandsMotion"; }

 private:
  ck::Handle<ck::GameObject> crystal, mote, rightArm;
  ck::Vector3 moteRest{0};
  int shotsFlying = 0;
  float kick = 0;
};

// The farthest near plane whose corners stay inside a capsule of the given radius, for an eye
// `eyeAboveTop` above the centre of the capsule's upper half-sphere (bobbing included), at any
// pitch, with a vertical field of view in degrees and up to the given aspect ratio.
float EyeNearPlane(float radius, float eyeAboveTop, float fieldOfView, float widestAspect);
