// Procedural textures: flagstones, bricks, planks and plain stone in one atlas per tile set,
// water, metal, bare rock and a soft glow. All light in tone, so the cell tints and vertex colours read.
#include <cmath>
#include <functional>
#include <map>
#include <mutex>

#include "content/Content.h"
#include "engine/core/Perlin.h"

namespace content {
namespace {

using Shader = std::function<Color(float u, float v)>;

uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(ck::Clamp01(v) * 255.0f)); }

void Fill(ck::Texture& t, int x0, int y0, int w, int h, const Shader& f) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = f((static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                  (static_cast<float>(y) + 0.5f) / static_cast<float>(h));
      size_t i = (static_cast<size_t>(y0 + y) * static_cast<size_t>(t.width) + static_cast<size_t>(x0 + x)) * 4;
      t.rgba[i] = Byte(c.r);
      t.rgba[i + 1] = Byte(c.g);
      t.rgba[i + 2] = Byte(c.b);
      t.rgba[i + 3] = Byte(c.a);
    }
}

std::shared_ptr<ck::Texture> NewTexture(int w, int h) {
  auto t = std::make_shared<ck::Texture>();
  t->width = w;
  t->height = h;
  t->rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 255);
  return t;
}

float Smooth(float e0, float e1, float x) {
  float t = ck::Clamp01((x - e0) / (e1 - e0));
  return t * t * (3.0f - 2.0f * t);
}

Color Grey(float v, float warm = 0.0f) { return {v + warm * 0.04f, v + warm * 0.01f, v - warm * 0.04f, 1.0f}; }

// Blocks laid in rows: `rows` courses of `cols` blocks, every other course shifted by half.
// Answers the distance to the nearest joint (in block units) and a per-block random number.
struct Blocks {
  float joint, cell;
};
Blocks Course(float u, float v, int cols, int rows, float jitter, uint32_t seed) {
  float fy = v * static_cast<float>(rows);
  int row = static_cast<int>(std::floor(fy));
  float shift = (row % 2) ? 0.5f : 0.0f;
  float fx = u * static_cast<float>(cols) + shift +
             jitter * std::sin(static_cast<float>(row) * 2.3f + static_cast<float>(seed));
  int col = static_cast<int>(std::floor(fx));
  float lx = fx - static_cast<float>(col), ly = fy - static_cast<float>(row);
  float jx = std::min(lx, 1.0f - lx) / static_cast<float>(cols) * static_cast<float>(rows);
  float jy = std::min(ly, 1.0f - ly);
  uint32_t h = (static_cast<uint32_t>(col + 97) * 73856093u) ^ (static_cast<uint32_t>(row + 31) * 19349663u) ^ seed;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return {std::min(jx, jy), static_cast<float>(h & 0xFFFF) / 65535.0f};
}

struct AtlasStyle {
  uint64_t seed;
  float warm;  // warm (sandstone) versus cool (granite) tone
  float moss;  // amount of green moss in the joints
  int brickCols, brickRows;
  int flagCols;
};

