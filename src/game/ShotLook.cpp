/*
 * Makes a fireball look as if it leaves the staff while its real body flies from the wizard's
 * middle, and marks on the HUD where a shot would land. At launch LookLeaveFromStaff hands the
 * crystal's place to a ShotLaunchLook on the ball, which shifts and scales the ball's children
 * each frame until they sit on the body. The body itself is not moved by any of this, so hits are
 * unaffected. Separately, AimMark traces a shot's line with ShotEndPoint, turns the end into a
 * screen position with ViewFraction and shows or hides its dot there.
 */
#include "game/ShotLook.h"

#include <algorithm>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Render.h"
#include "engine/ui/UI.h"
#include "game/Fire.h"
#include "game/GameMode.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"

using ck::GameObject;
using ck::Vector2;
using ck::Vector3;
namespace ui = ck::ui;

namespace {

// Quick at first, settling at the end: the ball leaves the staff at once.
float EaseOut(float t) {
  // Without the upper clamp the curve would turn back down once the ball is past the draw-in
  // distance.
  t = std::clamp(t, 0.0f, 1.0f);
  // A quarter of the way gives 0.4375 and half gives 0.75; at 1 the result is exactly 1, which
  // LateUpdate relies on to stop.
  return 1.0f - (1.0f - t) * (1.0f - t);
}

// The shot's scene height for the wizard's height value (as the fireball places itself).
float ShotSceneY(int wizardHeight) { return static_cast<float>(wizardHeight - 30 - 100) / 100.0f * 2.5f - 2.5f; }

// The ends of a shot's flight: about 77 units, the launcher's two steps and 151 flight ticks.
constexpr float kShotReach = Fire::kStep * (Fire::kRange + 2);

}  // namespace

// ---------------------------------------------------------------- leaving the staff

void ShotLaunchLook::Begin(GameObject* eye, const Vector3& crystal, float distance) {
  // The body must already stand at its launch point, since its position is recorded here as the
  // origin for measuring the flight.
  eye_ = eye;
  crystal_ = crystal;
  // LateUpdate divides by this, so zero is kept out.
  distance_ = std::max(distance, 1e-3f);
  launchedFrom_ = transform().position();
  // Apply divides by the crystal's depth, so a crystal level with or behind the eye counts as
  // already drawn in, just like a missing eye.
  progress_ = eye && crystal.z > 1e-3f ? 0.0f : 1.0f;
  // Gathered on the first launch only: Apply dims the lights, so reading them again on a reused
  // ball would take a dimmed intensity for the full one.
  if (lights_.empty() && trails_.empty()) {
    for (ck::Light* l : gameObject().GetComponentsInChildren<ck::Light>(true)) lights_.emplace_back(l, l->intensity);
    for (ck::ParticleEmitter* e : gameObject().GetComponentsInChildren<ck::ParticleEmitter>(true))
      trails_.emplace_back(e);
  }
  // Lets Apply start the trails again for this launch, at once if progress is already 1.
  trailsOn_ = false;
  Apply();
}

// Works out one offset and one scale from progress_ and gives them to every child. The defaults,
// no offset and full size, stand when the picture has arrived, the eye is gone or the body is not
// in front of it.
void ShotLaunchLook::Apply() {
  ck::Transform& t = transform();
  Vector3 offset(0);
  float scale = 1;
  const GameObject* eye = eye_.get();
  if (progress_ < 1 && eye) {
    const ck::Transform& e = eye->transform();
    const Vector3 body = e.InverseTransformPoint(t.position());
    if (body.z > 1e-3f) {
      const float s = progress_;
      // At least crystal_.z, which Begin checked to be above zero whenever progress_ starts below
      // 1, so dividing by it is sound.
      const float c = glm::length(crystal_);
      // Across the view from the crystal to the body, and from near the eye out to the body.
      const Vector2 from(crystal_.x / crystal_.z, crystal_.y / crystal_.z), to(body.x / body.z, body.y / body.z);
      // Blending the slopes x/z and y/z instead of the positions makes the picture cross the view
      // in a straight line, whatever its depth does meanwhile.
      const Vector2 seen = from + (to - from) * s;
      // The depth of the point on the crystal's ray that lies kShotImageDistance from the eye. For
      // a crystal at (0.3, -0.2, 0.6), c is 0.7 and nearZ is 0.3 * 0.6 / 0.7, about 0.26.
      const float nearZ = kShotImageDistance * crystal_.z / c;
      const float z = nearZ + (body.z - nearZ) * s;
      const Vector3 at = e.TransformPoint(Vector3(seen.x * z, seen.y * z, z));
      // Children are placed in the body's frame, so the world offset is turned back by the body's
      // rotation.
      offset = glm::inverse(t.rotation()) * (at - t.position());
      // Its size in view goes from a small ball at the crystal to the body's own, never larger
      // than it left.
      const float start = kShotImageShrink / c;
      // Apparent size is scale divided by depth, and a full-sized ball at the body has 1 / body.z.
      // With c at 0.7 the start is 0.5; a body 1 unit away would blend up towards 1, and the
      // minimum holds it at 0.5.
      const float apparent = std::min(start, start + (1.0f / body.z - start) * s);
      // Multiplying by the depth turns apparent size back into a scale; the floor keeps it from
      // reaching zero.
      scale = std::max(0.01f, apparent * z);
    }
  }
  // This replaces each child's own local position and scale, also bringing a reused ball's
  // children back to the body.
  for (size_t i = 0; i < t.childCount(); ++i) {
    ck::Transform* child = t.GetChild(i);
    child->SetLocalPosition(offset);
    child->SetLocalScale(Vector3(scale));
  }
  // The square keeps the light low for longer: at half progress it has a quarter of its intensity.
  const float shown = progress_ * progress_;
  for (auto& [light, full] : lights_)
    if (ck::Light* l = light.get()) l->intensity = full * shown;
  // The flag makes Play run once per launch. With the easing, progress 0.5 is reached after about
  // 0.29 of the distance, some 2.3 of the 8 units.
  if (!trailsOn_ && progress_ >= 0.5f) {
    trailsOn_ = true;
    for (auto& e : trails_)
      if (ck::ParticleEmitter* p = e.get()) p->Play();
  } else if (!trailsOn_) {
    // An emitter that has just been shown starts itself: held until the ball is clear.
    for (auto& e : trails_)
      if (ck::ParticleEmitter* p = e.get(); p && p->busy()) {
        p->Stop();
        p->Clear();
      }
  }
}

