#pragma once
// Kinematic physics: colliders on objects, character controllers (upright capsules) moved by a
// vector, trigger contacts and controller hits, a layer matrix and scene queries. Nothing here
// simulates forces: things move because game code moves them, and physics keeps controllers out
// of what is solid and tells behaviours what they touched.
//
// Rules, in short:
// - A collider takes part while it is enabled and its object is active in the hierarchy; it
//   follows its object (and the object's parents) wherever they move. Its layer is its object's.
// - Boxes and ramps are axis-aligned in the world: their world box is the bounds of the local box
//   after the object's transform, exact for quarter turns; a door leaf swung by some degrees gets
//   the bounds of its swung box.
// - A "body" is an object carrying a CharacterController or a Rigidbody; a collider belongs to
//   the nearest body among its object and the object's parents (or to none: level geometry).
//   Colliders of the same body never meet each other.
// - Trigger contacts: a pair begins and ends contact when at least one of the two is a trigger,
//   at least one belongs to a body, and a side that is not a trigger belongs to a body (a
//   controller is such a side). So: a trigger and a controller; two triggers when one moves with
//   a body; never two pieces of the level, nor a trigger and the level's solid floors and walls.
//   The trigger pass runs after each fixed step; each begin and each end
//   is delivered once, first every end, then every begin, in a stable order, to the behaviours
//   of each side: those on the collider's own object and, when the collider sits on a child of
//   its body, those on the body's object. Only active and enabled behaviours hear anything.
// - A collider that is disabled, or whose object is deactivated, while in contact ends that
//   contact at the next trigger pass (its own side hears it only if its behaviours are still
//   active). A destroyed collider's contacts end silently.
// - The layer matrix filters solid collisions, controller against controller, and trigger
//   contacts alike.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"

namespace ck {

class Collider;
class CharacterController;
class PhysicsWorld;

enum class CollisionFlags : uint8_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
inline CollisionFlags operator&(CollisionFlags a, CollisionFlags b) {
  return static_cast<CollisionFlags>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
inline bool HasFlag(CollisionFlags flags, CollisionFlags f) { return (flags & f) != CollisionFlags::None; }

// What a moving controller ran into, told to the behaviours on the mover's object.
struct ControllerColliderHit {
  CharacterController* controller = nullptr;  // the mover
  Collider* collider = nullptr;               // what it ran into (a collider or another controller)
  GameObject* gameObject = nullptr;           // the collider's object
  Vector3 point{0};                           // contact point in the world
  Vector3 normal{0};                          // surface normal at the contact, pointing at the mover
  Vector3 moveDirection{0};                   // direction of the whole move (unit length or zero)
  float moveLength = 0;                       // length of the whole move
};

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point{0};
  Vector3 normal{0};
  float distance = 0;
  GameObject* gameObject() const;
  Transform* transform() const;
};

// Named layers (0–31) and masks made from names.
class LayerMask {
 public:
  static int NameToLayer(std::string_view name);  // −1 when no layer has that name
  static std::string LayerToName(int layer);      // "" for an unnamed layer
  static void SetLayerName(int layer, std::string name);
  static uint32_t GetMask(std::initializer_list<std::string_view> names);
};

// Base of every collider.
class Collider : public Component {
 public:
  Collider();
  ~Collider() override;

  // A trigger is passed through; it reports begin and end of overlap instead.
  bool isTrigger = false;

  int layer() const { return gameObject().layer(); }
  // World axis-aligned bounds (brought up to date with the object's pose).
  Bounds bounds() const;
  // The object of the body this collider belongs to (itself or a parent with a
  // CharacterController or Rigidbody), or nullptr for level geometry.
  GameObject* attachedBody() const;
  // True while the collider takes part (enabled, on an active object).
  bool registered() const { return proxy_ >= 0; }

  // Re-reads the shape's settings (centre, size, radius…) after they were changed on a collider
  // that takes part already. Moving the object needs no call.
  void SetShapeChanged();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnHierarchyChanged() override;
  void OnWorldPoseChanged() override;

 private:
  friend class PhysicsWorld;
  friend class CharacterController;
  int proxy_ = -1;
  uint32_t serial_ = 0;
  int contacts_ = 0;      // trigger contacts it is in
  int contactHead_ = -1;  // first of them in the world's contact slots
};

// A box; center and size in the object's local space.
class BoxCollider : public Collider {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
};

// A sphere; the radius scales with the largest scale axis of the object.
class SphereCollider : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
};

