// The physics world: colliders taking part, the uniform grid they live in, bringing them up to
// date with their objects, the trigger pass and the scene queries.
#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Engine.h"

namespace ck {

namespace {

// Keeps a proxy per registered collider and turns changes into grid cells, trigger events and
// query answers. Marking a collider dirty only queues it; Sync() then recomputes its shape, finds
// its body and regrids it, so the trigger pass and the queries call Sync() before they read any
// shape. TriggerPass() compares each mover's overlaps with the stored contact set, updates that
// set, and only then runs callbacks, which may switch off or destroy colliders. Proxy slots,
// scratch lists and visit stamps are shared and reused, so proxy ids are not lasting identities;
// serials tell one collider from the next in the same slot.
bool Finite(const Bounds& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) && std::isfinite(b.max.x) &&
         std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

// Rounds down, not toward zero, so a position half a cell below the origin lands in cell -1
// instead of sharing cell 0. The limits keep the float within what an int can hold before the
// cast.
int CellCoord(float v) {
  float c = std::floor(v / PhysicsWorld::kCellSize);
  if (!(c > -1e7f)) return -10000000;  // also NaN
  if (c > 1e7f) return 10000000;
  return static_cast<int>(c);
}

// Inclusive at the edges, so this broad filter also passes boxes that merely share a face. The
// exact test, ShapesOverlap, compares strictly and drops those again.
bool Touching(const Bounds& a, const Bounds& b) {
  return a.min.x <= b.max.x && b.min.x <= a.max.x && a.min.y <= b.max.y && b.min.y <= a.max.y && a.min.z <= b.max.z &&
         b.min.z <= a.max.z;
}

// World bounds of a local box under a matrix.
Bounds TransformBox(const Matrix4& m, const Vector3& center, const Vector3& size) {
  // A negative size gives the same box as a positive one.
  Vector3 e = glm::abs(size) * 0.5f;
  Vector3 c = Vector3(m * Vector4(center, 1.0f));
  Vector3 w;
  // Column i of the matrix is where local axis i points, so summing absolute parts gives the half
  // extent of the smallest world box around the turned one. Half extents (1, 0.5, 2) turned 90
  // degrees about y become (2, 0.5, 1).
  for (int i = 0; i < 3; ++i) w[i] = std::fabs(m[0][i]) * e.x + std::fabs(m[1][i]) * e.y + std::fabs(m[2][i]) * e.z;
  return {c - w, c + w};
}

// Takes a snapshot, since callbacks may change the component list. The token is held with each raw
// pointer so the caller can check that the behaviour still exists before touching it.
void CollectBehaviours(GameObject& obj, std::vector<std::pair<Behaviour*, std::shared_ptr<ObjectToken>>>& out) {
  for (auto& c : obj.components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) out.emplace_back(b, b->token());
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: colliders of objects that outlive main still unregister safely.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

// The hook calls Get() when it runs and captures nothing, so the singleton's construction is
// finished by then.
PhysicsWorld::PhysicsWorld() : cells_(static_cast<size_t>(kGridDim) * kGridDim) {
  Engine::Get().AddHook(
      EnginePhase::TickEnd, [] { PhysicsWorld::Get().TriggerPass(); }, /*keepOnReset=*/true);
}

// The serial must match as well as the slot: after an Unregister the slot goes to the next
// collider, and an id kept from before would otherwise name the wrong one.
const Proxy* PhysicsWorld::ProxyAt(int id, uint32_t serial) const {
  if (id < 0 || id >= static_cast<int>(proxies_.size())) return nullptr;
  const Proxy& p = proxies_[static_cast<size_t>(id)];
  return (p.collider && p.serial == serial) ? &p : nullptr;
}

// The masks are kept symmetric so a pair gets the same answer from either side. Ignoring 3 and 5
// sets bit 5 in ignore_[3] and bit 3 in ignore_[5]. Layers outside 0 to 31 are dropped, as the
// shift would be undefined.
void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return;
  if (ignore) {
    ignore_[a] |= 1u << b;
    ignore_[b] |= 1u << a;
  } else {
    ignore_[a] &= ~(1u << b);
    ignore_[b] &= ~(1u << a);
  }
}

// ------------------------------------------------------------------ taking part

void PhysicsWorld::Register(Collider& c) {
  // Registering twice is harmless. The shape is not computed here: the proxy starts dirty in both
  // senses and enters the grid at the next Sync().
  if (c.proxy_ >= 0) return;
  int id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<int>(proxies_.size());
    proxies_.emplace_back();
  }
  Proxy& p = proxies_[static_cast<size_t>(id)];
  p = Proxy{};
  p.collider = &c;
  p.controller = dynamic_cast<CharacterController*>(&c);
  p.serial = c.serial_;
  p.dirty = true;
  p.bodyDirty = true;
  c.proxy_ = id;
  dirtyList_.push_back(id);
  c.gameObject().WatchPose();
}

// Grid and mover list are cleaned first because both read the proxy that is then wiped. Contacts
// are left in place: the next pass no longer sees them and so reports their exit. An id still
// waiting in dirtyList_ is skipped by Sync(), or refers to the slot's new owner.
void PhysicsWorld::Unregister(Collider& c) {
  int id = c.proxy_;
  if (id < 0) return;
  RemoveFromGrid(id);
  SetMover(id, false);
  proxies_[static_cast<size_t>(id)] = Proxy{};
  free_.push_back(id);
  c.proxy_ = -1;
}

// Unlike Unregister, this also removes the contacts at once, so no exit event is sent for them and
// no pair keeps a pointer to the dead collider. During delivery the serial is noted too, because
// the event lists being walked still hold that pointer.
void PhysicsWorld::Destroyed(Collider& c) {
  Unregister(c);
  if (delivering_) destroyedWhileDelivering_.push_back(c.serial_);
  while (c.contactHead_ >= 0) RemovePair(c.contactHead_);
  c.contacts_ = 0;
}

void PhysicsWorld::MarkDirty(Collider& c) {
  if (c.proxy_ < 0) return;
  Proxy& p = proxies_[static_cast<size_t>(c.proxy_)];
  // The flag keeps an id from being queued repeatedly, however often its object moves between two
  // syncs.
  if (p.dirty) return;
  p.dirty = true;
  dirtyList_.push_back(c.proxy_);
}

void PhysicsWorld::MarkBodyDirty(Collider& c) {
  if (c.proxy_ < 0) return;
  proxies_[static_cast<size_t>(c.proxy_)].bodyDirty = true;
  MarkDirty(c);
}

void PhysicsWorld::MarkBodiesDirtyUnder(GameObject& root) {
  for (Collider* c : root.GetComponentsInChildren<Collider>(true)) MarkBodyDirty(*c);
}

// The nearest object going upward, starting with obj itself, that carries a controller or a
// rigidbody. Null means the collider is part of the static level and is not a mover.
GameObject* PhysicsWorld::FindBody(GameObject& obj) {
  for (GameObject* g = &obj; g; g = g->parentObject())
    for (auto& c : g->components())
      if (dynamic_cast<CharacterController*>(c.get()) || dynamic_cast<Rigidbody*>(c.get())) return g;
  return nullptr;
}

void PhysicsWorld::SetMover(int id, bool mover) {
  Proxy& p = proxies_[static_cast<size_t>(id)];
  if (mover && p.moverIndex < 0) {
    p.moverIndex = static_cast<int>(movers_.size());
    movers_.push_back(id);
  } else if (!mover && p.moverIndex >= 0) {
    // The last mover fills the hole, so removal costs the same for any list length. If the removed
    // id is itself the last, the line before the pop writes its old index back, which is why
    // moverIndex is set to -1 at the very end.
    int last = movers_.back();
    movers_[static_cast<size_t>(p.moverIndex)] = last;
    proxies_[static_cast<size_t>(last)].moverIndex = p.moverIndex;
    movers_.pop_back();
    p.moverIndex = -1;
  }
}

// ------------------------------------------------------------------ shapes and the grid

void PhysicsWorld::ComputeShape(Proxy& p) {
  Shape& s = p.shape;
  if (p.controller) {
    CharacterController& cc = *p.controller;
    float r = std::max(cc.radius, 1e-4f);
    s.kind = Shape::Round;
    s.c = cc.worldCenter();
    s.r = r;
    // Half the length of the capsule's inner segment, without the round ends. Height 2 and radius
    // 0.5 give 0.5, and adding r below restores the full half height of 1. A height under two
    // radii leaves a sphere.
    s.half = std::max(0.0f, cc.height * 0.5f - r);
    Vector3 e(r, s.half + r, r);
    s.aabb = {s.c - e, s.c + e};
    return;
  }
  const Matrix4& m = p.collider->transform().localToWorldMatrix();
  if (auto* box = dynamic_cast<BoxCollider*>(p.collider)) {
    s.kind = Shape::Box;
    s.aabb = TransformBox(m, box->center, box->size);
  } else if (auto* sphere = dynamic_cast<SphereCollider*>(p.collider)) {
    // A sphere stays a sphere under uneven scale: the longest matrix column sets the radius, so
    // scale (1, 3, 2) triples it.
    float scale = std::max({glm::length(Vector3(m[0])), glm::length(Vector3(m[1])), glm::length(Vector3(m[2]))});
    s.kind = Shape::Round;
    s.c = Vector3(m * Vector4(sphere->center, 1.0f));
    s.r = std::fabs(sphere->radius) * scale;
    s.half = 0;
    s.aabb = {s.c - Vector3(s.r), s.c + Vector3(s.r)};
  } else if (auto* ramp = dynamic_cast<RampCollider*>(p.collider)) {
    s.kind = Shape::Ramp;
    s.aabb = TransformBox(m, ramp->center, ramp->size);
    Vector3 rise = glm::mat3(m) * ramp->riseAxis;
    // Ramps rise along one of four world directions, so a turned rise axis snaps to the nearer of
    // x and z. The codes 0 to 3 mean +x, -x, +z, -z, as in the ramp code of Shapes.cpp; a tie goes
    // to z.
    if (std::fabs(rise.x) > std::fabs(rise.z))
      s.axis = rise.x >= 0 ? 0 : 1;
    else
      s.axis = rise.z >= 0 ? 2 : 3;
  } else {
    // An unrecognised collider type becomes a box of no size at the object's position.
    s.kind = Shape::Box;
    s.aabb = {m[3], m[3]};
  }
}

void PhysicsWorld::Refresh(Proxy& p) {
  int id = p.collider->proxy_;
  // The body is looked up again only after a hierarchy or component change was marked, since the
  // search walks up through the parents' components.
  if (p.bodyDirty) {
    p.body = FindBody(p.collider->gameObject());
    p.bodyDirty = false;
    SetMover(id, p.body != nullptr);
  }
  const bool placed = p.inGrid;
  // Copied because ComputeShape overwrites the bounds. Only a proxy that was already in the grid
  // can count as moved, so its first placement does not set movedAt.
  const Bounds before = p.shape.aabb;
  ComputeShape(p);
  if (placed && (p.shape.aabb.min != before.min || p.shape.aabb.max != before.max)) p.movedAt = Time::fixedTime;
  Regrid(id);
}

void PhysicsWorld::Sync() {
  while (!dirtyList_.empty()) {
    // The swap leaves dirtyList_ free to take new marks while this batch is processed, and the
    // outer loop runs until none are left.
    syncing_.swap(dirtyList_);
    for (int id : syncing_) {
      if (id < 0 || id >= static_cast<int>(proxies_.size())) continue;
      Proxy& p = proxies_[static_cast<size_t>(id)];
      if (!p.collider || !p.dirty) continue;
      // Cleared before Refresh, so a mark made during it queues the proxy again instead of being
      // lost.
      p.dirty = false;
      Refresh(p);
    }
    syncing_.clear();
  }
}

void PhysicsWorld::RemoveFromGrid(int id) {
  Proxy& p = proxies_[static_cast<size_t>(id)];
  if (!p.inGrid) return;
  // Overwrites the found id with the last one, so order within a cell is not kept and nothing may
  // depend on it.
  auto drop = [id](std::vector<int>& v) {
    auto it = std::find(v.begin(), v.end(), id);
    if (it != v.end()) {
      *it = v.back();
      v.pop_back();
    }
  };
  if (p.oversized) {
    drop(oversized_);
  } else {
    // Uses the range stored when the proxy was placed, not its present bounds, which may already
    // have moved elsewhere.
    for (int z = p.z0; z <= p.z1; ++z)
      for (int x = p.x0; x <= p.x1; ++x) drop(cells_[static_cast<size_t>(CellIndex(x, z))]);
  }
  p.inGrid = false;
  p.oversized = false;
}

void PhysicsWorld::Regrid(int id) {
  Proxy& p = proxies_[static_cast<size_t>(id)];
  // A shape with an infinite or NaN bound has no cells and drops out of passes and queries until a
  // later refresh gives it finite bounds.
  if (!Finite(p.shape.aabb)) {
    RemoveFromGrid(id);
    return;
  }
  int x0 = CellCoord(p.shape.aabb.min.x), x1 = CellCoord(p.shape.aabb.max.x);
  int z0 = CellCoord(p.shape.aabb.min.z), z1 = CellCoord(p.shape.aabb.max.z);
  // Counted in 64 bits: clamped coordinates can span 20,000,001 cells each way, and that squared
  // overflows an int.
  int64_t count = (int64_t(x1) - x0 + 1) * (int64_t(z1) - z0 + 1);
  bool over = count > kMaxCellsPerCollider;
  if (p.inGrid) {
    // Nothing to move: an oversized proxy sits in one flat list wherever it is, and a small one
    // that stayed within the same cells is already in the right lists.
    if (over && p.oversized) return;
    if (!over && !p.oversized && x0 == p.x0 && x1 == p.x1 && z0 == p.z0 && z1 == p.z1) return;
  }
  RemoveFromGrid(id);
  p.x0 = x0;
  p.x1 = x1;
  p.z0 = z0;
  p.z1 = z1;
  p.inGrid = true;
  p.oversized = over;
  if (over) {
    oversized_.push_back(id);
    return;
  }
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) cells_[static_cast<size_t>(CellIndex(x, z))].push_back(id);
}

