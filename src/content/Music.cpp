#include "content/Music.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/scene/Resources.h"

namespace {

constexpr int kRate = 22050;
constexpr float kBpm = 90.0f;
constexpr int kBars = 8;
constexpr float kBeat = 60.0f / kBpm;
constexpr float kTwoPi = 6.28318530718f;

float Hz(int midi) { return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f); }

// A sine oscillator by rotation (no sin() per sample).
struct Sine {
  float c, s, x = 1.0f, y = 0.0f;
  explicit Sine(float hz) : c(std::cos(kTwoPi * hz / kRate)), s(std::sin(kTwoPi * hz / kRate)) {}
  float Next() {
    const float out = y;
    const float nx = x * c - y * s;
    y = x * s + y * c;
    x = nx;
    return out;
  }
};

// A buffer whose writes wrap around, so tails ring into the loop's start.
struct Loop {
  std::vector<float> s;
  explicit Loop(size_t n) : s(n, 0.0f) {}
  void Add(long i, float v) {
    const long n = static_cast<long>(s.size());
    s[static_cast<size_t>(((i % n) + n) % n)] += v;
  }
};

// A plucked string (Karplus-Strong), the harp of the arpeggio.
void Pluck(Loop& out, float start, int midi, float seconds, float gain, ck::Random& rng) {
  const float f = Hz(midi);
  const int period = std::max(2, static_cast<int>(std::lround(kRate / f)));
  std::vector<float> ring(static_cast<size_t>(period));
  for (float& v : ring) v = rng.Range(-1.0f, 1.0f);
  // A softer attack: smooth the initial burst once.
  for (int i = 1; i < period; ++i) ring[i] = 0.5f * (ring[i] + ring[i - 1]);
  const long begin = std::lround(start * kRate);
  const long count = std::lround(seconds * kRate);
  const float damping = 0.996f;
  size_t k = 0;
  for (long i = 0; i < count; ++i) {
    const size_t next = k + 1 == ring.size() ? 0 : k + 1;
    const float v = ring[k];
    ring[k] = damping * 0.5f * (ring[k] + ring[next]);
    k = next;
    // Fade the last tenth so a cut never clicks.
    const float tail = i > count * 9 / 10 ? static_cast<float>(count - i) / (count / 10.0f) : 1.0f;
    out.Add(begin + i, v * gain * tail);
  }
}

// A round low note with a soft attack and a long decay (the bass).
void Bass(Loop& out, float start, int midi, float seconds, float gain) {
  const float f = Hz(midi);
  const long begin = std::lround(start * kRate);
  const long count = std::lround(seconds * kRate);
  Sine h1(f), h2(2.0f * f), h3(3.0f * f);
  const float decay = std::exp(-2.2f / kRate);
  float env = 1.0f;
  for (long i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float shape = std::min(1.0f, t / 0.03f) * std::min(1.0f, (count - i) / (0.05f * kRate));
    const float v = h1.Next() + 0.3f * h2.Next() + 0.1f * h3.Next();
    out.Add(begin + i, v * env * shape * gain);
    env *= decay;
  }
}

// A distant drum: a sine that falls in pitch, with a breath of noise.
void Drum(Loop& out, float start, float gain, ck::Random& rng) {
  const long begin = std::lround(start * kRate);
  const long count = std::lround(0.6f * kRate);
  float phase = 0.0f;
  for (long i = 0; i < count; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float f = 55.0f + 60.0f * std::exp(-t * 18.0f);
    phase += kTwoPi * f / kRate;
    const float env = std::exp(-t * 7.0f);
    const float noise = rng.Range(-1.0f, 1.0f) * std::exp(-t * 40.0f) * 0.15f;
    out.Add(begin + i, (std::sin(phase) + noise) * env * gain);
  }
}

