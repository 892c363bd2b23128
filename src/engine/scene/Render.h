#pragma once
// Renderer-facing data: meshes, textures, materials, and the components that ask for drawing.
// No drawing happens here; the renderer reads these.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace ck {

// Anything the resource registry can hold.
struct Asset {
  virtual ~Asset() = default;
};

uint64_t NextAssetId();

struct Texture : Asset {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, the bottom row first (v = 0 at the bottom)
  bool repeat = true;
  bool filter = true;
  uint64_t id = NextAssetId();
  uint64_t version = 1;  // bump after changing pixels
};

// A render target another camera draws into (the minimap); a UI image can show it.
struct RenderTexture : Texture {
  RenderTexture(int w, int h) {
    width = w;
    height = h;
  }
};

struct Sprite : Asset {
  std::string name;
  std::shared_ptr<Texture> texture;  // may be empty: the sprite is drawn as its colour
  Color color = Color::White();
  Vector4 rect{0, 0, 1, 1};  // normalised u0, v0, u1, v1 in the texture
};

struct Bounds {
  Vector3 min{0}, max{0};
  Vector3 center() const { return (min + max) * 0.5f; }
  Vector3 size() const { return max - min; }
};

// Triangles are wound clockwise seen from their front side (the world is left-handed: y up,
// +z forward, +x right); RecalculateNormals then points the normals out of the front.
struct Mesh : Asset {
  std::vector<Vector3> positions;
  std::vector<Vector3> normals;
  std::vector<Vector2> uvs;       // optional
  std::vector<Color> colors;      // optional, per vertex
  std::vector<uint32_t> indices;  // triangles
  uint64_t id = NextAssetId();
  uint64_t version = 1;
  Bounds bounds;
  void RecalculateBounds();
  void RecalculateNormals();
};

struct Material {
  Color color = Color::White();
  Color emission = Color::Clear();  // rgb added after lighting (glowing things)
  std::shared_ptr<Texture> texture;
  Vector2 textureScale{1, 1};
  Vector2 textureOffset{0, 0};
  // "Standard" is lit; names beginning "Unlit" draw unlit, names with "Transparent" blended.
  std::string shader = "Standard";
  bool transparent = false;  // alpha blended, drawn after opaque pieces
  bool unlit = false;
  bool doubleSided = false;
  // Colour properties by name, as shaders name them.
  void SetColor(const std::string& property, const Color& c);
  Color GetColor(const std::string& property) const;
};

class MeshRenderer : public Component {
 public:
  ~MeshRenderer() override;
  std::shared_ptr<Mesh> mesh;
  // Shared between pieces until material() is asked for; then this renderer owns a copy.
  std::shared_ptr<Material> sharedMaterial = std::make_shared<Material>();
  Material& material();
  bool castShadows = false;
  std::string DebugName() const override { return "MeshRenderer"; }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Bookkeeping of the renderer that draws this piece (its static batch slot); -1 when none.
  int drawSlot = -1;
  int registryIndex = -1;

 private:
  const Material* ownCopy_ = nullptr;  // the copy material() made, while it is still in use
};

// A flat picture in the world (items, pickups); faces the camera when billboard is set.
class SpriteRenderer : public Component {
 public:
  ~SpriteRenderer() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  int registryIndex = -1;
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  std::string sortingLayer = "Default";  // drawing group ("Items", "TopItems")
  int sortingOrder = 0;
  bool billboard = true;
  Vector2 size{1, 1};
  std::string DebugName() const override { return "SpriteRenderer"; }
};

enum class LightType { Directional, Point, Spot };

class Light : public Component {
 public:
  ~Light() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  int registryIndex = -1;
  LightType type = LightType::Point;
  Color color = Color::White();
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;
  std::string DebugName() const override { return "Light"; }
};

enum class CameraClear { Skybox, SolidColor, DepthOnly };

class Camera : public Component {
 public:
  ~Camera() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  int registryIndex = -1;
  uint32_t cullingMask = 0xFFFFFFFFu;
  float nearClipPlane = 0.1f;
  float farClipPlane = 1000.0f;
  float fieldOfView = 60.0f;  // vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5.0f;
  float depth = 0.0f;  // drawing order among cameras
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.1f, 0.1f, 0.12f, 1.0f};
  Vector4 viewportRect{0, 0, 1, 1};
  std::shared_ptr<RenderTexture> targetTexture;
  bool useFog = true;  // false: this camera sees the scene without its fog (maps seen from above)
  std::string DebugName() const override { return "Camera"; }
};

// Lines between the cells of a width x height grid in the object's local x-y plane, cell (x, y)
// centred at (x, y) * cellSize, drawn over the scene with depth test (the level editor's grid).
// Shown and hidden with the component or its object.
class GridOverlay : public Component {
 public:
  ~GridOverlay() override;
  int width = 10, height = 10;
  float cellSize = 1.0f;
  Color color{1, 1, 1, 0.35f};
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  std::string DebugName() const override { return "GridOverlay"; }
  int registryIndex = -1;
};

// A gradient sky; procedural.
struct Skybox : Asset {
  std::string name;
  Color top{0.2f, 0.3f, 0.6f, 1};
  Color horizon{0.6f, 0.7f, 0.8f, 1};
  Color bottom{0.1f, 0.1f, 0.1f, 1};
  // What the sky holds besides its gradient (each off by default).
  float stars = 0.0f;  // 0..1: how many stars are out
  Vector3 moonDirection{0.4f, 0.5f, 0.75f};
  float moonSize = 0.0f;  // the moon's angular radius in degrees (0: no moon)
  Color moonColor{0.95f, 0.93f, 0.85f, 1};
  Vector3 glowDirection{0, 0.05f, 1};  // a low sun's glow on the horizon
  Color glowColor = Color::Clear();
  float clouds = 0.0f;  // 0..1: how much of the sky they cover
  Color cloudColor{0.5f, 0.5f, 0.55f, 1};
  float cloudSpeed = 0.01f;  // their drift
  // The fog colour that goes with this sky: what walls fade into is what the horizon shows.
  Color fog{0.05f, 0.05f, 0.06f, 1};
};

struct RenderSettings {
  bool fog = false;
  float fogStartDistance = 0.0f;
  float fogEndDistance = 300.0f;
  Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
  std::shared_ptr<Skybox> skybox;
};

// The drawable components that are enabled on active objects right now, so the renderer walks
// these lists instead of the whole scene. An observer (the renderer) hears about mesh renderers
// coming and going, which keeps its static batches up to date without polling visibility.
class RenderObserver {
 public:
  virtual ~RenderObserver() = default;
  virtual void OnMeshRendererEnabled(MeshRenderer& r) = 0;
  virtual void OnMeshRendererDisabled(MeshRenderer& r) = 0;
};

struct RenderRegistry {
  static const std::vector<MeshRenderer*>& meshRenderers();
  static const std::vector<SpriteRenderer*>& spriteRenderers();
  static const std::vector<Light*>& lights();
  static const std::vector<Camera*>& cameras();
  static const std::vector<GridOverlay*>& gridOverlays();
  static void SetObserver(RenderObserver* observer);
  static RenderObserver* observer();
};

// Graphics quality levels 0..5; the renderer maps them to presets.
struct QualitySettings {
  static int GetQualityLevel();
  static void SetQualityLevel(int level);
  // One level up or down, staying within 0 .. kLevels - 1.
  static void IncreaseLevel();
  static void DecreaseLevel();
  static constexpr int kLevels = 6;
};

}  // namespace ck
