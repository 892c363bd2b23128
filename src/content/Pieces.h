#pragma once
// Shared by the content sources only: how a piece is described, built once and instantiated.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "content/Content.h"

namespace content {

std::shared_ptr<ck::Material> MakeMaterial(std::shared_ptr<ck::Texture> tex, const Color& color = Color::White());
// Unlit and glowing (flames, runes, magic) in the colour given times the vertex colours; alpha
// below 1 makes it blended.
std::shared_ptr<ck::Material> MakeGlowMaterial(const Color& colour, float alpha = 1.0f);
// Gives a flame's light its flicker by the light's name ("Torch", "Candle", "Brazier").
void FlameLight(ck::Light& light);
// The material items are drawn with (vertex colours over a soft metal texture).
std::shared_ptr<ck::Material> ItemMaterial();

struct BoxSpec {
  Vector3 min, max;
  std::string name;
};
struct LightSpec {
  Vector3 pos;
  Color color;
  float intensity, range;
  std::string name = "Torch";
};

// A particle emitter of a preset (effects/ParticlePresets.h) at a point of the piece.
struct EmitterSpec {
  Vector3 pos;
  std::string preset;
};

// A piece's meshes, made once and shared by every instance.
struct BuiltPiece {
  std::shared_ptr<ck::Mesh> body, glow, water;
  std::vector<BoxSpec> solids;
  std::vector<LightSpec> lights;
  std::vector<EmitterSpec> emitters;
};

struct PieceParts {
  MeshBuilder body, glow, water;
  std::vector<BoxSpec> solids;
  std::vector<LightSpec> lights;
  std::vector<EmitterSpec> emitters;
  void Solid(const Vector3& mn, const Vector3& mx, const std::string& name = "Solid") {
    solids.push_back({mn, mx, name});
  }
  BuiltPiece Build() const {
    BuiltPiece b;
    if (!body.empty()) b.body = body.Build();
    if (!glow.empty()) b.glow = glow.Build();
    if (!water.empty()) b.water = water.Build();
    b.solids = solids;
    b.lights = lights;
    b.emitters = emitters;
    return b;
  }
};

// Made on first use, then shared (prefab factories run on the main thread, but the benchmark
// and tests may build from several; the once flag keeps it safe).
template <typename T>
class Lazy {
 public:
  explicit Lazy(std::function<T()> make) : make_(std::move(make)) {}
  const T& get() {
    std::call_once(once_, [this] { value_ = make_(); });
    return value_;
  }

 private:
  std::function<T()> make_;
  std::once_flag once_;
  T value_{};
};
using LazyPiece = std::shared_ptr<Lazy<BuiltPiece>>;
inline LazyPiece MakeLazy(std::function<PieceParts()> f) {
  return std::make_shared<Lazy<BuiltPiece>>([f = std::move(f)] { return f().Build(); });
}

// The materials a tile set draws its pieces with.
struct SetMaterials {
  std::shared_ptr<ck::Material> body, glow, water, flame, magic;
};

// Standard children of a piece: "Floor" (merged geometry "_Combined", "_CombinedGlow",
// "_CombinedWater", the water's texture sliding), "Light" (point lights, those of flames
// flickering, and the particle emitters, so both go with the light group when the fog culling
// switches it off) and "Colliders" (solid boxes).
void AttachPiece(ck::GameObject& root, const BuiltPiece& b, const SetMaterials& m,
                 const std::string& floorGroup = "Floor");
void AttachSolids(ck::GameObject& group, const std::vector<BoxSpec>& solids);

// Registration of the item prefabs, pictures, fireballs, monsters and the hands.
void RegisterTileSets();
void RegisterItems();
void RegisterSprites();
void RegisterFireballs();
void RegisterMonsters();
void RegisterSounds();
void RegisterCreatures();

// Common palette.
namespace pal {
inline constexpr Color kGold{1.0f, 0.78f, 0.22f, 1};
inline constexpr Color kGoldDark{0.78f, 0.52f, 0.12f, 1};
inline constexpr Color kSilver{0.82f, 0.85f, 0.9f, 1};
inline constexpr Color kIron{0.42f, 0.44f, 0.48f, 1};
inline constexpr Color kWood{0.62f, 0.42f, 0.24f, 1};
inline constexpr Color kWoodDark{0.42f, 0.27f, 0.15f, 1};
inline constexpr Color kBone{0.93f, 0.9f, 0.8f, 1};
inline constexpr Color kFlame{1.0f, 0.62f, 0.18f, 1};
inline constexpr Color kCandle{0.96f, 0.92f, 0.78f, 1};
inline constexpr Color kTorchLight{1.0f, 0.66f, 0.32f, 1};
}  // namespace pal

}  // namespace content
