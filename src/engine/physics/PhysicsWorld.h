#pragma once
// Inside the physics folder only: the world's shapes, the uniform grid, the contact bookkeeping.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Physics.h"

namespace ck {

// A collider's shape in world space.
struct Shape {
  enum Kind : uint8_t { Box, Round, Ramp };
  Kind kind = Box;
  Bounds aabb;
  // Round: a vertical segment from c.y − half to c.y + half swept by radius r (a sphere when half
  // is 0, a controller's capsule otherwise).
  Vector3 c{0};
  float r = 0;
  float half = 0;
  // Ramp: the top rises along the world axis `axis` (0 +x, 1 −x, 2 +z, 3 −z) from aabb.min.y at
  // the low end to aabb.max.y at the high end.
  uint8_t axis = 2;

  // Ramp helpers.
  float RampRun() const;                    // horizontal length of the slope
  float RampTopAt(float x, float z) const;  // height of the top at a point of the footprint
  Vector3 RampNormal() const;               // the slope's upward normal
  float RampSlopeDegrees() const;
};

// How a mover's capsule meets a shape.
struct Contact {
  Vector3 normal{0};         // push direction, towards the mover
  float depth = 0;           // push distance along normal that resolves the contact
  Vector3 point{0};          // contact point on the shape
  Vector3 surfaceNormal{0};  // the face's own normal there (a floor's up, a ramp's slope): walkable or not
};

enum class ContactMode {
  // Floors push straight up and ceilings straight down (so a capsule can stand on a ledge's
  // edge), sides push sideways; round shapes push apart along the line between them.
  Vertical,
  // Walls only, with the mover as an upright cylinder: what lies wholly under its lowest point
  // or over its highest is left alone, anything else pushes it out sideways.
  Horizontal,
};

// Capsule (vertical segment centre c, half length half, radius r) against a shape. `steepCos`
// is the cosine of the mover's slope limit (ramps steeper than it are walls from the side).
bool CapsuleContact(const Vector3& c, float half, float r, const Shape& s, ContactMode mode, float steepCos,
                    float margin, Contact& out);
// Whether two shapes overlap (touching is not overlapping).
bool ShapesOverlap(const Shape& a, const Shape& b);
// Ray against a shape: distance along the unit direction, and the normal. Rays that start inside
// a shape do not hit it.
bool RayShape(const Vector3& o, const Vector3& d, const Shape& s, float maxT, float& t, Vector3& normal);

struct Proxy {
  Collider* collider = nullptr;  // nullptr: a free slot
  CharacterController* controller = nullptr;
  uint32_t serial = 0;
  Shape shape;
  GameObject* body = nullptr;
  // Grid cells covered (inclusive), when in the grid.
  int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
  bool inGrid = false;
  bool oversized = false;
  bool dirty = false;
  bool bodyDirty = true;
  uint32_t stamp = 0;
  int moverIndex = -1;
};

struct ContactPair {
  uint64_t key;  // lower serial in the high half
  Collider* a;   // the lower serial
  Collider* b;
};

class PhysicsWorld {
 public:
  static PhysicsWorld& Get();

  // Component lifecycle.
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Destroyed(Collider& c);
  void MarkDirty(Collider& c);
  void MarkBodyDirty(Collider& c);
  void MarkBodiesDirtyUnder(GameObject& root);

  void Sync();
  CollisionFlags Move(CharacterController& cc, Vector3 motion);
  void TriggerPass();
  void Reset();

  bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, uint32_t mask,
               bool includeTriggers);
  std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t mask, bool includeTriggers,
                                       bool firstOnly);

  bool LayersMeet(int a, int b) const { return (ignore_[a & 31] & (1u << (b & 31))) == 0; }
  void SetIgnore(int a, int b, bool ignore);

  const Proxy* ProxyOf(const Collider& c) const {
    return c.proxy_ >= 0 ? &proxies_[static_cast<size_t>(c.proxy_)] : nullptr;
  }
  const Proxy* ProxyAt(int id, uint32_t serial) const;
  size_t colliderCount() const { return proxies_.size() - free_.size(); }
  size_t contactCount() const { return committed_.size(); }

  static constexpr float kCellSize = 5.0f;
  static constexpr int kGridDim = 128;  // cells per axis; coordinates wrap around
  static constexpr int kMaxCellsPerCollider = 64;

 private:
  PhysicsWorld();
  void Refresh(Proxy& p);
  void ComputeShape(Proxy& p);
  void Regrid(int id);
  void RemoveFromGrid(int id);
  void SetMover(int id, bool mover);
  static GameObject* FindBody(GameObject& obj);
  // Ids of the proxies whose bounds overlap `box`, each once (oversized ones included).
  void Query(const Bounds& box, std::vector<int>& out);
  int CellIndex(int x, int z) const { return (x & (kGridDim - 1)) + (z & (kGridDim - 1)) * kGridDim; }
  void DeliverTrigger(Collider& self, Collider& other, bool enter);

  std::vector<Proxy> proxies_;
  std::vector<int> free_;
  std::vector<int> dirtyList_;  // proxies to bring up to date with their objects
  std::vector<int> syncing_;
  std::vector<std::vector<int>> cells_;
  std::vector<int> oversized_;
  std::vector<int> movers_;
  uint32_t stamp_ = 0;
  uint32_t ignore_[32] = {};

  std::vector<ContactPair> committed_;
  std::vector<ContactPair> current_;
  bool delivering_ = false;
  std::vector<uint32_t> destroyedWhileDelivering_;

  std::vector<int> scratch_;
  friend class Collider;
};

}  // namespace ck
