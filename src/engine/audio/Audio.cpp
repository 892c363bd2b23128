/*
 * Sound goes through one process-wide mixer, which sources address by the integer voice ids it
 * hands out. Until another mixer is installed, a silent one keeps a list of voices and works out
 * which still sound from a clock that a frame-end hook moves on. Listener settings are stored
 * beside the mixer and pushed into it on each change, and again when the mixer is swapped. A
 * source keeps one main voice plus a list of one-shots, and ends them all when it is disabled or
 * destroyed.
 */
#include "engine/audio/Audio.h"

#include <algorithm>

#include "engine/core/RunReset.h"
#include "engine/core/Time.h"
#include "engine/scene/Engine.h"

namespace ck {

namespace {

// The volumes and the pause live here as well as in the mixer, because a mixer set later starts
// without them and SetMixer has to hand them over.
struct AudioState {
  std::unique_ptr<Mixer> mixer = std::make_unique<NullMixer>();
  float listenerVolume = 1.0f;
  bool listenerPaused = false;
  float musicVolume = 1.0f, effectsVolume = 1.0f;
};

// Never destroyed: sources in scenes torn down at exit still reach the mixer.
AudioState& State() {
  static AudioState* s = new AudioState;
  return *s;
}

bool Audible(const std::shared_ptr<AudioClip>& clip) { return clip && !clip->samples.empty(); }

// The mixer's clock follows the rendered frames; the hook is the engine's and outlives
// Engine::Reset so tests keep a running clock.
const bool kMixerHookInstalled = [] {
  // The flag's initialiser exists to run this call during static initialisation. GetMixer is
  // looked up on every frame, so a swapped mixer gets the next update, and unscaled time keeps
  // clip lengths independent of the game's time scale.
  Engine::Get().AddHook(
      EnginePhase::FrameEnd, [] { GetMixer().Update(Time::unscaledDeltaTime); }, true);
  return true;
}();

}  // namespace

// ---- Null mixer ----

int NullMixer::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool music) {
  if (!Audible(clip)) return 0;
  // The record is for tests and tools; a long run keeps only the latest plays, so it stays small.
  if (played_.size() >= kRecordLimit) played_.erase(played_.begin(), played_.begin() + kRecordLimit / 2);
  played_.push_back({clip->name, volume, loop, music, clock_});
  // Ids start at 1, which leaves 0 free to mean no voice.
  int id = next_++;
  // A mono clip of 22050 samples at 44100 Hz started at clock 2.0 ends at 2.5; a looping one gets
  // -1, which the end checks treat as endless.
  voices_.push_back({id, loop ? -1.0 : clock_ + clip->length(), volume});
  return id;
}

void NullMixer::Stop(int voice) {
  voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; }),
                voices_.end());
}

void NullMixer::SetVolume(int voice, float volume) {
  for (auto& v : voices_)
    if (v.id == voice) v.volume = volume;
}

bool NullMixer::IsPlaying(int voice) const {
  if (voice == 0) return false;
  for (auto& v : voices_)
    if (v.id == voice) return v.end < 0 || clock_ < v.end;
  return false;
}

void NullMixer::StopAll() { voices_.clear(); }

void NullMixer::Update(float dt) {
  // While paused the clock stands still, so each voice keeps its remaining time. The negated test
  // also turns away a NaN step, which would spoil the clock for good.
  if (paused_ || !(dt > 0)) return;
  clock_ += dt;
  voices_.erase(
      std::remove_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.end >= 0 && clock_ >= v.end; }),
      voices_.end());
}

size_t NullMixer::CountPlayed(const std::string& clip) const {
  return static_cast<size_t>(
      std::count_if(played_.begin(), played_.end(), [&](const Record& r) { return r.clip == clip; }));
}

size_t NullMixer::playingCount() const {
  return static_cast<size_t>(
      std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.end < 0 || clock_ < v.end; }));
}

float NullMixer::VolumeOf(int voice) const {
  for (auto& v : voices_)
    if (v.id == voice && (v.end < 0 || clock_ < v.end)) return v.volume;
  return -1.0f;
}

// ---- The mixer in use ----

Mixer& GetMixer() { return *State().mixer; }

