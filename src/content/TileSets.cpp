// The tile sets: floor shapes 1-47 with their walls and corner posts, raised shapes, water,
// stairs, bridges, doors, force walls, special cells, props, platforms, trees, exits, bases,
// lower pieces and minimap markers, for "Tiles1" (a cool stone dungeon) and "Tiles2" (a warm,
// mossy brick ruin), with the colour sub-folders whose pieces differ.
#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "content/Content.h"
#include "content/Pieces.h"
#include "effects/Lights.h"
#include "effects/Props.h"
#include "effects/Surfaces.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Resources.h"

namespace content {
namespace {

struct Style {
  std::string set;
  TextureKind atlas;
  Color floor, wall, skirt, cap, pilaster, wood, iron, grass;
  bool ruin;
  uint32_t seed;
};

const Style& DungeonStyle() {
  static const Style s{"Tiles1",
                       TextureKind::DungeonAtlas,
                       {0.80f, 0.80f, 0.84f, 1},
                       {0.78f, 0.80f, 0.88f, 1},
                       {0.55f, 0.57f, 0.64f, 1},
                       {0.90f, 0.90f, 0.94f, 1},
                       {0.70f, 0.72f, 0.80f, 1},
                       pal::kWood,
                       pal::kIron,
                       {0.62f, 0.85f, 0.5f, 1},
                       false,
                       1};
  return s;
}

const Style& RuinStyle() {
  static const Style s{"Tiles2",
                       TextureKind::RuinAtlas,
                       {0.86f, 0.80f, 0.70f, 1},
                       {0.92f, 0.72f, 0.62f, 1},
                       {0.58f, 0.66f, 0.45f, 1},
                       {0.88f, 0.84f, 0.74f, 1},
                       {0.80f, 0.66f, 0.56f, 1},
                       {0.66f, 0.46f, 0.28f, 1},
                       {0.45f, 0.40f, 0.36f, 1},
                       {0.55f, 0.8f, 0.42f, 1},
                       true,
                       2};
  return s;
}

SetMaterials MaterialsFor(const Style& st) {
  SetMaterials m;
  m.body = MakeMaterial(GetTexture(st.atlas));
  m.glow = MakeGlowMaterial(Color::White());
  m.flame = MakeGlowMaterial(Color::White());
  m.magic = MakeGlowMaterial(Color(0.55f, 0.75f, 1.0f, 1), 0.55f);
  m.water = MakeMaterial(GetTexture(TextureKind::Water), Color(0.75f, 0.9f, 1.0f, 0.78f));
  m.water->transparent = true;
  m.water->textureScale = Vector2(1, 1);
  return m;
}

// ---- The 47 shapes ---------------------------------------------------------------------------

struct Around {
  bool n, w, e, s, nw, ne, sw, se;
};

// The ground shape number of a cell from which of its eight neighbours are present.
int ShapeOf(const Around& a) {
  static const int swall[16] = {0, 1, 2, 7, 4, 8, 10, 11, 3, 9, 5, 14, 6, 13, 12, 15};
  int idx = (a.n ? 8 : 0) | (a.w ? 4 : 0) | (a.e ? 2 : 0) | (a.s ? 1 : 0);
  int sw = swall[idx];
  int count = a.n + a.w + a.e + a.s;
  int v = sw;
  if (count >= 3) {
    switch (idx) {
      case 0b0111:
        v = a.sw ? (a.se ? 22 : 29) : (a.se ? 28 : 11);
        break;
      case 0b1011:
        v = a.ne ? (a.se ? 20 : 26) : (a.se ? 27 : 14);
        break;
      case 0b1101:
        v = a.nw ? (a.sw ? 21 : 24) : (a.sw ? 25 : 13);
        break;
      case 0b1110:
        v = a.nw ? (a.ne ? 23 : 31) : (a.ne ? 30 : 12);
        break;
      default: {
        static const int all[16] = {15, 40, 43, 33, 41, 34, 44, 37, 42, 45, 35, 39, 32, 36, 38, 46};
        v = all[(a.nw ? 8 : 0) | (a.ne ? 4 : 0) | (a.sw ? 2 : 0) | (a.se ? 1 : 0)];
      }
    }
  }
  if (a.sw && sw == 8) return 20;
  if ((a.ne && sw == 5) || (a.nw && sw == 6) || (a.se && sw == 7)) return sw + 12;
  return v + 1;
}

// For each shape number, one neighbourhood that gives it (the diagonals that matter agree).
const std::array<Around, 48>& Shapes() {
  static const std::array<Around, 48> table = [] {
    std::array<Around, 48> t{};
    std::array<bool, 48> seen{};
    for (int m = 0; m < 256; ++m) {
      Around a{bool(m & 1),  bool(m & 2),  bool(m & 4),  bool(m & 8),
               bool(m & 16), bool(m & 32), bool(m & 64), bool(m & 128)};
      int s = ShapeOf(a);
      if (s >= 1 && s <= 47 && !seen[s]) {
        seen[s] = true;
        t[s] = a;
      }
    }
    return t;
  }();
  return table;
}

// ---- Geometry helpers ----------------------------------------------------------------------

constexpr float kHalf = kCell * 0.5f;

BoxSpec Turned(const BoxSpec& b, float deg) {
  ck::Matrix4 r = RotateY(deg);
  Vector3 p0 = Vector3(r * ck::Vector4(b.min, 1)), p1 = Vector3(r * ck::Vector4(b.max, 1));
  return {glm::min(p0, p1), glm::max(p0, p1), b.name};
}

uint32_t Hash(uint32_t a, uint32_t b) {
  uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}
float Rand01(uint32_t a, uint32_t b) { return static_cast<float>(Hash(a, b) & 0xFFFF) / 65535.0f; }

void Slab(PieceParts& p, const Style& st, float top = kFloorTop) {
  const float bottom = top - kSlabDepth;
  p.body.uvRect = Atlas::kFloor;
  p.body.color = st.floor;
  p.body.Box({-kHalf, bottom, -kHalf}, {kHalf, top, kHalf}, 0.0f, 1 | 2 | 4 | 16 | 32);
  p.body.uvRect = Atlas::kWall;
  p.body.color = st.wall;
  p.body.Box({-kHalf, bottom, -kHalf}, {kHalf, top, kHalf}, 0.0f, 4 | 8);
  p.Solid({-kHalf, bottom, -kHalf}, {kHalf, top, kHalf}, "Slab");
}

// A wall on the north edge in the canonical frame (x along the wall, inside towards -z), turned
// into place by `deg`. trimStart/trimEnd shorten it where the walls of the sides meet it.
void Wall(PieceParts& p, const Style& st, float deg, bool trimStart, bool trimEnd, uint32_t seed) {
  const float t = kWallThick;
  float a0 = trimStart ? -kHalf + t : -kHalf, a1 = trimEnd ? kHalf - t : kHalf;
  float s0 = trimStart ? -kHalf + t + 0.12f : -kHalf, s1 = trimEnd ? kHalf - t - 0.12f : kHalf;
  float c0 = trimStart ? -kHalf + t + 0.1f : -kHalf, c1 = trimEnd ? kHalf - t - 0.1f : kHalf;
  const float y0 = kFloorTop, top = kFloorTop + kWallHeight;
  p.body.SetTransform(RotateY(deg));
  // Skirting.
  p.body.uvRect = Atlas::kPlain;
  p.body.color = st.skirt;
  p.body.Box({s0, y0, kHalf - t - 0.12f}, {s1, y0 + 0.32f, kHalf}, 0.04f);
  // The wall proper.
  p.body.uvRect = Atlas::kWall;
  p.body.color = st.wall;
  if (!st.ruin) {
    p.body.Box({a0, y0 + 0.32f, kHalf - t}, {a1, top - 0.22f, kHalf}, 0.0f, 4 | 8);
    p.body.uvRect = Atlas::kPlain;
    p.body.color = st.cap;
    p.body.Box({c0, top - 0.22f, kHalf - t - 0.1f}, {c1, top, kHalf}, 0.05f);
    // A pilaster in the middle of a full-length wall gives corridors a rhythm. It is dressed
    // stone with bevelled edges, not bricks: bricks on it that do not run on from the wall's
    // read from a slant as a see-through band.
    if (!trimStart && !trimEnd) {
      p.body.color = st.pilaster;
      p.body.uvRect = Atlas::kPlain;
      p.body.Box({-0.38f, y0 + 0.32f, kHalf - t - 0.22f}, {0.38f, top - 0.22f, kHalf - t}, 0.05f, 4 | 8 | 32);
    }
  } else {
    // Weathered courses: the top steps down and up, some stones lost.
    const int segs = 4;
    for (int i = 0; i < segs; ++i) {
      float x0 = a0 + (a1 - a0) * static_cast<float>(i) / segs, x1 = a0 + (a1 - a0) * static_cast<float>(i + 1) / segs;
      float h =
          top - 0.5f * Rand01(seed, static_cast<uint32_t>(i) + 11u) * Rand01(seed, static_cast<uint32_t>(i) + 23u);
      p.body.uvRect = Atlas::kWall;
      p.body.color = st.wall;
      p.body.Box({x0, y0 + 0.32f, kHalf - t}, {x1, h - 0.18f, kHalf}, 0.0f, 4);
      p.body.uvRect = Atlas::kPlain;
      p.body.color = LerpColor(st.cap, st.grass, 0.35f * Rand01(seed, static_cast<uint32_t>(i) + 5u));
      float cx0 = std::max(x0, c0), cx1 = std::min(x1, c1);
      if (cx1 > cx0) p.body.Box({cx0 + 0.02f, h - 0.18f, kHalf - t - 0.06f}, {cx1 - 0.02f, h, kHalf}, 0.05f);
    }
    // Ivy: a few leafy patches hanging on the inner face.
    p.body.uvRect = Atlas::kPlain;
    for (int k = 0; k < 3; ++k) {
      if (Rand01(seed, 40u + static_cast<uint32_t>(k)) < 0.45f) continue;
      float x = a0 + 0.6f + (a1 - a0 - 1.2f) * Rand01(seed, 50u + static_cast<uint32_t>(k));
      float hgt = 0.6f + 1.2f * Rand01(seed, 60u + static_cast<uint32_t>(k));
      p.body.color = LerpColor(st.grass, Color(0.35f, 0.55f, 0.3f, 1), Rand01(seed, 70u + static_cast<uint32_t>(k)));
      p.body.Box({x - 0.35f, top - 0.2f - hgt, kHalf - t - 0.05f}, {x + 0.35f, top - 0.15f, kHalf - t}, 0.0f, 32);
    }
  }
  p.body.ResetTransform();
  p.solids.push_back(Turned({{a0, y0, kHalf - t - 0.15f}, {a1, top, kHalf}, "Wall"}, deg));
}

// A square post in the north-east corner in the canonical frame, turned by `deg`.
void Post(PieceParts& p, const Style& st, float deg) {
  const float t = kWallThick, y0 = kFloorTop, top = kFloorTop + kWallHeight;
  p.body.SetTransform(RotateY(deg));
  p.body.uvRect = Atlas::kPlain;
  p.body.color = st.skirt;
  p.body.Box({kHalf - t - 0.12f, y0, kHalf - t - 0.12f}, {kHalf, y0 + 0.32f, kHalf}, 0.04f);
  p.body.uvRect = Atlas::kWall;
  p.body.color = st.pilaster;
  p.body.Box({kHalf - t, y0 + 0.32f, kHalf - t}, {kHalf, top - 0.22f, kHalf}, 0.0f, 4 | 8);
  p.body.uvRect = Atlas::kPlain;
  p.body.color = st.cap;
  p.body.Box({kHalf - t - 0.1f, top - 0.22f, kHalf - t - 0.1f}, {kHalf, top + (st.ruin ? 0.0f : 0.12f), kHalf}, 0.06f);
  p.body.ResetTransform();
  p.solids.push_back(Turned({{kHalf - t - 0.12f, y0, kHalf - t - 0.12f}, {kHalf, top, kHalf}, "Post"}, deg));
}

// The raised look: a low parapet with merlons along the north edge, turned by `deg`.
void Parapet(PieceParts& p, const Style& st, float deg, bool trimStart, bool trimEnd, uint32_t seed) {
  const float t = 0.45f, y0 = kFloorTop, low = kFloorTop + 0.42f, top = kFloorTop + kParapet;
  float a0 = trimStart ? -kHalf + t : -kHalf, a1 = trimEnd ? kHalf - t : kHalf;
  p.body.SetTransform(RotateY(deg));
  p.body.uvRect = Atlas::kWall;
  p.body.color = st.wall;
  p.body.Box({a0, y0, kHalf - t}, {a1, low, kHalf}, 0.0f, 4);
  p.body.uvRect = Atlas::kPlain;
  for (int i = 0; i < 3; ++i) {
    float c = -1.65f + 1.65f * static_cast<float>(i);
    float x0 = std::max(a0, c - 0.42f), x1 = std::min(a1, c + 0.42f);
    if (st.ruin && Rand01(seed, 90u + static_cast<uint32_t>(i)) < 0.3f) continue;  // a fallen merlon
    p.body.color = st.ruin ? LerpColor(st.cap, st.grass, 0.3f * Rand01(seed, 95u + static_cast<uint32_t>(i))) : st.cap;
    p.body.Box({x0, low, kHalf - t}, {x1, top, kHalf}, 0.05f);
  }
  p.body.ResetTransform();
  p.solids.push_back(Turned({{a0, y0, kHalf - t}, {a1, top, kHalf}, "Parapet"}, deg));
}

void ParapetPost(PieceParts& p, const Style& st, float deg) {
  const float t = 0.45f, y0 = kFloorTop, top = kFloorTop + kParapet;
  p.body.SetTransform(RotateY(deg));
  p.body.uvRect = Atlas::kPlain;
  p.body.color = st.cap;
  p.body.Box({kHalf - t, y0, kHalf - t}, {kHalf, top + 0.1f, kHalf}, 0.06f);
  p.body.ResetTransform();
  p.solids.push_back(Turned({{kHalf - t, y0, kHalf - t}, {kHalf, top, kHalf}, "Post"}, deg));
}

// A torch in a bracket on the north wall (canonical), its flame glowing and lit.
void Torch(PieceParts& p, float deg, float along = 0.0f) {
  const float z = kHalf - kWallThick;
  const float y = kFloorTop + 2.3f;
  ck::Matrix4 r = RotateY(deg);
  p.body.SetTransform(r);
  p.body.uvRect = Atlas::kPlain;
  p.body.color = pal::kIron;
  p.body.Box({along - 0.14f, y - 0.5f, z - 0.08f}, {along + 0.14f, y - 0.2f, z});
  p.body.Box({along - 0.05f, y - 0.42f, z - 0.38f}, {along + 0.05f, y - 0.34f, z - 0.06f});
  p.body.color = pal::kWoodDark;
  p.body.Frustum({along, y - 0.55f, z - 0.36f}, 0.05f, 0.09f, 0.5f, 6);
  p.body.color = pal::kIron;
  p.body.Frustum({along, y - 0.08f, z - 0.36f}, 0.11f, 0.14f, 0.12f, 6, false);
  p.body.ResetTransform();
  p.glow.SetTransform(r);
  p.glow.color = Color(1.0f, 0.75f, 0.3f, 1);
  p.glow.Cone({along, y + 0.02f, z - 0.36f}, 0.12f, 0.42f, 6);
  p.glow.color = Color(1.0f, 0.95f, 0.6f, 1);
  p.glow.Cone({along, y + 0.02f, z - 0.36f}, 0.06f, 0.24f, 5);
  p.glow.ResetTransform();
  Vector3 at = Vector3(r * ck::Vector4(along, y + 0.25f, z - 0.7f, 1));
  p.lights.push_back({at, pal::kTorchLight, 1.5f, 11.0f, "Torch"});
  p.emitters.push_back({Vector3(r * ck::Vector4(along, y + 0.06f, z - 0.36f, 1)), "TorchFlame"});
  p.emitters.push_back({Vector3(r * ck::Vector4(along, y + 0.3f, z - 0.36f, 1)), "TorchSparks"});
}

// Loose stones by a wall, so floors are not all alike.
void Rubble(PieceParts& p, const Style& st, uint32_t seed) {
  p.body.uvRect = Atlas::kPlain;
  int n = Rand01(seed, 7) < 0.4f ? 1 : 0;
  for (int i = 0; i < n; ++i) {
    // Near a corner, where loose stones gather.
    float x =
        (Rand01(seed, 100u + static_cast<uint32_t>(i)) < 0.5f ? -1.0f : 1.0f) * (1.4f + 0.3f * Rand01(seed, 110u));
    float z =
        (Rand01(seed, 200u + static_cast<uint32_t>(i)) < 0.5f ? -1.0f : 1.0f) * (1.4f + 0.3f * Rand01(seed, 210u));
    float s = 0.08f + 0.1f * Rand01(seed, 300u + static_cast<uint32_t>(i));
    p.body.color = LerpColor(st.skirt, st.cap, Rand01(seed, 400u + static_cast<uint32_t>(i)));
    p.body.SetTransform(Translate({x, kFloorTop, z}) * RotateY(90.0f * Rand01(seed, 500u + static_cast<uint32_t>(i))));
    p.body.Box({-s, 0, -s * 0.8f}, {s, s * 0.9f, s * 0.8f}, s * 0.35f);
  }
  p.body.ResetTransform();
}

// Turf: the slab of a green (meadow) cell. No flagstone joints, so a lawn does not read as a
// grid: a mottled sward with darker patches of clover and moss and tufts of longer grass. The
// cell's green tint (see PieceTint) makes it grass; these are the tones under it.
void TurfSlab(PieceParts& p, const Style& st, uint32_t seed) {
  const float bottom = kFloorTop - kSlabDepth;
  p.body.uvRect = Atlas::kPlain;
  p.body.color = Color(0.86f, 0.80f, 0.62f, 1);
  p.body.Box({-kHalf, bottom, -kHalf}, {kHalf, kFloorTop, kHalf}, 0.0f, 1 | 2 | 4 | 16 | 32);
  p.body.uvRect = Atlas::kWall;
  p.body.color = st.wall;
  p.body.Box({-kHalf, bottom, -kHalf}, {kHalf, kFloorTop, kHalf}, 0.0f, 4 | 8);
  p.Solid({-kHalf, bottom, -kHalf}, {kHalf, kFloorTop, kHalf}, "Slab");
  p.body.uvRect = Atlas::kPlain;
  // Low rounded patches a hair above the sward: moss and clover a shade darker, dry grass a
  // shade paler; never far from the sward's own tone, so they mottle rather than pave.
  for (int i = 0; i < 6; ++i) {
    const float x = -1.9f + 3.8f * Rand01(seed, 600u + static_cast<uint32_t>(i));
    const float z = -1.9f + 3.8f * Rand01(seed, 610u + static_cast<uint32_t>(i));
    const float r = 0.3f + 0.5f * Rand01(seed, 620u + static_cast<uint32_t>(i));
    const float tone = Rand01(seed, 630u + static_cast<uint32_t>(i));
    p.body.color = tone < 0.6f ? Color(0.74f, 0.72f, 0.56f, 1) : Color(0.94f, 0.86f, 0.62f, 1);
    p.body.Frustum({x, kFloorTop, z}, r, r * 0.92f, 0.004f + 0.002f * static_cast<float>(i), 7);
  }
  // Tufts of longer grass: three thin blades each.
  for (int i = 0; i < 10; ++i) {
    const float x = -2.1f + 4.2f * Rand01(seed, 700u + static_cast<uint32_t>(i));
    const float z = -2.1f + 4.2f * Rand01(seed, 710u + static_cast<uint32_t>(i));
    const float h = 0.14f + 0.22f * Rand01(seed, 720u + static_cast<uint32_t>(i));
    p.body.color = LerpColor(Color(0.80f, 0.78f, 0.58f, 1), Color(0.98f, 0.92f, 0.64f, 1),
                             Rand01(seed, 730u + static_cast<uint32_t>(i)));
    p.body.Cone({x, kFloorTop, z}, 0.05f, h, 3);
    p.body.Cone({x + 0.07f, kFloorTop, z - 0.04f}, 0.04f, h * 0.75f, 3);
    p.body.Cone({x - 0.05f, kFloorTop, z + 0.06f}, 0.04f, h * 0.6f, 3);
  }
}

enum class Look { Ground, Raised, Meadow };

PieceParts FloorShape(const Style& st, int shape, Look look) {
  PieceParts p;
  const Around& a = Shapes()[shape];
  uint32_t seed = st.seed * 1000u + static_cast<uint32_t>(shape) * 7u + (look == Look::Raised ? 3u : 0u);
  if (look == Look::Meadow)
    TurfSlab(p, st, seed);
  else
    Slab(p, st);
  bool wallN = !a.n, wallS = !a.s, wallE = !a.e, wallW = !a.w;
  auto side = [&](bool has, float deg, bool ts, bool te, uint32_t k) {
    if (!has) return;
    if (look != Look::Raised)
      Wall(p, st, deg, ts, te, seed + k);
    else
      Parapet(p, st, deg, ts, te, seed + k);
  };
  side(wallN, 0, false, false, 1);
  side(wallS, 180, false, false, 2);
  side(wallE, 90, wallN, wallS, 3);
  side(wallW, 270, wallS, wallN, 4);
  // Corner posts where both sides are open but the diagonal cell is rock.
  auto post = [&](bool need, float deg) {
    if (!need) return;
    if (look != Look::Raised)
      Post(p, st, deg);
    else
      ParapetPost(p, st, deg);
  };
  post(a.n && a.e && !a.ne, 0);
  post(a.s && a.e && !a.se, 90);
  post(a.s && a.w && !a.sw, 180);
  post(a.n && a.w && !a.nw, 270);
  if (look != Look::Raised) {
    int open = a.n + a.s + a.e + a.w;
    if (open == 1) {  // a dead end: a torch on its back wall
      float deg = a.s ? 0.0f : a.n ? 180.0f : a.w ? 90.0f : 270.0f;
      Torch(p, deg);
    }
    Rubble(p, st, seed);
  }
  return p;
}

// ---- Special pieces --------------------------------------------------------------------------

PieceParts PlainFloor(const Style& st) {
  PieceParts p;
  Slab(p, st);
  return p;
}

PieceParts Grass(const Style& st) {
  PieceParts p;
  p.body.uvRect = Atlas::kPlain;
  p.body.color = Color(0.86f, 0.80f, 0.62f, 1);  // the meadow's sward (see TurfSlab)
  p.body.Box({-kHalf, kFloorTop - kSlabDepth, -kHalf}, {kHalf, kFloorTop, kHalf}, 0.0f, 4);
  p.Solid({-kHalf, kFloorTop - kSlabDepth, -kHalf}, {kHalf, kFloorTop, kHalf}, "Slab");
  for (int i = 0; i < 9; ++i) {
    float x = -2.0f + 4.0f * Rand01(st.seed + 77u, static_cast<uint32_t>(i));
    float z = -2.0f + 4.0f * Rand01(st.seed + 78u, static_cast<uint32_t>(i));
    float h = 0.25f + 0.3f * Rand01(st.seed + 79u, static_cast<uint32_t>(i));
    p.body.color = LerpColor(Color(0.80f, 0.78f, 0.58f, 1), Color(0.98f, 0.92f, 0.64f, 1),
                             Rand01(st.seed + 80u, static_cast<uint32_t>(i)));
    p.body.Cone({x, kFloorTop, z}, 0.14f, h, 4);
    p.body.Cone({x + 0.12f, kFloorTop, z + 0.05f}, 0.1f, h * 0.7f, 4);
  }
  return p;
}

// The block under a raised cell: from the ground up to the raised floor, bricked like a wall.
PieceParts WallBlock(const Style& st) {
  PieceParts p;
  const float y0 = -kLevelStep - 0.3f, ground = kGroundSurfaceY - kRaisedPieceY;  // -2.2275
  p.body.uvRect = Atlas::kWall;
  p.body.color = st.wall;
  p.body.Box({-kHalf, y0, -kHalf}, {kHalf, -kSlabDepth, kHalf}, 0.0f, 4 | 8);
  p.body.uvRect = Atlas::kPlain;
  p.body.color = st.skirt;
  p.body.Box({-kHalf - 0.12f, ground, -kHalf - 0.12f}, {kHalf + 0.12f, ground + 0.32f, kHalf + 0.12f}, 0.04f, 4 | 8);
  if (!st.ruin) {  // a string course under the raised floor
    p.body.color = st.cap;
    p.body.Box({-kHalf - 0.06f, -kSlabDepth - 0.16f, -kHalf - 0.06f}, {kHalf + 0.06f, -kSlabDepth, kHalf + 0.06f}, 0.0f,
               4 | 8);
  }
  p.Solid({-kHalf, y0, -kHalf}, {kHalf, -kSlabDepth, kHalf}, "Block");
  return p;
}

// Corner columns under lifted cells; lower2 adds arches between them (a viaduct on straight runs).
PieceParts Columns(const Style& st, float top, bool arches) {
  PieceParts p;
  const float c = kHalf - 0.55f, r = 0.5f;
  for (int i = 0; i < 4; ++i) {
    float x = (i & 1) ? c : -c, z = (i & 2) ? c : -c;
    p.body.uvRect = Atlas::kPlain;
    p.body.color = st.skirt;
    p.body.Box({x - r - 0.1f, 0, z - r - 0.1f}, {x + r + 0.1f, 0.5f, z + r + 0.1f}, 0.06f);
    p.body.uvRect = Atlas::kWall;
    p.body.color = st.pilaster;
    p.body.Box({x - r, 0.5f, z - r}, {x + r, top - 0.4f, z + r}, 0.12f);
    p.body.uvRect = Atlas::kPlain;
    p.body.color = st.cap;
    p.body.Box({x - r - 0.12f, top - 0.4f, z - r - 0.12f}, {x + r + 0.12f, top, z + r + 0.12f}, 0.06f);
    p.Solid({x - r, 0, z - r}, {x + r, top, z + r}, "Column");
  }
  if (arches) {
    // A round arch on each side, springing from the columns' inner faces.
    p.body.uvRect = Atlas::kWall;
    p.body.color = st.wall;
    const float w = 2.0f * (c - r), ra = w * 0.5f;
    const float crown = 0.3f, spring = top - 0.4f - ra - crown;
    for (int i = 0; i < 4; ++i) {
      p.body.SetTransform(RotateY(90.0f * static_cast<float>(i)));
      p.body.Arch(0, c, w, 0.5f, 0.5f + ra + crown, 0.6f, spring - 0.5f, 6);
      p.body.ResetTransform();
    }
  }
  return p;
}

// The short foundation under stairs and raised basins: a plain bricked block.
PieceParts Foundation(const Style& st) {
  PieceParts p;
  const float top = 2.475f;
  p.body.uvRect = Atlas::kWall;
  p.body.color = st.wall;
  p.body.Box({-kHalf, 0, -kHalf}, {kHalf, top, kHalf}, 0.0f, 4);
  p.Solid({-kHalf, 0, -kHalf}, {kHalf, top, kHalf}, "Block");
  return p;
}

// Stairs rising towards +z (north) from the ground floor to the raised floor.
PieceParts StairsPiece(const Style& st) {
  PieceParts p;
  p.body.uvRect = Atlas::kFloor;
  p.body.color = st.floor;
  p.body.Box({-kHalf, kFloorTop - kSlabDepth, -kHalf}, {kHalf, kFloorTop, kHalf}, 0.0f, 4);
  const int steps = 8;
  const float rise = kLevelStep;
  float d = kCell / static_cast<float>(steps), h = rise / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) {
    float z0 = -kHalf + d * static_cast<float>(i);
    float y1 = kFloorTop + h * static_cast<float>(i + 1);
    p.body.uvRect = Atlas::kWall;
    p.body.color = st.wall;
    p.body.Box({-kHalf, kFloorTop, z0}, {kHalf, y1 - 0.08f, z0 + d}, 0.0f, 4 | 8 | (i + 1 < steps ? 32 : 0));
    p.body.uvRect = Atlas::kPlain;
    p.body.color = (i % 2) ? st.cap : LerpColor(st.cap, st.floor, 0.5f);
    p.body.Box({-kHalf, y1 - 0.08f, z0 - 0.06f}, {kHalf, y1, z0 + d}, 0.0f, 4);
  }
  // Slim stringers with newel posts at the foot.
  p.body.uvRect = Atlas::kPlain;
  p.body.color = st.pilaster;
  for (float x : {-kHalf + 0.1f, kHalf - 0.1f}) {
    p.body.SetTransform(Translate({x, 0, 0}));
    p.body.Ramp(-0.1f, 0.1f, -kHalf, kHalf, kFloorTop + 0.25f, rise);
    p.body.Box({-0.14f, kFloorTop, -kHalf}, {0.14f, kFloorTop + 0.9f, -kHalf + 0.28f}, 0.05f);
    p.body.ResetTransform();
  }
  p.Solid({-kHalf, kFloorTop - kSlabDepth, -kHalf}, {kHalf, kFloorTop, kHalf}, "Slab");
  return p;
}

// A rope-and-plank bridge on the raised level running north-south (turned for east-west). The
// ground under it is a walkway: a wizard's eye there stands 1.825 above the ground, 0.4 below
// the raised floor, so the deck is thin (planks on two slim stringers at its edges, kDeckDepth
// in all) and nothing of it hangs lower.
PieceParts Bridge(const Style& st, bool eastWest) {
  PieceParts p;
  const float top = kRaisedSurfaceY - kUpperPieceY;  // 0.4525
  const float w = 1.7f, plank = 0.1f;
  ck::Matrix4 r = eastWest ? RotateY(90) : ck::Matrix4(1.0f);
  p.body.SetTransform(r);
  p.body.uvRect = Atlas::kWood;
  for (int i = 0; i < 10; ++i) {
    float z0 = -kHalf + 0.5f * static_cast<float>(i);
    p.body.color = LerpColor(st.wood, pal::kWoodDark, 0.35f * Rand01(st.seed + 9u, static_cast<uint32_t>(i)));
    p.body.Box({-w, top - plank, z0 + 0.02f}, {w, top, z0 + 0.48f}, 0.03f);
  }
  p.body.color = pal::kWoodDark;
  for (float x : {-w + 0.12f, w - 0.12f})
    p.body.Box({x - 0.12f, top - kDeckDepth, -kHalf}, {x + 0.12f, top - plank, kHalf});
  for (float x : {-w, w}) {
    for (float z : {-kHalf + 0.25f, 0.0f, kHalf - 0.25f})
      p.body.Box({x - 0.09f, top - kDeckDepth, z - 0.09f}, {x + 0.09f, top + 1.0f, z + 0.09f});
    p.body.color = st.wood;
    p.body.Box({x - 0.06f, top + 0.88f, -kHalf}, {x + 0.06f, top + 0.98f, kHalf});
    p.body.color = pal::kWoodDark;
  }
  p.body.ResetTransform();
  auto solid = [&](const BoxSpec& b) { p.solids.push_back(eastWest ? Turned(b, 90) : b); };
  solid({{-w, top - kDeckDepth, -kHalf}, {w, top, kHalf}, "Deck"});
  solid({{-w - 0.1f, top, -kHalf}, {-w + 0.1f, top + 1.0f, kHalf}, "Rail"});
  solid({{w - 0.1f, top, -kHalf}, {w + 0.1f, top + 1.0f, kHalf}, "Rail"});
  return p;
}

// A standing candelabrum with three candles near the wall (local -x).
PieceParts Candelabrum(const Style& st) {
  PieceParts p;
  const float f = kUpperFloorLocal;
  const float x = -1.45f;
  const ck::Matrix4 tall = Translate({x, f, 0}) * Scale(Vector3(1.4f)) * Translate({-x, -f, 0});
  p.body.SetTransform(tall);
  p.glow.SetTransform(tall);
  p.body.uvRect = Atlas::kPlain;
  p.body.color = pal::kIron;
  p.body.Frustum({x, f, 0}, 0.45f, 0.2f, 0.18f, 8);
  p.body.Cylinder({x, f + 0.18f, 0}, 0.06f, 1.45f, 6);
  p.body.Box({x - 0.05f, f + 1.55f, -0.62f}, {x + 0.05f, f + 1.63f, 0.62f});
  for (float z : {-0.6f, 0.0f, 0.6f}) {
    float hz = (z == 0.0f) ? 0.18f : 0.0f;
    p.body.color = pal::kIron;
    p.body.Frustum({x, f + 1.6f + hz, z}, 0.12f, 0.15f, 0.07f, 6);
    p.body.color = pal::kCandle;
    p.body.Cylinder({x, f + 1.67f + hz, z}, 0.07f, 0.34f, 6);
    p.glow.color = Color(1.0f, 0.8f, 0.35f, 1);
    p.glow.Cone({x, f + 2.03f + hz, z}, 0.06f, 0.2f, 5);
  }
  (void)st;
  p.body.ResetTransform();
  p.glow.ResetTransform();
  p.lights.push_back({{x + 0.4f, f + 3.1f, 0}, Color(1.0f, 0.7f, 0.4f, 1), 1.2f, 11.0f, "Candle"});
  p.Solid({x - 0.4f, f, -0.4f}, {x + 0.4f, f + 2.4f, 0.4f}, "Stand");
  return p;
}

// Fireball-only cells: glyph plates with a floating crystal.
PieceParts SpecialCell(const Style& st, int kind) {
  PieceParts p;
  static const Color tints[3] = {{0.7f, 0.45f, 1.0f, 1}, {1.0f, 0.7f, 0.25f, 1}, {0.35f, 0.95f, 1.0f, 1}};
  const Color c = tints[(kind - 1) % 3];
  p.body.uvRect = Atlas::kPlain;
  p.body.color = st.cap;
  p.body.Frustum({0, kFloorTop, 0}, 1.5f, 1.35f, 0.1f, 10);
  p.glow.color = c;
  p.glow.Cylinder({0, kFloorTop + 0.1f, 0}, 1.15f, 0.02f, 10);
  if (kind == 1) {  // portal: a ring of five stones
    for (int i = 0; i < 5; ++i) {
      float a = 2.0f * ck::kPi * static_cast<float>(i) / 5.0f;
      p.body.color = st.pilaster;
      p.body.Box({1.35f * std::cos(a) - 0.15f, kFloorTop, 1.35f * std::sin(a) - 0.15f},
                 {1.35f * std::cos(a) + 0.15f, kFloorTop + 0.6f, 1.35f * std::sin(a) + 0.15f}, 0.05f);
    }
  } else if (kind == 2) {  // a turning arrow
    p.glow.color = LerpColor(c, Color::White(), 0.3f);
    p.glow.Prism(
        {{-0.9f, -0.15f}, {0.3f, -0.15f}, {0.3f, -0.45f}, {0.95f, 0.0f}, {0.3f, 0.45f}, {0.3f, 0.15f}, {-0.9f, 0.15f}},
        kFloorTop + 0.12f, kFloorTop + 0.16f);
  } else {  // a mirror shield
    p.body.color = pal::kSilver;
    p.body.Box({-0.9f, kFloorTop, -0.08f}, {0.9f, kFloorTop + 1.5f, 0.08f}, 0.06f);
  }
  return p;  // the floating crystal is a part of its own (SpecialCrystal): its colours cycle
}

// The crystal that floats over a special cell, cycling red, blue, green.
std::shared_ptr<ck::Mesh> SpecialCrystal() {
  MeshBuilder b;
  b.color = Color::White();
  b.SetTransform(Translate({0, kFloorTop + 2.2f, 0}) * RotateY(45) * Scale({0.7f, 1.4f, 0.7f}));
  b.Sphere({0, 0, 0}, 0.28f, 4, 2);
  return b.Build();
}

// A brazier on three legs near the wall (local -x), its coals glowing: the fire of red, dark-red
// and dark-yellow rooms in place of the candelabrum. Its flames are particles; a wizard who
// stands at it gets burnt.
constexpr float kBrazierX = -1.45f;
constexpr float kBrazierBowl = 1.25f;  // the bowl's rim above the floor
PieceParts Brazier(const Style& st) {
  PieceParts p;
  const float f = kUpperFloorLocal, x = kBrazierX, rim = f + kBrazierBowl;
  p.body.uvRect = Atlas::kPlain;
  p.body.color = pal::kIron;
  for (int i = 0; i < 3; ++i) {
    const float a = 2.0f * ck::kPi * static_cast<float>(i) / 3.0f;
    p.body.SetTransform(Translate({x + 0.35f * std::cos(a), f, 0.35f * std::sin(a)}) * RotateY(-a * ck::kRad2Deg) *
                        RotateZ(-12));
    p.body.Box({-0.05f, 0, -0.05f}, {0.05f, kBrazierBowl - 0.2f, 0.05f});
  }
  p.body.ResetTransform();
  p.body.Frustum({x, rim - 0.35f, 0}, 0.25f, 0.62f, 0.35f, 10, false);
  p.body.Cylinder({x, rim - 0.02f, 0}, 0.64f, 0.06f, 10, false);
  p.glow.color = Color(1.0f, 0.45f, 0.1f, 1);
  p.glow.Frustum({x, rim - 0.12f, 0}, 0.55f, 0.5f, 0.1f, 8);
  p.glow.color = Color(1.0f, 0.8f, 0.35f, 1);
  for (int i = 0; i < 5; ++i) {
    const float a = 1.3f * static_cast<float>(i);
    p.glow.Cone({x + 0.25f * std::cos(a), rim - 0.05f, 0.25f * std::sin(a)}, 0.12f,
                0.35f + 0.1f * static_cast<float>(i % 2), 5);
  }
  (void)st;
  p.lights.push_back({{x + 0.5f, rim + 1.0f, 0}, Color(1.0f, 0.55f, 0.25f, 1), 1.6f, 12.0f, "Brazier"});
  p.emitters.push_back({{x, rim + 0.05f, 0}, "BrazierFlame"});
  p.Solid({x - 0.6f, f, -0.6f}, {x + 0.6f, rim, 0.6f}, "Stand");
  return p;
}

PieceParts Barrels(const Style& st) {
  PieceParts p;
  auto barrel = [&](float x, float z, float s) {
    p.body.uvRect = Atlas::kWood;
    p.body.color = st.wood;
    p.body.Frustum({x, kFloorTop, z}, 0.5f * s, 0.58f * s, 0.6f * s, 10, false);
    p.body.Frustum({x, kFloorTop + 0.6f * s, z}, 0.58f * s, 0.5f * s, 0.6f * s, 10, true);
    p.body.uvRect = Atlas::kPlain;
    p.body.color = st.iron;
    p.body.Cylinder({x, kFloorTop + 0.15f * s, z}, 0.54f * s, 0.08f * s, 10, false);
    p.body.Cylinder({x, kFloorTop + 0.95f * s, z}, 0.54f * s, 0.08f * s, 10, false);
    p.Solid({x - 0.55f * s, kFloorTop, z - 0.55f * s}, {x + 0.55f * s, kFloorTop + 1.2f * s, z + 0.55f * s}, "Barrel");
  };
  barrel(-0.6f, 0.4f, 1.2f);
  barrel(0.8f, -0.5f, 1.0f);
  barrel(0.7f, 0.9f, 0.8f);
  return p;
}

PieceParts Crate(const Style& st, float size, bool stack) {
  PieceParts p;
  auto crate = [&](const Vector3& c, float s, float yaw) {
    p.body.SetTransform(Translate(c) * RotateY(yaw));
    p.body.uvRect = Atlas::kWood;
    p.body.color = st.wood;
    p.body.Box({-s, 0, -s}, {s, 2 * s, s}, 0.04f);
    p.body.color = pal::kWoodDark;
    for (float e : {-1.0f, 1.0f}) {
      p.body.Box({-s - 0.03f, 0, e * s - 0.12f}, {s + 0.03f, 0.14f, e * s + 0.12f});
      p.body.Box({-s - 0.03f, 2 * s - 0.14f, e * s - 0.12f}, {s + 0.03f, 2 * s, e * s + 0.12f});
    }
    p.body.ResetTransform();
    BoxSpec b{{c.x - s * 1.3f, c.y, c.z - s * 1.3f}, {c.x + s * 1.3f, c.y + 2 * s, c.z + s * 1.3f}, "Crate"};
    p.solids.push_back(b);
  };
  crate({0.3f, kFloorTop, 0.2f}, size, 8);
  if (stack) {
    crate({-1.0f, kFloorTop, -0.8f}, size * 0.8f, -14);
    crate({0.35f, kFloorTop + 2 * size, 0.25f}, size * 0.7f, 25);
  }
  return p;
}

// The treasure chest ("Pillar"): a body in the geometry group; the lid is a fire trigger.
PieceParts ChestBody(const Style& st) {
  PieceParts p;
  (void)st;
  p.body.uvRect = Atlas::kWood;
  p.body.color = Color(0.72f, 0.4f, 0.22f, 1);
  p.body.Box({-0.9f, kFloorTop, -0.6f}, {0.9f, kFloorTop + 0.8f, 0.6f}, 0.05f);
  p.body.uvRect = Atlas::kPlain;
  p.body.color = pal::kGoldDark;
  for (float x : {-0.7f, 0.7f})
    p.body.Box({x - 0.07f, kFloorTop - 0.01f, -0.63f}, {x + 0.07f, kFloorTop + 0.82f, 0.63f});
  p.body.Box({-0.12f, kFloorTop + 0.45f, 0.6f}, {0.12f, kFloorTop + 0.75f, 0.66f});
  p.Solid({-0.9f, kFloorTop, -0.6f}, {0.9f, kFloorTop + 1.2f, 0.6f}, "Chest");
  return p;
}

std::shared_ptr<ck::Mesh> ChestLid(bool open) {
  MeshBuilder b;
  b.uvRect = Atlas::kWood;
  b.color = Color(0.72f, 0.4f, 0.22f, 1);
  if (open)
    b.SetTransform(Translate({0, kFloorTop + 0.8f, -0.6f}) * RotateX(-105) * Translate({0, -(kFloorTop + 0.8f), 0.6f}));
  b.Box({-0.92f, kFloorTop + 0.8f, -0.62f}, {0.92f, kFloorTop + 1.15f, 0.62f}, 0.12f);
  b.color = pal::kGoldDark;
  for (float x : {-0.7f, 0.7f}) b.Box({x - 0.07f, kFloorTop + 0.8f, -0.64f}, {x + 0.07f, kFloorTop + 1.17f, 0.64f});
  return b.Build();
}

// The key's plinth: placed 0.3 above the floor piece, so its floor is kPlinthFloorLocal below it.
PieceParts PlinthPiece(const Style& st) {
  PieceParts p;
  const float f = kPlinthFloorLocal;
  p.body.uvRect = Atlas::kPlain;
  p.body.color = st.skirt;
  p.body.Box({-0.8f, f, -0.8f}, {0.8f, f + 0.18f, 0.8f}, 0.05f);
  p.body.uvRect = Atlas::kWall;
  p.body.color = st.pilaster;
  p.body.Box({-0.45f, f + 0.18f, -0.45f}, {0.45f, f + 0.85f, 0.45f}, 0.1f);
  p.body.uvRect = Atlas::kPlain;
  p.body.color = st.cap;
  p.body.Box({-0.62f, f + 0.85f, -0.62f}, {0.62f, f + 0.97f, 0.62f}, 0.05f);
  p.glow.color = Color(1.0f, 0.85f, 0.45f, 1);
  p.glow.Cylinder({0, f + 0.97f, 0}, 0.35f, 0.01f, 8);
  p.Solid({-0.8f, f, -0.8f}, {0.8f, f + 0.97f, 0.8f}, "Plinth");
  return p;
}

// Trees: a round oak, a pine, a tall birch, a dead tree and a bush.
PieceParts TreePiece(const Style& st, int kind) {
  PieceParts p;
  const float y0 = kFloorTop;
  uint32_t seed = st.seed * 31u + static_cast<uint32_t>(kind);
  p.body.uvRect = Atlas::kPlain;
  Color leaf = st.ruin ? Color(0.55f, 0.78f, 0.38f, 1) : Color(0.45f, 0.72f, 0.42f, 1);
  Color bark = Color(0.55f, 0.4f, 0.28f, 1);
  switch (kind) {
    case 0: {  // oak
      p.body.color = bark;
      p.body.Frustum({0, y0, 0}, 0.45f, 0.28f, 2.6f, 7);
      for (int i = 0; i < 5; ++i) {
        float a = 2.0f * ck::kPi * static_cast<float>(i) / 5.0f + Rand01(seed, static_cast<uint32_t>(i));
        Vector3 c(std::cos(a) * 0.9f, y0 + 3.3f + 0.6f * Rand01(seed, 10u + static_cast<uint32_t>(i)),
                  std::sin(a) * 0.9f);
        p.body.color = LerpColor(leaf, Color(0.65f, 0.85f, 0.45f, 1), Rand01(seed, 20u + static_cast<uint32_t>(i)));
        p.body.Sphere(c, 1.1f + 0.3f * Rand01(seed, 30u + static_cast<uint32_t>(i)), 7, 4);
      }
      p.body.color = leaf;
      p.body.Sphere({0, y0 + 4.3f, 0}, 1.4f, 7, 4);
      break;
    }
    case 1: {  // pine
      p.body.color = bark;
      p.body.Frustum({0, y0, 0}, 0.32f, 0.2f, 1.6f, 6);
      for (int i = 0; i < 4; ++i) {
        p.body.color =
            LerpColor(Color(0.3f, 0.58f, 0.42f, 1), Color(0.42f, 0.7f, 0.5f, 1), static_cast<float>(i) / 3.0f);
        float y = y0 + 1.2f + 1.15f * static_cast<float>(i);
        p.body.Cone({0, y, 0}, 1.9f - 0.38f * static_cast<float>(i), 1.9f, 8);
      }
      break;
    }
    case 2: {  // birch
      p.body.color = Color(0.92f, 0.9f, 0.85f, 1);
      p.body.Frustum({0, y0, 0}, 0.26f, 0.16f, 4.4f, 6);
      p.body.color = Color(0.25f, 0.25f, 0.25f, 1);
      for (int i = 0; i < 4; ++i)
        p.body.Cylinder({0, y0 + 0.6f + 0.9f * static_cast<float>(i), 0}, 0.235f - 0.02f * static_cast<float>(i), 0.1f,
                        6, false);
      p.body.color = Color(0.7f, 0.85f, 0.4f, 1);
      p.body.SetTransform(Translate({0, y0 + 4.2f, 0}) * Scale({1.0f, 1.5f, 1.0f}));
      p.body.Sphere({0, 0, 0}, 1.1f, 7, 4);
      p.body.ResetTransform();
      p.body.Sphere({0.5f, y0 + 3.4f, 0.3f}, 0.7f, 6, 3);
      break;
    }
    case 3: {  // dead tree
      p.body.color = Color(0.45f, 0.38f, 0.32f, 1);
      p.body.Frustum({0, y0, 0}, 0.4f, 0.18f, 3.6f, 6);
      for (int i = 0; i < 4; ++i) {
        float a = 90.0f * static_cast<float>(i) + 30.0f * Rand01(seed, static_cast<uint32_t>(i));
        p.body.SetTransform(Translate({0, y0 + 1.8f + 0.5f * static_cast<float>(i), 0}) * RotateY(a) * RotateZ(-55));
        p.body.Frustum({0, 0, 0}, 0.12f, 0.03f, 1.5f, 5);
        p.body.ResetTransform();
      }
      break;
    }
    default: {  // bush
      for (int i = 0; i < 4; ++i) {
        float a = 2.0f * ck::kPi * static_cast<float>(i) / 4.0f;
        p.body.color = LerpColor(leaf, Color(0.6f, 0.8f, 0.4f, 1), Rand01(seed, static_cast<uint32_t>(i)));
        p.body.Sphere({std::cos(a) * 0.7f, y0 + 0.7f, std::sin(a) * 0.7f}, 0.85f, 6, 4);
      }
      p.body.color = Color(0.95f, 0.4f, 0.45f, 1);
      for (int i = 0; i < 5; ++i) {
        float a = 1.3f * static_cast<float>(i);
        p.body.Sphere({std::cos(a) * 1.1f, y0 + 1.0f + 0.3f * std::sin(a * 2.0f), std::sin(a) * 1.1f}, 0.12f, 4, 2);
      }
    }
  }
  float r = kind == 4 ? 1.3f : 0.45f;
  p.Solid({-r, y0, -r}, {r, y0 + 4.0f, r}, "Trunk");
  return p;
}

// The exit: four standing stones around a rune circle and a beam of light.
PieceParts ExitPiece(const Style& st) {
  PieceParts p;
  Slab(p, st);
  const float c = kHalf - 0.7f;
  for (int i = 0; i < 4; ++i) {
    float x = (i & 1) ? c : -c, z = (i & 2) ? c : -c;
    p.body.uvRect = Atlas::kWall;
    p.body.color = st.pilaster;
    p.body.Box({x - 0.35f, kFloorTop, z - 0.35f}, {x + 0.35f, kFloorTop + 3.3f, z + 0.35f}, 0.1f);
    p.body.uvRect = Atlas::kPlain;
    p.body.color = st.cap;
    p.body.Box({x - 0.45f, kFloorTop + 3.3f, z - 0.45f}, {x + 0.45f, kFloorTop + 3.55f, z + 0.45f}, 0.08f);
    p.glow.color = Color(0.5f, 1.0f, 0.7f, 1);
    p.glow.Box({x - 0.37f, kFloorTop + 1.9f, z - 0.37f}, {x + 0.37f, kFloorTop + 2.1f, z + 0.37f});
    p.Solid({x - 0.35f, kFloorTop, z - 0.35f}, {x + 0.35f, kFloorTop + 3.55f, z + 0.35f}, "Stone");
  }
  p.glow.color = Color(0.45f, 1.0f, 0.65f, 1);
  p.glow.Cylinder({0, kFloorTop + 0.01f, 0}, 1.6f, 0.03f, 12);
  p.lights.push_back({{0, kFloorTop + 2.2f, 0}, Color(0.5f, 1.0f, 0.7f, 1), 1.3f, 11.0f, "ExitLight"});
  return p;
}

std::shared_ptr<ck::Mesh> ExitBeam() {
  MeshBuilder b;
  b.color = Color(0.6f, 1.0f, 0.8f, 1);
  b.Frustum({0, kFloorTop + 0.05f, 0}, 1.2f, 0.7f, 6.0f, 10, false);
  return b.Build();
}

// Water: a sheet just above the floor slab, with stone kerbs where the pool ends.
PieceParts WaterPiece(const Style& st, bool n, bool e, bool s, bool w) {
  PieceParts p;
  const float y = kFloorTop + 0.09f;
  p.water.uvUnit = 5.0f;
  p.water.color = Color::White();
  p.water.Quad({-kHalf, y, kHalf}, {kHalf, y, kHalf}, {kHalf, y, -kHalf}, {-kHalf, y, -kHalf});
  p.body.uvRect = Atlas::kPlain;
  p.body.color = st.cap;
  const float t = 0.35f, h = kFloorTop + 0.26f;
  if (!n) p.body.Box({-kHalf, kFloorTop, kHalf - t}, {kHalf, h, kHalf}, 0.05f);
  if (!s) p.body.Box({-kHalf, kFloorTop, -kHalf}, {kHalf, h, -kHalf + t}, 0.05f);
  if (!e) p.body.Box({kHalf - t, kFloorTop, -kHalf + (s ? 0 : t)}, {kHalf, h, kHalf - (n ? 0 : t)}, 0.05f);
  if (!w) p.body.Box({-kHalf, kFloorTop, -kHalf + (s ? 0 : t)}, {-kHalf + t, h, kHalf - (n ? 0 : t)}, 0.05f);
  // Lily pads and a stone or two.
  p.body.color = Color(0.5f, 0.8f, 0.45f, 1);
  uint32_t seed = st.seed * 5u + (n ? 1u : 0u) + (e ? 2u : 0u) + (s ? 4u : 0u) + (w ? 8u : 0u);
  for (int i = 0; i < 2; ++i) {
    float x = -1.4f + 2.8f * Rand01(seed, static_cast<uint32_t>(i)),
          z = -1.4f + 2.8f * Rand01(seed, 9u + static_cast<uint32_t>(i));
    p.body.Cylinder({x, y + 0.005f, z}, 0.3f, 0.02f, 6);
  }
  return p;
}

// A raised basin (water on the raised level).
PieceParts Basin(const Style& st) {
  PieceParts p;
  Slab(p, st);
  const float y = kFloorTop + 0.35f;
  p.water.Quad({-kHalf + 0.4f, y, kHalf - 0.4f}, {kHalf - 0.4f, y, kHalf - 0.4f}, {kHalf - 0.4f, y, -kHalf + 0.4f},
               {-kHalf + 0.4f, y, -kHalf + 0.4f});
  p.body.uvRect = Atlas::kPlain;
  p.body.color = st.cap;
  const float t = 0.4f, h = kFloorTop + 0.6f;
  p.body.Box({-kHalf, kFloorTop, kHalf - t}, {kHalf, h, kHalf}, 0.06f);
  p.body.Box({-kHalf, kFloorTop, -kHalf}, {kHalf, h, -kHalf + t}, 0.06f);
  p.body.Box({kHalf - t, kFloorTop, -kHalf + t}, {kHalf, h, kHalf - t}, 0.06f);
  p.body.Box({-kHalf, kFloorTop, -kHalf + t}, {-kHalf + t, h, kHalf - t}, 0.06f);
  return p;
}

PieceParts ForceWallPiece() {
  PieceParts p;
  const float f = kUpperFloorLocal;
  p.body.uvRect = Atlas::kPlain;
  p.body.color = Color(0.35f, 0.38f, 0.5f, 1);
  p.body.Box({-kHalf + 0.2f, f, -kHalf + 0.2f}, {kHalf - 0.2f, f + 0.15f, kHalf - 0.2f});
  p.water.color = Color::White();
  // The field itself goes into the "water" mesh slot: drawn blended with the magic material.
  p.water.Box({-kHalf + 0.25f, f + 0.15f, -kHalf + 0.25f}, {kHalf - 0.25f, f + kWallHeight, kHalf - 0.25f}, 0.0f, 4);
  p.glow.color = Color(0.6f, 0.85f, 1.0f, 1);
  for (int i = 0; i < 4; ++i) {
    p.glow.SetTransform(RotateY(90.0f * static_cast<float>(i)));
    for (float x : {-1.5f, 0.0f, 1.5f})
      p.glow.Box({x - 0.04f, f + 0.15f, kHalf - 0.27f}, {x + 0.04f, f + kWallHeight, kHalf - 0.23f});
    p.glow.ResetTransform();
  }
  p.Solid({-kHalf, f, -kHalf}, {kHalf, f + kWallHeight, kHalf}, "Field");
  return p;
}

// ---- Door pieces -----------------------------------------------------------------------------
// Door pieces stand with their local z axis up (the root is turned -90 degrees about x), so the
// scene builder turns them about their forward axis and the opening slides the leaves along it.
// Geometry is authored upright (y up) and mapped into that frame.

const ck::Matrix4& Upright() {
  static const ck::Matrix4 m = RotateX(90);
  return m;
}
BoxSpec UprightBox(const BoxSpec& b) {
  Vector3 p0 = Vector3(Upright() * ck::Vector4(b.min, 1)), p1 = Vector3(Upright() * ck::Vector4(b.max, 1));
  return {glm::min(p0, p1), glm::max(p0, p1), b.name};
}

constexpr float kDoorHeight = 3.5f;
constexpr float kDoorHalfWidth = 1.95f;

// A sliding leaf stays inside its frame: the part of it that has slid up into the lintel (or
// down into the floor) is not drawn. The leaf's model spans from..to of the opening (door-height
// units, the door's z axis); its leaf ("Door1", "Door2") is what the opening moves along z.
class LeafInFrame : public ck::Behaviour {
 public:
  float across = 0, from = 0, to = 1;
  void LateUpdate() override {
    ck::Transform* leaf = transform().parent();
    if (!leaf) return;
    const float dz = leaf->localPosition().z;
    if (dz == seen_) return;
    seen_ = dz;
    const float lo = std::max(0.0f, from + dz), hi = std::min(1.0f, to + dz);
    auto* r = gameObject().GetComponent<ck::MeshRenderer>();
    if (hi - lo <= 1e-4f) {
      if (r) r->SetEnabled(false);
      return;
    }
    if (r) r->SetEnabled(true);
    const float s = (hi - lo) / (to - from);
    transform().SetLocalScale({1, 1, s});
    transform().SetLocalPosition({across, 0, lo - dz - s * from});
  }
  std::string DebugName() const override { return "LeafInFrame"; }

