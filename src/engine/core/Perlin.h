#pragma once
// Two-dimensional Perlin gradient noise (the classic lattice form with a quintic fade) and a
// fractal sum of octaves, for procedural textures (stone, wood, water). Deterministic: the same
// seed and coordinates give the same values everywhere.
#include <array>
#include <cstdint>

namespace ck {

class PerlinNoise {
 public:
  // Seed 0 uses the reference permutation; other seeds shuffle it with the game's generator.
  explicit PerlinNoise(uint64_t seed = 0);

  // Noise in [-1, 1]; 0 at every lattice point. A period > 0 makes it repeat every `period`
  // units in x and y (seamless textures).
  float Noise(float x, float y, int period = 0) const;

  // Sum of `octaves` layers of noise, each at twice the frequency (lacunarity) and `gain` times
  // the amplitude of the one before, scaled back into [-1, 1]. With a period each octave repeats
  // too (the period doubles with the frequency; lacunarity is then 2).
  float Fractal(float x, float y, int octaves, float lacunarity = 2.0f, float gain = 0.5f, int period = 0) const;

 private:
  std::array<uint8_t, 512> perm_;
};

// Noise of the reference permutation mapped to [0, 1] (0.5 at lattice points).
float Perlin01(float x, float y);

}  // namespace ck