// Appends to out without clearing it, and reads the stored shapes, so callers clear the list and
// sync first. Each proxy is reported at most once, even if it lies in several visited cells.
void PhysicsWorld::Query(const Bounds& box, std::vector<int>& out) {
  // When the counter wraps to 0, old stamps could equal new ones, so they are all wiped and
  // counting restarts at 1.
  if (++stamp_ == 0) {
    for (Proxy& p : proxies_) p.stamp = 0;
    stamp_ = 1;
  }
  auto visit = [&](const std::vector<int>& ids) {
    for (int id : ids) {
      Proxy& p = proxies_[static_cast<size_t>(id)];
      if (p.stamp == stamp_) continue;
      p.stamp = stamp_;
      // Distant cells can share one list in the fixed-size grid, so being listed in a visited cell
      // does not mean being near the box.
      if (Touching(p.shape.aabb, box)) out.push_back(id);
    }
  };
  visit(oversized_);
  if (!Finite(box)) return;
  int x0 = CellCoord(box.min.x), x1 = CellCoord(box.max.x);
  int z0 = CellCoord(box.min.z), z1 = CellCoord(box.max.z);
  // A box spanning the whole grid or more would visit the same lists again, so one full lap is
  // enough.
  if (int64_t(x1) - x0 >= kGridDim) x0 = 0, x1 = kGridDim - 1;
  if (int64_t(z1) - z0 >= kGridDim) z0 = 0, z1 = kGridDim - 1;
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) visit(cells_[static_cast<size_t>(CellIndex(x, z))]);
}

