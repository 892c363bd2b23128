/*
 * Implements the scene tree: lazily computed world poses, component lifecycle, and the creation,
 * moving, lookup and destruction of objects. Parents own their children and scenes own their roots
 * through unique pointers, while parent and scene links are plain pointers that must change
 * together with the owning list. A pose setter changes local values and marks the subtree dirty,
 * and the next matrix read rebuilds what it needs. Changes of effective activity run down the tree
 * as enable and disable callbacks, and deferred destruction goes through Engine's queue.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

namespace ck {

// ---------------------------------------------------------------- Transform

void Transform::MarkDirty() { owner_.MarkTransformDirty(); }

void GameObject::MarkTransformDirty() {
  // A dirty object's descendants are dirty already (they cannot be cleaned without it).
  if (transform_.dirty_) {
    // The count rises even when already dirty, so poseVersion() shows a second move made before
    // anyone read the pose.
    ++transform_.version_;
    return;
  }
  // Must precede the notice below: a watcher that reads the pose inside it would otherwise get the
  // old cached matrix.
  transform_.dirty_ = true;
  ++transform_.version_;
  // Going from clean to dirty is the first change since the pose was last read; a watcher
  // that reads the pose on this notice hears of every later change.
  if (poseWatched_)
    for (auto& c : components_) c->OnWorldPoseChanged();
  for (auto& c : children_) c->MarkTransformDirty();
}

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  localRotation_ = q;
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}

// Rebuilds only when dirty, and asks the parent first, which cleans every ancestor on the way.
// That upholds the rule MarkTransformDirty relies on: a clean object has no dirty ancestor. Scale
// applies first, then rotation, then translation, so a child at local x 2 under an unrotated root
// at x 10 with scale 3 ends up at 16.
const Matrix4& Transform::localToWorldMatrix() const {
  if (dirty_) {
    Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                    glm::scale(Matrix4(1.0f), localScale_);
    if (owner_.parent_)
      world_ = owner_.parent_->transform_.localToWorldMatrix() * local;
    else
      world_ = local;
    dirty_ = false;
  }
  return world_;
}

// Adds the versions of all ancestors, because a move of an already dirty ancestor stops there and
// does not touch its descendants' own counts.
uint64_t Transform::poseVersion() const {
  uint64_t v = version_;
  for (GameObject* p = owner_.parent_; p; p = p->parent_) v += p->transform_.version_;
  return v;
}

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

void Transform::SetPosition(const Vector3& p) {
  if (owner_.parent_)
    localPosition_ = Vector3(glm::inverse(owner_.parent_->transform_.localToWorldMatrix()) * Vector4(p, 1.0f));
  else
    localPosition_ = p;
  MarkDirty();
}

// Composes the local rotations up the chain, parent on the left, instead of taking them from the
// matrix, where scale would be mixed in.
Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (GameObject* p = owner_.parent_; p; p = p->parent_) q = p->transform_.localRotation_ * q;
  return q;
}

void Transform::SetRotation(const Quaternion& q) {
  if (owner_.parent_)
    localRotation_ = glm::normalize(glm::inverse(owner_.parent_->transform_.rotation()) * q);
  else
    localRotation_ = q;
  MarkDirty();
}

// A per-axis product that ignores rotation, so it is only approximate when a rotated child sits
// under a parent with uneven scale.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (GameObject* p = owner_.parent_; p; p = p->parent_) s *= p->transform_.localScale_;
  return s;
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1.0f));
}

void Transform::Rotate(const Vector3& eulerDeg) { SetLocalRotation(glm::normalize(localRotation_ * Euler(eulerDeg))); }

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  Vector3 d = target - position();
  // A target practically at this position gives no direction to look in, so the rotation stays as
  // it is.
  if (glm::length(d) < 1e-6f) return;
  SetRotation(LookRotation(d, up));
}

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

size_t Transform::childCount() const { return owner_.children_.size(); }
Transform* Transform::GetChild(size_t i) const {
  return i < owner_.children_.size() ? &owner_.children_[i]->transform_ : nullptr;
}

// A root is looked up among its scene's roots. An object with neither parent nor scene searches
// its own children, where it cannot be, and so gets -1.
int Transform::GetSiblingIndex() const {
  const auto& list =
      owner_.parent_ ? owner_.parent_->children_ : (owner_.scene_ ? owner_.scene_->roots() : owner_.children_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  if (!owner_.parent_ && !owner_.scene_) return;
  auto& list = owner_.parent_ ? owner_.parent_->children_ : owner_.scene_->roots_;
  int from = GetSiblingIndex();
  if (from < 0 || list.empty()) return;
  // Clamping lets SetAsLastSibling pass a huge index to mean the end.
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  // Rotating only the span between both places keeps the order of the other siblings. In A B C D,
  // moving index 0 to 2 gives B C A D, and moving index 3 to 1 gives A D B C.
  if (from < to)
    std::rotate(list.begin() + from, list.begin() + from + 1, list.begin() + to + 1);
  else if (from > to)
    std::rotate(list.begin() + to, list.begin() + from, list.begin() + from + 1);
}

// Each path part takes the first child of that name and never goes back, so a later sibling with
// the same name is not tried when the rest of the path fails. Inactive children match too, and an
// empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
  const GameObject* cur = &owner_;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& c : cur->children_)
      if (c->name == part) {
        next = c.get();
        break;
      }
    if (!next) return nullptr;
    cur = next;
    if (slash == std::string_view::npos) break;
    path = path.substr(slash + 1);
  }
  return cur == &owner_ ? nullptr : const_cast<Transform*>(&cur->transform_);
}

// An object counts as a child of itself, which SetParent needs to refuse an object as its own
// parent.
bool Transform::IsChildOf(const Transform& other) const {
  for (const GameObject* g = &owner_; g; g = g->parent_)
    if (g == &other.owner_) return true;
  return false;
}

// Works in a fixed order: record the world pose and activity under the old parent, move ownership,
// restore the pose, then send notices. Callbacks therefore run when the links, scene and pose are
// already the new ones.
void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject& me = owner_;
  if (newParent && newParent->IsChildOf(*this)) return;  // would make a cycle
  if (newParent == parent()) return;
  Vector3 wp{};
  Quaternion wr{};
  Vector3 ws{};
  if (worldPositionStays) {
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  bool wasActive = me.activeInHierarchy();
  // Take the object out of where it lives now.
  std::unique_ptr<GameObject> self;
  if (me.parent_) {
    auto& list = me.parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &me; });
    if (it != list.end()) {
      self = std::move(*it);
      list.erase(it);
    }
  } else if (me.scene_) {
    self = me.scene_->TakeRoot(&me);
  }
  // No list owned this object, so ownership starts here. Nobody else may still hold it in an
  // owning pointer, or it would be freed twice.
  if (!self) self.reset(&me);  // was free-standing
  me.parent_ = nullptr;
  if (newParent) {
    GameObject& np = newParent->owner_;
    me.parent_ = &np;
    me.SetSceneRecursive(np.scene_);
    np.children_.push_back(std::move(self));
  } else {
    // An object without a scene joins the active one; otherwise it becomes a root of the scene it
    // is already in.
    Scene& target = me.scene_ ? *me.scene_ : SceneManager::ActiveScene();
    me.SetSceneRecursive(&target);
    target.AddRoot(std::move(self));
  }
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    // Local scale is the old world scale divided by the new parent's, per axis: 6 under a parent
    // of 2 becomes 3. An axis where the parent is 0 takes the world value undivided.
    Vector3 ps = newParent ? newParent->lossyScale() : Vector3(1);
    localScale_ =
        Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z);
  }
  // Needed even when the local pose is kept, since the new parent changes the world pose, and the
  // scale above was written directly.
  MarkDirty();
  if (wasActive != me.activeInHierarchy()) me.PropagateActive(wasActive);
  me.PropagateHierarchyChanged();
}

// ---------------------------------------------------------------- Component

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

// On an inactive object only the flag changes; the matching OnEnable comes from PropagateActive
// when the object becomes active.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  bool active = owner_ && owner_->activeInHierarchy();
  enabled_ = on;
  if (active) {
    if (on)
      OnEnable();
    else
      OnDisable();
  }
}

std::string Component::DebugName() const { return owner_ ? "component of \"" + owner_->name + "\"" : "component"; }

Behaviour::~Behaviour() {
  Kill();
  Engine::Get().UnregisterBehaviour(this);
}

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(std::string n) : name(std::move(n)), transform_(*this) {}

GameObject::~GameObject() {
  // An object that goes while active is disabled first (its components, then its children's),
  // then destroyed from the leaves up.
  const bool wasActive = activeInHierarchy();
  Kill();
  if (wasActive) {
    for (auto& c : components_) {
      if (!c->enabled()) continue;
      // Caught here because an exception that escapes a destructor ends the program.
      try {
        c->OnDisable();
      } catch (const std::exception& e) {
        Log::Error(std::string("OnDisable failed: ") + e.what());
      }
    }
  }
  // Children go while this object's flags and components are still intact. Their destructors walk
  // up through parent_ to learn whether they were active, and so whether to call OnDisable.
  children_.clear();
  DestroyComponents();
}

// Every OnDestroy runs before the first component is freed, so a callback can still reach the
// other components of its object.
void GameObject::DestroyComponents() {
  for (auto& c : components_) {
    try {
      c->OnDestroy();
    } catch (const std::exception& e) {
      Log::Error(std::string("OnDestroy failed: ") + e.what());
    }
  }
  // Free in reverse order of creation.
  while (!components_.empty()) components_.pop_back();
}

// Out-of-range layers are clamped to 0 to 31, so 40 becomes 31.
void GameObject::SetLayer(int l) { layer_ = std::clamp(l, 0, 31); }

void GameObject::SetLayerRecursively(int l) {
  SetLayer(l);
  for (auto& c : children_) c->SetLayerRecursively(l);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g; g = g->parent_)
    if (!g->active_) return false;
  return true;
}

// Under an inactive ancestor the effective state does not change, so only the flag is stored and
// no callbacks run.
void GameObject::SetActive(bool on) {
  if (active_ == on) return;
  bool was = activeInHierarchy();
  active_ = on;
  if (was != activeInHierarchy()) PropagateActive(was);
}

void GameObject::PropagateActive(bool wasActive) {
  // Only objects whose own flag is on change their effective state with an ancestor.
  for (auto& c : components_) {
    // Disabled components get this notice as well; only the enable and disable callbacks depend on
    // their flag.
    c->OnHierarchyChanged();
    if (!c->enabled()) continue;
    if (wasActive)
      c->OnDisable();
    else
      c->OnEnable();
  }
  for (auto& ch : children_)
    if (ch->active_) ch->PropagateActive(wasActive);
}

void GameObject::PropagateHierarchyChanged() {
  for (auto& c : components_) c->OnHierarchyChanged();
  for (auto& ch : children_) ch->PropagateHierarchyChanged();
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

// The component has its owner, is in the list and is registered before Awake, so Awake may use its
// object and look up components. Start is left to the engine's next pass over pending starts.
void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  if (auto* b = dynamic_cast<Behaviour*>(raw)) Engine::Get().RegisterBehaviour(b);
  raw->Awake();
  if (activeInHierarchy() && raw->enabled()) raw->OnEnable();
}

// Leaves the list before its callbacks, so lookups made in them no longer find it, and is freed on
// return. A component that is not on this object is ignored.
void GameObject::RemoveComponent(Component* c) {
  auto it = std::find_if(components_.begin(), components_.end(), [&](auto& p) { return p.get() == c; });
  if (it == components_.end()) return;
  std::unique_ptr<Component> owned = std::move(*it);
  components_.erase(it);
  if (activeInHierarchy() && owned->enabled()) owned->OnDisable();
  owned->OnDestroy();
}

GameObject* GameObject::FindDeep(std::string_view n) {
  if (name == n) return this;
  for (auto& c : children_)
    if (GameObject* g = c->FindDeep(n)) return g;
  return nullptr;
}

GameObject* GameObject::FindChild(std::string_view path) const {
  Transform* t = transform_.Find(path);
  return t ? &t->gameObject() : nullptr;
}

void GameObject::ForEach(const std::function<void(GameObject&)>& fn) {
  fn(*this);
  // Walks by index because fn may add children; growing the vector would invalidate iterators, and
  // the added ones are visited too.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEach(fn);
}

// The returned pointer does not own the object; the parent's child list or the active scene does.
GameObject* GameObject::Create(std::string n, Transform* parent) {
  auto obj = std::make_unique<GameObject>(std::move(n));
  GameObject* raw = obj.get();
  if (parent) {
    GameObject& p = parent->gameObject();
    raw->parent_ = &p;
    raw->scene_ = p.scene_;
    raw->transform_.dirty_ = true;
    p.children_.push_back(std::move(obj));
  } else {
    Scene& s = SceneManager::ActiveScene();
    raw->scene_ = &s;
    s.AddRoot(std::move(obj));
  }
  return raw;
}

// The flag keeps an object from being queued twice. Until the queue is processed the object stays
// in the tree, active and findable.
void GameObject::Destroy(GameObject* obj) {
  if (!obj || obj->pendingDestroy_) return;
  obj->pendingDestroy_ = true;
  Engine::Get().QueueDestroy(obj);
}

void GameObject::Destroy(Component* c) {
  if (c) Engine::Get().QueueDestroy(c);
}

// Takes the object out of its owner's list before the destructor runs, so callbacks do not meet it
// among its siblings. Its parent_ stays set, which lets the destructor still work out whether it
// was active.
void GameObject::DestroyImmediate(GameObject* obj) {
  if (!obj) return;
  if (obj->parent_) {
    auto& list = obj->parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == obj; });
    if (it != list.end()) {
      std::unique_ptr<GameObject> owned = std::move(*it);
      list.erase(it);
      return;  // freed here
    }
  } else if (obj->scene_) {
    std::unique_ptr<GameObject> owned = obj->scene_->TakeRoot(obj);
    if (owned) return;
  }
  delete obj;  // free-standing object
}

void GameObject::DontDestroyOnLoad(GameObject* obj) {
  if (!obj) return;
  // Only roots move; a child moves its root.
  while (obj->parent_) obj = obj->parent_;
  Scene& keep = SceneManager::PersistentScene();
  if (obj->scene_ == &keep) return;
  // TakeRoot hands over ownership from the old scene; an object without a scene is adopted
  // directly from the raw pointer.
  std::unique_ptr<GameObject> owned = obj->scene_ ? obj->scene_->TakeRoot(obj) : std::unique_ptr<GameObject>(obj);
  obj->SetSceneRecursive(&keep);
  keep.AddRoot(std::move(owned));
}

namespace {
// Depth first through active objects only (an inactive object hides its children too).
GameObject* FindActiveIn(GameObject& g, std::string_view n) {
  if (!g.activeSelf()) return nullptr;
  if (g.name == n) return &g;
  for (auto& c : g.children())
    if (GameObject* f = FindActiveIn(*c, n)) return f;
  return nullptr;
}
GameObject* FindActive(const Scene& s, std::string_view n) {
  for (auto& r : s.roots())
    if (GameObject* f = FindActiveIn(*r, n)) return f;
  return nullptr;
}
// Parents are added before their children and roots in scene order, so the result follows the
// tree. An inactive object hides its whole subtree.
void CollectTagIn(GameObject& g, std::string_view tag, std::vector<GameObject*>& out) {
  if (!g.activeSelf()) return;
  if (g.tag == tag) out.push_back(&g);
  for (auto& c : g.children()) CollectTagIn(*c, tag, out);
}
void CollectTag(const Scene& s, std::string_view tag, std::vector<GameObject*>& out) {
  for (auto& r : s.roots()) CollectTagIn(*r, tag, out);
}
}  // namespace

// The active scene wins when both scenes hold an object of this name.
GameObject* GameObject::Find(std::string_view n) {
  if (GameObject* g = FindActive(SceneManager::ActiveScene(), n)) return g;
  return FindActive(SceneManager::PersistentScene(), n);
}

// Gathers every match and returns the first, so the cost is a walk over both scenes even when a
// match comes early.
GameObject* GameObject::FindWithTag(std::string_view tag) {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  CollectTag(SceneManager::ActiveScene(), tag, out);
  CollectTag(SceneManager::PersistentScene(), tag, out);
  return out;
}

}  // namespace ck
