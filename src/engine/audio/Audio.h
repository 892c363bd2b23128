#pragma once
// Audio: clips (PCM in memory), sources on objects, and the mixer they play through. The
// platform supplies an SDL mixer; tests use the null mixer, which records what was played.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"

namespace ck {

struct AudioClip : Asset {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<int16_t> samples;  // interleaved
  uint64_t id = NextAssetId();
  float length() const {
    return sampleRate > 0 && channels > 0 ? static_cast<float>(samples.size()) / (sampleRate * channels) : 0.0f;
  }
};

// What a source asks of the mixer. A voice id names one playing sound.
class Mixer {
 public:
  virtual ~Mixer() = default;
  // Starts a clip; returns a voice id (0 when it could not be played).
  virtual int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool music) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  virtual bool IsPlaying(int voice) const = 0;
  virtual void StopAll() = 0;
  // Called once per frame (the null mixer advances its clock here).
  virtual void Update(float /*dt*/) {}
};

// Records every play; a voice counts as playing for the clip's length of frame time.
class NullMixer : public Mixer {
 public:
  struct Record {
    std::string clip;
    float volume;
    bool loop;
    bool music;
    double time;  // mixer clock when it started
  };
  int Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool music) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  bool IsPlaying(int voice) const override;
  void StopAll() override;
  void Update(float dt) override { clock_ += dt; }
  const std::vector<Record>& played() const { return played_; }
  void ClearRecord() { played_.clear(); }
  size_t CountPlayed(const std::string& clip) const;

 private:
  struct Voice {
    int id;
    double end;  // < 0: loops until stopped
    float volume;
  };
  std::vector<Record> played_;
  std::vector<Voice> voices_;
  int next_ = 1;
  double clock_ = 0;
};

// The mixer in use (a NullMixer until the platform sets another).
Mixer& GetMixer();
void SetMixer(std::unique_ptr<Mixer> mixer);
// The null mixer when it is the one in use, for tests.
NullMixer* GetNullMixer();

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool isMusic = false;

  void Play();
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  void Stop();
  bool isPlaying() const;
  void SetVolume(float v);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  std::string DebugName() const override { return "AudioSource"; }

 private:
  int voice_ = 0;
  std::vector<int> oneShots_;
};

}  // namespace ck
