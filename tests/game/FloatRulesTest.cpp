/*
 * Pins the float-to-int conversions and the wrapping int32 arithmetic to exact results at the
 * edges of the range. One table drives both conversions, so rounding half to even and truncation
 * toward zero can be compared on the same input.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/FloatRules.h"

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr int32_t kLowest = std::numeric_limits<int32_t>::min();

struct ConversionCase {
  float x;
  int32_t nearest;
  int32_t truncated;
};

TEST(FloatRules, ConvertsEveryFloatToADefinedInteger) {
  const ConversionCase cases[] = {
      {0.0f, 0, 0},
      {1.2f, 1, 1},
      {1.5f, 2, 1},  // half to the even neighbour
      {2.5f, 2, 2},
      {3.5f, 4, 3},
      {1.875f, 2, 1},
      {-0.5f, 0, 0},
      {-1.5f, -2, -1},
      {-2.5f, -2, -2},
      {-2.7f, -3, -2},  // truncation goes toward zero
      {0.49999997f, 0, 0},
      {2147483520.0f, 2147483520, 2147483520},  // the largest float below 2^31
      {-2147483648.0f, kLowest, kLowest},       // exactly the lowest integer fits
      {2147483648.0f, kLowest, kLowest},        // out of range
      {-3e9f, kLowest, kLowest},
      {kInf, kLowest, kLowest},
      {-kInf, kLowest, kLowest},
      {kNaN, 0, 0},
  };
  // NaN gives 0, while infinities and values outside int32 give the lowest integer, whatever their
  // sign.
  for (const auto& c : cases) {
    EXPECT_EQ(FloatRules::RoundHalfEvenToInt(c.x), c.nearest) << "near(" << c.x << ")";
    EXPECT_EQ(FloatRules::TruncToInt(c.x), c.truncated) << "trunc(" << c.x << ")";
  }
}

TEST(FloatRules, IntegerArithmeticWrapsAtTheEdges) {
  // 3 + 2^31 passes the maximum and wraps to the lowest integer plus 3; -2^31 * 16 is a multiple
  // of 2^32, so it wraps to 0.
  EXPECT_EQ(FloatRules::WrapSub(3, kLowest), kLowest + 3);
  EXPECT_EQ(FloatRules::WrapMul(kLowest, 16), 0);
  EXPECT_EQ(FloatRules::WrapAdd(std::numeric_limits<int32_t>::max(), 1), kLowest);
}

}  // namespace
