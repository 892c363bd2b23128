/*
 * Emits and moves particles on the CPU, and keeps the list of enabled emitters and the table of
 * presets. Each Update runs Simulate, which ages and moves the particles, emits what the rate owes
 * through Emit and Spawn, then rebuilds the bounds. Burst and Attach copy a preset into an
 * emitter: Burst borrows one from a pool, Attach makes a new child object. A preset must be
 * registered before it is asked for by name.
 */
#include "engine/scene/Particles.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "engine/core/Time.h"

namespace ck {

namespace {

std::vector<ParticleEmitter*>& Registry() {
  static auto* list = new std::vector<ParticleEmitter*>();  // never destroyed: emitters die at exit too
  return *list;
}

// Every emitter gets its own stream of numbers, so sparks never touch the game's generator
// (and with it the rules' sequence of random numbers).
uint64_t NextSeed() {
  static uint64_t next = 0x9E3779B97F4A7C15ull;
  // The step is odd, so the wrapping 64-bit sum visits every value before a seed repeats.
  next += 0x632BE59BD9B4E5ull;
  return next;
}

// A direction within `spreadDeg` of `axis`, evenly over the cap of the sphere.
Vector3 InCone(Random& rnd, const Vector3& axis, float spreadDeg) {
  Vector3 a = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vector3(0, 1, 0);
  float spread = std::clamp(spreadDeg, 0.0f, 180.0f) * kDeg2Rad;
  // The cosine is drawn evenly because equal steps in it cut equal areas of a sphere; a spread of
  // 90 degrees gives 0..1, a half sphere.
  float cosT = 1.0f - rnd.Value() * (1.0f - std::cos(spread));
  float sinT = std::sqrt(std::max(0.0f, 1.0f - cosT * cosT));
  float phi = rnd.Value() * 2.0f * kPi;
  // The helper must not run along the axis, or the cross product shrinks to zero and cannot be
  // normalised.
  Vector3 t = std::fabs(a.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  Vector3 u = glm::normalize(glm::cross(t, a));
  Vector3 v = glm::cross(a, u);
  return a * cosT + (u * std::cos(phi) + v * std::sin(phi)) * sinT;
}

struct PresetTable {
  std::mutex lock;
  std::map<std::string, ParticleSettings> byName;
};
PresetTable& Presets() {
  static auto* t = new PresetTable();
  return *t;
}

struct BurstPool {
  Handle<GameObject> root;
  std::vector<Handle<ParticleEmitter>> emitters;
  size_t next = 0;
};
BurstPool& Pool() {
  static BurstPool pool;
  return pool;
}

}  // namespace

ParticleEmitter::ParticleEmitter() : random_(NextSeed()) {}

void ParticleEmitter::Play() {
  played_ = true;
  emitting_ = settings.looping;
  carry_ = 0;
  Emit(settings.burst);
}

void ParticleEmitter::Stop() { emitting_ = false; }

void ParticleEmitter::Clear() {
  particles_.clear();
  carry_ = 0;
}

void ParticleEmitter::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < settings.maxParticles; ++i) Spawn();
}

void ParticleEmitter::Spawn() {
  const ParticleSettings& s = settings;
  Particle p;
  // The cube root spreads starts evenly through the ball's volume: a draw of 0.125 lands at half
  // the radius.
  Vector3 offset =
      s.radius > 0 ? InCone(random_, Vector3(0, 1, 0), 180.0f) * (s.radius * std::cbrt(random_.Value())) : Vector3(0);
  Vector3 dir = InCone(random_, s.direction, s.spread);
  float speed = random_.Range(s.speedMin, s.speedMax);
  if (s.worldSpace) {
    Quaternion rot = transform().rotation();
    p.pos = transform().position() + offset;
    p.vel = rot * dir * speed;
  } else {
    p.pos = offset;
    p.vel = dir * speed;
  }
  // The floor keeps SizeOf and ColourOf from dividing by zero.
  p.life = std::max(1e-3f, random_.Range(s.lifetimeMin, s.lifetimeMax));
  particles_.push_back(p);
}

void ParticleEmitter::Simulate(float dt) {
  if (dt < 0) dt = 0;
  const ParticleSettings& s = settings;
  // Age and move; the dead leave by swapping with the last.
  const Vector3 gravity = s.worldSpace ? s.gravity : glm::inverse(transform().rotation()) * s.gravity;
  // Held at zero so a long step cannot reverse the motion: drag 2 with dt 0.6 would give -0.2.
  const float keep = std::max(0.0f, 1.0f - s.drag * dt);
  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The particle moved in has not been aged yet, so i stays where it is.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.vel = (p.vel + gravity * dt) * keep;
    p.pos += p.vel * dt;
    ++i;
  }
  if (emitting_ && s.rate > 0) {
    // At rate 10 and dt 0.04 the carry reaches 1.2 on the third step: one particle goes out and
    // 0.2 stays. What a full pool refuses is not owed later.
    carry_ += s.rate * dt;
    int n = static_cast<int>(carry_);
    carry_ -= static_cast<float>(n);
    Emit(n);
  }
  boundsMin_ = Vector3(1e30f);
  boundsMax_ = Vector3(-1e30f);
  for (const Particle& p : particles_) {
    Vector3 w = WorldPosition(p);
    float h = SizeOf(p) * 0.5f;
    boundsMin_ = glm::min(boundsMin_, w - Vector3(h));
    boundsMax_ = glm::max(boundsMax_, w + Vector3(h));
  }
  if (particles_.empty()) boundsMin_ = boundsMax_ = transform().position();
}

