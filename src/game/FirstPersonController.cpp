#include "game/FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Render.h"
#include "frontend/Settings.h"
#if __has_include("engine/physics/Physics.h")
#include "engine/physics/Physics.h"
#define CK_HAS_PHYSICS 1
#endif

namespace {

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + std::copysign(maxDelta, target - current);
}

// A soft footfall on stone: a short burst of low, darkened noise with a thump under it.
// Two variants a little apart in pitch, so a walk does not tick like a clock.
std::shared_ptr<ck::AudioClip> MakeFootstep(float pitch, uint32_t seed) {
  auto clip = std::make_shared<ck::AudioClip>();
  clip->name = "Footstep";
  clip->sampleRate = 22050;
  const int n = static_cast<int>(0.075f * static_cast<float>(clip->sampleRate));
  clip->samples.resize(static_cast<size_t>(n));
  uint32_t s = seed;
  float lp = 0.0f, lp2 = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(clip->sampleRate);
    s = s * 1664525u + 1013904223u;
    const float noise = static_cast<float>(static_cast<int32_t>(s >> 8) - (1 << 23)) / static_cast<float>(1 << 23);
    lp += (noise - lp) * 0.18f;  // two one-pole low passes: a dull scuff, no hiss
    lp2 += (lp - lp2) * 0.3f;
    const float attack = std::min(1.0f, t / 0.004f);
    const float body = std::exp(-t * 55.0f);
    const float thump = std::sin(2.0f * 3.14159265f * 85.0f * pitch * t) * std::exp(-t * 70.0f);
    const float v = attack * (lp2 * 2.2f * body + thump * 0.55f);
    clip->samples[static_cast<size_t>(i)] = static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 9000.0f);
  }
  return clip;
}

}  // namespace

void FirstPersonController::Start() {
#ifdef CK_HAS_PHYSICS
  if (auto* c = Controller()) c->stepOffset = stepHeight;
#endif
  TakeOverRotation();
}

void FirstPersonController::TakeOverRotation() {
  const ck::Vector3 f = transform().forward();
  yaw_ = std::atan2(f.x, f.z) * ck::kRad2Deg;
  turnRate_ = 0;
  Apply();
}

void FirstPersonController::SetYawPitch(float yawDeg, float pitchDeg) {
  yaw_ = std::remainder(yawDeg, 360.0f);
  pitch_ = ck::Clamp(pitchDeg, -pitchLimit, pitchLimit);
  Apply();
}

void FirstPersonController::Halt() {
  velocity_ = ck::Vector3(0, 0, 0);
  fallSpeed_ = 0;
  turnRate_ = 0;
}

void FirstPersonController::Update() {
  const float dt = ck::Time::deltaTime;
  if (!(dt > 0.0f)) return;
  Turn(dt);
  Move(std::min(dt, 0.1f));  // a long hitch does not throw the body through the floor
}

void FirstPersonController::Turn(float dt) {
  const float axis = ck::Clamp(ck::VirtualInput::GetAxis("Mouse X"), -1.5f, 1.5f);
  const float target = axis * turnSpeed;
  // Reversing snaps through zero; letting go stops at once, so a turn ends where it was aimed.
  if (target == 0.0f || target * turnRate_ < 0.0f) turnRate_ = 0.0f;
  const float ramp = turnRampTime > 0.0f ? turnSpeed / turnRampTime : 1e9f;
  turnRate_ = MoveTowards(turnRate_, target, ramp * dt);
  float yaw = yaw_ + turnRate_ * dt;
  float pitch = pitch_;
  if (mouseLook) {
    const ck::Vector2 d = ck::Input::mouseDelta();
    // The player's sensitivity and up-down choice (the settings screen) on top of the kit's own.
    yaw += d.x * mouseSensitivity * Settings::LookScaleX();
    pitch += d.y * mouseSensitivity * Settings::LookScaleY();
  }
  if (yaw != yaw_ || pitch != pitch_) SetYawPitch(yaw, pitch);
}

ck::CharacterController* FirstPersonController::Controller() {
#ifdef CK_HAS_PHYSICS
  if (!body_) body_ = gameObject().GetComponentInChildren<ck::CharacterController>(true);
  return body_.get();
#else
  return nullptr;
#endif
}

