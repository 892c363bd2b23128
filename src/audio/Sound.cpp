/*
 * Plays songs, one-shot effects and playlists through audio sources on game objects. MediaPlayer
 * drives one shared source and starts or stops music by switching its object on and off. Each
 * effect gets an object of its own, which AudioSourceController destroys once the clip's length
 * has passed. MusicPlayer times its clips itself and steps through the list from Update.
 */
#include "audio/Sound.h"

#include "audio/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Resources.h"

SoundEffect MediaPlayer::LoadSoundEffect(const std::string& asset) {
  SoundEffect e;
  e.Clip = ck::Resources::Load<ck::AudioClip>("Content/" + ContentPaths::ForwardSlashes(asset));
  return e;
}

Song MediaPlayer::LoadSong(const std::string& asset) {
  Song s;
  s.Clip = ck::Resources::Load<ck::AudioClip>(asset);
  return s;
}

bool MediaPlayer::IsRepeating() {
  ck::AudioSource* src = audioSource.get();
  return src && src->loop;
}

void MediaPlayer::SetIsRepeating(bool repeat) {
  if (ck::AudioSource* src = audioSource.get()) src->loop = repeat;
}

void MediaPlayer::Play(const Song& song) {
  ck::AudioSource* src = audioSource.get();
  if (!src) return;
  src->SetVolume(0.5f);
  ck::GameObject& carrier = src->gameObject();
  // Asking for the song already set does not restart it, and a song without a clip leaves the old
  // one in place; either way the carrier is switched on below.
  if (song.Clip && song.Clip != src->clip) {
    src->clip = song.Clip;
    if (carrier.activeInHierarchy()) src->Play();  // a different song starts over
  }
  carrier.SetActive(true);
}

void MediaPlayer::Stop() {
  if (ck::AudioSource* src = audioSource.get()) src->gameObject().SetActive(false);
}

void SoundEffect::Play() const {
  // A new object for each call lets the same effect overlap itself.
  ck::GameObject* go = ck::GameObject::Create("SoundEffectAudioClip");
  auto* src = go->AddComponent<ck::AudioSource>();
  src->clip = Clip;
  go->AddComponent<AudioSourceController>();
  src->Play();
}

void AudioSourceController::Start() {
  auto* src = gameObject().GetComponent<ck::AudioSource>();
  wait_ = src && src->clip ? src->clip->length() : 0.0f;
  elapsed_ = 0.0f;
  // Without a clip the wait is 0, so the object goes at once.
  if (elapsed_ >= wait_) ck::GameObject::Destroy(&gameObject());
}

void AudioSourceController::Update() {
  elapsed_ += ck::Time::deltaTime;
  if (elapsed_ >= wait_) ck::GameObject::Destroy(&gameObject());
}

void MusicPlayer::Start() {
  if (!audioClips.empty()) PlayCurrentClip();
}

void MusicPlayer::PlayCurrentClip() {
  // The source must be set and iterator must be a valid index here; PlayFromIndex checks the range
  // before it calls.
  ck::AudioSource& src = *controlledAudioSource;
  src.Stop();
  src.clip = audioClips[iterator];
  currentAudioClipLength = src.clip ? src.clip->length() : 0.0f;
  timer = 0.0f;
  src.SetVolume(0.8f);
  src.Play();
}

void MusicPlayer::Update() {
  if (audioClips.empty() || playlistEnded) return;
  timer += ck::Time::deltaTime;
  if (timer <= currentAudioClipLength) return;
  int next = iterator + 1;
  // With three clips, index 2 leads to 3, which wraps to 0 when looping; otherwise the list ends
  // and Update does nothing more.
  if (next == static_cast<int>(audioClips.size())) {
    if (!loop) {
      controlledAudioSource->Stop();
      playlistEnded = true;
      return;
    }
    next = 0;
  }
  iterator = next;
  PlayCurrentClip();
}

void MusicPlayer::PlayFromIndex(int index) {
  if (index < 0 || index >= static_cast<int>(audioClips.size())) {
    ck::Log::Error("Index " + std::to_string(index) + " is out of the audio clip range.");
    return;
  }
  iterator = index;
  PlayCurrentClip();
  // Lets Update advance again after a list that had run out.
  playlistEnded = false;
}

void RoarSound::Update() {
  // Rolled anew on every update; a hit is a roll equal to _start.
  rolled_ = ck::GameRandom().Range(_start, _end) == _start;
  if (rolled_ && thunder) thunder();
}

void RegisterSoundCarrier() {
  // Makes a repeated call harmless: the prefab is registered once.
  if (ck::Resources::IsPrefab("Prefabs/Sound")) return;
  ck::Resources::RegisterPrefab("Prefabs/Sound", [](ck::GameObject& root) {
    auto* src = root.AddComponent<ck::AudioSource>();
    src->isMusic = true;
    src->loop = true;
    src->playOnAwake = true;
    src->volume = 0.5f;
    src->clip = ck::Resources::Load<ck::AudioClip>("Sounds/Music");
  });
}
