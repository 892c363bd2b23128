#pragma once
// Scenes are registered by name with a builder. Loading replaces the active scene at the end
// of the frame (or, in the background, at the end of the next one); objects marked to survive
// stay.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"

namespace ck {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  ~Scene();
  const std::string& name() const { return name_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  RenderSettings renderSettings;

  // Depth first over the roots in order.
  GameObject* Find(std::string_view name) const;
  void ForEachObject(const std::function<void(GameObject&)>& fn) const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  void AddRoot(std::unique_ptr<GameObject> obj);
  std::unique_ptr<GameObject> TakeRoot(GameObject* obj);
  void DestroyAll();
  std::string name_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

class SceneManager {
 public:
  using Builder = std::function<void(Scene&)>;

  static void Register(const std::string& name, Builder builder);
  static bool IsRegistered(const std::string& name);
  // Switches at the end of this frame.
  static void LoadScene(const std::string& name);
  // Switches in the background: at the end of the next frame.
  static void LoadSceneAsync(const std::string& name);
  static bool IsLoading();
  static Scene& ActiveScene();
  static const std::string& ActiveSceneName() { return ActiveScene().name(); }
  // Objects that survive switches live here.
  static Scene& PersistentScene();
  // Applies a pending switch (called by the engine at the end of a frame; tests may call it).
  static void ProcessPendingLoad();
  // Switches now (used by tests and at start-up).
  static void LoadSceneNow(const std::string& name);
  // Drops every scene, registration and surviving object (tests start clean).
  static void Reset();
  // Called after every switch with the new scene's name.
  static void OnSceneLoaded(std::function<void(const std::string&)> fn);
};

}  // namespace ck
