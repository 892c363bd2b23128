/*
 * Evaluates seeded 2D gradient noise from a shuffled table of 256 bytes. The constructor fills the
 * table, and Noise hashes the four corners of the cell around a point through it, takes a gradient
 * at each and blends the results. Fractal sums calls to Noise at changing frequency and amplitude,
 * while Perlin01 reads one shared table built from seed 0. The noise methods only read the table,
 * so equal arguments give equal values.
 */
#include "engine/core/Perlin.h"

#include <cmath>

#include "engine/core/Random.h"

namespace ck {
namespace {

// Ken Perlin's reference permutation of 0..255.
constexpr uint8_t kReference[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// Slope and curvature are zero at t = 0 and t = 1, so neighbouring cells join without a crease;
// Fade(0.5) is 0.5.
inline float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }
inline float Mix(float a, float b, float t) { return a + t * (b - a); }

// Eight gradients: the four diagonals and the four axes.
inline float Grad(uint8_t hash, float x, float y) {
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

inline int Wrap(int i, int period) {
  if (period <= 0) return i & 255;
  int m = i % period;
  // The remainder of a negative i is negative in C++: Wrap(-1, 4) gets -1 and turns it into 3. The
  // mask keeps the result inside the table for long periods.
  return (m < 0 ? m + period : m) & 255;
}

}  // namespace

PerlinNoise::PerlinNoise(uint64_t seed) {
  std::array<uint8_t, 256> p;
  for (int i = 0; i < 256; ++i) p[i] = kReference[i];
  if (seed != 0) {
    Random r(seed);
    // Fisher-Yates shuffle: entries only swap places, so the table stays a permutation.
    for (int i = 255; i > 0; --i) {
      int j = static_cast<int>(r.Below(static_cast<uint64_t>(i) + 1));
      std::swap(p[i], p[j]);
    }
  }
  // Stored twice so that perm_[x0] + y0, at most 255 + 255 = 510, needs no further wrap.
  for (int i = 0; i < 512; ++i) perm_[i] = p[i & 255];
}

float PerlinNoise::Noise(float x, float y, int period) const {
  // Converting an infinity or NaN to int below would be undefined.
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.0f;
  const float fx = std::floor(x), fy = std::floor(y);
  // The lattice wraps every 256 cells (or every period); large coordinates stay exact enough.
  const int ix = static_cast<int>(std::fmod(fx, 65536.0f)), iy = static_cast<int>(std::fmod(fy, 65536.0f));
  const float dx = x - fx, dy = y - fy;
  const int x0 = Wrap(ix, period), x1 = Wrap(ix + 1, period);
  const int y0 = Wrap(iy, period), y1 = Wrap(iy + 1, period);
  const uint8_t aa = perm_[perm_[x0] + y0], ab = perm_[perm_[x0] + y1];
  const uint8_t ba = perm_[perm_[x1] + y0], bb = perm_[perm_[x1] + y1];
  const float u = Fade(dx), v = Fade(dy);
  // Each gradient takes the offset from its own corner, so at a lattice point the one corner that
  // counts gives 0.
  const float n = Mix(Mix(Grad(aa, dx, dy), Grad(ba, dx - 1.0f, dy), u),
                      Mix(Grad(ab, dx, dy - 1.0f), Grad(bb, dx - 1.0f, dy - 1.0f), u), v);
  return n < -1.0f ? -1.0f : (n > 1.0f ? 1.0f : n);
}

float PerlinNoise::Fractal(float x, float y, int octaves, float lacunarity, float gain, int period) const {
  float sum = 0.0f, amplitude = 1.0f, total = 0.0f, frequency = 1.0f;
  // The period doubles per octave, so the frequency must too: with period 4, octave 2 samples at
  // 4x and repeats every 16, again 4 units of x.
  if (period > 0) lacunarity = 2.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += amplitude * Noise(x * frequency, y * frequency, period > 0 ? period << o : 0);
    total += amplitude;
    amplitude *= gain;
    frequency *= lacunarity;
  }
  // Dividing by the summed amplitudes restores the range; with no octaves the result is 0.
  return total > 0.0f ? sum / total : 0.0f;
}

float Perlin01(float x, float y) {
  static const PerlinNoise reference(0);
  return reference.Noise(x, y) * 0.5f + 0.5f;
}

}  // namespace ck
