// The wizard's synthesised sound effects: present under their content names, audible, never
// clipped, of sensible length, and each with the character of what it stands for.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>

#include "content/Content.h"
#include "engine/scene/Resources.h"

namespace {

class SoundEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    ck::Resources::Clear();
    content::RegisterAllContent();
  }
  void TearDown() override { ck::Resources::Clear(); }
};

double Rms(const ck::AudioClip& c) {
  double s = 0;
  for (int16_t v : c.samples) s += static_cast<double>(v) * v;
  return std::sqrt(s / static_cast<double>(c.samples.size())) / 32767.0;
}

// Zero crossings per second: a rough measure of how bright a sound is.
double Brightness(const ck::AudioClip& c) {
  int n = 0;
  for (size_t i = 1; i < c.samples.size(); ++i) n += (c.samples[i - 1] < 0) != (c.samples[i] < 0);
  return n / c.length();
}

}  // namespace

TEST_F(SoundEffects, TenEffectsAreAudibleUnclippedAndOfSensibleLength) {
  struct Range {
    float min, max;
  };
  const std::map<std::string, Range> lengths = {
      {"HIT", {0.15f, 0.6f}},    {"DOOR", {0.6f, 2.0f}}, {"FIRE", {0.2f, 0.8f}},     {"STAR", {0.4f, 1.5f}},
      {"PICK", {0.1f, 0.5f}},    {"TELE", {0.5f, 1.6f}}, {"WIND", {1.5f, 4.0f}},     {"PLAT", {0.6f, 2.0f}},
      {"THUNDER", {2.0f, 5.0f}}, {"ROAR", {0.6f, 2.0f}}, {"MOBHURT", {0.15f, 0.5f}}, {"MOBDIE", {0.5f, 1.5f}},
      {"SNAP", {0.1f, 0.4f}},    {"SPIT", {0.2f, 0.8f}}, {"BURN", {0.3f, 1.0f}},     {"LEVER", {0.2f, 0.6f}}};
  ASSERT_EQ(content::SoundEffectNames().size(), 16u);
  for (const std::string& name : content::SoundEffectNames()) {
    ASSERT_TRUE(ck::Resources::Exists("Content/Sounds/" + name)) << name;
    auto clip = ck::Resources::Load<ck::AudioClip>("Content/Sounds/" + name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->sampleRate, 44100);
    EXPECT_EQ(clip->channels, 1);
    const Range& r = lengths.at(name);
    EXPECT_GE(clip->length(), r.min) << name;
    EXPECT_LE(clip->length(), r.max) << name;
    int peak = 0;
    for (int16_t v : clip->samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_LE(peak, 23300) << name;  // -3 dBFS: never at full scale
    EXPECT_GE(peak, 20000) << name;  // and loud enough to match the others
    EXPECT_GT(Rms(*clip), 0.05) << name;
    // Short fades: no click at either end.
    EXPECT_LT(std::abs(clip->samples.front()), 200) << name;
    EXPECT_LT(std::abs(clip->samples.back()), 200) << name;
    // Loaded twice, it is the same clip (made once).
    EXPECT_EQ(ck::Resources::Load<ck::AudioClip>("Content/Sounds/" + name), clip);
  }
}

TEST_F(SoundEffects, BrightChimesAndDarkRumblesSoundApart) {
  auto load = [](const char* n) { return ck::Resources::Load<ck::AudioClip>(std::string("Content/Sounds/") + n); };
  for (const char* bright : {"PICK", "STAR", "TELE", "FIRE"}) EXPECT_GT(Brightness(*load(bright)), 2000.0) << bright;
  for (const char* dark : {"HIT", "DOOR", "PLAT", "THUNDER"}) EXPECT_LT(Brightness(*load(dark)), 1000.0) << dark;
  // Thunder rolls on long after the crack; a pickup is over in a blink.
  EXPECT_GT(load("THUNDER")->length(), 4 * load("PICK")->length());
}
