#pragma once
// The game's seeded random numbers: xoshiro256** seeded through splitmix64, written out here so
// a seed gives the same sequence on every platform and standard library.
#include <cstdint>

namespace ck {

class Random {
 public:
  explicit Random(uint64_t seed = 0) { Seed(seed); }
  void Seed(uint64_t seed);

  // 64 random bits.
  uint64_t Next();
  // An integer in [lo, hi), the upper bound excluded; lo when hi <= lo.
  int Range(int lo, int hi);
  // A float in [lo, hi], both bounds included (hi may be below lo).
  float Range(float lo, float hi);
  // A float in [0, 1], both included.
  float Value();
  // An integer in [0, n) without bias; 0 when n is 0.
  uint64_t Below(uint64_t n);

  struct State {
    uint64_t s[4];
  };
  State state() const { return {{s_[0], s_[1], s_[2], s_[3]}}; }
  void SetState(const State& st);

 private:
  uint64_t s_[4];
};

// The one generator of the game's rules (monsters, items, effects). --seed seeds it.
Random& GameRandom();
void SeedGameRandom(uint64_t seed);

}  // namespace ck
