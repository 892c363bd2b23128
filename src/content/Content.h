#pragma once
// The game's procedural resources: tile sets, items, pictures, fireballs, monsters, sounds and
// music, all generated in code and registered in the engine's resource registry under the paths
// the scene builder and the game look up ("Prefabs/Tiles1/floor47", "Prefabs/gold_coins",
// "Content/Sounds/HIT", "Sounds/Music" ...).
//
// Heights. A cell is 5 scene units wide. Ground pieces are placed with their origin at
// kGroundPieceY, raised pieces at kRaisedPieceY, one floor step (kLevelStep) higher. The walking
// surface of every floor piece is its origin (kFloorTop = 0), so the ground is walked at scene
// height kGroundSurfaceY (-4.125) and the raised floor at kRaisedSurfaceY (-1.8975). A wizard
// whose capsule is 3.25 units tall and centred on its object stands at -2.5 on the ground (height
// value 100) and at -0.27 on the raised floor (value 200). Items float at waist height (-2.85),
// fireballs fly at -3.25.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"

namespace content {

using ck::Color;
using ck::Vector2;
using ck::Vector3;
using ck::Vector4;

inline constexpr float kCell = 5.0f;
inline constexpr float kGroundPieceY = 0.55f * -7.5f;               // -4.125
inline constexpr float kRaisedPieceY = 0.253f * -7.5f;              // -1.8975
inline constexpr float kLevelStep = kRaisedPieceY - kGroundPieceY;  // 2.2275
inline constexpr float kFloorTop = 0.0f;
inline constexpr float kSlabDepth = 0.6f;                            // floor slabs reach this far below the surface
inline constexpr float kGroundSurfaceY = kGroundPieceY + kFloorTop;  // -4.125
inline constexpr float kRaisedSurfaceY = kRaisedPieceY + kFloorTop;  // -1.8975
// Walls of ground pieces reach the top of the parapets of the raised level.
inline constexpr float kParapet = 1.1f;
inline constexpr float kWallHeight = kLevelStep + kParapet;
inline constexpr float kWallThick = 0.5f;
// Pieces placed at 0.23 (doors, bridges, force walls) and items: their floor in local units.
inline constexpr float kUpperPieceY = 0.23f * -7.5f;                           // -1.725
inline constexpr float kUpperFloorLocal = kGroundSurfaceY - kUpperPieceY;      // -2.4
inline constexpr float kItemGroundY = (0.35f + 0.03f) * -7.5f;                 // -2.85
inline constexpr float kItemFloorLocal = kGroundSurfaceY - kItemGroundY;       // -1.275
inline constexpr float kPlinthFloorLocal = kGroundSurfaceY - (0.25f * -7.5f);  // -2.25
// A bridge's deck, planks and stringers, reaches this far below the raised floor: the eye of a
// wizard on the ground under it (1.825 above the ground, 0.4 below the raised floor) stays
// 0.2 below it.
inline constexpr float kDeckDepth = 0.2f;

// Registers every resource of the game. Cheap: meshes, textures and sounds are made the first
// time they are needed. Safe to call more than once.
void RegisterAllContent();

// The lit stone materials of the tile sets' pieces. The level start gives them the level's
// colour (they are the play scene's shared, level-tinted materials), and cell tints multiply it.
const std::vector<std::shared_ptr<ck::Material>>& LevelMaterials();

// The tile sets by folder name ("Tiles1", "Tiles2").
const std::vector<std::string>& TileSetNames();
// Colour sub-folders that hold pieces of their own (the rest fall back to the set's pieces).
const std::vector<std::string>& ColourFolders();

// The ground shape number (1-47) of a cell from which of its eight neighbours are present, the
// numbering the scene builder uses for "floor<n>" pieces.
int GroundShapeNumber(bool n, bool w, bool e, bool s, bool nw, bool ne, bool sw, bool se);

// ---- Mesh toolkit --------------------------------------------------------------------------
// Flat-shaded low-poly geometry with per-vertex colours, normals and texture coordinates.
// Faces take their texture coordinates from `uvRect` (a region of the tile set's atlas), sized
// by the face's extent against `uvUnit` scene units so texel density stays even.
class MeshBuilder {
 public:
  Color color = Color::White();
  Vector4 uvRect{0, 0, 1, 1};
  float uvUnit = 5.0f;

  // Transform applied to everything added from here on (a local frame).
  void SetTransform(const ck::Matrix4& m) { xf_ = m; }
  void ResetTransform() { xf_ = ck::Matrix4(1.0f); }
  const ck::Matrix4& transform() const { return xf_; }