void ShotLaunchLook::LateUpdate() {
  // Both conditions are needed: the last Apply must have put the children on the body and released
  // the trails before the work can stop.
  if (progress_ >= 1 && trailsOn_) return;
  Vector3 d = transform().position() - launchedFrom_;
  // Only level flight counts, so a change of height does not hurry the picture.
  d.y = 0;
  // Once at 1 it stays there, even if the ball turns back towards its launch point.
  progress_ = progress_ >= 1 ? 1.0f : EaseOut(glm::length(d) / distance_);
  Apply();
}

// To be called once the shot's object exists and is in place. A missing wizard, eye or staff point
// is not an error: the ball is then simply drawn on its body.
void LookLeaveFromStaff(Fire& shot) {
  GameObject* ball = shot._go.get();
  if (!ball) return;
  auto* look = ball->GetComponent<ShotLaunchLook>();
  if (!look) look = ball->AddComponent<ShotLaunchLook>();
  const MapState* state = MapLoad::gMapState.get();
  const Wizard* wizard = state ? state->_wizard.get() : nullptr;
  GameObject* body = wizard ? wizard->_go.get() : nullptr;
  GameObject* eye = body ? body->FindDeep("Eye") : nullptr;
  GameObject* origin = body ? body->FindDeep("ShotOrigin") : nullptr;
  const ck::Camera* camera = eye ? eye->GetComponent<ck::Camera>() : nullptr;
  if (!origin || !camera || !camera->isActiveAndEnabled() || !origin->activeInHierarchy()) {
    // Begin still has to run, because a reused ball may keep the offset and dimmed lights of its
    // previous launch.
    look->Begin(nullptr, Vector3(0), 1);
    return;
  }
  // Kept in the eye's frame, the starting point stays at the staff in view even if the wizard
  // turns while the ball is leaving.
  look->Begin(eye, eye->transform().InverseTransformPoint(origin->transform().position()), kShotDrawInDistance);
}

// ---------------------------------------------------------------- where it goes

Vector3 ShotEndPoint(const Vector3& from, const Vector3& heading) {
  // The flight is level, so the heading's y is dropped; a heading with nothing left has no line,
  // and the start itself is returned.
  Vector3 dir(heading.x, 0, heading.z);
  if (glm::length(dir) < 1e-5f) return from;
  dir = glm::normalize(dir);
  // Clear of the wizard's own capsule before looking.
  Vector3 at = from + dir * 0.5f;
  // The half unit skipped at the start is part of the range.
  float left = kShotReach - 0.5f;
  // The limit of eight casts bounds the work when many shots lie along the line.
  for (int leg = 0; leg < 8 && left > 0; ++leg) {
    ck::RaycastHit hit;
    if (!ck::Physics::Raycast(at, dir, hit, left, ck::Physics::DefaultRaycastLayers, false)) return at + dir * left;
    const GameObject* body = hit.collider ? hit.collider->attachedBody() : nullptr;
    // A prefix test on the name, which also matches the monsters' balls, named "Simp" and a
    // number.
    if (body && (body->name.rfind("Fire", 0) == 0 || body->name.rfind("Simp", 0) == 0)) {
      // Shots in flight are no obstacle: past them.
      left -= hit.distance + 1.0f;
      // The start moves on by exactly what was taken from left, so the far end stays put: with
      // 76.5 left and a shot met at 10, 65.5 remain.
      at = hit.point + dir * 1.0f;
      continue;
    }
    return hit.point;  // the ball bursts on the first thing it meets
  }
  // Reached when the range or the eight casts run out among shots in flight; the last point got to
  // is the answer.
  return at;
}