 private:
  float seen_ = 0;
};

PieceParts DoorFrame(const Style& st) {
  PieceParts p;
  const float f = kUpperFloorLocal;
  p.body.SetTransform(Upright());
  p.body.uvRect = Atlas::kWall;
  p.body.color = st.pilaster;
  for (float s : {-1.0f, 1.0f}) {
    float x0 = s < 0 ? -kHalf : kDoorHalfWidth, x1 = s < 0 ? -kDoorHalfWidth : kHalf;
    p.body.Box({x0, f, -0.45f}, {x1, f + kDoorHeight + 0.1f, 0.45f}, 0.08f);
    p.solids.push_back(UprightBox({{x0, f, -0.45f}, {x1, f + kDoorHeight + 0.6f, 0.45f}, "Jamb"}));
  }
  p.body.uvRect = Atlas::kPlain;
  p.body.color = st.cap;
  p.body.Box({-kHalf, f + kDoorHeight + 0.1f, -0.55f}, {kHalf, f + kDoorHeight + 0.6f, 0.55f}, 0.1f);
  p.body.Box({-0.35f, f + kDoorHeight - 0.05f, -0.62f}, {0.35f, f + kDoorHeight + 0.5f, 0.62f}, 0.1f);  // keystone
  p.body.color = st.skirt;
  p.body.Box({-kDoorHalfWidth, f - 0.02f, -0.5f}, {kDoorHalfWidth, f + 0.04f, 0.5f});  // threshold
  p.body.ResetTransform();
  p.solids.push_back(
      UprightBox({{-kHalf, f + kDoorHeight + 0.1f, -0.55f}, {kHalf, f + kDoorHeight + 0.6f, 0.55f}, "Lintel"}));
  return p;
}

// One leaf (the lower or upper half), in the door's own frame: x across, z up in units of the
// door's height (the "Door" object is scaled by kDoorHeight along z).
std::shared_ptr<ck::Mesh> DoorLeaf(int style, bool upper) {
  MeshBuilder b;
  b.SetTransform(Scale({1, 1, 1.0f / kDoorHeight}) * Upright());
  const float y0 = upper ? kDoorHeight * 0.5f : 0.0f, y1 = upper ? kDoorHeight : kDoorHeight * 0.5f;
  const float w = kDoorHalfWidth - 0.02f, t = 0.14f;
  Color band = style == 1 ? pal::kGold : style == 2 ? pal::kSilver : Color(0.8f, 0.55f, 0.3f, 1);
  if (style == 3) {  // a bronze grille
    b.uvRect = Atlas::kPlain;
    b.color = band;
    for (int i = 0; i <= 6; ++i) {
      float x = -w + 0.1f + (2 * w - 0.2f) * static_cast<float>(i) / 6.0f;
      b.Box({x - 0.07f, y0, -0.07f}, {x + 0.07f, y1, 0.07f});
    }
    b.Box({-w, y1 - 0.12f, -0.1f}, {w, y1, 0.1f});
    b.Box({-w, y0, -0.1f}, {w, y0 + 0.12f, 0.1f});
    return b.Build();
  }
  b.uvRect = Atlas::kWood;
  b.color = style == 1 ? Color(0.74f, 0.5f, 0.3f, 1) : Color(0.5f, 0.36f, 0.28f, 1);
  b.Box({-w, y0, -t}, {w, y1, t});
  b.uvRect = Atlas::kPlain;
  b.color = band;
  float by = upper ? y0 + 0.55f : y0 + 0.35f;
  b.Box({-w, by, -t - 0.03f}, {w, by + 0.14f, t + 0.03f});
  if (upper) {
    b.Box({-w, y1 - 0.2f, -t - 0.03f}, {w, y1 - 0.08f, t + 0.03f});
    // A little barred window.
    b.color = Color(0.12f, 0.1f, 0.1f, 1);
    b.Box({-0.35f, y0 + 0.82f, -t - 0.01f}, {0.35f, y0 + 1.0f, t + 0.01f});
  } else {
    b.color = band;
    b.Box({-0.1f, y1 - 0.25f, -t - 0.12f}, {0.1f, y1 - 0.05f, -t});  // ring handle plate
    b.Box({-0.1f, y1 - 0.25f, t}, {0.1f, y1 - 0.05f, t + 0.12f});
  }
  for (float x : {-w + 0.25f, w - 0.25f}) {
    b.color = band;
    b.Box({x - 0.06f, y0 + 0.1f, -t - 0.04f}, {x + 0.06f, y1 - 0.1f, -t});
    b.Box({x - 0.06f, y0 + 0.1f, t}, {x + 0.06f, y1 - 0.1f, t + 0.04f});
  }
  return b.Build();
}

// ---- Platform --------------------------------------------------------------------------------
// The platform's parts ("Floor/Plat" and "Colliders/PlatCol") stand at local height h / -10 in
// groups scaled so that the travel from -0.5 (raised) to -5 (lowered) is one floor step.
constexpr float kPlatScale = kLevelStep / 4.5f;

std::shared_ptr<ck::Mesh> PlatformDeck(const Style& st) {
  MeshBuilder b;
  b.SetTransform(Scale({1, 1.0f / kPlatScale, 1}));
  const float top = (kRaisedSurfaceY - kGroundPieceY) + 0.5f * kPlatScale;  // in scene units above Plat
  const float w = kHalf - 0.15f;
  b.uvRect = Atlas::kWood;
  b.color = st.wood;
  b.Box({-w, top - 0.35f, -w}, {w, top, w}, 0.06f);
  b.uvRect = Atlas::kPlain;
  b.color = st.iron;
  b.Box({-w - 0.02f, top - 0.3f, -w - 0.02f}, {w + 0.02f, top - 0.12f, w + 0.02f}, 0.0f, 4 | 8);
  for (float x : {-1.5f, 0.0f, 1.5f}) b.Box({x - 0.06f, top, -w}, {x + 0.06f, top + 0.02f, w});
  // The lifting ram under the deck (hidden below the floor when the platform is down).
  b.color = LerpColor(st.iron, Color::White(), 0.2f);
  b.Cylinder({0, top - 0.35f - kLevelStep, 0}, 0.6f, kLevelStep, 8, false);
  b.Cylinder({0, top - 0.35f - kLevelStep, 0}, 0.85f, 0.3f, 8);
  return b.Build();
}

// A guard rail along the deck's north edge (turned for the other sides): the game raises the
// rails of the sides that would drop a rider to the ground while the platform is up.
std::shared_ptr<ck::Mesh> PlatformRail(const Style& st) {
  MeshBuilder b;
  b.SetTransform(Scale({1, 1.0f / kPlatScale, 1}));
  const float top = (kRaisedSurfaceY - kGroundPieceY) + 0.5f * kPlatScale;
  const float w = kHalf - 0.15f;
  b.uvRect = Atlas::kPlain;
  b.color = st.iron;
  for (float x : {-w + 0.1f, 0.0f, w - 0.1f}) b.Box({x - 0.05f, top, w - 0.12f}, {x + 0.05f, top + 0.95f, w - 0.02f});
  b.color = st.wood;
  b.Box({-w, top + 0.85f, w - 0.14f}, {w, top + 0.97f, w});
  return b.Build();
}

std::shared_ptr<ck::Mesh> PlatformPosts(const Style& st) {
  MeshBuilder b;
  const float c = kHalf - 0.12f;
  for (int i = 0; i < 4; ++i) {
    float x = (i & 1) ? c : -c, z = (i & 2) ? c : -c;
    b.uvRect = Atlas::kPlain;
    b.color = st.iron;
    b.Box({x - 0.12f, kFloorTop - 0.2f, z - 0.12f}, {x + 0.12f, kFloorTop + kLevelStep + 1.0f, z + 0.12f}, 0.04f);
    b.color = pal::kGoldDark;
    b.Sphere({x, kFloorTop + kLevelStep + 1.1f, z}, 0.14f, 5, 3);
  }
  b.color = st.floor;
  b.uvRect = Atlas::kFloor;
  b.Box({-kHalf, kFloorTop - kSlabDepth, -kHalf}, {kHalf, kFloorTop - 0.4f, kHalf}, 0.0f, 4);  // the pit floor
  return b.Build();
}

// ---- Minimap markers ------------------------------------------------------------------------

std::shared_ptr<ck::Mesh> MarkerMesh(const Color& floor, int shape) {
  MeshBuilder b;
  b.color = floor;
  const float h = kHalf;
  b.Quad({-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h});
  if (shape >= 1 && shape <= 47) {
    const Around& a = Shapes()[shape];
    b.color = Color(0.2f, 0.18f, 0.16f, 1);
    const float t = 0.7f, y = 0.02f;
    auto strip = [&](float x0, float z0, float x1, float z1) {
      b.Quad({x0, y, z1}, {x1, y, z1}, {x1, y, z0}, {x0, y, z0});
    };
    if (!a.n) strip(-h, h - t, h, h);
    if (!a.s) strip(-h, -h, h, -h + t);
    if (!a.e) strip(h - t, -h, h, h);
    if (!a.w) strip(-h, -h, -h + t, h);
  }
  return b.Build();
}

// ---- Registration ----------------------------------------------------------------------------

struct SetRegistry {
  const Style* style;
  SetMaterials mats;
  std::map<std::string, LazyPiece> pieces;
};

std::vector<std::shared_ptr<ck::Material>>& SetBodies() {
  static std::vector<std::shared_ptr<ck::Material>> bodies;
  return bodies;
}

std::shared_ptr<SetRegistry> NewSet(const Style& st) {
  auto r = std::make_shared<SetRegistry>();
  r->style = &st;
  r->mats = MaterialsFor(st);
  SetBodies().push_back(r->mats.body);
  return r;
}

LazyPiece Piece(SetRegistry& reg, const std::string& key, std::function<PieceParts()> f) {
  auto& slot = reg.pieces[key];
  if (!slot) slot = MakeLazy(std::move(f));
  return slot;
}

using Decorate = std::function<void(ck::GameObject& root, const BuiltPiece& built, const SetMaterials& m)>;

void RegisterPieceAt(const std::string& path, std::shared_ptr<SetRegistry> reg, LazyPiece piece,
                     Decorate extra = nullptr) {
  ck::Resources::RegisterPrefab(path, [reg, piece, extra](ck::GameObject& root) {
    const BuiltPiece& b = piece->get();
    AttachPiece(root, b, reg->mats);
    if (extra) extra(root, b, reg->mats);
  });
}

void RegisterSet(const Style& st) {
  auto reg = NewSet(st);
  const std::string base = "Prefabs/" + st.set + "/";
  const Style* sp = &st;
  // Folders whose pieces look raised (the walkway on top of wall blocks): "wall" and "cyan".
  // Every other folder, and none, uses the ground look; "black" cells only look in their own.
  for (int s = 1; s <= 47; ++s) {
    std::string name = "floor" + std::to_string(s);
    auto ground = Piece(*reg, "g" + name, [sp, s] { return FloorShape(*sp, s, Look::Ground); });
    auto raised = Piece(*reg, "r" + name, [sp, s] { return FloorShape(*sp, s, Look::Raised); });
    RegisterPieceAt(base + name, reg, ground);
    RegisterPieceAt(base + "black/" + name, reg, ground);
    RegisterPieceAt(base + "wall/" + name, reg, raised);
    RegisterPieceAt(base + "cyan/" + name, reg, raised);
    // In the ruin, green ground cells are meadow: turf instead of flagstones.
    if (st.ruin)
      RegisterPieceAt(base + "green/" + name, reg,
                      Piece(*reg, "m" + name, [sp, s] { return FloorShape(*sp, s, Look::Meadow); }));
  }
  // Water shapes by which neighbours are water (N, E, S, W).
  struct WaterShape {
    int number;
    bool n, e, s, w;
  };
  static const WaterShape waters[] = {
      {84, false, false, false, false}, {83, false, false, false, true}, {80, true, false, false, false},
      {66, true, false, false, true},   {81, false, true, false, false}, {62, false, true, false, true},
      {65, true, true, false, false},   {82, false, false, true, false}, {64, false, false, true, true},
      {63, false, true, true, false},   {59, true, false, true, false}};
  for (const WaterShape& w : waters) {
    std::string name = "floor" + std::to_string(w.number);
    auto piece = Piece(*reg, name, [sp, w] { return WaterPiece(*sp, w.n, w.e, w.s, w.w); });
    // Over the north-west corner of a pool (water to the south and east) a dragonfly circles.
    Decorate fly = nullptr;
    if (w.number == 63)
      fly = [](ck::GameObject& root, const BuiltPiece&, const SetMaterials&) {
        ck::GameObject* lights = root.FindChild("Light");
        if (!lights) lights = AddChild(root, "Light");
        if (ck::GameObject* d = ck::Resources::Instantiate("Prefabs/DragonFly", &lights->transform()))
          d->transform().SetLocalPosition({kHalf, kFloorTop + 1.3f, -kHalf});
      };
    RegisterPieceAt(base + name, reg, piece, fly);
    RegisterPieceAt(base + "black/" + name, reg, piece, fly);
  }
  RegisterPieceAt(base + "floor61", reg, Piece(*reg, "basin", [sp] { return Basin(*sp); }));

  auto plain = Piece(*reg, "floor", [sp] { return PlainFloor(*sp); });
  RegisterPieceAt(base + "floor", reg, plain);
  RegisterPieceAt(base + "flat", reg, Piece(*reg, "flat", [sp] { return Grass(*sp); }));

  // Bases: a wall block under raised cells, in every colour folder (the base has no fallback).
  auto block = Piece(*reg, "base", [sp] { return WallBlock(*sp); });
  RegisterPieceAt(base + "base", reg, block);
  for (const std::string& sub : ColourFolders()) RegisterPieceAt(base + sub + "/base", reg, block);

  // Lower pieces: the foundation under stairs and basins; columns under lifted (cyan) cells.
  auto found = Piece(*reg, "foundation", [sp] { return Foundation(*sp); });
  RegisterPieceAt(base + "lower", reg, found);
  RegisterPieceAt(base + "lower2", reg, found);
  // Lower pieces stand at 1.2 (scene -9); columns reach the base of a cell lifted on the raised floor.
  const float columnTop = (0.253f - 0.3f) * -7.5f - kLevelStep - 1.2f * -7.5f;  // 7.125
  auto cols = Piece(*reg, "columns", [sp, columnTop] { return Columns(*sp, columnTop, false); });
  auto vault = Piece(*reg, "vault", [sp, columnTop] { return Columns(*sp, columnTop, true); });
  RegisterPieceAt(base + "cyan/lower", reg, cols);
  RegisterPieceAt(base + "cyan/lower2", reg, vault);

  RegisterPieceAt(base + "Stairs", reg, Piece(*reg, "stairs", [sp] { return StairsPiece(*sp); }),
                  [](ck::GameObject& root, const BuiltPiece&, const SetMaterials&) {
                    ck::GameObject* c = root.FindChild("Colliders");
                    if (c)
                      AddRampCollider(*c, {0, kFloorTop + kLevelStep * 0.5f, 0}, {kCell, kLevelStep, kCell}, {0, 0, 1});
                  });
  RegisterPieceAt(base + "bridge1", reg, Piece(*reg, "bridge1", [sp] { return Bridge(*sp, false); }));
  RegisterPieceAt(base + "bridge2", reg, Piece(*reg, "bridge2", [sp] { return Bridge(*sp, true); }));
  RegisterPieceAt(base + "CandleLight", reg, Piece(*reg, "candle", [sp] { return Candelabrum(*sp); }));
  // Rooms of fire keep braziers instead; the heat reaches from the bowl.
  auto brazier = Piece(*reg, "brazier", [sp] { return Brazier(*sp); });
  for (const char* sub : {"red/", "darkred/", "darkyellow/"})
    RegisterPieceAt(
        base + sub + "CandleLight", reg, brazier, [](ck::GameObject& root, const BuiltPiece&, const SetMaterials&) {
          ck::GameObject* lights = root.FindChild("Light");
          AddChild(*lights, "Heat", {kBrazierX, kUpperFloorLocal + kBrazierBowl, 0})->AddComponent<FireHitWiz>();
        });
  RegisterPieceAt(base + "Plinth", reg, Piece(*reg, "plinth", [sp] { return PlinthPiece(*sp); }));
  RegisterPieceAt(base + "floor300", reg, Piece(*reg, "barrels", [sp] { return Barrels(*sp); }));
  RegisterPieceAt(base + "Pillar3", reg, Piece(*reg, "crate", [sp] { return Crate(*sp, 0.55f, false); }));
  RegisterPieceAt(base + "Pillar2", reg, Piece(*reg, "crates", [sp] { return Crate(*sp, 0.65f, true); }));

  // The chest: its lid is a fire trigger; a fireball opens it and shows the gold inside.
  auto lidClosed = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([] { return ChestLid(false); });
  auto lidOpen = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([] { return ChestLid(true); });
  auto goldMesh = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([] {
    MeshBuilder g;
    g.color = pal::kGold;
    for (int i = 0; i < 7; ++i)
      g.Cylinder({-0.6f + 0.2f * static_cast<float>(i), kFloorTop + 0.78f, 0.1f * static_cast<float>(i % 3) - 0.1f},
                 0.16f, 0.05f, 6);
    return g.Build();
  });
  RegisterPieceAt(base + "Pillar", reg, Piece(*reg, "chest", [sp] { return ChestBody(*sp); }),
                  [lidClosed, lidOpen, goldMesh](ck::GameObject& root, const BuiltPiece&, const SetMaterials& m) {
                    ck::GameObject* lid = AddChild(root, "Chest");
                    ck::GameObject* trig = AddMeshChild(*lid, "TrigFire", lidClosed->get(), m.body);
                    AddBoxCollider(*trig, {0, kFloorTop + 0.8f, 0}, {2.0f, 1.0f, 1.5f}, true);
                    ck::GameObject* child = AddMeshChild(*lid, "Child", lidOpen->get(), m.body);
                    AddMeshChild(*child, "Gold", goldMesh->get(), m.glow);
                    child->SetActive(false);
                  });

  // Trees: a lone "Tree", and four more for green cells.
  for (int k = 0; k <= 4; ++k) {
    std::string name = k == 0 ? "Tree" : "Tree" + std::to_string(k);
    RegisterPieceAt(base + name, reg, Piece(*reg, name, [sp, k] { return TreePiece(*sp, k); }));
  }

  // Special cells: the fireball triggers "Spec1_collider" .. "Spec3_collider".
  auto crystal = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([] { return SpecialCrystal(); });
  for (int k = 1; k <= 3; ++k) {
    RegisterPieceAt(base + "WallSpec" + std::to_string(k), reg,
                    Piece(*reg, "special" + std::to_string(k), [sp, k] { return SpecialCell(*sp, k); }),
                    [k, crystal](ck::GameObject& root, const BuiltPiece&, const SetMaterials& m) {
                      ck::GameObject* gem =
                          AddMeshChild(*root.FindChild("Floor"), "_CombinedCrystal", crystal->get(), m.flame);
                      gem->AddComponent<RainBow>();
                      ck::GameObject* group = root.FindChild("Colliders");
                      ck::GameObject* t = AddChild(*group, "Spec" + std::to_string(k) + "_collider");
                      AddBoxCollider(*t, {0, kFloorTop + 1.6f, 0}, {3.0f, 3.2f, 3.0f}, true);
                    });
  }

  // The exit: "Colliders/Exit" is the trigger the wizard walks into.
  auto beam = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([] { return ExitBeam(); });
  RegisterPieceAt(base + "exit", reg, Piece(*reg, "exit", [sp] { return ExitPiece(*sp); }),
                  [beam](ck::GameObject& root, const BuiltPiece&, const SetMaterials& m) {
                    ck::GameObject* floor = root.FindChild("Floor");
                    auto mat = std::make_shared<ck::Material>(*m.magic);
                    mat->emission = Color::Clear();
                    mat->color = Color(0.7f, 1.0f, 0.85f, 0.38f);
                    AddMeshChild(*floor, "_CombinedBeam", beam->get(), mat);
                    ck::GameObject* group = root.FindChild("Colliders");
                    ck::GameObject* t = AddChild(*group, "Exit");
                    AddBoxCollider(*t, {0, kFloorTop + 1.6f, 0}, {2.4f, 3.2f, 2.4f}, true);
                  });

  // The force field: a wall of light, solid until a fireball takes it down.
  RegisterPieceAt(base + "ForceWall", reg, Piece(*reg, "force", [] { return ForceWallPiece(); }),
                  [](ck::GameObject& root, const BuiltPiece&, const SetMaterials& m) {
                    if (ck::GameObject* f = root.FindChild("Floor/_CombinedWater")) {
                      f->name = "_CombinedField";
                      f->GetComponent<ck::MeshRenderer>()->sharedMaterial = m.magic;
                    }
                  });

  // Doors: "Door" with leaves "Door1" (upper) and "Door2" (lower), each with its "DoorObj";
  // "DoorOpen" is the trigger the wizard touches to open it.
  for (int k = 1; k <= 3; ++k) {
    auto upper = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([k] { return DoorLeaf(k, true); });
    auto lower = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([k] { return DoorLeaf(k, false); });
    auto frame = Piece(*reg, "doorframe", [sp] { return DoorFrame(*sp); });
    ck::Resources::RegisterPrefab(base + "NewDoor" + std::to_string(k), [reg, frame, upper,
                                                                         lower](ck::GameObject& root) {
      root.transform().SetLocalRotation(ck::Euler(-90, 0, 0));
      AttachPiece(root, frame->get(), reg->mats);
      // The leaves hang on the hinge at one jamb: "Door" stands there, so a leaf turned about
      // its upright axis swings back against the wall and leaves the passage free, and a
      // leaf slid along it stays in its frame.
      const float w = kDoorHalfWidth - 0.02f;
      ck::GameObject* door = AddChild(root, "Door", {-w, 0, kUpperFloorLocal});
      door->transform().SetLocalScale({1, 1, kDoorHeight});
      for (int leaf = 1; leaf <= 2; ++leaf) {
        ck::GameObject* l = AddChild(*door, "Door" + std::to_string(leaf));
        bool isUpper = leaf == 1;
        ck::GameObject* obj = AddMeshChild(*l, "DoorObj", (isUpper ? upper : lower)->get(), reg->mats.body);
        obj->transform().SetLocalPosition({w, 0, 0});
        auto* clip = obj->AddComponent<LeafInFrame>();
        clip->across = w;
        clip->from = isUpper ? 0.5f : 0.0f;
        clip->to = isUpper ? 1.0f : 0.5f;
        // Door-local: x across, y = -(scene z), z up in door heights.
        AddBoxCollider(*obj, {0, 0, isUpper ? 0.75f : 0.25f}, {2 * w, 0.32f, 0.5f}, false);
      }
      ck::GameObject* open = AddChild(root, "DoorOpen");
      BoxSpec zone =
          UprightBox({{-kHalf, kUpperFloorLocal, -kHalf}, {kHalf, kUpperFloorLocal + kDoorHeight, kHalf}, "DoorOpen"});
      AddBoxCollider(*open, (zone.min + zone.max) * 0.5f, zone.max - zone.min, true);
    });
  }

  // The moving platform: "Floor/Plat" (deck) and "Colliders/PlatCol" (its body), resting down.
  auto deck = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([sp] { return PlatformDeck(*sp); });
  auto posts = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([sp] { return PlatformPosts(*sp); });
  auto rail = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([sp] { return PlatformRail(*sp); });
  ck::Resources::RegisterPrefab(base + "platform", [reg, deck, posts, rail](ck::GameObject& root) {
    ck::GameObject* floor = AddChild(root, "Floor");
    floor->transform().SetLocalScale({1, kPlatScale, 1});
    ck::GameObject* frame = AddMeshChild(*floor, "_PlatCombFrame", posts->get(), reg->mats.body);
    frame->transform().SetLocalScale({1, 1.0f / kPlatScale, 1});
    ck::GameObject* plat = AddMeshChild(*floor, "Plat", deck->get(), reg->mats.body);
    plat->transform().SetLocalPosition({0, -5.0f, 0});
    ck::GameObject* cols = AddChild(root, "Colliders");
    cols->transform().SetLocalScale({1, kPlatScale, 1});
    AddBoxCollider(*cols, {0, (kFloorTop - 0.5f) / kPlatScale, 0}, {kCell, 0.2f / kPlatScale, kCell}, false);
    ck::GameObject* pc = AddChild(*cols, "PlatCol", {0, -5.0f, 0});
    const float top = (kRaisedSurfaceY - kGroundPieceY) / kPlatScale + 0.5f;
    AddBoxCollider(*pc, {0, top - 0.2f / kPlatScale, 0}, {kCell - 0.3f, 0.4f / kPlatScale, kCell - 0.3f}, false);
    // Guard rails on the four sides, down until the game raises those of the open sides: a
    // model on the deck and a solid in its body, "RailN" (north, +z), "RailE", "RailS", "RailW".
    const char* sides[] = {"RailN", "RailE", "RailS", "RailW"};
    const float w = kHalf - 0.15f;
    for (int i = 0; i < 4; ++i) {
      ck::GameObject* model = AddMeshChild(*plat, sides[i], rail->get(), reg->mats.body);
      model->transform().SetLocalEulerAngles({0, 90.0f * static_cast<float>(i), 0});
      model->SetActive(false);
      ck::GameObject* solid = AddChild(*pc, sides[i]);
      solid->transform().SetLocalEulerAngles({0, 90.0f * static_cast<float>(i), 0});
      AddBoxCollider(*solid, {0, top + 0.5f / kPlatScale, w - 0.07f}, {2 * w, 1.0f / kPlatScale, 0.14f}, false);
      solid->SetActive(false);
    }
  });

  // Minimap markers: the explored floor 15 units below the level, walls drawn dark.
  auto mm =
      std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([] { return MarkerMesh(Color(0.55f, 0.55f, 0.6f, 1), 0); });
  auto mm2 =
      std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([] { return MarkerMesh(Color(0.85f, 0.85f, 0.8f, 1), 0); });
  auto markerMat = std::make_shared<ck::Material>();
  markerMat->unlit = true;
  ck::Resources::RegisterPrefab(
      base + "miniMap", [mm, markerMat](ck::GameObject& root) { AddMeshChild(root, "Marker", mm->get(), markerMat); });
  ck::Resources::RegisterPrefab(base + "miniMap2", [mm2, markerMat](ck::GameObject& root) {
    AddMeshChild(root, "Marker", mm2->get(), markerMat);
  });
  for (int s = 1; s <= 47; ++s) {
    auto g =
        std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([s] { return MarkerMesh(Color(0.55f, 0.55f, 0.6f, 1), s); });
    auto r =
        std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([s] { return MarkerMesh(Color(0.85f, 0.85f, 0.8f, 1), s); });
    std::string name = "floor" + std::to_string(s);
    ck::Resources::RegisterPrefab(base + "/miniMap" + name, [g, markerMat](ck::GameObject& root) {
      AddMeshChild(root, "Marker", g->get(), markerMat);
    });
    ck::Resources::RegisterPrefab(base + "/miniMap2" + name, [r, markerMat](ck::GameObject& root) {
      AddMeshChild(root, "Marker", r->get(), markerMat);
    });
    ck::Resources::RegisterPrefab(base + "wall/miniMap2" + name, [r, markerMat](ck::GameObject& root) {
      AddMeshChild(root, "Marker", r->get(), markerMat);
    });
  }
}

}  // namespace

