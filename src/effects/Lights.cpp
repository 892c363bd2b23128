#include "effects/Lights.h"

#include <algorithm>
#include <cmath>

#include "effects/AmbientWorld.h"
#include "engine/core/Perlin.h"
#include "engine/core/Time.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Render.h"

namespace {

float SecondsSince(double start) { return static_cast<float>(ck::Time::time - start); }

}  // namespace

float FlickerLight2::EvalWave(float seconds) const {
  float x = (seconds + phase) * frequency;
  x -= std::floor(x);
  float y;
  switch (waveFunction) {
    case enWaveFunctions::sinus:
      y = std::sin(2.0f * ck::kPi * x);
      break;
    case enWaveFunctions::triangle:
      y = x < 0.5f ? 4.0f * x - 1.0f : 3.0f - 4.0f * x;
      break;
    case enWaveFunctions::square:
      y = x < 0.5f ? 1.0f : -1.0f;
      break;
    case enWaveFunctions::sawtooth:
      y = x;
      break;
    case enWaveFunctions::inverted_saw:
      y = 1.0f - x;
      break;
    case enWaveFunctions::noise:
      y = 1.0f - 2.0f * EffectsRandom().Value();
      break;
    default:
      y = 1.0f;
      break;
  }
  return y * amplitude + offset;
}

void FlickerLight2::Start() {
  startTime_ = ck::Time::time;
  light_ = gameObject().GetComponent<ck::Light>();
  if (ck::Light* l = light_.get()) {
    originalColor = l->color;
    originalIntensity = l->intensity;
  }
}

void FlickerLight2::Update() {
  ck::Light* l = light_.get();
  if (!l) return;
  const float w = EvalWave(SecondsSince(startTime_));
  if (affectsIntensity) l->intensity = originalIntensity * w;
  switch (colorChannel) {
    case enColorchannels::all:
      l->color = originalColor * w;
      break;
    case enColorchannels::red:
      l->color.r = originalColor.r * w;
      break;
    case enColorchannels::green:
      l->color.g = originalColor.g * w;
      break;
    case enColorchannels::blue:
      l->color.b = originalColor.b * w;
      break;
  }
}

float SoftFlicker::IntensityAt(float seconds) const {
  const float n = std::clamp(ck::Perlin01(random, seconds), 0.0f, 1.0f);
  return minIntensity + n * (maxIntensity - minIntensity);
}

void SoftFlicker::Start() {
  startTime_ = ck::Time::time;
  random = EffectsRandom().Range(0.0f, 65535.0f);
  light_ = gameObject().GetComponent<ck::Light>();
}

void SoftFlicker::Update() {
  if (ck::Light* l = light_.get()) l->intensity = IntensityAt(SecondsSince(startTime_));
}

void RandomLighting::Start() { emitter_ = gameObject().GetComponent<ck::ParticleEmitter>(); }

void RandomLighting::Update() {
  if (EffectsRandom().Range(_start, _end) != _start) return;
  ++flashes;
  if (ck::ParticleEmitter* e = emitter_.get()) e->Emit(1);
  if (AmbientWorld* world = AmbientWorld::Current())
    if (world->WizardObject()) world->Thunder();
}
