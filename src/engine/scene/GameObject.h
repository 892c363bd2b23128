#pragma once
// Scene objects: a GameObject has a name, tag, layer, active and static flags, a transform
// (local position, rotation, scale; parent; ordered children) and components.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"

namespace ck {

class GameObject;
class Scene;
class Collider;
struct ControllerColliderHit;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }

  // Local space (relative to the parent).
  const Vector3& localPosition() const { return localPosition_; }
  const Quaternion& localRotation() const { return localRotation_; }
  const Vector3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return EulerAngles(localRotation_); }
  void SetLocalEulerAngles(const Vector3& deg) { SetLocalRotation(Euler(deg)); }

  // World space.
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  Vector3 eulerAngles() const { return EulerAngles(rotation()); }
  void SetEulerAngles(const Vector3& deg) { SetRotation(Euler(deg)); }
  Vector3 lossyScale() const;
  const Matrix4& localToWorldMatrix() const;
  Matrix4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

  Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }
  Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
  Vector3 right() const { return rotation() * Vector3(1, 0, 0); }

  Vector3 TransformPoint(const Vector3& p) const;
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  void Translate(const Vector3& worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(const Vector3& eulerDeg);  // about the local axes
  void LookAt(const Vector3& worldTarget, const Vector3& up = Vector3(0, 1, 0));

  // Hierarchy.
  Transform* parent() const;
  // Moves this object under `parent` (nullptr: to its scene's root). With worldPositionStays
  // the world pose is kept; otherwise the local pose is.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  size_t childCount() const;
  Transform* GetChild(size_t index) const;
  int GetSiblingIndex() const;
  // Moves this object among its siblings (drawing order of widgets: later is in front).
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  // Direct child by name, or by a path of names separated by '/' ("Canvas/Slider").
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;

  // Version number that changes whenever this object's world pose may have changed.
  uint64_t poseVersion() const;

 private:
  friend class GameObject;
  void MarkDirty();
  GameObject& owner_;
  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{1, 0, 0, 0};
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4 world_{1.0f};
  mutable bool dirty_ = true;
  mutable uint64_t version_ = 1;
};

class Component : public Object {
 public:
  // Handles read empty (and name the component's object) from here on.
  ~Component() override { Kill(); }
  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;
  std::string DebugName() const override;

  // Called once the component is attached to its object.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // Called before the component is freed (the object is being destroyed or the component removed).
  virtual void OnDestroy() {}
  // The object or one of its parents was re-parented or its active state changed.
  virtual void OnHierarchyChanged() {}
  // The object's world pose may have changed since it was last read (only on objects that
  // asked with GameObject::WatchPose; caches of world poses such as the physics grid use it).
  virtual void OnWorldPoseChanged() {}

 private:
  friend class GameObject;
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
};

// A component with the game-loop lifecycle and contact callbacks.
class Behaviour : public Component {
 public:
  ~Behaviour() override;
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  // Contacts (delivered by physics).
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnControllerColliderHit(const ControllerColliderHit& /*hit*/) {}
  // The application went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool /*paused*/) {}

  bool started() const { return started_; }

 private:
  friend class Engine;
  friend class GameObject;
  bool started_ = false;
  int registryIndex_ = -1;
};

class GameObject : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;

  std::string name;
  std::string tag = "Untagged";
  bool isStatic = false;

  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Sets the layer of this object and all its children.
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return active_; }
  bool activeInHierarchy() const;
  void SetActive(bool on);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene* scene() const { return scene_; }
  GameObject* parentObject() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  // Components.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <typename T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  void RemoveComponent(Component* c);

  // Depth-first search by name that starts with this object itself, then each child in order.
  GameObject* FindDeep(std::string_view name);
  // Direct child by name or path.
  GameObject* FindChild(std::string_view path) const;
  // Visits this object and every descendant, depth first.
  void ForEach(const std::function<void(GameObject&)>& fn);

  std::string DebugName() const override { return "GameObject \"" + name + "\""; }

  // Creation and destruction. New objects without a parent go to the active scene.
  static GameObject* Create(std::string name, Transform* parent = nullptr);
  // Destroyed at the end of the frame.
  static void Destroy(GameObject* obj);
  static void Destroy(Component* c);
  // Destroyed now.
  static void DestroyImmediate(GameObject* obj);
  // Keeps a root object alive across scene switches.
  static void DontDestroyOnLoad(GameObject* obj);

  // Look-ups over the active scene and the surviving objects.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

  bool pendingDestroy() const { return pendingDestroy_; }

  // From now on the components of this object hear OnWorldPoseChanged whenever the object's
  // world pose may have changed after it was last read (its own move or an ancestor's).
  void WatchPose() { poseWatched_ = true; }

 private:
  friend class Transform;
  friend class Scene;
  friend class SceneManager;
  friend class Engine;
  void Attach(std::unique_ptr<Component> c);
  void PropagateActive(bool wasActive);
  void PropagateHierarchyChanged();
  void SetSceneRecursive(Scene* s);
  void MarkTransformDirty();
  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : children_) ch->CollectInChildren<T>(out, includeInactive);
  }
  void DestroyComponents();

  Transform transform_;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  int layer_ = 0;
  bool active_ = true;
  bool pendingDestroy_ = false;
  bool poseWatched_ = false;
};

}  // namespace ck