// Flames have a life of their own: a torch breathes slowly and its flame shifts between yellow
// and orange, a candle breathes more gently, a brazier's fire jumps.
void FlameLight(ck::Light& light) {
  ck::GameObject& g = light.gameObject();
  const float base = light.intensity;
  if (g.name == "Torch") {
    auto* breath = g.AddComponent<SoftFlicker>();
    breath->minIntensity = base * 0.75f;
    breath->maxIntensity = base * 1.15f;
    auto* hue = g.AddComponent<FlickerLight2>();
    hue->colorChannel = enColorchannels::green;
    hue->waveFunction = enWaveFunctions::triangle;
    hue->affectsIntensity = false;
    hue->amplitude = 0.08f;
    hue->offset = 0.94f;
    hue->frequency = 0.7f;
  } else if (g.name == "Candle") {
    auto* breath = g.AddComponent<SoftFlicker>();
    breath->minIntensity = base * 0.85f;
    breath->maxIntensity = base * 1.1f;
  } else if (g.name == "Brazier") {
    auto* fire = g.AddComponent<FlickerLight2>();
    fire->waveFunction = enWaveFunctions::noise;
    fire->amplitude = 0.12f;
    fire->offset = 1.0f;
  }
}

void AttachPiece(ck::GameObject& root, const BuiltPiece& b, const SetMaterials& m, const std::string& floorGroup) {
  ck::GameObject* floor = AddChild(root, floorGroup);
  if (b.body) AddMeshChild(*floor, "_Combined", b.body, m.body);
  if (b.glow) AddMeshChild(*floor, "_CombinedGlow", b.glow, m.flame);
  if (b.water) {
    ck::GameObject* water = AddMeshChild(*floor, "_CombinedWater", b.water, m.water);
    auto* flow = water->AddComponent<AnimateTexture>();
    flow->moveTextureSpeedX = 0.03f;
    flow->moveTextureSpeedY = 0.05f;
  }
  if (!b.lights.empty() || !b.emitters.empty()) {
    ck::GameObject* lights = AddChild(root, "Light");
    for (const LightSpec& l : b.lights)
      FlameLight(*AddPointLight(*lights, l.name, l.pos, l.color, l.intensity, l.range));
    for (const EmitterSpec& e : b.emitters) ck::Particles::Attach(*lights, e.preset, e.pos);
  }
  ck::GameObject* cols = AddChild(root, "Colliders");
  AttachSolids(*cols, b.solids);
}

const std::vector<std::string>& TileSetNames() {
  static const std::vector<std::string> names{"Tiles1", "Tiles2"};
  return names;
}

const std::vector<std::string>& ColourFolders() {
  static const std::vector<std::string> f{"red",   "blue", "green",   "yellow",   "cyan",       "magenta",    "gray",
                                          "black", "wall", "darkred", "darkblue", "darkyellow", "darkmagenta"};
  return f;
}

int GroundShapeNumber(bool n, bool w, bool e, bool s, bool nw, bool ne, bool sw, bool se) {
  return ShapeOf({n, w, e, s, nw, ne, sw, se});
}

const std::vector<std::shared_ptr<ck::Material>>& LevelMaterials() { return SetBodies(); }

void RegisterTileSets() {
  SetBodies().clear();  // a new registration makes new materials
  RegisterSet(DungeonStyle());
  RegisterSet(RuinStyle());
}

}  // namespace content
