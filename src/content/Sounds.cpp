// The game's sound effects, synthesised the first time each is loaded: oscillators
// (sine, triangle, square, saw, noise), envelopes, pitch slides, filters and a little echo,
// in the manner of the old effect generators. Each clip is peak-normalised to -3 dBFS with
// short fades, so none clicks or clips.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "content/Content.h"
#include "content/Pieces.h"
#include "engine/core/Random.h"
#include "engine/scene/Resources.h"

namespace content {
namespace {

constexpr int kRate = 44100;
constexpr float kTwoPi = 2.0f * ck::kPi;

using Buffer = std::vector<float>;

Buffer Silence(float seconds) { return Buffer(static_cast<size_t>(seconds * kRate), 0.0f); }
float TimeOf(size_t i) { return static_cast<float>(i) / kRate; }

// An oscillator whose frequency may change every sample.
class Osc {
 public:
  enum Wave { Sine, Triangle, Square, Saw, Noise };
  Osc(Wave w, uint64_t seed = 1) : wave_(w), rng_(seed) {}
  float duty = 0.5f;
  float Next(float freq) {
    float out = 0;
    switch (wave_) {
      case Sine:
        out = std::sin(kTwoPi * phase_);
        break;
      case Triangle:
        out = 1.0f - 4.0f * std::fabs(phase_ - 0.5f);
        break;
      case Square:
        out = Blep(phase_ < duty ? 1.0f : -1.0f);
        break;
      case Saw:
        out = 2.0f * phase_ - 1.0f;
        break;
      case Noise:
        out = held_;
        break;
    }
    float step = freq / kRate;
    phase_ += step;
    if (phase_ >= 1.0f) {
      phase_ -= std::floor(phase_);
      held_ = rng_.Range(-1.0f, 1.0f);
    }
    return out;
  }

