/*
 * Computes mesh bounds and normals, gives renderers their own material copies, and keeps the lists
 * of enabled drawable components. Components add themselves in OnEnable and leave in OnDisable,
 * which OnDestroy and the destructors call as well. Each keeps its position in registryIndex, -1
 * meaning unlisted, so leaving needs no search but changes the list's order. Only mesh renderers
 * are reported to the observer.
 */
#include "engine/scene/Render.h"

#include <algorithm>
#include <atomic>

#include "engine/core/RunReset.h"

namespace ck {

uint64_t NextAssetId() {
  static std::atomic<uint64_t> next{1};
  return next++;
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = {};
    return;
  }
  bounds.min = bounds.max = positions[0];
  for (auto& p : positions) {
    bounds.min = glm::min(bounds.min, p);
    bounds.max = glm::max(bounds.max, p);
  }
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vector3(0));
  for (size_t i = 0; i + 2 < indices.size(); i += 3) {
    Vector3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
    // Left unnormalised: its length is twice the triangle's area, so larger triangles weigh more
    // in a shared vertex's normal.
    Vector3 n = glm::cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) normals[indices[i + k]] += n;
  }
  for (auto& n : normals) {
    float l = glm::length(n);
    // Vertices in no triangle, or whose triangles have no area or cancel out, get an up vector
    // instead of a division by zero.
    n = l > 1e-9f ? n / l : Vector3(0, 1, 0);
  }
}

void Material::SetColor(const std::string& property, const Color& c) {
  if (property == "_EmissionColor")
    emission = c;
  else
    color = c;  // "_BaseColor", "_Color" and the main colour are one and the same here
}

Color Material::GetColor(const std::string& property) const { return property == "_EmissionColor" ? emission : color; }

Material& MeshRenderer::material() {
  // Copy once; later calls return the same copy even when others (a renderer's cache) hold it
  // too. Assigning a new sharedMaterial starts over.
  if (!sharedMaterial) sharedMaterial = std::make_shared<Material>();
  if (sharedMaterial.get() != ownCopy_) {
    // Someone else holds it too, so it is copied; a material held here alone is adopted as it is.
    if (sharedMaterial.use_count() > 1) sharedMaterial = std::make_shared<Material>(*sharedMaterial);
    ownCopy_ = sharedMaterial.get();
  }
  return *sharedMaterial;
}

namespace {
int gQuality = 3;

struct Registry {
  std::vector<MeshRenderer*> meshes;
  std::vector<SpriteRenderer*> sprites;
  std::vector<Light*> lights;
  std::vector<Camera*> cameras;
  std::vector<GridOverlay*> grids;
  RenderObserver* observer = nullptr;
};
// Never destroyed: scenes that die at exit still unregister their components.
Registry& R() {
  static Registry* r = new Registry();
  return *r;
}

template <typename T>
void AddTo(std::vector<T*>& list, T* item) {
  if (item->registryIndex >= 0) return;
  item->registryIndex = static_cast<int>(list.size());
  list.push_back(item);
}

template <typename T>
bool RemoveFrom(std::vector<T*>& list, T* item) {
  int i = item->registryIndex;
  // False when the item is not listed, so a second call changes nothing and the caller can skip
  // telling the observer.
  if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != item) return false;
  list[i] = list.back();
  list[i]->registryIndex = i;
  list.pop_back();
  // Must follow the swap, which writes the item's own index back when it is the last in the list.
  item->registryIndex = -1;
  return true;
}
}  // namespace

MeshRenderer::~MeshRenderer() { OnDisable(); }
void MeshRenderer::OnEnable() {
  // Checked here too because AddTo does not say whether it added; otherwise the observer would
  // hear of the same renderer twice.
  if (registryIndex >= 0) return;
  AddTo(R().meshes, this);
  if (R().observer) R().observer->OnMeshRendererEnabled(*this);
}
void MeshRenderer::OnDisable() {
  if (RemoveFrom(R().meshes, this) && R().observer) R().observer->OnMeshRendererDisabled(*this);
}
void MeshRenderer::OnDestroy() { OnDisable(); }

SpriteRenderer::~SpriteRenderer() { OnDisable(); }
void SpriteRenderer::OnEnable() { AddTo(R().sprites, this); }
void SpriteRenderer::OnDisable() { RemoveFrom(R().sprites, this); }
void SpriteRenderer::OnDestroy() { OnDisable(); }

Light::~Light() { OnDisable(); }
void Light::OnEnable() { AddTo(R().lights, this); }
void Light::OnDisable() { RemoveFrom(R().lights, this); }
void Light::OnDestroy() { OnDisable(); }

Camera::~Camera() { OnDisable(); }
void Camera::OnEnable() { AddTo(R().cameras, this); }
void Camera::OnDisable() { RemoveFrom(R().cameras, this); }
void Camera::OnDestroy() { OnDisable(); }

GridOverlay::~GridOverlay() { OnDisable(); }
void GridOverlay::OnEnable() { AddTo(R().grids, this); }
void GridOverlay::OnDisable() { RemoveFrom(R().grids, this); }
void GridOverlay::OnDestroy() { OnDisable(); }

// These lists are live: enabling or disabling a component during a walk grows or reorders them.
const std::vector<GridOverlay*>& RenderRegistry::gridOverlays() { return R().grids; }
const std::vector<MeshRenderer*>& RenderRegistry::meshRenderers() { return R().meshes; }
const std::vector<SpriteRenderer*>& RenderRegistry::spriteRenderers() { return R().sprites; }
const std::vector<Light*>& RenderRegistry::lights() { return R().lights; }
const std::vector<Camera*>& RenderRegistry::cameras() { return R().cameras; }
// Held as a plain pointer, so it must be cleared before the observer dies; renderers already
// listed are not reported to a new one.
void RenderRegistry::SetObserver(RenderObserver* o) { R().observer = o; }
RenderObserver* RenderRegistry::observer() { return R().observer; }
int QualitySettings::GetQualityLevel() { return gQuality; }
// Levels are clamped, so raising 5 stays at 5 and lowering 0 stays at 0.
void QualitySettings::SetQualityLevel(int level) { gQuality = std::clamp(level, 0, kLevels - 1); }
void QualitySettings::IncreaseLevel() { SetQualityLevel(gQuality + 1); }
void QualitySettings::DecreaseLevel() { SetQualityLevel(gQuality - 1); }

namespace {
// The platform's level at start.
const RunReset kRunReset{"QualitySettings", [] { QualitySettings::SetQualityLevel(3); }, ResetPhase::Services};
}  // namespace

}  // namespace ck
