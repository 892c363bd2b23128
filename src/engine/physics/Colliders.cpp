// Collider components, bodies, layer names and the Physics front door.
#include <array>
#include <string>

#include "engine/core/RunReset.h"
#include "engine/physics/PhysicsWorld.h"

namespace ck {

namespace {
// Connects collider and body components to the single PhysicsWorld and keeps the layer names.
// Component callbacks register, unregister or mark colliders and bodies dirty there, and the
// Physics functions pass queries and passes on to the same world. Layer names live here, outside
// the world, so Physics::Reset restores both. Serials are counted up before use, so the first
// collider gets 1, and the count runs on across resets.
uint32_t g_nextSerial = 0;

// Index 3 and those from 6 up stay empty, meaning unnamed; NameToLayer refuses empty names, so
// these slots can't be looked up.
std::array<std::string, 32> DefaultLayerNames() {
  std::array<std::string, 32> n;
  n[0] = "Default";
  n[1] = "TransparentFX";
  n[2] = "Ignore Raycast";
  n[4] = "Water";
  n[5] = "UI";
  return n;
}
std::array<std::string, 32>& LayerNames() {
  // Built on the first call, so it is ready even for code that runs during static initialization.
  static std::array<std::string, 32> names = DefaultLayerNames();
  return names;
}
}  // namespace

// ------------------------------------------------------------------ Collider

Collider::Collider() : serial_(++g_nextSerial) {}

Collider::~Collider() {
  // Tells the world only when the collider still has a proxy or contacts, so that none of them is
  // left referring to a dead object.
  if (proxy_ >= 0 || contacts_ > 0) PhysicsWorld::Get().Destroyed(*this);
}

void Collider::Awake() {}
void Collider::OnEnable() { PhysicsWorld::Get().Register(*this); }
void Collider::OnDisable() { PhysicsWorld::Get().Unregister(*this); }
void Collider::OnDestroy() { PhysicsWorld::Get().Destroyed(*this); }
// A new parent can mean a different attached body, so the body is marked here and not just the
// pose.
void Collider::OnHierarchyChanged() { PhysicsWorld::Get().MarkBodyDirty(*this); }
void Collider::OnWorldPoseChanged() { PhysicsWorld::Get().MarkDirty(*this); }
void Collider::SetShapeChanged() { PhysicsWorld::Get().MarkDirty(*this); }

Bounds Collider::bounds() const {
  PhysicsWorld& w = PhysicsWorld::Get();
  // Syncing first brings pending pose and shape changes into the proxy's box. A collider without a
  // proxy answers from its transform's position alone.
  w.Sync();
  if (const Proxy* p = w.ProxyOf(*this)) return p->shape.aabb;
  Vector3 at = transform().position();
  return {at, at};
}

GameObject* Collider::attachedBody() const { return PhysicsWorld::FindBody(gameObject()); }

// ------------------------------------------------------------------ bodies

void Rigidbody::Awake() { PhysicsWorld::Get().MarkBodiesDirtyUnder(gameObject()); }
// Colliders below this object may have been attached to this body, so they have to look for theirs
// again.
void Rigidbody::OnDestroy() { PhysicsWorld::Get().MarkBodiesDirtyUnder(gameObject()); }

CharacterController::CharacterController() = default;

// The controller is both a collider and a body, so it runs the collider's step and then marks the
// bodies beneath it, as Rigidbody does.
void CharacterController::Awake() {
  Collider::Awake();
  PhysicsWorld::Get().MarkBodiesDirtyUnder(gameObject());
}

void CharacterController::OnDestroy() {
  Collider::OnDestroy();
  PhysicsWorld::Get().MarkBodiesDirtyUnder(gameObject());
}

Vector3 CharacterController::worldCenter() const {
  const Transform& t = transform();
  // The offset is rotated but not scaled: with center (0, 1, 0) and a half turn about x, the
  // result lies 1 below the position.
  return t.position() + t.rotation() * center;
}

CollisionFlags CharacterController::Move(const Vector3& motion) { return PhysicsWorld::Get().Move(*this, motion); }

// ------------------------------------------------------------------ hits, layers

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }

int LayerMask::NameToLayer(std::string_view name) {
  // Without this an empty name would match the first unnamed layer, 3 by default. Where two layers
  // share a name, the lowest index wins.
  if (name.empty()) return -1;
  auto& names = LayerNames();
  for (int i = 0; i < 32; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  // Out of range reads the same as an unnamed layer: an empty string.
  if (layer < 0 || layer > 31) return "";
  return LayerNames()[static_cast<size_t>(layer)];
}

void LayerMask::SetLayerName(int layer, std::string name) {
  if (layer < 0 || layer > 31) return;
  LayerNames()[static_cast<size_t>(layer)] = std::move(name);
}

uint32_t LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  // Unknown names are skipped, so a list of only unknown names gives 0. "Default" and "Water" give
  // 1 | 16 = 17.
  for (auto n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return mask;
}

// ------------------------------------------------------------------ Physics

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { PhysicsWorld::Get().SetIgnore(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) {
  // Invalid layers answer false, as if not ignored; the check comes first because the world's
  // answer is inverted below.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !PhysicsWorld::Get().LayersMeet(a, b);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, bool includeTriggers) {
  return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, includeTriggers);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      bool includeTriggers) {
  RaycastHit hit;
  return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, includeTriggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask,
                                              bool includeTriggers) {
  return PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, includeTriggers, false);
}

bool Physics::CheckSphere(const Vector3& center, float radius, uint32_t layerMask, bool includeTriggers) {
  // Only whether the list is empty counts here, so the last argument is true where OverlapSphere
  // passes false.
  return !PhysicsWorld::Get().OverlapSphere(center, radius, layerMask, includeTriggers, true).empty();
}

void Physics::RunTriggerPass() { PhysicsWorld::Get().TriggerPass(); }
void Physics::SyncTransforms() { PhysicsWorld::Get().Sync(); }

void Physics::Reset() {
  PhysicsWorld::Get().Reset();
  // Names set through SetLayerName are lost here, so a game must set them again after a reset.
  LayerNames() = DefaultLayerNames();
}

size_t Physics::ColliderCount() { return PhysicsWorld::Get().colliderCount(); }
size_t Physics::ContactCount() { return PhysicsWorld::Get().contactCount(); }

namespace {
// Being a namespace-scope object, it ties Physics::Reset to the engine phase of a run reset
// without a setup call.
const RunReset kRunReset{"Physics", &Physics::Reset, ResetPhase::Engine};
}  // namespace

}  // namespace ck