 private:
  // Squares are softened a touch at their edges so high notes do not buzz.
  float Blep(float v) {
    last_ += (v - last_) * 0.55f;
    return last_;
  }
  Wave wave_;
  ck::Random rng_;
  float phase_ = 0, held_ = 0, last_ = 0;
};

// A state-variable filter (low, band and high pass from one state).
class Svf {
 public:
  float low = 0, band = 0, high = 0;
  void Run(float in, float cutoff, float q = 0.7f) {
    float f = 2.0f * std::sin(ck::kPi * std::min(cutoff, kRate * 0.22f) / kRate);
    float damp = 1.0f / std::max(q, 0.5f);
    low += f * band;
    high = in - low - damp * band;
    band += f * high;
  }
};

float OnePole(float& state, float in, float cutoff) {
  float a = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
  state += a * (in - state);
  return state;
}

// Attack, then an exponential-ish decay; 0 after `length`.
float Env(float t, float attack, float length, float curve = 2.0f) {
  if (t < 0 || t >= length) return 0.0f;
  if (t < attack) return t / attack;
  float x = (t - attack) / std::max(1e-4f, length - attack);
  return std::pow(1.0f - x, curve);
}

float Lerp(float a, float b, float t) { return a + (b - a) * ck::Clamp01(t); }
float ExpSlide(float a, float b, float t) { return a * std::pow(b / a, ck::Clamp01(t)); }

void Echo(Buffer& b, float delay, float feedback, float mix) {
  size_t d = static_cast<size_t>(delay * kRate);
  if (d == 0 || d >= b.size()) return;
  Buffer wet(b.size(), 0.0f);
  for (size_t i = d; i < b.size(); ++i) wet[i] = (b[i - d] + wet[i - d]) * feedback;
  for (size_t i = 0; i < b.size(); ++i) b[i] += wet[i] * mix;
}

// Peak-normalise to -3 dBFS with 4 ms fades at both ends, and remove any DC.
std::shared_ptr<ck::AudioClip> Finish(const std::string& name, Buffer b) {
  double mean = 0;
  for (float v : b) mean += v;
  mean /= std::max<size_t>(1, b.size());
  float hp = 0;
  for (float& v : b) {  // a gentle high-pass at 20 Hz keeps the clip centred
    v -= static_cast<float>(mean);
    float lowPart = OnePole(hp, v, 20.0f);
    v -= lowPart;
  }
  size_t fade = std::min(b.size() / 4, static_cast<size_t>(0.004f * kRate));
  for (size_t i = 0; i < fade; ++i) {
    float g = static_cast<float>(i) / static_cast<float>(fade);
    b[i] *= g;
    b[b.size() - 1 - i] *= g;
  }
  float peak = 0;
  for (float v : b) peak = std::max(peak, std::fabs(v));
  float gain = peak > 0 ? 0.7079f / peak : 0.0f;
  auto clip = std::make_shared<ck::AudioClip>();
  clip->name = name;
  clip->sampleRate = kRate;
  clip->channels = 1;
  clip->samples.resize(b.size());
  for (size_t i = 0; i < b.size(); ++i)
    clip->samples[i] = static_cast<int16_t>(std::lround(std::clamp(b[i] * gain, -1.0f, 1.0f) * 32767.0f));
  return clip;
}

// ---- The effects -------------------------------------------------------------------------

// The wizard is hit: a low thump, a crunch of noise and a short pained buzz.
Buffer Hit() {
  Buffer b = Silence(0.32f);
  Osc thump(Osc::Triangle), crunch(Osc::Noise, 3), buzz(Osc::Square);
  buzz.duty = 0.3f;
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    float body = thump.Next(ExpSlide(190.0f, 55.0f, t / 0.16f)) * Env(t, 0.002f, 0.2f, 2.5f);
    f.Run(crunch.Next(6000.0f), Lerp(3500.0f, 600.0f, t / 0.1f));
    float grit = f.low * Env(t, 0.001f, 0.11f, 3.0f);
    float voice = buzz.Next(ExpSlide(260.0f, 150.0f, t / 0.25f) * (1.0f + 0.03f * std::sin(kTwoPi * 30 * t))) *
                  Env(t - 0.02f, 0.01f, 0.26f, 1.5f);
    b[i] = body * 0.9f + grit * 0.6f + voice * 0.25f;
  }
  return b;
}

// A heavy door: a grinding creak over a stone rumble, ending in a thud.
Buffer Door() {
  Buffer b = Silence(1.1f);
  Osc creak(Osc::Saw), rumble(Osc::Noise, 5), thud(Osc::Sine);
  ck::Random wobble(9);
  Svf bp, lp;
  float pitch = 110.0f, drift = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    if (i % 400 == 0) drift = wobble.Range(-1.0f, 1.0f);
    pitch += (110.0f + 35.0f * drift + 40.0f * t - pitch) * 0.002f;
    float c = creak.Next(pitch);
    bp.Run(c, 900.0f + 300.0f * std::sin(kTwoPi * 1.7f * t), 4.0f);
    float stick = 0.6f + 0.4f * std::sin(kTwoPi * 13.0f * t + 2.0f * std::sin(kTwoPi * 3.1f * t));
    float creakPart = bp.band * stick * Env(t, 0.05f, 0.85f, 1.2f);
    lp.Run(rumble.Next(3000.0f), 260.0f);
    float rumblePart = lp.low * Env(t, 0.08f, 1.0f, 1.0f) * 2.5f;
    float thudPart = thud.Next(ExpSlide(90.0f, 45.0f, (t - 0.85f) / 0.2f)) * Env(t - 0.85f, 0.004f, 0.25f, 3.0f);
    b[i] = creakPart * 0.7f + rumblePart * 0.5f + thudPart * 0.9f;
  }
  return b;
}

// A fireball leaves the staff: a rushing whoosh with a rising roar of flame.
Buffer Fire() {
  Buffer b = Silence(0.5f);
  Osc air(Osc::Noise, 7), core(Osc::Saw), sub(Osc::Sine);
  Svf f, g;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    float x = t / 0.5f;
    f.Run(air.Next(9000.0f),
          ExpSlide(500.0f, 2600.0f, x * 2.0f) * (x > 0.5f ? ExpSlide(1.0f, 0.4f, (x - 0.5f) * 2.0f) : 1.0f), 1.6f);
    float whoosh = f.band * Env(t, 0.03f, 0.5f, 1.6f);
    g.Run(core.Next(ExpSlide(140.0f, 320.0f, x)), 900.0f);
    float flame = g.low * Env(t, 0.01f, 0.35f, 2.0f);
    float kick = sub.Next(ExpSlide(160.0f, 70.0f, x * 4.0f)) * Env(t, 0.003f, 0.12f, 2.0f);
    b[i] = whoosh * 1.2f + flame * 0.4f + kick * 0.6f;
  }
  return b;
}

