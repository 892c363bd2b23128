// Colliders on content objects: solid boxes for walls, floors, posts and doors; triggers for
// items, doors, teleporters and exits.
#include <algorithm>

#include "content/Content.h"
#include "content/Pieces.h"
#include "engine/physics/Physics.h"

namespace content {

// Each helper adds one collider component to the given object, fills in its shape, and calls
// SetShapeChanged once the fields are written. AttachSolids goes through AddBoxCollider, so a
// group gets one non-trigger box per spec.
void AddBoxCollider(ck::GameObject& obj, const Vector3& centre, const Vector3& size, bool trigger) {
  auto* c = obj.AddComponent<ck::BoxCollider>();
  c->center = centre;
  c->size = size;
  c->isTrigger = trigger;
  c->SetShapeChanged();
}

void AddSphereCollider(ck::GameObject& obj, const Vector3& centre, float radius, bool trigger) {
  auto* c = obj.AddComponent<ck::SphereCollider>();
  c->center = centre;
  c->radius = radius;
  c->isTrigger = trigger;
  c->SetShapeChanged();
}

void AddRampCollider(ck::GameObject& obj, const Vector3& centre, const Vector3& size, const Vector3& riseAxis) {
  auto* c = obj.AddComponent<ck::RampCollider>();
  c->center = centre;
  c->size = size;
  c->riseAxis = riseAxis;
  c->SetShapeChanged();
}

void AddController(ck::GameObject& obj, const Vector3& centre, float radius, float height) {
  auto* c = obj.AddComponent<ck::CharacterController>();
  c->center = centre;
  c->radius = radius;
  c->height = height;
  // Scales the step with the body up to a cap: a height of 0.44 gives 0.132, and 1 unit or more
  // gives 0.3.
  c->stepOffset = std::min(0.3f, height * 0.3f);
  c->SetShapeChanged();
}

void AttachSolids(ck::GameObject& group, const std::vector<BoxSpec>& solids) {
  // Corners (0,0,0) and (2,4,2) become centre (1,2,1) and size (2,4,2). A max below its min would
  // give a negative size.
  for (const BoxSpec& b : solids) AddBoxCollider(group, (b.min + b.max) * 0.5f, b.max - b.min, false);
}

}  // namespace content