// ------------------------------------------------------------------ the contact set

ContactEntry* PhysicsWorld::FindPair(uint64_t key) {
  if (hash_.empty()) return nullptr;
  const size_t mask = hash_.size() - 1;
  for (size_t i = HashOf(key);; i = (i + 1) & mask) {
    ContactEntry& e = hash_[i];
    if (e.key == key) return &e;
    if (e.key == 0) return nullptr;
  }
}

// The size must be a power of two: the mask relies on it and so does the shift, where 64 entries
// give 64 - 6 = 58. Entries keep their slot and seen values.
void PhysicsWorld::Rehash(size_t size) {
  std::vector<ContactEntry> old;
  old.swap(hash_);
  hash_.assign(size, ContactEntry{});
  hashShift_ = 64 - std::countr_zero(size);
  const size_t mask = size - 1;
  for (const ContactEntry& e : old) {
    if (e.key == 0) continue;
    size_t i = HashOf(e.key);
    while (hash_[i].key != 0) i = (i + 1) & mask;
    hash_[i] = e;
  }
}

// Each pair sits in two linked lists at once, one per collider, and carries separate links for its
// a and b sides. Every step must therefore ask which side c is on, and the answer can differ from
// one pair to the next.
void PhysicsWorld::Link(int slot, Collider& c) {
  ContactPair& p = pairs_[static_cast<size_t>(slot)];
  const bool asA = p.a == &c;
  (asA ? p.prevA : p.prevB) = -1;
  (asA ? p.nextA : p.nextB) = c.contactHead_;
  if (c.contactHead_ >= 0) {
    ContactPair& h = pairs_[static_cast<size_t>(c.contactHead_)];
    (h.a == &c ? h.prevA : h.prevB) = slot;
  }
  c.contactHead_ = slot;
  ++c.contacts_;
}

