/*
 * Drives light intensities and colours from time and chance. FlickerLight2 and SoftFlicker find
 * their light at start, then set it each frame from the seconds elapsed. RandomLighting draws a
 * number per frame and, on a hit, emits a particle, restarts the LightningGlow beside it and
 * sounds the thunder. LightningGlow adds a timed boost to the active scene's settings, remembering
 * each base colour so that it can be put back.
 */
#include "effects/Lights.h"

#include <algorithm>
#include <cmath>

#include "effects/AmbientWorld.h"
#include "engine/core/Perlin.h"
#include "engine/core/Time.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"

namespace {

// The subtraction is done in double before narrowing, so short differences stay exact late in a
// long run.
float SecondsSince(double start) { return static_cast<float>(ck::Time::time - start); }

}  // namespace

float FlickerLight2::EvalWave(float seconds) const {
  float x = (seconds + phase) * frequency;
  // Taking the floor keeps x in 0..1 for negative times too: -0.25 becomes 0.75.
  x -= std::floor(x);
  float y;
  switch (waveFunction) {
    case enWaveFunctions::sinus:
      y = std::sin(2.0f * ck::kPi * x);
      break;
    case enWaveFunctions::triangle:
      // Runs from -1 at x = 0 through 0 at 0.25 to 1 at 0.5, then back down.
      y = x < 0.5f ? 4.0f * x - 1.0f : 3.0f - 4.0f * x;
      break;
    case enWaveFunctions::square:
      y = x < 0.5f ? 1.0f : -1.0f;
      break;
    case enWaveFunctions::sawtooth:
      // Both saws span 0..1, whereas the sine, triangle, square and noise span -1..1.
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
    // Update multiplies these saved values, not the current ones, so the wave never compounds from
    // frame to frame.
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
  // With the defaults this is a chance of 1 in 100 per frame, so flashes come more often at higher
  // frame rates.
  if (EffectsRandom().Range(_start, _end) != _start) return;
  ++flashes;
  if (ck::ParticleEmitter* e = emitter_.get()) e->Emit(1);
  if (auto* glow = gameObject().GetComponent<LightningGlow>()) glow->Flash();
  if (AmbientWorld* world = AmbientWorld::Current())
    if (world->WizardObject()) world->Thunder();
}

float LightningGlow::Envelope(float seconds) {
  if (seconds < 0.0f) return 0.0f;
  if (seconds < 0.07f) return 1.0f;
  if (seconds < 0.13f) return 0.3f;
  if (seconds < 0.2f) return 0.85f;
  const float fade = 0.85f * std::exp(-(seconds - 0.2f) * 9.0f);
  // The fade drops below 0.004 about 0.8 s after the flash; the exact zero tells Step to remove
  // the glow.
  return fade < 0.004f ? 0.0f : fade;
}

void LightningGlow::Lay(ck::Color& target, Laid& laid, const ck::Color& add) {
  // A colour that is not the one laid last was set by someone else: it is the new base.
  if (!laid.on || !(target == laid.shown)) laid.base = target;
  laid.shown = laid.base + add;
  laid.on = true;
  target = laid.shown;
}

void LightningGlow::TakeAway(ck::Color& target, Laid& laid) {
  // A colour changed by someone else since the last Lay no longer matches and is left alone.
  if (laid.on && target == laid.shown) target = laid.base;
  laid.on = false;
}

void LightningGlow::Step(float dt) {
  sinceFlash_ += dt;
  const float k = Envelope(sinceFlash_);
  ck::RenderSettings& rs = ck::SceneManager::ActiveScene().renderSettings;
  if (k <= 0.0f) {
    // Repeating this on idle frames is harmless, because TakeAway clears `on` the first time.
    OnDisable();
    return;
  }
  Lay(rs.ambientLight, ambient_, ambientBoost * k);
  Lay(rs.fogColor, fog_, fogBoost * k);
  // The old sky must get its colours back before the records in skyTop_ and skyHorizon_ are used
  // for the new one.
  if (sky_ != rs.skybox) TakeAwaySky();
  if ((sky_ = rs.skybox)) {
    Lay(sky_->top, skyTop_, skyBoost * k);
    Lay(sky_->horizon, skyHorizon_, skyBoost * k);
  }
}

void LightningGlow::TakeAwaySky() {
  if (sky_) {
    TakeAway(sky_->top, skyTop_);
    TakeAway(sky_->horizon, skyHorizon_);
  }
  sky_.reset();
}

void LightningGlow::Update() { Step(ck::Time::deltaTime); }

void LightningGlow::OnDisable() {
  ck::RenderSettings& rs = ck::SceneManager::ActiveScene().renderSettings;
  TakeAway(rs.ambientLight, ambient_);
  TakeAway(rs.fogColor, fog_);
  TakeAwaySky();
}
