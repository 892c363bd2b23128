#pragma once
// The game's float-to-integer conversions, with a defined result for every input.
//
// The goal rules compute in single-precision floats and convert the result to a 32-bit
// integer, either to the nearest integer with halves going to the even neighbour or by
// dropping the fraction. C++ leaves the conversion of NaN, infinities and out-of-range
// values undefined; the game gives them fixed results instead:
//   - NaN (for example zero times infinity, after a division by zero) gives 0;
//   - +infinity, -infinity and any finite value outside the 32-bit range give the lowest
//     32-bit integer, INT32_MIN (the "integer indefinite" result of the usual hardware
//     conversion, which the game's numbers were always built around).
// Integer arithmetic on such results wraps around (WrapAdd, WrapMul) rather than overflow.
#include <cmath>
#include <cstdint>
#include <limits>

namespace FloatRules {

inline constexpr int32_t kIndefinite = std::numeric_limits<int32_t>::min();

// True when the already-integral value x fits a 32-bit integer.
inline bool FitsInt32(float x) {
  // 2^31 is exactly representable; every float below it and at or above -2^31 converts.
  return x >= -2147483648.0f && x < 2147483648.0f;
}

// x dropped toward zero.
inline int32_t TruncToInt(float x) {
  if (std::isnan(x)) return 0;
  float t = std::trunc(x);
  if (!FitsInt32(t)) return kIndefinite;
  return static_cast<int32_t>(t);
}

// x to the nearest integer; a half goes to the even neighbour (1.5 -> 2, 2.5 -> 2, -0.5 -> 0).
inline int32_t RoundHalfEvenToInt(float x) {
  if (std::isnan(x)) return 0;
  if (std::isinf(x)) return kIndefinite;
  // Written out rather than left to the floating-point rounding mode.
  float lo = std::floor(x);
  float frac = x - lo;  // exact for every float
  float r;
  if (frac < 0.5f)
    r = lo;
  else if (frac > 0.5f)
    r = lo + 1.0f;
  else
    r = std::fmod(lo, 2.0f) == 0.0f ? lo : lo + 1.0f;
  if (!FitsInt32(r)) return kIndefinite;
  return static_cast<int32_t>(r);
}

// Two's-complement arithmetic for values that may be at the edges of the 32-bit range.
inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t WrapMul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

}  // namespace FloatRules