void PhysicsWorld::Unlink(int slot, Collider& c) {
  ContactPair& p = pairs_[static_cast<size_t>(slot)];
  const bool asA = p.a == &c;
  const int prev = asA ? p.prevA : p.prevB;
  const int next = asA ? p.nextA : p.nextB;
  if (prev >= 0) {
    ContactPair& q = pairs_[static_cast<size_t>(prev)];
    (q.a == &c ? q.nextA : q.nextB) = next;
  } else {
    c.contactHead_ = next;
  }
  if (next >= 0) {
    ContactPair& q = pairs_[static_cast<size_t>(next)];
    (q.a == &c ? q.prevA : q.prevB) = prev;
  }
  --c.contacts_;
}

int PhysicsWorld::AddPair(uint64_t key, Collider* a, Collider* b) {
  // Grows before the table would pass half full: with 64 entries the 33rd pair gives 66 > 64 and
  // doubles it to 128. This must come before the probe below, since it moves every entry.
  if ((livePairs_ + 1) * 2 > hash_.size()) Rehash(hash_.empty() ? 64 : hash_.size() * 2);
  int slot;
  if (!freePairs_.empty()) {
    slot = freePairs_.back();
    freePairs_.pop_back();
  } else {
    slot = static_cast<int>(pairs_.size());
    pairs_.emplace_back();
  }
  ContactPair& p = pairs_[static_cast<size_t>(slot)];
  p = ContactPair{};
  p.key = key;
  p.a = a;
  p.b = b;
  Link(slot, *a);
  Link(slot, *b);
  const size_t mask = hash_.size() - 1;
  size_t i = HashOf(key);
  while (hash_[i].key != 0) i = (i + 1) & mask;
  // Stamped with the current pass, so a contact that has just begun is not taken for one that
  // ended.
  hash_[i] = {key, slot, pass_};
  ++livePairs_;
  return slot;
}