Vector3 ParticleEmitter::WorldPosition(const Particle& p) const {
  return settings.worldSpace ? p.pos : transform().TransformPoint(p.pos);
}

float ParticleEmitter::SizeOf(const Particle& p) const {
  float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  return settings.sizeStart + (settings.sizeEnd - settings.sizeStart) * t;
}

Color ParticleEmitter::ColourOf(const Particle& p) const {
  float t = std::clamp(p.age / p.life, 0.0f, 1.0f);
  return t < 0.5f ? LerpColor(settings.colorStart, settings.colorMid, t * 2.0f)
                  : LerpColor(settings.colorMid, settings.colorEnd, (t - 0.5f) * 2.0f);
}

const std::vector<ParticleEmitter*>& ParticleEmitter::All() { return Registry(); }

void ParticleEmitter::Start() {
  // A Play made before Start counts, so the burst is not sent twice.
  if (playOnStart && !played_) Play();
}

void ParticleEmitter::Update() { Simulate(Time::deltaTime); }

void ParticleEmitter::OnEnable() {
  if (registryIndex >= 0) return;
  registryIndex = static_cast<int>(Registry().size());
  Registry().push_back(this);
}

void ParticleEmitter::OnDisable() {
  auto& list = Registry();
  int i = registryIndex;
  // OnDestroy and the destructor come through here as well; once the emitter is unlisted, further
  // calls do nothing.
  if (i < 0 || i >= static_cast<int>(list.size()) || list[i] != this) return;
  list[i] = list.back();
  // When this emitter is itself the last, this writes its own index, so the -1 must come after.
  list[i]->registryIndex = i;
  list.pop_back();
  registryIndex = -1;
}

void ParticleEmitter::OnDestroy() { OnDisable(); }
ParticleEmitter::~ParticleEmitter() { OnDisable(); }

void ParticlePresets::Register(const std::string& name, const ParticleSettings& settings) {
  PresetTable& t = Presets();
  std::lock_guard<std::mutex> hold(t.lock);
  t.byName[name] = settings;
}

// The map's nodes never move, so the pointer stays valid as presets are added; registering the
// name again changes what it points to.
const ParticleSettings* ParticlePresets::Find(const std::string& name) {
  PresetTable& t = Presets();
  std::lock_guard<std::mutex> hold(t.lock);
  auto it = t.byName.find(name);
  return it == t.byName.end() ? nullptr : &it->second;
}

ParticleEmitter* Particles::Burst(const Vector3& where, const std::string& preset, int count) {
  const ParticleSettings* s = ParticlePresets::Find(preset);
  if (!s) return nullptr;
  BurstPool& pool = Pool();
  if (!pool.root) {
    // The scene changed (or this is the first burst): a new holder in the active scene.
    pool.emitters.clear();
    pool.next = 0;
    pool.root = GameObject::Create("ParticleBursts");
  }
  ParticleEmitter* e = nullptr;
  for (auto& h : pool.emitters)
    if (ParticleEmitter* c = h.get(); c && !c->busy()) {
      e = c;
      break;
    }
  if (!e && static_cast<int>(pool.emitters.size()) < kBurstPool) {
    GameObject* go = GameObject::Create("Burst", &pool.root->transform());
    e = go->AddComponent<ParticleEmitter>();
    e->playOnStart = false;
    pool.emitters.push_back(e);
  }
  if (!e) {
    // The pool is full with no idle emitter, so they are taken over in turn: slot 0, then 1, and
    // round again after the last.
    e = pool.emitters[pool.next++ % pool.emitters.size()].get();
    if (!e) return nullptr;
  }
  e->settings = *s;
  e->settings.looping = false;
  // Placed before Emit, since Spawn reads the transform for world-space particles.
  e->transform().SetPosition(where);
  e->Clear();
  e->Stop();
  e->Emit(count < 0 ? s->burst : count);
  // A zero step moves nothing but rebuilds the bounds around the new particles.
  e->Simulate(0);
  return e;
}

ParticleEmitter* Particles::Attach(GameObject& parent, const std::string& preset, const Vector3& localPos) {
  const ParticleSettings* s = ParticlePresets::Find(preset);
  if (!s) return nullptr;
  GameObject* go = GameObject::Create(preset, &parent.transform());
  go->SetLayer(parent.layer());
  go->transform().SetLocalPosition(localPos);
  auto* e = go->AddComponent<ParticleEmitter>();
  e->settings = *s;
  return e;
}

}  // namespace ck