// A web catching fire: a soft roar of flame under a run of dry crackles, dying away.
Buffer Burn() {
  Buffer b = Silence(0.6f);
  Osc air(Osc::Noise, 53), grit(Osc::Noise, 59);
  Svf roar, snap;
  ck::Random pops(61);
  float pop = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    roar.Run(air.Next(12000.0f), ExpSlide(1800.0f, 500.0f, t / 0.6f), 1.2f);
    if (pops.Range(0.0f, 1.0f) < 0.0016f) pop = pops.Range(0.5f, 1.0f);
    pop *= 0.992f;
    snap.Run(grit.Next(22000.0f), 3200.0f, 2.0f);
    b[i] = roar.band * 0.9f * Env(t, 0.02f, 0.6f, 1.8f) + snap.high * pop * 1.6f * Env(t, 0.0f, 0.55f, 1.2f);
  }
  return b;
}

// A star: a quick rising sparkle of four bell-like notes and a shimmering tail.
Buffer Star() {
  Buffer b = Silence(0.9f);
  const float notes[4] = {1046.5f, 1318.5f, 1568.0f, 2093.0f};  // C6 E6 G6 C7
  for (int n = 0; n < 4; ++n) {
    Osc a(Osc::Sine), c(Osc::Sine), d(Osc::Triangle);
    float start = 0.065f * static_cast<float>(n);
    float len = n == 3 ? 0.8f : 0.35f;
    for (size_t i = static_cast<size_t>(start * kRate); i < b.size(); ++i) {
      float t = TimeOf(i) - start;
      float e = Env(t, 0.003f, len, 2.2f);
      if (e <= 0 && t > 0.01f) break;
      float f = notes[n];
      b[i] += (a.Next(f) * 0.6f + c.Next(f * 2.003f) * 0.25f + d.Next(f * 0.998f) * 0.25f) * e *
              (1.0f + 0.15f * std::sin(kTwoPi * 9.0f * t));
    }
  }
  Echo(b, 0.09f, 0.35f, 0.4f);
  return b;
}

// A pickup: the bright two-note blip of a coin.
Buffer Pick() {
  Buffer b = Silence(0.28f);
  Osc sq(Osc::Square), sn(Osc::Sine);
  sq.duty = 0.5f;
  float lp = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    float f = t < 0.055f ? 987.8f : 1318.5f;  // B5, then E6
    float e = t < 0.055f ? Env(t, 0.002f, 0.06f, 0.3f) : Env(t - 0.055f, 0.002f, 0.22f, 1.8f);
    float v = (sq.Next(f) * 0.5f + sn.Next(f) * 0.5f) * e;
    b[i] = OnePole(lp, v, 5000.0f);
  }
  return b;
}

// A teleport: detuned voices sweeping up with a warble, like air drawn through a ring.
Buffer Tele() {
  Buffer b = Silence(1.0f);
  Osc v1(Osc::Sine), v2(Osc::Sine), v3(Osc::Triangle), air(Osc::Noise, 11);
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    float x = t / 0.8f;
    float base = ExpSlide(280.0f, 1760.0f, x);
    float warble = 1.0f + 0.5f * std::sin(kTwoPi * 18.0f * t);
    float tone = v1.Next(base) * 0.45f + v2.Next(base * 1.5f * 1.004f) * 0.3f + v3.Next(base * 0.5f) * 0.3f;
    f.Run(air.Next(12000.0f), base * 2.0f, 3.0f);
    float e = Env(t, 0.06f, 1.0f, 1.3f);
    b[i] = (tone * warble * 0.6f + f.band * 0.5f) * e;
  }
  Echo(b, 0.11f, 0.3f, 0.35f);
  return b;
}

// Death: a lonely wind that swells and dies away.
Buffer Wind() {
  Buffer b = Silence(2.6f);
  Osc n(Osc::Noise, 13), m(Osc::Noise, 17);
  Svf f1, f2;
  ck::Random wander(19);
  float target = 600.0f, centre = 600.0f;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    if (i % 6000 == 0) target = wander.Range(380.0f, 950.0f);
    centre += (target - centre) * 0.0002f;
    f1.Run(n.Next(20000.0f), centre, 9.0f);
    f2.Run(m.Next(20000.0f), centre * 1.52f, 7.0f);
    float swell = std::sin(ck::kPi * ck::Clamp01(t / 2.6f));
    float gust = 0.75f + 0.25f * std::sin(kTwoPi * 0.9f * t + std::sin(kTwoPi * 0.37f * t));
    b[i] = (f1.band + f2.band * 0.6f) * swell * swell * gust;
  }
  return b;
}