void PhysicsWorld::RemovePair(int slot) {
  ContactPair& p = pairs_[static_cast<size_t>(slot)];
  Unlink(slot, *p.a);
  Unlink(slot, *p.b);
  // Take the key out of the hash and close the gap behind it (no tombstones, so lookups stay
  // short however many contacts come and go).
  const size_t mask = hash_.size() - 1;
  size_t i = HashOf(p.key);
  while (hash_[i].key != p.key) i = (i + 1) & mask;
  for (size_t j = (i + 1) & mask;; j = (j + 1) & mask) {
    const ContactEntry& e = hash_[j];
    if (e.key == 0) break;
    const size_t home = HashOf(e.key);
    // The entry at j may move into the gap at i unless its home lies cyclically in (i, j].
    if (((j - home) & mask) >= ((j - i) & mask)) {
      // With the gap at 5, an entry at 7 whose home is 5 moves (2 >= 2), while one whose home is 6
      // stays (1 < 2), since a search from 6 would never look at 5. After a move the gap is where
      // the entry was.
      hash_[i] = e;
      i = j;
    }
  }
  hash_[i] = ContactEntry{};
  p = ContactPair{};
  freePairs_.push_back(slot);
  --livePairs_;
}

// Forgets all contacts without sending exit events. The colliders' list heads and counts are reset
// first, while the pairs can still name them.
void PhysicsWorld::ClearContacts() {
  for (ContactPair& p : pairs_)
    if (p.key != 0) {
      p.a->contacts_ = p.b->contacts_ = 0;
      p.a->contactHead_ = p.b->contactHead_ = -1;
    }
  pairs_.clear();
  freePairs_.clear();
  std::fill(hash_.begin(), hash_.end(), ContactEntry{});
  livePairs_ = 0;
}

