#pragma once
// The engine's mixer on SDL2_mixer: sound effects on mixing channels, one music stream. Clips
// are PCM in memory; each is turned into the device's format once and kept.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace ck {

class SdlMixer : public Mixer {
 public:
  // Opens the audio device; nullptr (after one error line) when there is none to open.
  static std::unique_ptr<SdlMixer> Open(int channels = 32);
  ~SdlMixer() override;

  int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool music) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void StopAll() override;
  void SetMasterVolume(float volume) override;
  void SetCategoryVolumes(float music, float effects) override;
  void SetPaused(bool paused) override;

  int deviceRate() const { return rate_; }
  int deviceChannels() const { return deviceChannels_; }

 private:
  SdlMixer() = default;
  struct CachedClip {
    std::shared_ptr<AudioClip> clip;
    std::vector<uint8_t> wav;  // the clip as a WAV file in memory (music streams read from it)
    Mix_Chunk* chunk = nullptr;
  };
  CachedClip* Cache(const std::shared_ptr<AudioClip>& clip);
  int Volume128(float v, bool music) const;

  std::unordered_map<uint64_t, CachedClip> clips_;
  std::vector<int> channelVoice_;  // voice id playing on each channel
  std::vector<float> channelVolume_;
  int nextVoice_ = 1;
  int musicVoice_ = 0;
  float musicVolume_ = 1.0f;
  Mix_Music* music_ = nullptr;
  float master_ = 1.0f;
  float musicShare_ = 1.0f, effectsShare_ = 1.0f;
  int rate_ = 0;
  int deviceChannels_ = 0;
};

// A clip as a RIFF WAV file (16-bit PCM).
std::vector<uint8_t> EncodeWav(const AudioClip& clip);

}  // namespace ck