// A platform on the move: a low grinding motor and the clank of its chain.
Buffer Plat() {
  Buffer b = Silence(1.2f);
  Osc motor(Osc::Square), grit(Osc::Noise, 23);
  motor.duty = 0.35f;
  Svf f, g;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    float env = Env(t, 0.08f, 1.2f, 0.8f);
    f.Run(motor.Next(55.0f + 4.0f * std::sin(kTwoPi * 6.0f * t)), 320.0f);
    g.Run(grit.Next(4000.0f), 700.0f, 1.2f);
    float v = f.low * 0.8f + g.band * 0.6f;
    // Chain links: a short metallic ping every 0.13 s.
    float cl = std::fmod(t, 0.13f);
    float ping = (std::sin(kTwoPi * 1240.0f * cl) + 0.6f * std::sin(kTwoPi * 1870.0f * cl)) * std::exp(-cl * 60.0f);
    b[i] = (v + ping * 0.35f) * env;
  }
  return b;
}

// Thunder: a sharp crack and a long rolling rumble.
Buffer Thunder() {
  Buffer b = Silence(3.2f);
  Osc crack(Osc::Noise, 29), roll(Osc::Noise, 31);
  Svf hp, lp1, lp2;
  ck::Random bursts(37);
  float burst = 0, level = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    hp.Run(crack.Next(22000.0f), 1800.0f);
    float c = hp.high * Env(t, 0.002f, 0.25f, 4.0f);
    if (i % 2200 == 0) burst = bursts.Range(0.2f, 1.0f);
    level += (burst - level) * 0.0015f;
    lp1.Run(roll.Next(3000.0f), ExpSlide(400.0f, 120.0f, t / 3.0f));
    lp2.Run(lp1.low, 180.0f);
    float r = lp2.low * 6.0f * level * Env(t - 0.05f, 0.25f, 3.15f, 1.6f);
    b[i] = c * 0.8f + r;
  }
  return b;
}

// A monster's roar: a growling voice through two formants, with breath.
Buffer Roar() {
  Buffer b = Silence(1.3f);
  Osc voice(Osc::Saw), breath(Osc::Noise, 41);
  Svf f1, f2, nb;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    float x = t / 1.3f;
    float pitch = (x < 0.3f ? Lerp(70.0f, 105.0f, x / 0.3f) : Lerp(105.0f, 62.0f, (x - 0.3f) / 0.7f)) *
                  (1.0f + 0.06f * std::sin(kTwoPi * 7.5f * t)) * (1.0f + 0.02f * std::sin(kTwoPi * 53.0f * t));
    float v = voice.Next(pitch);
    f1.Run(v, 620.0f + 120.0f * std::sin(kTwoPi * 1.1f * t), 5.0f);
    f2.Run(v, 1150.0f, 6.0f);
    nb.Run(breath.Next(16000.0f), 900.0f, 1.0f);
    float e = Env(t, 0.12f, 1.3f, 1.1f);
    float s = (f1.band * 1.2f + f2.band * 0.8f + nb.band * 0.35f) * e;
    b[i] = std::tanh(s * 2.5f);  // a little growl of saturation
  }
  return b;
}

// A monster is wounded: a bony crack and a short squeal.
Buffer MobHurt() {
  Buffer b = Silence(0.28f);
  Osc crack(Osc::Noise, 61), squeal(Osc::Saw);
  Svf f, v;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    f.Run(crack.Next(9000.0f), Lerp(5000.0f, 1200.0f, t / 0.05f), 1.2f);
    float snap = f.band * Env(t, 0.001f, 0.06f, 3.0f);
    v.Run(squeal.Next(ExpSlide(520.0f, 300.0f, t / 0.22f)), 1400.0f, 3.0f);
    float cry = v.band * Env(t - 0.02f, 0.02f, 0.24f, 1.6f);
    b[i] = snap * 1.1f + cry * 0.8f;
  }
  return b;
}