void PhysicsWorld::ShrinkContacts() {
  // After a crowd has dispersed the set is mostly empty: pack it so the pass's sweep follows the
  // contacts there are, not the most there ever were.
  if (hash_.size() <= 1024 || livePairs_ * 8 >= hash_.size()) return;
  struct Kept {
    uint64_t key;
    Collider* a;
    Collider* b;
    uint32_t seen;
  };
  // Copied out before clearing, as both the pairs and the table are rebuilt. For 100 pairs in 2048
  // entries the new size is 512, the first doubling of 64 to reach 400, which AddPair can fill
  // without growing it again.
  std::vector<Kept> live;
  live.reserve(livePairs_);
  for (const ContactEntry& e : hash_)
    if (e.key != 0) {
      const ContactPair& p = pairs_[static_cast<size_t>(e.slot)];
      live.push_back({p.key, p.a, p.b, e.seen});
    }
  ClearContacts();
  pairs_.shrink_to_fit();
  freePairs_.shrink_to_fit();
  size_t size = 64;
  while (size < live.size() * 4) size *= 2;
  hash_.clear();
  hash_.shrink_to_fit();
  Rehash(size);
  for (const Kept& k : live) {
    AddPair(k.key, k.a, k.b);
    // AddPair stamps the current pass, which would make old contacts look already found, so the
    // earlier stamp is put back.
    FindPair(k.key)->seen = k.seen;
  }
}

// ------------------------------------------------------------------ trigger contacts

void PhysicsWorld::TriggerPass() {
  if (delivering_) return;  // a behaviour asked for a pass from inside one
  Sync();
  if (++pass_ == 0) {
    for (ContactEntry& e : hash_) e.seen = 0;
    pass_ = 1;
  }
  ShrinkContacts();
  // Every overlap of a mover is looked up in the contact set: a known one is marked as seen, a
  // new one begins. The cost follows the overlaps there are, not the contacts squared.
  started_.clear();
  ended_.clear();
  // Taken after shrinking and before new pairs are added. If refound reaches this number, no old
  // contact has ended and the sweep over the table can be skipped.
  const size_t known = livePairs_;
  size_t refound = 0;
  for (int m : movers_) {
    Proxy& P = proxies_[static_cast<size_t>(m)];
    if (!P.inGrid) continue;
    const bool pTrigger = !P.controller && P.collider->isTrigger;
    const int pLayer = P.collider->layer();
    scratch_.clear();
    Query(P.shape.aabb, scratch_);
    for (int q : scratch_) {
      if (q == m) continue;
      Proxy& Q = proxies_[static_cast<size_t>(q)];
      // Colliders under one body do not touch each other.
      if (Q.body == P.body) continue;
      const bool qTrigger = !Q.controller && Q.collider->isTrigger;
      if (!pTrigger && !qTrigger) continue;
      if (!qTrigger && !Q.body) continue;           // a body's trigger does not touch the level's floors
      if (Q.body && Q.serial < P.serial) continue;  // that mover finds this pair itself
      if (!LayersMeet(pLayer, Q.collider->layer())) continue;
      if (!ShapesOverlap(P.shape, Q.shape)) continue;
      // The lower serial goes in the upper half, so serials 7 and 12 give (7 << 32) | 12 whichever
      // of them is the mover. The same order decides which collider is a and which is b.
      const uint64_t key =
          P.serial < Q.serial ? (uint64_t(P.serial) << 32) | Q.serial : (uint64_t(Q.serial) << 32) | P.serial;
      // Look-ups wait on memory: ask for every entry of this mover's overlaps before the first.
      if (!hash_.empty()) __builtin_prefetch(&hash_[HashOf(key)]);
      overlaps_.push_back({key, q});
    }
    for (const auto& [key, q] : overlaps_) {
      if (ContactEntry* e = FindPair(key)) {
        if (e->seen != pass_) ++refound;
        e->seen = pass_;
        continue;
      }
      Proxy& Q = proxies_[static_cast<size_t>(q)];
      const bool pLow = P.serial < Q.serial;
      Collider* a = pLow ? P.collider : Q.collider;
      Collider* b = pLow ? Q.collider : P.collider;
      started_.push_back({key, a, b, AddPair(key, a, b)});
    }
    overlaps_.clear();
  }
  // What was not seen has ended (when every known contact was seen again, none has).
  if (refound < known) {
    for (const ContactEntry& e : hash_) {
      if (e.key == 0 || e.seen == pass_) continue;
      const ContactPair& p = pairs_[static_cast<size_t>(e.slot)];
      ended_.push_back({p.key, p.a, p.b, e.slot});
    }
    // Removal shifts entries within the table, so it waits until the sweep has collected every
    // ended pair. The events hold copies of the pointers and remain usable afterwards.
    for (const ContactEvent& e : ended_) RemovePair(e.slot);
  }
  if (ended_.empty() && started_.empty()) return;
  auto byKey = [](const ContactEvent& x, const ContactEvent& y) { return x.key < y.key; };
  // Sorting by key makes the callback order follow the serials instead of the order of grid cells
  // and table entries.
  std::sort(ended_.begin(), ended_.end(), byKey);
  std::sort(started_.begin(), started_.end(), byKey);

  // While this is set, Destroyed records serials and a nested TriggerPass returns at once, which
  // keeps the lists walked below intact.
  delivering_ = true;
  destroyedWhileDelivering_.clear();
  // Serials stay readable: events of destroyed colliders are skipped by serial before use.
  auto isGone = [&](uint32_t serial) {
    return std::find(destroyedWhileDelivering_.begin(), destroyedWhileDelivering_.end(), serial) !=
           destroyedWhileDelivering_.end();
  };
  auto gone = [&](const ContactEvent& e) { return isGone(uint32_t(e.key >> 32)) || isGone(uint32_t(e.key)); };
  // Exits are delivered before enters. A collider that was only switched off still gets its exit;
  // one destroyed during delivery does not.
  for (const ContactEvent& e : ended_) {
    if (gone(e)) continue;
    DeliverTrigger(*e.a, *e.b, false);
    // Checked again because the first callback may have destroyed either collider.
    if (gone(e)) continue;
    DeliverTrigger(*e.b, *e.a, false);
  }
  for (const ContactEvent& e : started_) {
    if (gone(e)) continue;
    if (!e.a->registered() || !e.b->registered()) {
      // Switched off by an earlier callback of this pass: the contact never began.
      if (ContactEntry* found = FindPair(e.key)) RemovePair(found->slot);
      continue;
    }
    DeliverTrigger(*e.a, *e.b, true);
    if (gone(e)) continue;
    DeliverTrigger(*e.b, *e.a, true);
  }
  delivering_ = false;
  destroyedWhileDelivering_.clear();
}

