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
  // Game time its collider last moved after it was first placed (doors on the swing, platforms).
  double movedAt = -1e9;
  uint32_t stamp = 0;
  int moverIndex = -1;
};

// A trigger contact in progress. Slots are reused; each collider threads its own contacts through
// the slots (the a-links for the lower serial, the b-links for the other), so ending the contacts
// of one collider costs as many steps as it has contacts.
struct ContactPair {
  uint64_t key = 0;       // lower serial in the high half; 0: a free slot
  Collider* a = nullptr;  // the lower serial
  Collider* b = nullptr;
  int prevA = -1, nextA = -1, prevB = -1, nextB = -1;
};

// An entry of the contact set's hash: the key, its slot and the last pass that found the
// overlap, side by side, so the pass's look-up and its sweep touch nothing else.
struct ContactEntry {
  uint64_t key = 0;  // 0: empty
  int32_t slot = -1;
  uint32_t seen = 0;
};

// A begin or end waiting to be told; the key's halves are the serials of its sides.
struct ContactEvent {
  uint64_t key;
  Collider* a;
  Collider* b;
  int slot;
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
  size_t contactCount() const { return livePairs_; }
  size_t contactSlots() const { return pairs_.size(); }  // room the contact set holds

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
  void ClearContacts();

  // The contact set: slots, a hash of keys to slots (open addressing, linear probing), and the
  // per-collider lists.
  ContactEntry* FindPair(uint64_t key);
  int AddPair(uint64_t key, Collider* a, Collider* b);
  void RemovePair(int slot);
  void Link(int slot, Collider& c);
  void Unlink(int slot, Collider& c);
  void Rehash(size_t size);
  void ShrinkContacts();
  size_t HashOf(uint64_t key) const { return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> hashShift_); }

  std::vector<Proxy> proxies_;
  std::vector<int> free_;
  std::vector<int> dirtyList_;  // proxies to bring up to date with their objects
  std::vector<int> syncing_;
  std::vector<std::vector<int>> cells_;
  std::vector<int> oversized_;
  std::vector<int> movers_;
  uint32_t stamp_ = 0;
  uint32_t ignore_[32] = {};

  std::vector<ContactPair> pairs_;
  std::vector<int> freePairs_;
  size_t livePairs_ = 0;
  std::vector<ContactEntry> hash_;  // a power of two in size, at most half full
  int hashShift_ = 63;
  uint32_t pass_ = 0;
  // Reused by every pass, so a pass in which nothing changes allocates nothing.
  std::vector<ContactEvent> started_;
  std::vector<ContactEvent> ended_;
  std::vector<std::pair<uint64_t, int>> overlaps_;  // one mover's: key and the other proxy
  std::vector<std::pair<Behaviour*, std::shared_ptr<ObjectToken>>> listeners_;
  bool delivering_ = false;
  std::vector<uint32_t> destroyedWhileDelivering_;

  std::vector<int> scratch_;
  friend class Collider;
};

}  // namespace ck