// A monster dies: a falling moan that breaks up into a gurgle.
Buffer MobDie() {
  Buffer b = Silence(0.9f);
  Osc voice(Osc::Saw), gurgle(Osc::Noise, 67);
  Svf f1, nb;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    float x = t / 0.9f;
    float pitch = ExpSlide(240.0f, 55.0f, x) * (1.0f + 0.12f * std::sin(kTwoPi * (9.0f + 14.0f * x) * t));
    f1.Run(voice.Next(pitch), Lerp(1100.0f, 350.0f, x), 4.0f);
    nb.Run(gurgle.Next(Lerp(900.0f, 160.0f, x)), 500.0f, 2.0f);
    float e = Env(t, 0.03f, 0.9f, 1.4f);
    b[i] = std::tanh((f1.band * 1.3f + nb.band * 0.6f * x) * e * 2.0f);
  }
  return b;
}

// A monster strikes: a snapping bite with a grunt under it.
Buffer Snap() {
  Buffer b = Silence(0.22f);
  Osc click(Osc::Noise, 71), grunt(Osc::Square);
  grunt.duty = 0.35f;
  Svf f, g;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    f.Run(click.Next(12000.0f), 3000.0f, 2.0f);
    float bite = f.band * (Env(t, 0.001f, 0.03f, 3.0f) + 0.7f * Env(t - 0.07f, 0.001f, 0.03f, 3.0f));
    g.Run(grunt.Next(ExpSlide(130.0f, 90.0f, t / 0.2f)), 700.0f, 1.5f);
    b[i] = bite * 1.2f + g.low * Env(t, 0.01f, 0.2f, 1.5f) * 0.7f;
  }
  return b;
}

// A monster spits a fireball: a hiss that swells and a soft pop.
Buffer Spit() {
  Buffer b = Silence(0.4f);
  Osc hiss(Osc::Noise, 73), pop(Osc::Sine);
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    float t = TimeOf(i);
    f.Run(hiss.Next(14000.0f), Lerp(1500.0f, 4500.0f, t / 0.3f), 1.0f);
    float whoosh = f.band * Env(t, 0.15f, 0.4f, 1.2f);
    float p = pop.Next(ExpSlide(320.0f, 120.0f, t / 0.08f)) * Env(t, 0.002f, 0.09f, 2.0f);
    b[i] = whoosh * 0.9f + p * 0.6f;
  }
  return b;
}

// A floor lever thrown: the catch's click, then the handle landing with an iron clack.
Buffer Lever() {
  Buffer b = Silence(0.34f);
  Osc grit(Osc::Noise, 83);
  Svf f;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = TimeOf(i), land = t - 0.15f;
    f.Run(grit.Next(12000.0f), 2600.0f, 2.5f);
    const float click = f.band * Env(t, 0.001f, 0.025f, 3.0f);
    const float clack = f.band * Env(land, 0.001f, 0.05f, 3.0f);
    const float iron = land < 0 ? 0.0f
                                : (std::sin(kTwoPi * 1450.0f * land) + 0.5f * std::sin(kTwoPi * 2330.0f * land)) *
                                      std::exp(-land * 28.0f);
    b[i] = click * 0.8f + clack * 1.2f + iron * 0.35f;
  }
  return b;
}

struct Effect {
  const char* name;
  Buffer (*make)();
};
const Effect kEffects[] = {{"HIT", Hit},         {"DOOR", Door}, {"FIRE", Fire},       {"STAR", Star},
                           {"PICK", Pick},       {"TELE", Tele}, {"WIND", Wind},       {"PLAT", Plat},
                           {"THUNDER", Thunder}, {"ROAR", Roar}, {"MOBHURT", MobHurt}, {"MOBDIE", MobDie},
                           {"SNAP", Snap},       {"SPIT", Spit}, {"BURN", Burn},       {"LEVER", Lever}};

}  // namespace

const std::vector<std::string>& SoundEffectNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const Effect& e : kEffects) n.emplace_back(e.name);
    return n;
  }();
  return names;
}

namespace {
std::shared_ptr<ck::AudioClip> Synthesise(const std::string& name) {
  for (const Effect& e : kEffects)
    if (name == e.name) return Finish(name, e.make());
  return nullptr;
}
}  // namespace

std::shared_ptr<ck::AudioClip> SoundEffect(const std::string& name) {
  if (auto clip = ck::Resources::Load<ck::AudioClip>("Content/Sounds/" + name)) return clip;
  return Synthesise(name);
}

void RegisterSounds() {
  for (const Effect& e : kEffects) {
    std::string name = e.name;
    ck::Resources::RegisterLazyAsset("Content/Sounds/" + name, [name] { return Synthesise(name); });
  }
}

}  // namespace content
