#include "game/WizardView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "world/Layers.h"

void HandsCamera::LateUpdate() {
  auto* self = gameObject().GetComponent<ck::Camera>();
  const ck::Camera* e = eye.get();
  if (!self) return;
  const bool show = e && e->isActiveAndEnabled() && (e->cullingMask & ~kMaskLoading) != 0;
  if (self->enabled() != show) self->SetEnabled(show);
  if (e) self->fieldOfView = e->fieldOfView;
}

float EyeNearPlane(float radius, float eyeAboveTop, float fieldOfView, float widestAspect) {
  // The largest ball around the eye inside the capsule: the eye may turn and tilt any way.
  const float room = radius - std::max(eyeAboveTop, 0.0f);
  const float t = std::tan(fieldOfView * 0.5f * ck::kDeg2Rad);
  const float cornerPerNear = std::sqrt(1.0f + t * t * (1.0f + widestAspect * widestAspect));
  return std::max(0.005f, 0.9f * room / cornerPerNear);
}