void SetMixer(std::unique_ptr<Mixer> mixer) {
  auto& s = State();
  if (!mixer) mixer = std::make_unique<NullMixer>();
  // The old mixer's voices are stopped while it still exists; the next line destroys it.
  s.mixer->StopAll();
  s.mixer = std::move(mixer);
  s.mixer->SetMasterVolume(s.listenerVolume);
  s.mixer->SetPaused(s.listenerPaused);
  s.mixer->SetCategoryVolumes(s.musicVolume, s.effectsVolume);
}

NullMixer* GetNullMixer() { return dynamic_cast<NullMixer*>(State().mixer.get()); }

NullMixer& ResetNullMixer() {
  auto m = std::make_unique<NullMixer>();
  // Taken before the move, the reference stays good because only ownership changes hands. It
  // dangles once another mixer is set.
  NullMixer& ref = *m;
  SetMixer(std::move(m));
  return ref;
}

void AudioListener::SetVolume(float v) {
  v = Clamp01(v);
  State().listenerVolume = v;
  GetMixer().SetMasterVolume(v);
}
float AudioListener::volume() { return State().listenerVolume; }
void AudioListener::SetPaused(bool p) {
  State().listenerPaused = p;
  GetMixer().SetPaused(p);
}
bool AudioListener::paused() { return State().listenerPaused; }
void AudioListener::SetMusicVolume(float v) {
  State().musicVolume = Clamp01(v);
  GetMixer().SetCategoryVolumes(State().musicVolume, State().effectsVolume);
}
void AudioListener::SetEffectsVolume(float v) {
  State().effectsVolume = Clamp01(v);
  GetMixer().SetCategoryVolumes(State().musicVolume, State().effectsVolume);
}
float AudioListener::musicVolume() { return State().musicVolume; }
float AudioListener::effectsVolume() { return State().effectsVolume; }

// ---- Sources ----

void AudioSource::Play() {
  // Stopping comes before the checks, so a call with an empty clip or on a disabled source still
  // silences the earlier sound.
  if (voice_) GetMixer().Stop(voice_);
  voice_ = 0;
  if (!isActiveAndEnabled() || !Audible(clip)) return;
  voice_ = GetMixer().Play(clip, volume, loop, isMusic);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& c, float volumeScale) {
  if (!isActiveAndEnabled() || !Audible(c)) return;
  // Finished one-shots are dropped before each new one, so the list doesn't grow with every shot
  // fired.
  PruneOneShots();
  int v = GetMixer().Play(c, volume * volumeScale, false, false);
  if (v) oneShots_.push_back({v, volumeScale});
}

void AudioSource::Stop() {
  Mixer& m = GetMixer();
  if (voice_) m.Stop(voice_);
  voice_ = 0;
  for (auto& o : oneShots_) m.Stop(o.voice);
  oneShots_.clear();
}

// Const because isPlaying needs it; the list is mutable for this reason.
void AudioSource::PruneOneShots() const {
  Mixer& m = GetMixer();
  oneShots_.erase(
      std::remove_if(oneShots_.begin(), oneShots_.end(), [&](const OneShot& o) { return !m.IsPlaying(o.voice); }),
      oneShots_.end());
}

bool AudioSource::isPlaying() const {
  if (voice_ && GetMixer().IsPlaying(voice_)) return true;
  PruneOneShots();
  return !oneShots_.empty();
}

// Reaches voices already sounding, while writing the field directly affects later plays only. A
// one-shot of scale 0.4 goes from 0.2 to 0.4 when the volume rises from 0.5 to 1.
void AudioSource::SetVolume(float v) {
  volume = v;
  Mixer& m = GetMixer();
  if (voice_) m.SetVolume(voice_, v);
  for (auto& o : oneShots_) m.SetVolume(o.voice, v * o.scale);
}

void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() { Stop(); }

// After OnDisable this finds no voice and an empty list, so the second Stop does nothing.
void AudioSource::OnDestroy() { Stop(); }

namespace {
// A new run hears through a fresh null mixer.
const RunReset kRunReset{"Mixer",
                         [] {
                           // Set before SetMixer, which copies these values into the new mixer.
                           State().musicVolume = State().effectsVolume = 1.0f;
                           SetMixer(std::make_unique<NullMixer>());
                         },
                         ResetPhase::Services};
}  // namespace

}  // namespace ck