void FirstPersonController::Move(float dt) {
  const float forward = ck::Clamp(ck::VirtualInput::GetAxis("Vertical"), -1.0f, 1.0f);
  const float side = ck::Clamp(ck::VirtualInput::GetAxis("Horizontal"), -1.0f, 1.0f);
  const float yawRad = yaw_ * ck::kDeg2Rad;
  const ck::Vector3 ahead(std::sin(yawRad), 0, std::cos(yawRad));
  const ck::Vector3 right(ahead.z, 0, -ahead.x);
  ck::Vector3 wish = ahead * forward + right * side;
  const float len = glm::length(wish);
  if (len > 1.0f) wish /= len;  // diagonal steps are no faster
  const ck::Vector3 target = wish * (walk ? walkSpeed : runSpeed);

  // Horizontal speed follows the wish with a short acceleration.
  const ck::Vector3 delta = target - velocity_;
  const float dl = glm::length(delta);
  const float step = acceleration * dt;
  velocity_ = dl <= step ? target : velocity_ + delta * (step / dl);

  fallSpeed_ = grounded_ ? 2.0f : std::min(maxFallSpeed, fallSpeed_ + gravity * dt);
  const ck::Vector3 motion = velocity_ * dt + ck::Vector3(0, -fallSpeed_ * dt, 0);

  const ck::Vector3 before = transform().position();
#ifdef CK_HAS_PHYSICS
  if (ck::CharacterController* c = Controller()) {
    if (!c->isActiveAndEnabled()) return;  // a body switched off stays where it is
    const ck::CollisionFlags flags = c->Move(motion);
    grounded_ = ck::HasFlag(flags, ck::CollisionFlags::Below);
    if (ck::HasFlag(flags, ck::CollisionFlags::Above) && fallSpeed_ < 0) fallSpeed_ = 0;
  } else
#endif
  {
    // Without a body the kit glides on the plane it stands on.
    (void)motion;
    transform().Translate(velocity_ * dt);
    grounded_ = true;
  }
  const ck::Vector3 after = transform().position();
  // What the walls allowed is the speed carried into the next frame: no pushing into a wall
  // builds up speed that springs out at its end.
  ck::Vector3 moved = after - before;
  moved.y = 0;
  if (glm::length(moved) + 1e-4f < glm::length(velocity_ * dt)) velocity_ = moved / dt;
  if (grounded_) Footsteps(glm::length(moved));
  Bob(grounded_ ? glm::length(moved) : 0.0f, dt);
}

void FirstPersonController::Bob(float travelled, float dt) {
  if (!eye_) {
    for (auto& child : gameObject().children())
      if (child->GetComponent<ck::Camera>()) {
        eye_ = child.get();
        eyeRest_ = child->transform().localPosition();
      }
    if (!eye_) return;
  }
  // The bob follows the stride: one dip per footstep, fading in and out with the pace.
  const float pace = dt > 0 ? ck::Clamp01(travelled / dt / walkSpeed) : 0.0f;
  bobWeight_ += (pace - bobWeight_) * ck::Clamp01(dt * 10.0f);
  bobPhase_ += travelled / strideLength * 3.14159265f;
  if (bobPhase_ > 6.2831853f) bobPhase_ -= 6.2831853f;
  const float w = bobWeight_ * headBob;
  const ck::Vector3 offset(std::sin(bobPhase_) * w * 0.6f, -std::fabs(std::sin(bobPhase_)) * w, 0);
  eye_->transform().SetLocalPosition(eyeRest_ + offset);
}

void FirstPersonController::Footsteps(float travelled) {
  if (travelled <= 0.0f) return;
  strideLeft_ -= travelled;
  if (strideLeft_ > 0.0f) return;
  strideLeft_ += strideLength * (walk ? 1.0f : 1.35f);
  if (strideLeft_ < 0.0f) strideLeft_ = strideLength;
  ++footstepCount_;
  if (!footsteps) return;
  if (!stepClip_[0]) {
    stepClip_[0] = MakeFootstep(1.0f, 12345u);
    stepClip_[1] = MakeFootstep(0.86f, 54321u);
  }
  ck::AudioSource* src = gameObject().GetComponent<ck::AudioSource>();
  if (!src) src = gameObject().AddComponent<ck::AudioSource>();
  src->PlayOneShot(stepClip_[footstepCount_ & 1], walk ? 0.28f : 0.38f);
}

void FirstPersonController::Apply() {
  transform().SetLocalRotation(ck::Euler(0, yaw_, 0));
  // The eye tilts; the body stays upright.
  for (auto& child : gameObject().children())
    if (child->GetComponent<ck::Camera>()) child->transform().SetLocalRotation(ck::Euler(-pitch_, 0, 0));
}