  // One flat triangle / quad (counter-clockwise seen from the front).
  void Triangle(const Vector3& a, const Vector3& b, const Vector3& c);
  void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d);
  // Axis-aligned box by minimum and maximum corner; `bevel` cuts the vertical edges and the
  // top rim; faces named in `skip` (bits: 1 -x, 2 +x, 4 -y, 8 +y, 16 -z, 32 +z) are left out.
  void Box(const Vector3& min, const Vector3& max, float bevel = 0.0f, int skip = 0);
  // Vertical cylinder / cone / frustum standing on `base`.
  void Cylinder(const Vector3& base, float radius, float height, int segments = 8, bool caps = true);
  void Frustum(const Vector3& base, float r0, float r1, float height, int segments = 8, bool caps = true);
  void Cone(const Vector3& base, float radius, float height, int segments = 8) {
    Frustum(base, radius, 0.0f, height, segments, true);
  }
  // Low-poly sphere (latitude/longitude).
  void Sphere(const Vector3& centre, float radius, int segments = 8, int rings = 5);
  // A ramp rising along +z from height 0 at z0 to `rise` at z1, between x0 and x1 (solid).
  void Ramp(float x0, float x1, float z0, float z1, float y0, float rise);
  // Stairs rising along +z: `steps` solid steps from y0 to y0 + rise between z0 and z1.
  void Stairs(float x0, float x1, float z0, float z1, float y0, float rise, int steps);
  // A round arch in the x-y plane (thickness along z): opening `width`, springing at `spring`,
  // total height `height` (square outside), `segments` around the curve.
  void Arch(float cx, float cz, float width, float spring, float height, float thick, float y0, int segments = 6);
  // A vertical extruded polygon (outline in x-z, counter-clockwise), from y0 to y1.
  void Prism(const std::vector<Vector2>& outline, float y0, float y1);
  // A flat five-pointed star in the x-y plane, extruded along z.
  void Star(const Vector3& centre, float outer, float inner, float depth);

  void Append(const MeshBuilder& other);
  bool empty() const { return positions_.empty(); }
  size_t vertexCount() const { return positions_.size(); }
  std::shared_ptr<ck::Mesh> Build() const;

 private:
  void Emit(const Vector3& p, const Vector3& n, const Vector2& uv);
  Vector2 Uv(float u, float v) const;
  ck::Matrix4 xf_{1.0f};
  std::vector<Vector3> positions_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uvs_;
  std::vector<Color> colors_;
  std::vector<uint32_t> indices_;
};

// Matrices for MeshBuilder frames.
ck::Matrix4 Translate(const Vector3& t);
ck::Matrix4 RotateY(float deg);
ck::Matrix4 RotateX(float deg);
ck::Matrix4 RotateZ(float deg);
ck::Matrix4 Scale(const Vector3& s);

// ---- Textures ------------------------------------------------------------------------------
// Atlas regions (u0, v0, u1, v1) of a tile set's texture.
struct Atlas {
  static constexpr Vector4 kFloor{0.0f, 0.0f, 0.5f, 0.5f};
  static constexpr Vector4 kWall{0.5f, 0.0f, 1.0f, 0.5f};
  static constexpr Vector4 kWood{0.0f, 0.5f, 0.5f, 1.0f};
  static constexpr Vector4 kPlain{0.5f, 0.5f, 1.0f, 1.0f};
};

enum class TextureKind { DungeonAtlas, RuinAtlas, Water, Metal, Rune, Glow, Rock };
// A procedural texture, made once and shared. Light in tone so cell tints read through.
std::shared_ptr<ck::Texture> GetTexture(TextureKind kind);

// The game's icon (the desktop menu's), `size` pixels square; row 0 is the top of the picture.
std::shared_ptr<ck::Texture> IconPicture(int size);

// ---- Object helpers used by the prefab factories --------------------------------------------
// A child object with a mesh renderer drawing `mesh` with `material`.
ck::GameObject* AddMeshChild(ck::GameObject& parent, const std::string& name, std::shared_ptr<ck::Mesh> mesh,
                             std::shared_ptr<ck::Material> material, const std::string& tag = "Untagged");
ck::GameObject* AddChild(ck::GameObject& parent, const std::string& name, const Vector3& localPos = Vector3(0));
ck::Light* AddPointLight(ck::GameObject& parent, const std::string& name, const Vector3& pos, const Color& color,
                         float intensity, float range);
// Colliders: solid boxes for walls, floors and doors; triggers for items, doors, exits.
void AddBoxCollider(ck::GameObject& obj, const Vector3& centre, const Vector3& size, bool trigger);
void AddSphereCollider(ck::GameObject& obj, const Vector3& centre, float radius, bool trigger);
// Stairs: a box whose top rises along riseAxis (local +z by default).
void AddRampCollider(ck::GameObject& obj, const Vector3& centre, const Vector3& size, const Vector3& riseAxis);
// An upright capsule body (fireballs, monsters).
void AddController(ck::GameObject& obj, const Vector3& centre, float radius, float height);

// ---- Sounds -------------------------------------------------------------------------------
// The ten effects by short name ("HIT", "DOOR", "FIRE", "STAR", "PICK", "TELE", "WIND", "PLAT",
// "THUNDER", "ROAR"), registered as "Content/Sounds/<name>" and synthesised when first loaded.
// (The music is composed in content/Music.h.)
std::shared_ptr<ck::AudioClip> SoundEffect(const std::string& name);
const std::vector<std::string>& SoundEffectNames();

}  // namespace content
