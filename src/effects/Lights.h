#pragma once
// Lights with a life of their own: a light that follows a wave (torches, pulsing runes), a soft
// candle flicker, and random lightning with its thunder on storm levels.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace ck {
class Light;
class ParticleEmitter;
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

// Lightning: every frame an integer r in [_start, _end) is drawn; when it is _start the particle
// emitter on this object sends one flash and the wizard (if there is one) hears the thunder.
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
