// The SDL mixer played through SDL's "disk" audio driver, which writes the mix to a file as raw
// 16-bit samples at the pace of a real device.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "platform/SdlMixer.h"

using namespace ck;

namespace {

std::shared_ptr<AudioClip> Tone(float seconds, int rate, float hz) {
  auto c = std::make_shared<AudioClip>();
  c->name = "Tone";
  c->sampleRate = rate;
  c->channels = 1;
  c->samples.resize(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < c->samples.size(); ++i)
    c->samples[i] = static_cast<int16_t>(std::sin(2 * kPi * hz * i / rate) * 20000);
  return c;
}

class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    file = std::filesystem::temp_directory_path() /
           ("ck_disk_audio_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove(file, ec);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // The captured mix as stereo frames: the loudness of each frame.
  std::vector<int> Frames() {
    std::ifstream in(file, std::ios::binary);
    std::vector<int16_t> s;
    int16_t v;
    while (in.read(reinterpret_cast<char*>(&v), 2)) s.push_back(v);
    std::vector<int> out;
    for (size_t i = 0; i + 1 < s.size(); i += 2) out.push_back(std::max(std::abs(s[i]), std::abs(s[i + 1])));
    return out;
  }
  std::filesystem::path file;
};

}  // namespace

// A one-shot clip of 0.3 s in the middle of a second of silence: the file holds that second,
// and the sound is there, not silent, for the clip's length (at the device's rate, whatever the
// clip's own rate).
TEST_F(DiskAudio, ClipPlaysForItsLength) {
  for (int clipRate : {44100, 22050}) {
    SCOPED_TRACE(clipRate);
    auto mixer = SdlMixer::Open();
    ASSERT_TRUE(mixer);
    int rate = mixer->deviceRate();
    ASSERT_EQ(mixer->deviceChannels(), 2);
    auto clip = Tone(0.3f, clipRate, 440.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int voice = mixer->Play(clip, 1.0f, false, false);
    ASSERT_NE(voice, 0);
    EXPECT_TRUE(mixer->IsPlaying(voice));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_FALSE(mixer->IsPlaying(voice));
    mixer.reset();

    std::vector<int> frames = Frames();
    EXPECT_GE(frames.size(), static_cast<size_t>(rate * 0.9)) << "the device wrote less than the time it ran";
    size_t first = frames.size(), last = 0, loud = 0;
    for (size_t i = 0; i < frames.size(); ++i)
      if (frames[i] > 200) {
        first = std::min(first, i);
        last = i;
        ++loud;
      }
    ASSERT_LT(first, frames.size()) << "the mix is silent";
    double seconds = static_cast<double>(last - first + 1) / rate;
    EXPECT_NEAR(seconds, 0.3, 0.01);
    EXPECT_GT(loud, static_cast<size_t>(rate * 0.25));
  }
}

// Looping voices keep sounding until stopped; volume 0 silences a voice; music plays on its own
// stream beside the channels.
TEST_F(DiskAudio, LoopsVolumeAndMusic) {
  auto mixer = SdlMixer::Open();
  ASSERT_TRUE(mixer);
  auto clip = Tone(0.05f, 44100, 660.0f);
  int loop = mixer->Play(clip, 1.0f, true, false);
  int music = mixer->Play(Tone(0.1f, 22050, 220.0f), 0.5f, true, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(mixer->IsPlaying(loop));
  EXPECT_TRUE(mixer->IsPlaying(music));
  mixer->Stop(loop);
  EXPECT_FALSE(mixer->IsPlaying(loop));
  EXPECT_TRUE(mixer->IsPlaying(music));
  mixer->SetVolume(music, 0.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  mixer->StopAll();
  EXPECT_FALSE(mixer->IsPlaying(music));
  mixer.reset();
  std::vector<int> frames = Frames();
  ASSERT_GT(frames.size(), 44100u / 2);
  // Sound in the first part, silence at the end (music at volume 0, loop stopped).
  int early = *std::max_element(frames.begin() + 4410, frames.begin() + 8820);
  int late = *std::max_element(frames.end() - 2205, frames.end());
  EXPECT_GT(early, 1000);
  EXPECT_LT(late, 50);
}

// Without a device the mixer does not open: one error line, and the caller goes on silent.
TEST(SdlMixerDevice, NoDeviceIsOneErrorLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Log::StartCapture();
  auto mixer = SdlMixer::Open();
  auto lines = Log::StopCapture();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_FALSE(mixer);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].channel, Log::Channel::Error);
}

TEST(WavEncoding, HeaderDescribesTheClip) {
  AudioClip c;
  c.sampleRate = 22050;
  c.channels = 2;
  c.samples = {1, -1, 300, -300};
  std::vector<uint8_t> w = EncodeWav(c);
  ASSERT_EQ(w.size(), 44u + 8u);
  EXPECT_EQ(std::string(w.begin(), w.begin() + 4), "RIFF");
  EXPECT_EQ(w[22], 2);  // channels
  EXPECT_EQ(w[24] | (w[25] << 8) | (w[26] << 16), 22050);
  EXPECT_EQ(w[40], 8);  // data bytes
  EXPECT_EQ(static_cast<int16_t>(w[46] | (w[47] << 8)), -1);
}