std::shared_ptr<ck::Texture> MakeAtlas(const AtlasStyle& s) {
  const int N = 192;  // texels per region: about 38 per scene unit, cheap to make at level start
  auto t = NewTexture(2 * N, 2 * N);
  ck::PerlinNoise noise(s.seed);
  auto mossAt = [&](float u, float v, float joint) {
    if (s.moss <= 0) return 0.0f;
    float m = noise.Fractal(u * 6.0f + 11.0f, v * 6.0f + 3.0f, 3, 2.0f, 0.5f, 6) * 0.5f + 0.5f;
    return ck::Clamp01((m - 0.55f) * 4.0f) * s.moss * (1.0f - Smooth(0.0f, 0.25f, joint) * 0.6f);
  };
  auto withMoss = [&](Color c, float m) { return LerpColor(c, Color(0.55f, 0.78f, 0.42f, 1.0f) * (c.r * 1.05f), m); };

  // Flagstones: a grid of slightly irregular slabs with darker joints and worn centres.
  Fill(*t, 0, 0, N, N, [&](float u, float v) {
    Blocks b = Course(u, v, s.flagCols, s.flagCols, 0.15f, 7);
    float n = noise.Fractal(u * 8.0f, v * 8.0f, 3, 2.0f, 0.5f, 8);
    float fine = noise.Noise(u * 48.0f, v * 48.0f, 48);
    float slab = 0.80f + 0.10f * (b.cell - 0.5f) + 0.08f * n + 0.03f * fine;
    float joint = Smooth(0.02f, 0.07f, b.joint);
    float v0 = slab * (0.62f + 0.38f * joint);
    return withMoss(Grey(v0, s.warm), mossAt(u, v, b.joint));
  });
  // Bricks: running bond courses with bevelled edges.
  Fill(*t, N, 0, N, N, [&](float u, float v) {
    Blocks b = Course(u, v, s.brickCols, s.brickRows, 0.05f, 3);
    float n = noise.Fractal(u * 10.0f + 5.0f, v * 10.0f, 3, 2.0f, 0.5f, 10);
    float fine = noise.Noise(u * 64.0f, v * 64.0f, 64);
    float brick = 0.80f + 0.12f * (b.cell - 0.5f) + 0.07f * n + 0.03f * fine;
    float edge = Smooth(0.03f, 0.10f, b.joint);
    float v0 = brick * (0.58f + 0.42f * edge);
    return withMoss(Grey(v0, s.warm + 0.3f * (b.cell - 0.5f)), mossAt(u, v, b.joint) * 1.3f);
  });
  // Planks: vertical boards with grain and knots.
  Fill(*t, 0, N, N, N, [&](float u, float v) {
    float fx = u * 5.0f;
    int plank = static_cast<int>(std::floor(fx));
    float lx = fx - static_cast<float>(plank);
    float grain = noise.Noise(u * 6.0f + static_cast<float>(plank) * 3.1f, v * 48.0f, 0) * 0.5f +
                  noise.Noise(u * 40.0f, v * 4.0f + static_cast<float>(plank), 0) * 0.5f;
    float rings = 0.5f + 0.5f * std::sin((u * 60.0f + grain * 6.0f) * 1.3f);
    float gap = Smooth(0.0f, 0.06f, std::min(lx, 1.0f - lx));
    float tone = 0.78f + 0.08f * grain + 0.06f * rings + 0.04f * std::sin(static_cast<float>(plank) * 12.9f);
    float v0 = tone * (0.55f + 0.45f * gap);
    return Color(v0 * 1.0f, v0 * 0.93f, v0 * 0.84f, 1.0f);
  });
  // Plain worked stone / cloth / metal: soft mottling.
  Fill(*t, N, N, N, N, [&](float u, float v) {
    float n = noise.Fractal(u * 6.0f + 20.0f, v * 6.0f + 20.0f, 3, 2.0f, 0.5f, 6);
    float fine = noise.Noise(u * 40.0f, v * 40.0f, 40);
    return Grey(0.88f + 0.07f * n + 0.03f * fine, s.warm * 0.5f);
  });
  return t;
}

std::shared_ptr<ck::Texture> MakeWater() {
  const int N = 128;
  auto t = NewTexture(N, N);
  ck::PerlinNoise noise(21);
  Fill(*t, 0, 0, N, N, [&](float u, float v) {
    float a = noise.Fractal(u * 4.0f, v * 4.0f, 4, 2.0f, 0.5f, 4);
    float b = noise.Fractal(u * 4.0f + 7.3f, v * 4.0f + 1.9f, 3, 2.0f, 0.5f, 4);
    float caustic = 1.0f - std::fabs(a + b);  // bright thin ridges where the two fields cross
    caustic = caustic * caustic * caustic;
    float base = 0.70f + 0.12f * a;
    return Color(base * 0.75f + caustic * 0.35f, base * 0.9f + caustic * 0.35f, base + caustic * 0.3f, 0.82f);
  });
  return t;
}

std::shared_ptr<ck::Texture> MakeMetal() {
  const int N = 64;
  auto t = NewTexture(N, N);
  ck::PerlinNoise noise(5);
  Fill(*t, 0, 0, N, N, [&](float u, float v) {
    float brushed = noise.Noise(u * 2.0f, v * 32.0f, 0) * 0.5f + 0.5f;
    float spots = noise.Fractal(u * 5.0f, v * 5.0f, 3, 2.0f, 0.5f, 5);
    float val = 0.80f + 0.10f * brushed + 0.06f * spots;
    return Color(val, val, val * 1.02f, 1.0f);
  });
  return t;
}