void PhysicsWorld::DeliverTrigger(Collider& self, Collider& other, bool enter) {
  GameObject& obj = self.gameObject();
  if (!obj.alive()) return;
  // Only the pass calls this, never from inside a callback, so one list serves every call.
  auto& listeners = listeners_;
  listeners.clear();
  CollectBehaviours(obj, listeners);
  // The body as the last sync found it, unless the hierarchy changed since.
  const Proxy* p = self.proxy_ >= 0 ? &proxies_[static_cast<size_t>(self.proxy_)] : nullptr;
  GameObject* body = p && !p->bodyDirty && !p->dirty ? p->body : FindBody(obj);
  // Behaviours on the body hear of contacts of its child colliders too. If the collider sits on
  // the body itself, they are already in the list and must not be called twice.
  if (body && body != &obj && body->alive()) CollectBehaviours(*body, listeners);
  const uint32_t otherSerial = other.serial_;
  for (auto& [b, token] : listeners) {
    // The token is tested first, as an earlier listener may have destroyed this behaviour and b
    // must not be read then.
    if (!token->object || !b->isActiveAndEnabled()) continue;
    // A listener may destroy the other collider, and the remaining ones cannot be handed a
    // reference to it.
    if (std::find(destroyedWhileDelivering_.begin(), destroyedWhileDelivering_.end(), otherSerial) !=
        destroyedWhileDelivering_.end())
      break;
    // A standard exception from one behaviour is logged and the remaining listeners still get the
    // event.
    try {
      if (enter)
        b->OnTriggerEnter(other);
      else
        b->OnTriggerExit(other);
    } catch (const std::exception& e) {
      Log::Error(b->DebugName() + ": " + e.what());
    }
  }
  listeners.clear();  // lets go of the tokens
}

// Colliders stay registered and no exits are sent, so overlaps that still exist begin anew at the
// next pass.
void PhysicsWorld::Reset() {
  ClearContacts();
  started_.clear();
  ended_.clear();
  for (auto& m : ignore_) m = 0;
}

