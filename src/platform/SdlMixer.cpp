/*
 * Plays the engine's clips through SDL_mixer: many effects at once on channels, and one piece of
 * music beside them. Play converts a clip to an in-memory WAV once, keeps it in clips_, and
 * returns a rising voice number, with 0 for failure. The other calls find a voice by comparing
 * that number with musicVoice_ and channelVoice_, so an old number simply matches nothing once its
 * channel has been reused. Each voice's own volume is remembered so it can be scaled again when
 * the master or category volumes change.
 */
#include "platform/SdlMixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace ck {

namespace {
// WAV numbers are little-endian whatever the machine: 44100 (0xAC44) is written as 44 AC 00 00.
void Put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
// Byte by byte: GCC 12 wrongly warns (stringop-overflow) about a range insert after reserve.
void PutTag(std::vector<uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}
}  // namespace

// Writes a 44-byte header and then the 16-bit samples. 1000 samples make 2000 data bytes, so the
// RIFF size is 2036 (all after its first 8 bytes) and the whole is 2044 bytes.
std::vector<uint8_t> EncodeWav(const AudioClip& clip) {
  int channels = std::max(1, clip.channels);
  int rate = std::max(1, clip.sampleRate);
  uint32_t dataBytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::vector<uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  Put32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, static_cast<uint16_t>(channels));
  Put32(out, static_cast<uint32_t>(rate));
  Put32(out, static_cast<uint32_t>(rate * channels * 2));
  Put16(out, static_cast<uint16_t>(channels * 2));
  Put16(out, 16);
  PutTag(out, "data");
  Put32(out, dataBytes);
  for (int16_t s : clip.samples) Put16(out, static_cast<uint16_t>(s));
  return out;
}

std::unique_ptr<SdlMixer> SdlMixer::Open(int channels) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Error(std::string("no sound: ") + SDL_GetError());
    return nullptr;
  }
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    Log::Error(std::string("no sound: ") + Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlMixer> m(new SdlMixer());
  Uint16 format = 0;
  Mix_QuerySpec(&m->rate_, &format, &m->deviceChannels_);
  int n = Mix_AllocateChannels(channels);
  // Both lists are indexed by channel number; voice 0 marks a channel nobody has claimed.
  m->channelVoice_.assign(static_cast<size_t>(n), 0);
  m->channelVolume_.assign(static_cast<size_t>(n), 1.0f);
  return m;
}

SdlMixer::~SdlMixer() {
  // Everything is halted before it is freed, and freed before the device closes. The music goes
  // before clips_, whose bytes it reads.
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [id, c] : clips_)
    if (c.chunk) Mix_FreeChunk(c.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlMixer::CachedClip* SdlMixer::Cache(const std::shared_ptr<AudioClip>& clip) {
  auto it = clips_.find(clip->id);
  if (it != clips_.end()) return &it->second;
  CachedClip c;
  // The clip is encoded once per id, so samples changed later under the same id are not heard. A
  // clip that fails to load is not stored and is tried again next time.
  c.clip = clip;
  c.wav = EncodeWav(*clip);
  c.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(c.wav.data(), static_cast<int>(c.wav.size())), 1);
  if (!c.chunk) {
    Log::Error("the sound \"" + clip->name + "\" cannot be played: " + Mix_GetError());
    return nullptr;
  }
  // Moving the entry into the map keeps the WAV buffer where it is, which matters because music is
  // read straight from that memory.
  return &clips_.emplace(clip->id, std::move(c)).first->second;
}

int SdlMixer::Volume128(float v, bool music) const {
  const float share = Clamp01(music ? musicShare_ : effectsShare_);
  // Clip, master and category volumes multiply: 0.5 * 0.5 * 1 on SDL's scale of 128 gives 32.
  return std::clamp(static_cast<int>(std::lround(Clamp01(v) * Clamp01(master_) * share * MIX_MAX_VOLUME)), 0,
                    MIX_MAX_VOLUME);
}

