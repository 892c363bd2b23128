/*
 * Produces a repeatable random sequence: Seed or SetState fills four words of state, Next steps
 * them, and Below, Range and Value turn its output into numbers. Each call to Next moves the state
 * on, so adding or removing a draw shifts the later results.
 */
#include "engine/core/Random.h"

namespace ck {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
inline uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(uint64_t seed) {
  uint64_t x = seed;
  for (auto& s : s_) s = SplitMix(x);
}

void Random::SetState(const State& st) {
  for (int i = 0; i < 4; ++i) s_[i] = st.s[i];
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) Seed(0);  // the all-zero state never leaves zero
}

uint64_t Random::Next() {
  const uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] changes below; the order of these steps defines the sequence.
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

uint64_t Random::Below(uint64_t n) {
  if (n == 0) return 0;
  // Lemire's multiply-and-reject: unbiased, and one draw almost always.
  unsigned __int128 m = static_cast<unsigned __int128>(Next()) * n;
  uint64_t low = static_cast<uint64_t>(m);
  if (low < n) {
    // This is 2^64 mod n, the number of surplus low values to reject; for n = 10 it is 6.
    const uint64_t threshold = (uint64_t(0) - n) % n;
    while (low < threshold) {
      m = static_cast<unsigned __int128>(Next()) * n;
      low = static_cast<uint64_t>(m);
    }
  }
  return static_cast<uint64_t>(m >> 64);
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // Widened to 64 bits because hi - lo can overflow an int. Range(3, 7) has span 4 and gives 3 to
  // 6.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(Below(span)));
}

float Random::Value() {
  // 24 bits, the precision of a float, spread over [0, 1] with both ends reachable.
  return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float lo, float hi) {
  float v = Value();
  float r = lo + (hi - lo) * v;
  // Rounding must not step outside the bounds.
  float a = lo < hi ? lo : hi, b = lo < hi ? hi : lo;
  return r < a ? a : (r > b ? b : r);
}

Random& GameRandom() {
  static Random r(0);
  return r;
}

void SeedGameRandom(uint64_t seed) { GameRandom().Seed(seed); }

}  // namespace ck