bool ViewFraction(const ck::Camera& camera, const Vector3& point, float aspect, Vector2& out) {
  const ck::Transform& t = camera.transform();
  const Vector3 local = glm::inverse(t.rotation()) * (point - t.position());
  // Guards the divisions below; out is left untouched.
  if (local.z < 1e-3f) return false;
  // The field of view is vertical, so only x is also divided by the aspect.
  const float tanV = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const float x = local.x / (local.z * tanV * aspect), y = local.y / (local.z * tanV);
  // Screen y runs downwards, hence the minus: a point halfway from the centre to the top edge has
  // y = 0.5 and gives 0.25. Points outside the picture give values outside 0 to 1, which the
  // caller must test.
  out = Vector2(0.5f + 0.5f * x, 0.5f - 0.5f * y);
  return true;
}

// ---------------------------------------------------------------- the mark

void AimMark::LateUpdate() {
  GameObject* mark = gameObject().FindChild("AimMarkDot");
  if (!mark) return;
  const MapState* state = MapLoad::gMapState.get();
  const Wizard* wizard = state ? state->_wizard.get() : nullptr;
  const GameObject* body = wizard ? wizard->_go.get() : nullptr;
  const ck::Camera* camera = eye.get();
  bool show = body && camera && camera->isActiveAndEnabled() && PlatformerGame::_gameMode == GameMode::Playing;
  Vector2 at(0.5f, 0.5f);
  if (show) {
    // A wizard height of 100 gives a scene height of -3.25.
    const Vector3 from(wizard->mapPosition.x, ShotSceneY(wizard->height), wizard->mapPosition.y);
    // The line follows the body's facing, not the camera's, so looking up or down does not change
    // the end point.
    const Vector3 end = ShotEndPoint(from, body->transform().forward());
    const float w = static_cast<float>(std::max(1, ck::Input::screenWidth()));
    const float h = static_cast<float>(std::max(1, ck::Input::screenHeight()));
    // The position is tested only if ViewFraction succeeded; an end point outside the picture
    // hides the mark.
    show = ViewFraction(*camera, end, w / h, at) && at.x > 0 && at.x < 1 && at.y > 0 && at.y < 1;
  }
  if (mark->activeSelf() != show) mark->SetActive(show);
  if (!show) return;
  if (auto* rt = mark->GetComponent<ui::RectTransform>()) {
    // Both anchors on the same fraction pin the centred dot to that point at any screen size.
    rt->anchorMin = rt->anchorMax = at;
    rt->pivot = Vector2(0.5f, 0.5f);
    rt->position = Vector2(0, 0);
  }
}

void BuildAimMark(GameObject* hudRoot, ck::Camera* eye) {
  GameObject* root = ui::CreateWidget("AimMark", hudRoot, {ui::Anchor::Stretch, {0, 0}, {0, 0}});
  GameObject* dot = ui::CreateWidget("AimMarkDot", root, {ui::Anchor::Center, {0, 0}, {18, 18}});
  // A thin ember ring inside a dark one: small, open in the middle, seen on stone and sky alike.
  ui::Image* rim = ui::AddImage(dot, "AimRim", {ui::Anchor::Center, {0, 0}, {18, 18}}, nullptr, ck::Color::Clear());
  // Half the widget's side, which rounds the square into a circle; the ring and the centre do the
  // same.
  rim->cornerRadius = 9;
  rim->outlineColor = ck::Color(0.05f, 0.03f, 0.02f, 0.55f);
  rim->outlineWidth = 4;
  ui::Image* ring = ui::AddImage(dot, "AimRing", {ui::Anchor::Center, {0, 0}, {14, 14}}, nullptr, ck::Color::Clear());
  ring->cornerRadius = 7;
  ring->outlineColor = ck::Color(1.0f, 0.62f, 0.22f, 0.85f);
  ring->outlineWidth = 1.6f;
  ui::Image* centre =
      ui::AddImage(dot, "AimDot", {ui::Anchor::Center, {0, 0}, {3, 3}}, nullptr, ck::Color(1.0f, 0.8f, 0.45f, 0.8f));
  centre->cornerRadius = 1.5f;
  // The mark must not catch clicks or touches meant for what lies beneath it.
  for (ui::Image* i : {rim, ring, centre}) i->raycastTarget = false;
  // The behaviour sits on the root because it switches the dot off and must itself keep running to
  // switch it on again.
  auto* aim = root->AddComponent<AimMark>();
  aim->eye = eye;
  dot->SetActive(false);
}
