/*
 * Scene owns its root objects, and SceneManager owns two scenes: the active one, replaced on each
 * switch, and the persistent one, which a switch leaves alone. LoadScene and LoadSceneAsync only
 * note a name and a delay; ProcessPendingLoad counts the delay down and hands the name to
 * LoadSceneNow, which swaps scenes, runs the builder and then tells the listeners.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/RunReset.h"

namespace ck {

Scene::~Scene() { DestroyAll(); }

void Scene::AddRoot(std::unique_ptr<GameObject> obj) {
  obj->scene_ = this;
  roots_.push_back(std::move(obj));
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* obj) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == obj; });
  if (it == roots_.end()) return nullptr;
  // Ownership leaves the slot first, so erase removes an empty pointer and does not destroy the
  // object.
  std::unique_ptr<GameObject> owned = std::move(*it);
  roots_.erase(it);
  return owned;
}

void Scene::DestroyAll() {
  // Objects may create or destroy others while going; take them out first.
  while (!roots_.empty()) {
    std::vector<std::unique_ptr<GameObject>> dying;
    // Roots added by a destructor land in the emptied roots_ and are taken by the next pass; the
    // loop ends once a pass adds none.
    dying.swap(roots_);
    dying.clear();
  }
}

GameObject* Scene::Find(std::string_view n) const {
  for (auto& r : roots_)
    if (GameObject* g = r->FindDeep(n)) return g;
  return nullptr;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
  // Indexed, with the size read anew each turn, because fn may add roots and make the vector
  // reallocate; added roots are visited too.
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->ForEach(fn);
}

namespace {
struct ManagerState {
  std::unordered_map<std::string, SceneManager::Builder> builders;
  std::unique_ptr<Scene> active = std::make_unique<Scene>("");
  std::unique_ptr<Scene> persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  std::string pending;
  int pendingDelay = -1;  // -1: nothing pending
  std::vector<std::function<void(const std::string&)>> loaded;
};
ManagerState& M() {
  static ManagerState m;
  return m;
}
}  // namespace

void SceneManager::Register(const std::string& name, Builder builder) { M().builders[name] = std::move(builder); }
bool SceneManager::IsRegistered(const std::string& name) { return M().builders.count(name) != 0; }

void SceneManager::LoadScene(const std::string& name) {
  // One request is held at a time, so a later call replaces an earlier one.
  M().pending = name;
  M().pendingDelay = 0;
}
void SceneManager::LoadSceneAsync(const std::string& name) {
  M().pending = name;
  // The first ProcessPendingLoad lowers this to 0 and returns; the second one switches.
  M().pendingDelay = 1;
}
bool SceneManager::IsLoading() { return M().pendingDelay >= 0; }

Scene& SceneManager::ActiveScene() { return *M().active; }
Scene& SceneManager::PersistentScene() { return *M().persistent; }

void SceneManager::ProcessPendingLoad() {
  ManagerState& m = M();
  if (m.pendingDelay < 0) return;
  if (m.pendingDelay > 0) {
    --m.pendingDelay;
    return;
  }
  // The request is cleared before the switch, so a LoadScene call from the builder or a listener
  // survives for the next ProcessPendingLoad.
  std::string name = m.pending;
  m.pending.clear();
  m.pendingDelay = -1;
  LoadSceneNow(name);
}

void SceneManager::LoadSceneNow(const std::string& name) {
  ManagerState& m = M();
  auto it = m.builders.find(name);
  if (it == m.builders.end()) {
    Log::Error("no scene named \"" + name + "\"; staying in \"" + m.active->name() + "\"");
    return;
  }
  std::unique_ptr<Scene> old = std::move(m.active);
  // The new scene is in place before the old objects die, so ActiveScene() stays valid in their
  // destructors.
  m.active = std::make_unique<Scene>(name);
  old->DestroyAll();
  old.reset();
  Builder builder = it->second;  // the builder may register scenes
  builder(*m.active);
  // Copied because a listener may add another; the added one is first called at the next switch.
  auto callbacks = m.loaded;
  for (auto& fn : callbacks) fn(name);
}

void SceneManager::Reset() {
  ManagerState& m = M();
  // Both scenes are emptied while still installed, so dying objects can reach either of them.
  m.active->DestroyAll();
  m.persistent->DestroyAll();
  m.active = std::make_unique<Scene>("");
  m.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  m.builders.clear();
  m.pending.clear();
  m.pendingDelay = -1;
  m.loaded.clear();
}

void SceneManager::OnSceneLoaded(std::function<void(const std::string&)> fn) { M().loaded.push_back(std::move(fn)); }

namespace {
const RunReset kRunReset{"SceneManager", &SceneManager::Reset, ResetPhase::Scenes};
}  // namespace

}  // namespace ck