// Stairs: a box whose top slopes from its bottom at the low end to its top at the high end, rising
// along a local axis (+z, the object's forward, by default; one of ±x, ±z). Walkable from the low
// end when the slope is within a controller's slope limit; its sides and high end are walls.
class RampCollider : public Collider {
 public:
  Vector3 center{0, 0, 0};
  Vector3 size{1, 1, 1};
  Vector3 riseAxis{0, 0, 1};
};

// Marks an object as a moving body for contacts (its colliders and its children's meet the
// level's triggers like a controller's do). It adds no forces: the body is always kinematic.
class Rigidbody : public Component {
 public:
  bool isKinematic = true;
  void Awake() override;
  void OnDestroy() override;
};

// An upright capsule moved by Move. Its centre is the object's position + center (turned with
// the object), height is from bottom to top including the round ends; the object's rotation and
// scale never tilt or stretch it.
class CharacterController : public Collider {
 public:
  Vector3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;   // highest ledge walked up onto without a jump
  float skinWidth = 0.08f;   // how near a floor counts as standing on it
  float slopeLimit = 45.0f;  // steepest walkable surface, degrees
  // How far sideways a move stopped head-on by the end of a wall, post or rail may be steered
  // to get past it (0: never). A walker a little beside a corridor mouth slips in instead of
  // standing flat against the wall next to it; the distance walked stays what was asked.
  float cornerSteer = 0.0f;
  // Whether other controllers collide with this one.
  bool detectCollisions = true;

  CharacterController();
  void Awake() override;
  void OnDestroy() override;

  // Moves by `motion` (world units), sliding along what it meets: walls stop the part of the
  // motion that goes into them (Sides; a move stopped dead leaves x and z exactly as they were),
  // ledges up to stepOffset and walkable ramps are walked onto, a ceiling stops a rise (Above),
  // a walkable floor under it, or within skinWidth of it, is stood on (Below). Before moving, it
  // rides along with the floor or platform it stood on after its last move (not when the game
  // has placed it elsewhere since) and gets out of what moved into it. Another controller it
  // already overlaps when the move starts does not stop it (a shot leaving the one who fired
  // it). Behaviours on the object hear OnControllerColliderHit once per move for each collider
  // or controller touched, floors included, after the move. A controller that is switched off
  // does not move and answers None.
  CollisionFlags Move(const Vector3& motion);

  bool isGrounded() const { return HasFlag(flags_, CollisionFlags::Below); }
  CollisionFlags collisionFlags() const { return flags_; }
  // The controller's own movement in the last move divided by the time step (a ride on a
  // platform is not counted).
  Vector3 velocity() const { return velocity_; }
  // The capsule's centre in world space.
  Vector3 worldCenter() const;

 private:
  friend class PhysicsWorld;
  CollisionFlags flags_ = CollisionFlags::None;
  Vector3 velocity_{0};
  // What it stood on after the last move, and where that object was then.
  int groundProxy_ = -1;
  uint32_t groundSerial_ = 0;
  Vector3 groundPosition_{0};
  Vector3 movedTo_{0};  // where the last move left the object
};

class Physics {
 public:
  static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
  static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);  // all but "Ignore Raycast"

  // The layer matrix: whether colliders on layers a and b pass through each other.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // The nearest collider hit by the ray, within maxDistance.
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      uint32_t layerMask = DefaultRaycastLayers, bool includeTriggers = true);
  static bool Raycast(const Vector3& origin, const Vector3& direction,
                      float maxDistance = std::numeric_limits<float>::infinity(),
                      uint32_t layerMask = DefaultRaycastLayers, bool includeTriggers = true);
  // Colliders overlapping the sphere, in a stable order.
  static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = AllLayers,
                                              bool includeTriggers = true);
  static bool CheckSphere(const Vector3& center, float radius, uint32_t layerMask = DefaultRaycastLayers,
                          bool includeTriggers = false);

  // Runs the trigger pass now (the engine runs it after every fixed step).
  static void RunTriggerPass();
  // Brings every collider up to date with its object (done by itself before each move and query).
  static void SyncTransforms();
  // Forgets every contact without telling anyone and restores the layer matrix (tests start
  // clean). Colliders that still exist keep taking part.
  static void Reset();

  // Counts, for tests and benchmarks.
  static size_t ColliderCount();
  static size_t ContactCount();
};

}  // namespace ck
