#pragma once
// Audio: clips (PCM in memory), sources on objects, and the mixer they play through. The
// platform supplies an SDL mixer; tests use the null mixer, which records what was played.
//
// The mixer's Update runs once per rendered frame from an engine hook (it survives
// Engine::Reset). A source plays only while it is enabled on an active object: disabling,
// deactivating or destroying it silences its voices. Playing an empty clip (none, or no
// samples) is silent and not recorded.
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
  // Everything at once: the listener's volume (0..1, multiplies every voice) and the pause
  // while the application is in the background (voices keep their place).
  virtual void SetMasterVolume(float /*volume*/) {}
  virtual void SetPaused(bool /*paused*/) {}
  // The player's volumes of the music stream and of every other voice (0..1, on top of the
  // master volume and each voice's own).
  virtual void SetCategoryVolumes(float /*music*/, float /*effects*/) {}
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
  void Update(float dt) override;
  void SetMasterVolume(float volume) override { master_ = volume; }
  void SetPaused(bool paused) override { paused_ = paused; }
  void SetCategoryVolumes(float music, float effects) override {
    musicVolume_ = music;
    effectsVolume_ = effects;
  }
  float musicVolume() const { return musicVolume_; }
  float effectsVolume() const { return effectsVolume_; }

  // What was played, oldest first: the latest plays only (between 5,000 and 10,000 of them once
  // that many were played), so a long headless run does not grow.
  static constexpr size_t kRecordLimit = 10000;
  const std::vector<Record>& played() const { return played_; }
  void ClearRecord() { played_.clear(); }
  size_t CountPlayed(const std::string& clip) const;
  // Voices sounding now, and the volume of one (-1 when it is not playing).
  size_t playingCount() const;
  float VolumeOf(int voice) const;
  double clock() const { return clock_; }
  float masterVolume() const { return master_; }
  bool paused() const { return paused_; }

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
  float master_ = 1.0f;
  bool paused_ = false;
  float musicVolume_ = 1.0f, effectsVolume_ = 1.0f;
};

// The mixer in use (a NullMixer until the platform sets another).
Mixer& GetMixer();
void SetMixer(std::unique_ptr<Mixer> mixer);
// The null mixer when it is the one in use, for tests.
NullMixer* GetNullMixer();
// Puts a fresh null mixer in place (tests start clean).
NullMixer& ResetNullMixer();

// The ear of the scene: one volume for everything, and the pause while in the background.
// Both carry over to a mixer set later.
class AudioListener {
 public:
  static void SetVolume(float volume);
  static float volume();
  static void SetPaused(bool paused);
  static bool paused();
  // The music's and the effects' share (0..1), the settings screen's two volumes.
  static void SetMusicVolume(float volume);
  static void SetEffectsVolume(float volume);
  static float musicVolume();
  static float effectsVolume();
};

class AudioSource : public Component {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1.0f;
  bool loop = false;
  bool playOnAwake = false;
  bool isMusic = false;

  // Plays `clip` from the start (a playing one restarts); silent without a clip or while the
  // source is not active and enabled.
  void Play();
  // Plays a clip once on top of whatever plays, at volume × volumeScale; Stop ends it too.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
  void Stop();
  // The clip or a one-shot still sounds.
  bool isPlaying() const;
  void SetVolume(float v);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  std::string DebugName() const override { return "AudioSource"; }

 private:
  void PruneOneShots() const;
  int voice_ = 0;
  struct OneShot {
    int voice;
    float scale;
  };
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace ck