std::shared_ptr<ck::Texture> MakeRune() {
  const int N = 128;
  auto t = NewTexture(N, N);
  Fill(*t, 0, 0, N, N, [&](float u, float v) {
    float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
    float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
    float ring = Smooth(0.06f, 0.0f, std::fabs(r - 0.86f)) + Smooth(0.04f, 0.0f, std::fabs(r - 0.7f));
    float glyph = (r > 0.72f && r < 0.84f) ? Smooth(0.5f, 0.9f, std::sin(a * 9.0f) * std::sin(a * 23.0f + 1.0f)) : 0.0f;
    float star = 0.0f;
    for (int k = 0; k < 5; ++k) {  // a pentagram of five chords
      float a0 = ck::kPi * 0.5f + static_cast<float>(k) * 4.0f * ck::kPi / 5.0f;
      float a1 = a0 + 4.0f * ck::kPi / 5.0f;
      Vector2 p(std::cos(a0) * 0.7f, std::sin(a0) * 0.7f), q(std::cos(a1) * 0.7f, std::sin(a1) * 0.7f);
      Vector2 d = q - p, w = Vector2(x, y) - p;
      float h = ck::Clamp01(glm::dot(w, d) / glm::dot(d, d));
      star = std::max(star, Smooth(0.035f, 0.0f, glm::length(w - d * h)));
    }
    float a1 = ck::Clamp01(ring + glyph + star);
    return Color(1, 1, 1, a1);
  });
  return t;
}

std::shared_ptr<ck::Texture> MakeGlow() {
  const int N = 64;
  auto t = NewTexture(N, N);
  Fill(*t, 0, 0, N, N, [&](float u, float v) {
    float x = u * 2.0f - 1.0f, y = v * 2.0f - 1.0f;
    float r = std::sqrt(x * x + y * y);
    float a = ck::Clamp01(1.0f - r);
    return Color(1, 1, 1, a * a);
  });
  t->repeat = false;
  return t;
}

// Rough bare rock for the ground around a maze: mottled slabs broken by dark cracks, with
// lighter grit; it tiles seamlessly, so a large plane can repeat it.
std::shared_ptr<ck::Texture> MakeRock() {
  const int N = 128;
  auto t = NewTexture(N, N);
  ck::PerlinNoise noise(43);
  Fill(*t, 0, 0, N, N, [&](float u, float v) {
    float broad = noise.Fractal(u * 3.0f, v * 3.0f, 4, 2.0f, 0.5f, 3);
    float crackField = noise.Fractal(u * 5.0f + 9.1f, v * 5.0f + 2.7f, 3, 2.0f, 0.5f, 5);
    float crack = Smooth(0.06f, 0.0f, std::fabs(crackField));  // thin dark lines where the field is 0
    float grit = noise.Noise(u * 64.0f, v * 64.0f, 64);
    float v0 = (0.72f + 0.16f * broad + 0.05f * grit) * (1.0f - 0.45f * crack);
    return Grey(v0, 0.3f * broad);
  });
  return t;
}

}  // namespace

std::shared_ptr<ck::Texture> GetTexture(TextureKind kind) {
  static std::mutex m;
  static std::map<TextureKind, std::shared_ptr<ck::Texture>> cache;
  std::lock_guard<std::mutex> lock(m);
  auto& slot = cache[kind];
  if (slot) return slot;
  switch (kind) {
    case TextureKind::DungeonAtlas:
      slot = MakeAtlas({11, -0.6f, 0.0f, 4, 8, 3});
      break;
    case TextureKind::RuinAtlas:
      slot = MakeAtlas({29, 1.0f, 0.6f, 5, 10, 4});
      break;
    case TextureKind::Water:
      slot = MakeWater();
      break;
    case TextureKind::Metal:
      slot = MakeMetal();
      break;
    case TextureKind::Rune:
      slot = MakeRune();
      break;
    case TextureKind::Glow:
      slot = MakeGlow();
      break;
    case TextureKind::Rock:
      slot = MakeRock();
      break;
  }
  return slot;
}

}  // namespace content
