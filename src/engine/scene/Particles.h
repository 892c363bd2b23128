#pragma once
// Particles: small glowing specks (sparks, flames, flashes, bursts) that an emitter on an object
// sends out and simulates every rendered frame. The renderer draws each emitter's live
// particles as camera-facing additive billboards, one draw per emitter.
//
// Game code mostly needs two calls: Particles::Burst(position, "FireballBurst") for a one-shot
// burst anywhere, and Particles::Attach(object, "TorchSparks") for an emitter that runs with an
// object (shown and hidden with it). Presets are registered by name by the content.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"

namespace ck {

struct ParticleSettings {
  bool looping = true;                           // emits `rate` per second for as long as it plays
  float rate = 10.0f;                            // particles per second while emitting
  int burst = 0;                                 // particles sent at once when the emitter starts playing
  int maxParticles = 64;                         // the pool; no particle is made beyond it
  float lifetimeMin = 0.5f, lifetimeMax = 1.0f;  // seconds
  float speedMin = 0.5f, speedMax = 1.0f;        // scene units per second
  Vector3 direction{0, 1, 0};                    // in the object's frame
  float spread = 30.0f;                          // half-angle of the cone around direction, degrees (180: all round)
  float radius = 0.0f;                           // particles start anywhere in a ball of this radius
  Vector3 gravity{0, 0, 0};                      // scene units per second squared, world frame
  float drag = 0.0f;                             // share of the speed lost per second
  float sizeStart = 0.3f, sizeEnd = 0.1f;        // billboard width over the life
  // Colour over the life: start, middle (at half the life) and end; alpha scales the glow.
  Color colorStart{1, 1, 1, 1}, colorMid{1, 1, 1, 1}, colorEnd{1, 1, 1, 0};
  bool worldSpace = true;  // particles stay where they were sent when the object moves
  bool fogged = true;      // faded out by the scene's fog (a flash in the sky is not)
};

class ParticleEmitter : public Behaviour {
 public:
  struct Particle {
    Vector3 pos{0};  // world frame, or the object's frame when not worldSpace
    Vector3 vel{0};
    float age = 0, life = 1;
  };

  ParticleEmitter();
  ParticleSettings settings;
  bool playOnStart = true;

  // Starts emitting (with the settings' burst).
  void Play();
  // No new particles; those in flight live out their lives.
  void Stop();
  void Clear();
  // Sends `count` particles now (within the pool).
  void Emit(int count);
  // Advances every particle by dt seconds and emits what the rate asks for.
  void Simulate(float dt);

  bool emitting() const { return emitting_; }
  // Something is still to be seen or will be.
  bool busy() const { return emitting_ || !particles_.empty(); }
  const std::vector<Particle>& particles() const { return particles_; }
  // World position of a particle.
  Vector3 WorldPosition(const Particle& p) const;
  // Size and colour of a particle at its age.
  float SizeOf(const Particle& p) const;
  Color ColourOf(const Particle& p) const;
  // Box around the live particles (world frame, sizes included) as of the last Simulate.
  const Vector3& boundsMin() const { return boundsMin_; }
  const Vector3& boundsMax() const { return boundsMax_; }

  // Every enabled emitter on an active object (the renderer walks these).
  static const std::vector<ParticleEmitter*>& All();

  void Start() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~ParticleEmitter() override;
  std::string DebugName() const override { return "ParticleEmitter"; }
  int registryIndex = -1;

 private:
  void Spawn();
  std::vector<Particle> particles_;
  bool emitting_ = false;
  bool played_ = false;
  float carry_ = 0.0f;  // part of a particle owed by the rate
  Random random_;
  Vector3 boundsMin_{0}, boundsMax_{0};
};

// Settings by name ("FireballBurst", "TorchSparks" ...), registered by the content.
struct ParticlePresets {
  static void Register(const std::string& name, const ParticleSettings& settings);
  // nullptr when there is no preset of that name.
  static const ParticleSettings* Find(const std::string& name);
};

struct Particles {
  // A one-shot burst of the preset at a world position: `count` particles (the preset's burst
  // when negative). Emitters for bursts are pooled under one hidden object of the active scene
  // and reused; nothing happens (nullptr) for an unknown preset.
  static ParticleEmitter* Burst(const Vector3& where, const std::string& preset, int count = -1);
  // An emitter of the preset on a new child of `parent` at a local position; it runs while the
  // object is active. nullptr for an unknown preset.
  static ParticleEmitter* Attach(GameObject& parent, const std::string& preset, const Vector3& localPos = Vector3(0));
  // The pool of burst emitters holds at most this many; a burst beyond takes the oldest.
  static constexpr int kBurstPool = 24;
};

}  // namespace ck
