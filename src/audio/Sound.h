#pragma once
// Sound effects, songs and the one music source. Whether music and effects are heard is the
// callers' business (Settings::MusicOn, Settings::Soundfx).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/RunReset.h"
#include "engine/scene/GameObject.h"

class SoundEffect {
 public:
  std::shared_ptr<ck::AudioClip> Clip;  // none when the resource is missing: silent
  // Plays the clip once on a new scene object "SoundEffectAudioClip", which removes itself
  // after the clip's length.
  void Play() const;
  void Dispose() {}
};

class Song {
 public:
  std::shared_ptr<ck::AudioClip> Clip;
  void Dispose() {}
};

// The music player: one audio source, created with the sound carrier at start-up and kept
// across scenes. It is switched on and off by making its object active or inactive.
class MediaPlayer {
 public:
  static inline ck::Handle<ck::AudioSource> audioSource;

  // The audio clip resource "Content/" + asset (backslashes become "/").
  static SoundEffect LoadSoundEffect(const std::string& asset);
  // The audio clip resource named asset, unchanged.
  static Song LoadSong(const std::string& asset);

  static void SetMusicSource(ck::AudioSource* source) { audioSource = source; }
  // The loop flag of the music source (false without one).
  static bool IsRepeating();
  static void SetIsRepeating(bool repeat);
  // Volume 0.5 and the source's object made active, so the music plays. A song with a clip
  // replaces the source's clip first; the same clip carries on where it is.
  static void Play(const Song& song);
  // The music source's object made inactive, which silences it.
  static void Stop();

  static void ResetStatics() { audioSource.reset(); }
  static inline ck::RunReset runReset_{"MediaPlayer", &MediaPlayer::ResetStatics};
};

// Removes its scene object once the clip of the object's audio source has had time to play.
class AudioSourceController : public ck::Behaviour {
 public:
  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "AudioSourceController"; }

 private:
  float wait_ = 0.0f;
  float elapsed_ = 0.0f;
};

// A playlist on one audio source.
class MusicPlayer : public ck::Behaviour {
 public:
  ck::Handle<ck::AudioSource> controlledAudioSource;
  std::vector<std::shared_ptr<ck::AudioClip>> audioClips;
  bool loop = true;
  float timer = 0.0f;  // seconds into the current clip
  float currentAudioClipLength = 0.0f;
  int iterator = 0;
  bool playlistEnded = false;

  void Start() override;
  void Update() override;
  void PlayCurrentClip();
  void PlayFromIndex(int index);
  std::string DebugName() const override { return "MusicPlayer"; }
};

// Random thunder: every rendered frame one draw in [_start, _end); the lowest value rolls the
// thunder (with the defaults one frame in a hundred) and calls `thunder`, which the play scene
// points at the wizard (MapState::WizardThunder: silent while sound effects are off). Without
// it nobody hears the roll.
class RoarSound : public ck::Behaviour {
 public:
  int _start = 0;
  int _end = 100;
  std::function<void()> thunder;
  void Update() override;
  // Whether the last frame's draw rolled the thunder.
  bool rolled() const { return rolled_; }
  std::string DebugName() const override { return "RoarSound"; }

 private:
  bool rolled_ = false;
};

// The sound carrier "Prefabs/Sound": an object with the music source, which plays the clip
// "Sounds/Music" (when that resource exists) whenever the object is active.
void RegisterSoundCarrier();
