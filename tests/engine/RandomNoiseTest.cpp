// The seeded generator and the Perlin noise: deterministic, in range, and well spread.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "engine/core/Perlin.h"
#include "engine/core/Random.h"

using namespace ck;

TEST(Random, SameSeedSameSequenceOnEveryPlatform) {
  // The first outputs of xoshiro256** seeded by splitmix64(0), fixed here so a change of
  // algorithm (or a platform difference) shows up: recorded replays depend on them.
  Random r(0);
  EXPECT_EQ(r.Next(), 0x99ec5f36cb75f2b4ull);
  EXPECT_EQ(r.Next(), 0xbf6e1f784956452aull);
  Random a(12345), b(12345), c(12346);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    int va = a.Range(0, 1000);
    EXPECT_EQ(va, b.Range(0, 1000));
    differs |= va != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
  auto st = a.state();
  int next = a.Range(0, 1 << 30);
  a.SetState(st);
  EXPECT_EQ(a.Range(0, 1 << 30), next);
}

TEST(Random, IntegerRangesExcludeTheUpperBound) {
  Random r(7);
  struct Case {
    int lo, hi;
  };
  for (Case c : {Case{0, 2}, Case{-3, 3}, Case{5, 6}, Case{0, 10}}) {
    std::map<int, int> seen;
    for (int i = 0; i < 4000; ++i) ++seen[r.Range(c.lo, c.hi)];
    EXPECT_EQ(seen.begin()->first, c.lo);
    EXPECT_EQ(seen.rbegin()->first, c.hi - 1);
    EXPECT_EQ(static_cast<int>(seen.size()), c.hi - c.lo);
    for (auto& [v, n] : seen) EXPECT_GT(n, 4000 / (c.hi - c.lo) / 2) << v;  // roughly even
  }
  EXPECT_EQ(r.Range(4, 4), 4);
  EXPECT_EQ(r.Range(9, 2), 9);
  for (int i = 0; i < 1000; ++i) {
    int v = r.Range(-2147483647 - 1, 2147483647);
    EXPECT_LT(v, 2147483647);
  }
}

TEST(Random, FloatRangesIncludeBothBounds) {
  Random r(3);
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    float f = r.Range(-2.5f, 4.0f);
    ASSERT_GE(f, -2.5f);
    ASSERT_LE(f, 4.0f);
    float g = r.Range(4.0f, -2.5f);  // reversed bounds still land between them
    ASSERT_GE(g, -2.5f);
    ASSERT_LE(g, 4.0f);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(r.Range(2.0f, 2.0f), 2.0f);
}

TEST(Random, GameRandomFollowsItsSeed) {
  SeedGameRandom(99);
  int a = GameRandom().Range(0, 1000000);
  SeedGameRandom(99);
  EXPECT_EQ(GameRandom().Range(0, 1000000), a);
}

TEST(Perlin, ZeroOnTheLatticeSmoothAndBounded) {
  PerlinNoise noise;
  std::set<int> buckets;
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 200; ++j) {
      float x = i * 0.137f - 7.0f, y = j * 0.211f - 11.0f;
      float n = noise.Noise(x, y);
      ASSERT_GE(n, -1.0f);
      ASSERT_LE(n, 1.0f);
      buckets.insert(static_cast<int>(std::floor(n * 10)));
      // Continuous: a tiny step changes the value a little.
      ASSERT_LT(std::fabs(noise.Noise(x + 1e-3f, y) - n), 0.01f);
      float f = noise.Fractal(x, y, 5);
      ASSERT_GE(f, -1.0f);
      ASSERT_LE(f, 1.0f);
    }
  EXPECT_GE(buckets.size(), 8u);  // uses most of its range
  for (int i = -3; i < 3; ++i) EXPECT_EQ(noise.Noise(float(i), float(2 * i)), 0.0f);
  EXPECT_FLOAT_EQ(Perlin01(3, 4), 0.5f);
  EXPECT_EQ(noise.Noise(NAN, 1), 0.0f);
}

TEST(Perlin, DeterministicPerSeedAndTileableWithAPeriod) {
  PerlinNoise a(0), b(0), other(42);
  // Values of the reference permutation, fixed so that textures do not change between builds.
  EXPECT_NEAR(a.Noise(0.5f, 0.5f), -0.5f, 1e-6f);
  EXPECT_NEAR(a.Noise(1.25f, 3.75f), 0.1000843f, 1e-6f);
  EXPECT_NEAR(b.Noise(-7.3f, 2.1f), -0.22836f, 1e-5f);
  EXPECT_NEAR(other.Noise(1.3f, 2.7f), -0.01364845f, 1e-6f);
  float diff = 0;
  for (int i = 0; i < 50; ++i) diff += std::fabs(a.Noise(i * 0.3f, i * 0.7f) - other.Noise(i * 0.3f, i * 0.7f));
  EXPECT_GT(diff, 0.5f);
  EXPECT_EQ(PerlinNoise(42).Noise(1.3f, 2.7f), other.Noise(1.3f, 2.7f));
  for (float x : {0.2f, 1.7f, 3.3f})
    for (float y : {0.4f, 2.9f}) {
      EXPECT_NEAR(a.Noise(x, y, 4), a.Noise(x + 4, y, 4), 1e-5f);
      EXPECT_NEAR(a.Noise(x, y, 4), a.Noise(x, y + 8, 4), 1e-5f);
      EXPECT_NEAR(a.Fractal(x, y, 4, 2, 0.5f, 4), a.Fractal(x + 4, y - 4, 4, 2, 0.5f, 4), 1e-4f);
    }
}