// ------------------------------------------------------------------ queries

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                           uint32_t mask, bool includeTriggers) {
  Sync();
  float len = glm::length(direction);
  // Written as a negated comparison so that a NaN length is refused along with a zero one.
  if (!(len > 1e-12f) || !std::isfinite(len) || !std::isfinite(origin.x) || !std::isfinite(origin.y) ||
      !std::isfinite(origin.z))
    return false;
  const Vector3 d = direction / len;
  float maxD = std::min(maxDistance, 1e5f);
  if (!(maxD > 0)) return false;

  float best = maxD;
  int bestId = -1;
  Vector3 bestN(0);
  // The best distance so far is passed as the limit, so each hit shortens the search for the rest.
  // The bestId test lets a first hit at exactly the maximum distance count.
  auto test = [&](int id) {
    Proxy& p = proxies_[static_cast<size_t>(id)];
    if (!includeTriggers && !p.controller && p.collider->isTrigger) return;
    if ((mask & (1u << (p.collider->layer() & 31))) == 0) return;
    float t;
    Vector3 n;
    if (RayShape(origin, d, p.shape, best, t, n) && (bestId < 0 || t < best)) {
      best = t;
      bestId = id;
      bestN = n;
    }
  };
  if (++stamp_ == 0) {
    for (Proxy& p : proxies_) p.stamp = 0;
    stamp_ = 1;
  }
  // These are in no cell, so they are all tested up front; a hit here can also end the walk early.
  for (int id : oversized_) test(id);
  // Walk the grid cells under the ray, nearest first.
  int ix = CellCoord(origin.x), iz = CellCoord(origin.z);
  const float inf = std::numeric_limits<float>::infinity();
  int sx = d.x > 0 ? 1 : -1, sz = d.z > 0 ? 1 : -1;
  // Ray distance to the first cell border on x, with tDX the distance between later ones. If cells
  // were 4 wide, origin x = 5 and d.x = 0.5 would give (8 - 5) / 0.5 = 6, then a border every 8. A
  // ray with no x movement gets infinity and never steps that way.
  float tMaxX = std::fabs(d.x) > 1e-12f ? ((ix + (sx > 0 ? 1 : 0)) * kCellSize - origin.x) / d.x : inf;
  float tMaxZ = std::fabs(d.z) > 1e-12f ? ((iz + (sz > 0 ? 1 : 0)) * kCellSize - origin.z) / d.z : inf;
  float tDX = std::fabs(d.x) > 1e-12f ? kCellSize / std::fabs(d.x) : inf;
  float tDZ = std::fabs(d.z) > 1e-12f ? kCellSize / std::fabs(d.z) : inf;
  for (int steps = 0; steps < 4 * kGridDim * 2 + 8; ++steps) {
    for (int id : cells_[static_cast<size_t>(CellIndex(ix, iz))]) {
      Proxy& p = proxies_[static_cast<size_t>(id)];
      // A collider spanning several cells is tested once. Its hit may lie in a later cell, which
      // is fine because the walk goes on until no nearer one is possible.
      if (p.stamp == stamp_) continue;
      p.stamp = stamp_;
      test(id);
    }
    float tNext = std::min(tMaxX, tMaxZ);
    // Cells not yet visited start at tNext, so they cannot hold anything nearer than a hit at or
    // before it.
    if (best <= tNext || tNext > maxD) break;
    if (tMaxX < tMaxZ) {
      ix += sx;
      tMaxX += tDX;
    } else {
      iz += sz;
      tMaxZ += tDZ;
    }
  }
  if (bestId < 0) return false;
  hit.collider = proxies_[static_cast<size_t>(bestId)].collider;
  hit.distance = best;
  hit.point = origin + d * best;
  hit.normal = bestN;
  return true;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t mask,
                                                   bool includeTriggers, bool firstOnly) {
  Sync();
  std::vector<Collider*> out;
  Shape s;
  s.kind = Shape::Round;
  s.c = center;
  s.r = std::max(radius, 0.0f);
  s.half = 0;
  s.aabb = {center - Vector3(s.r), center + Vector3(s.r)};
  // The pass shares this list but has finished with it before it runs callbacks, so a behaviour
  // may call this from a trigger event.
  scratch_.clear();
  Query(s.aabb, scratch_);
  std::vector<std::pair<uint32_t, Collider*>> found;
  for (int id : scratch_) {
    Proxy& p = proxies_[static_cast<size_t>(id)];
    if (!includeTriggers && !p.controller && p.collider->isTrigger) continue;
    if ((mask & (1u << (p.collider->layer() & 31))) == 0) continue;
    if (!ShapesOverlap(s, p.shape)) continue;
    found.emplace_back(p.serial, p.collider);
    // Stops at the first match in grid order, which is not necessarily the lowest serial.
    if (firstOnly) break;
  }
  // Sorted by serial so the result does not depend on how the grid happens to list its colliders.
  std::sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
  for (auto& f : found) out.push_back(f.second);
  return out;
}

}  // namespace ck