int SdlMixer::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop, bool music) {
  if (!clip || clip->samples.empty()) return 0;
  CachedClip* c = Cache(clip);
  if (!c) return 0;
  int voice = nextVoice_++;
  if (music) {
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = Mix_LoadMUS_RW(SDL_RWFromConstMem(c->wav.data(), static_cast<int>(c->wav.size())), 1);
    // The two loop counts differ: here 1 means play once, while Mix_PlayChannel below counts extra
    // repeats, so 0 means once. -1 is endless for both.
    if (!music_ || Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
      Log::Error("the music \"" + clip->name + "\" cannot be played: " + Mix_GetError());
      return 0;
    }
    musicVoice_ = voice;
    musicVolume_ = volume;
    Mix_VolumeMusic(Volume128(volume, true));
    return voice;
  }
  int ch = Mix_PlayChannel(-1, c->chunk, loop ? -1 : 0);
  if (ch < 0) {
    // Every channel is busy: take the one whose voice is oldest.
    int oldest = 0;
    for (size_t i = 1; i < channelVoice_.size(); ++i)
      if (channelVoice_[i] < channelVoice_[oldest]) oldest = static_cast<int>(i);
    Mix_HaltChannel(oldest);
    ch = Mix_PlayChannel(oldest, c->chunk, loop ? -1 : 0);
    if (ch < 0) return 0;
  }
  if (static_cast<size_t>(ch) >= channelVoice_.size()) {
    channelVoice_.resize(static_cast<size_t>(ch) + 1, 0);
    channelVolume_.resize(static_cast<size_t>(ch) + 1, 1.0f);
  }
  // A voice pushed off this channel is forgotten here, so Stop or SetVolume with its number cannot
  // touch the new sound.
  channelVoice_[ch] = voice;
  channelVolume_[ch] = volume;
  Mix_Volume(ch, Volume128(volume, false));
  return voice;
}

void SdlMixer::Stop(int voice) {
  if (voice == 0) return;
  if (voice == musicVoice_) {
    // Only halted: the music stays loaded until the next music or the destructor frees it.
    Mix_HaltMusic();
    musicVoice_ = 0;
    return;
  }
  for (size_t i = 0; i < channelVoice_.size(); ++i)
    if (channelVoice_[i] == voice) {
      Mix_HaltChannel(static_cast<int>(i));
      channelVoice_[i] = 0;
    }
}

void SdlMixer::SetVolume(int voice, float volume) {
  if (voice == 0) return;
  if (voice == musicVoice_) {
    musicVolume_ = volume;
    Mix_VolumeMusic(Volume128(volume, true));
    return;
  }
  for (size_t i = 0; i < channelVoice_.size(); ++i)
    if (channelVoice_[i] == voice) {
      channelVolume_[i] = volume;
      Mix_Volume(static_cast<int>(i), Volume128(volume, false));
    }
}

bool SdlMixer::IsPlaying(int voice) const {
  if (voice == 0) return false;
  if (voice == musicVoice_) return Mix_PlayingMusic() != 0;
  for (size_t i = 0; i < channelVoice_.size(); ++i)
    if (channelVoice_[i] == voice) return Mix_Playing(static_cast<int>(i)) != 0;
  return false;
}

void SdlMixer::StopAll() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  std::fill(channelVoice_.begin(), channelVoice_.end(), 0);
  musicVoice_ = 0;
}

void SdlMixer::SetMasterVolume(float volume) {
  master_ = volume;
  // Uses each channel's remembered volume, not its present scaled one, so repeated changes do not
  // add up.
  for (size_t i = 0; i < channelVoice_.size(); ++i)
    Mix_Volume(static_cast<int>(i), Volume128(channelVolume_[i], false));
  Mix_VolumeMusic(Volume128(musicVolume_, true));
}

void SdlMixer::SetCategoryVolumes(float music, float effects) {
  musicShare_ = music;
  effectsShare_ = effects;
  SetMasterVolume(master_);  // every voice again with the new shares
}

void SdlMixer::SetPaused(bool paused) {
  if (paused) {
    Mix_Pause(-1);
    Mix_PauseMusic();
  } else {
    Mix_Resume(-1);
    Mix_ResumeMusic();
  }
}

}  // namespace ck
