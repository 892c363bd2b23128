#pragma once
// Lights with a life of their own: a light that follows a wave (torches, pulsing runes), a soft
// candle flicker, and random lightning with its thunder on storm levels.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace ck {
class Light;
class ParticleEmitter;
struct Skybox;
}  // namespace ck

enum class enColorchannels { all = 0, red = 1, blue = 2, green = 3 };
enum class enWaveFunctions { sinus = 0, triangle = 1, square = 2, sawtooth = 3, inverted_saw = 4, noise = 5 };

// The light on this object follows a wave: its intensity (and one colour channel, or all) is
// the starting value times the wave.
class FlickerLight2 : public ck::Behaviour {
 public:
  enColorchannels colorChannel = enColorchannels::all;
  enWaveFunctions waveFunction = enWaveFunctions::sinus;  // a value outside 0..5 gives amplitude + offset
  float offset = 0.0f;
  float amplitude = 1.0f;
  float phase = 0.0f;
  float frequency = 0.5f;
  bool affectsIntensity = true;
  ck::Color originalColor;
  float originalIntensity = 1.0f;

  // The wave at `seconds` after the start: x = frac((seconds + phase) * frequency), shaped by
  // the wave function, times amplitude, plus offset.
  float EvalWave(float seconds) const;

  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "FlickerLight2"; }

 private:
  ck::Handle<ck::Light> light_;
  double startTime_ = 0.0;
};

// A candle's breathing: the intensity wanders between minIntensity and maxIntensity by Perlin
// noise along time, from a seed drawn at start.
class SoftFlicker : public ck::Behaviour {
 public:
  float minIntensity = 0.25f;
  float maxIntensity = 0.5f;
  float random = 0.0f;  // the seed, drawn at start in 0 .. 65535

  // The intensity at `seconds` after the start.
  float IntensityAt(float seconds) const;

  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "SoftFlicker"; }

 private:
  ck::Handle<ck::Light> light_;
  double startTime_ = 0.0;
};

// The glow of a lightning flash over the whole scene: on Flash() the ambient light, the fog and
// the sky brighten to a blue-white for a blink, dip, blink again and fade within half a second.
// Only what it added is taken away again, so a colour someone else sets meanwhile (a new level's
// look) is kept.
class LightningGlow : public ck::Behaviour {
 public:
  ck::Color ambientBoost{0.5f, 0.55f, 0.7f, 0};
  ck::Color fogBoost{0.3f, 0.33f, 0.42f, 0};
  ck::Color skyBoost{0.35f, 0.38f, 0.48f, 0};

  void Flash() { sinceFlash_ = 0.0f; }
  // The share of the boost at `seconds` after a flash: 1, a dip, a second blink, then a fade to 0.
  static float Envelope(float seconds);
  // Lays the glow of `seconds` after the last flash over the scene's settings.
  void Step(float dt);

  void Update() override;
  void OnDisable() override;
  std::string DebugName() const override { return "LightningGlow"; }

 private:
  struct Laid {
    ck::Color base, shown;
    bool on = false;
  };
  void Lay(ck::Color& target, Laid& laid, const ck::Color& add);
  void TakeAway(ck::Color& target, Laid& laid);
  float sinceFlash_ = 1e9f;
  void TakeAwaySky();
  Laid ambient_, fog_, skyTop_, skyHorizon_;
  std::shared_ptr<ck::Skybox> sky_;  // the sky the glow was laid on
};

// Lightning: every frame an integer r in [_start, _end) is drawn; when it is _start the particle
// emitter on this object sends one flash and the wizard (if there is one) hears the thunder; a
// LightningGlow on the object lights the scene with it.
class RandomLighting : public ck::Behaviour {
 public:
  int _start = 0;
  int _end = 100;
  int flashes = 0;  // how many flashes so far

  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "RandomLighting"; }

 private:
  ck::Handle<ck::ParticleEmitter> emitter_;
};
