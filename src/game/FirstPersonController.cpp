#include "game/FirstPersonController.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Render.h"

void FirstPersonController::Start() { TakeOverRotation(); }

void FirstPersonController::TakeOverRotation() {
  const ck::Vector3 f = transform().forward();
  yaw_ = std::atan2(f.x, f.z) * ck::kRad2Deg;
  Apply();
}

void FirstPersonController::SetYawPitch(float yawDeg, float pitchDeg) {
  yaw_ = yawDeg;
  pitch_ = ck::Clamp(pitchDeg, -pitchLimit, pitchLimit);
  Apply();
}

void FirstPersonController::Update() {
  const float dt = ck::Time::deltaTime;
  float turn = ck::VirtualInput::GetAxis("Mouse X") * turnSpeed * dt;
  turn += ck::Input::GetAxis("Mouse X") * mouseSensitivity;
  if (ck::Input::GetKey("left")) turn -= keyTurnSpeed * dt;
  if (ck::Input::GetKey("right")) turn += keyTurnSpeed * dt;
  float tilt = ck::Input::GetAxis("Mouse Y") * mouseSensitivity;
  if (ck::Input::GetKey("page up")) tilt += keyTurnSpeed * 0.5f * dt;
  if (ck::Input::GetKey("page down")) tilt -= keyTurnSpeed * 0.5f * dt;
  if (turn == 0 && tilt == 0) return;
  SetYawPitch(yaw_ + turn, pitch_ + tilt);
}

void FirstPersonController::Apply() {
  transform().SetLocalRotation(ck::Euler(0, yaw_, 0));
  // The eye tilts; the body stays upright.
  for (auto& child : gameObject().children())
    if (child->GetComponent<ck::Camera>()) child->transform().SetLocalRotation(ck::Euler(-pitch_, 0, 0));
}
