#pragma once
// How the wizard's shots look leaving him and where they are going. The fireball itself flies
// from his middle (that is where it hits things), but it is seen leaving the staff's crystal on
// the right of the view and drawing in onto its true line over its first few units; a small mark
// in the view shows where a shot fired now would burst.
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

class Fire;

namespace ck {
class Camera;
class Light;
class ParticleEmitter;
namespace ui {
class Image;
}
}  // namespace ck

// On a fireball's body: draws its visible parts (every child) as leaving the staff's crystal
// and drawing in onto the body's line as the body flies away from where it was launched. The
// picture moves across the view from the crystal to where the body is seen, its distance from
// the eye growing from inside the capsule (so no wall he stands at covers it) to the body's.
class ShotLaunchLook : public ck::Behaviour {
 public:
  // `eye` sees it; `crystal` is where it leaves from, in the eye's frame; it is on the body once
  // the body has flown `distance`. Without an eye it is drawn on the body at once.
  void Begin(ck::GameObject* eye, const ck::Vector3& crystal, float distance);
  void LateUpdate() override;
  std::string DebugName() const override { return "ShotLaunchLook"; }
  // 0 at the launch, 1 once the picture is on the body.
  float progress() const { return progress_; }

 private:
  void Apply();
  ck::Handle<ck::GameObject> eye_;
  ck::Vector3 crystal_{0};
  ck::Vector3 launchedFrom_{0};
  float distance_ = 1, progress_ = 1;
  // Its light and its trail wait until it is clear of the staff (a fire in his face would glare).
  std::vector<std::pair<ck::Handle<ck::Light>, float>> lights_;
  std::vector<ck::Handle<ck::ParticleEmitter>> trails_;
  bool trailsOn_ = true;
};

// A shot just launched: seen leaving the staff's crystal when the wizard's eye shows it.
void LookLeaveFromStaff(Fire& shot);

// How near the eye the picture of a leaving shot starts (inside his capsule, so no wall he
// stands at covers it) and over how much of its flight it draws in onto its line.
inline constexpr float kShotImageDistance = 0.3f;
inline constexpr float kShotDrawInDistance = 8.0f;
// The ball leaving the crystal is drawn this much smaller than a ball there would be: the staff in
// view is larger than life, and a full-sized ball at arm's length would fill the view.
inline constexpr float kShotImageShrink = 0.35f;

// Where a shot fired now would end: the first solid along its line from the wizard's middle at
// the shot's height (`from`, scene), along `heading` (scene x, z), within its range.
ck::Vector3 ShotEndPoint(const ck::Vector3& from, const ck::Vector3& heading);

// Where a scene point appears in a camera's picture, as fractions of its width and height from
// the top left; false when it lies behind the camera.
bool ViewFraction(const ck::Camera& camera, const ck::Vector3& point, float aspect, ck::Vector2& out);

// The aim mark on the HUD ("AimMark"): a small ember ring with a dark rim at the point where a
// shot fired now would burst, hidden while the wizard cannot shoot.
class AimMark : public ck::Behaviour {
 public:
  ck::Handle<ck::Camera> eye;
  void LateUpdate() override;
  std::string DebugName() const override { return "AimMark"; }
};
void BuildAimMark(ck::GameObject* hudRoot, ck::Camera* eye);