// The drone under everything: root and fifth, slowly breathing, whole-loop periodic.
void Drone(Loop& out, int rootMidi, float gain) {
  const size_t n = out.s.size();
  const float seconds = static_cast<float>(n) / kRate;
  // Frequencies rounded to whole cycles per loop, so the drone joins itself at the seam.
  auto whole = [&](float f) { return std::round(f * seconds) / seconds; };
  const float f1 = whole(Hz(rootMidi)), f2 = whole(Hz(rootMidi + 7)), f3 = whole(Hz(rootMidi + 12) * 1.003f);
  Sine o1(f1), o2(f2), o3(f3), lfo(2.0f / seconds);  // two breaths per loop
  for (size_t i = 0; i < n; ++i) {
    const float breath = 0.65f + 0.35f * lfo.Next();
    out.s[i] += (o1.Next() + 0.55f * o2.Next() + 0.25f * o3.Next()) * breath * gain;
  }
}

// A feedback echo run round the loop twice, so the echoes of the end reach the start.
void Echo(Loop& out, float delaySeconds, float feedback, float mix) {
  const size_t n = out.s.size();
  const size_t d = static_cast<size_t>(delaySeconds * kRate);
  std::vector<float> wet(n, 0.0f);
  for (int pass = 0; pass < 2; ++pass)
    for (size_t i = 0; i < n; ++i) {
      const size_t j = (i + n - d) % n;
      wet[i] = out.s[j] * mix + wet[j] * feedback;
    }
  for (size_t i = 0; i < n; ++i) out.s[i] += wet[i];
}

}  // namespace

std::shared_ptr<ck::AudioClip> ComposeDungeonMusic() {
  const float bar = 4 * kBeat;
  Loop out(static_cast<size_t>(std::lround(kBars * bar * kRate)));
  ck::Random rng(0xC1DE5);  // the same music on every start

  // i - VI - VII - V in D minor, twice; the second time the harp climbs an octave.
  struct Chord {
    int bass;
    int notes[4];
  };
  const Chord chords[4] = {
      {38, {62, 65, 69, 74}},  // D minor
      {34, {58, 62, 65, 70}},  // B flat
      {36, {60, 64, 67, 72}},  // C
      {33, {57, 61, 64, 69}},  // A (major: the raised leading tone pulls home)
  };
  const int pattern[8] = {0, 1, 2, 3, 2, 1, 2, 3};

  Drone(out, 26, 0.10f);
  for (int b = 0; b < kBars; ++b) {
    const Chord& c = chords[b % 4];
    const float t0 = b * bar;
    Bass(out, t0, c.bass, 2.0f * kBeat, 0.30f);
    Bass(out, t0 + 2 * kBeat, c.bass + (b % 2 == 0 ? 7 : 12), 1.8f * kBeat, 0.18f);
    Drum(out, t0, 0.28f, rng);
    if (b % 2 == 1) Drum(out, t0 + 2.5f * kBeat, 0.12f, rng);
    const int lift = b >= 4 ? 12 : 0;
    for (int e = 0; e < 8; ++e) {
      const int note = c.notes[pattern[e] % 4] + lift;
      const float accent = e % 2 == 0 ? 1.0f : 0.7f;
      Pluck(out, t0 + e * kBeat / 2, note, 1.6f, 0.22f * accent, rng);
    }
  }
  Echo(out, kBeat * 0.75f, 0.35f, 0.3f);

  // Leave headroom: the loudest sample at about -3 dB.
  float peak = 0.0f;
  for (float v : out.s) peak = std::max(peak, std::fabs(v));
  const float scale = peak > 0 ? 0.7f / peak : 0.0f;

  auto clip = std::make_shared<ck::AudioClip>();
  clip->name = "Music";
  clip->sampleRate = kRate;
  clip->channels = 1;
  clip->samples.resize(out.s.size());
  for (size_t i = 0; i < out.s.size(); ++i)
    clip->samples[i] = static_cast<int16_t>(std::lround(std::clamp(out.s[i] * scale, -1.0f, 1.0f) * 32767.0f));
  return clip;
}

void RegisterMusic() {
  if (ck::Resources::Exists("Sounds/Music")) return;
  ck::Resources::RegisterAsset("Sounds/Music", ComposeDungeonMusic());
}
