#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "content/Music.h"

namespace {

TEST(Music, IsASeamlessLoopWithHeadroom) {
  auto clip = ComposeDungeonMusic();
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels, 1);
  EXPECT_NEAR(clip->length(), 8 * 4 * 60.0f / 90.0f, 0.01f);  // eight bars at 90 beats a minute

  const auto& s = clip->samples;
  int peak = 0;
  double sumSquares = 0;
  int largestStep = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    sumSquares += double(s[i]) * s[i];
    if (i > 0) largestStep = std::max(largestStep, std::abs(s[i] - s[i - 1]));
  }
  const double rms = std::sqrt(sumSquares / s.size()) / 32767.0;
  EXPECT_LE(peak, 23000);  // about -3 dB: never clipped
  EXPECT_GT(peak, 20000);
  EXPECT_GT(rms, 0.05);  // music, not a whisper
  // Going round from the last sample to the first is no jump the music does not make anyway
  // (the harp's first note starts right at the top; everything else rings through the seam).
  EXPECT_LE(std::abs(s.front() - s.back()), largestStep);

  // The same music on every start.
  EXPECT_EQ(ComposeDungeonMusic()->samples, s);
}

}  // namespace
