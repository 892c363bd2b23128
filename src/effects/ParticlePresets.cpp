/*
 * Fills in one settings block per named particle effect and registers it. RegisterParticlePresets
 * has to run before an effect is looked up by its name. The blocks fall into two kinds: one-shot
 * effects turn looping off and set the rate to 0, while the others set a rate and leave looping at
 * its default. Each block starts from fresh ParticleSettings, so nothing set for one effect leaks
 * into the next, and fields left out keep the struct's defaults. The colours all end at alpha 0,
 * so particles fade out instead of popping away.
 */
#include "effects/ParticlePresets.h"

#include "engine/scene/Particles.h"

using ck::Color;
using ck::ParticleSettings;
using ck::Vector3;

void RegisterParticlePresets() {
  {
    ParticleSettings s;
    s.looping = false;
    // With no rate and no burst set here, the flash comes from RandomLighting, which calls Emit(1)
    // on its emitter.
    s.rate = 0;
    // Leaves room for a second flash that starts within the 0.22 lifetime of the first.
    s.maxParticles = 2;
    s.radius = 70.0f;  // anywhere in the sky around the emitter
    s.fogged = false;
    s.lifetimeMin = s.lifetimeMax = 0.22f;
    s.speedMin = s.speedMax = 0;
    s.sizeStart = 160.0f;
    s.sizeEnd = 110.0f;
    s.colorStart = Color(0.85f, 0.9f, 1.0f, 0.9f);
    s.colorMid = Color(0.6f, 0.7f, 1.0f, 0.5f);
    s.colorEnd = Color(0.4f, 0.5f, 0.9f, 0.0f);
    ck::ParticlePresets::Register("Lightning", s);
  }
  {
    ParticleSettings s;
    s.looping = false;
    s.rate = 0;
    s.burst = 28;
    // The cap must not be below the burst, or part of it would have no room: 28 fits in 40.
    s.maxParticles = 40;
    s.lifetimeMin = 0.3f;
    s.lifetimeMax = 0.75f;
    s.speedMin = 3.0f;
    s.speedMax = 8.5f;
    s.spread = 180.0f;
    s.radius = 0.2f;
    // Pulls the sparks downward, while the drag takes away their starting speed.
    s.gravity = Vector3(0, -6.0f, 0);
    s.drag = 2.2f;
    s.sizeStart = 0.8f;
    s.sizeEnd = 0.12f;
    s.colorStart = Color(1.0f, 0.95f, 0.7f, 1.0f);
    s.colorMid = Color(1.0f, 0.55f, 0.15f, 0.85f);
    s.colorEnd = Color(0.8f, 0.2f, 0.05f, 0.0f);
    ck::ParticlePresets::Register("FireballBurst", s);
  }
  {
    ParticleSettings s;
    // Dense and long enough to draw a streak of fire behind the ball, so its line can be
    // followed from the staff to where it bursts.
    s.rate = 110;
    // Rate times the longest life is 110 * 0.5 = 55, which stays below this cap; raise them
    // together.
    s.maxParticles = 72;
    s.lifetimeMin = 0.25f;
    s.lifetimeMax = 0.5f;
    s.speedMin = 0.1f;
    s.speedMax = 0.6f;
    s.spread = 180.0f;
    s.radius = 0.12f;
    s.sizeStart = 0.45f;
    s.sizeEnd = 0.06f;
    s.colorStart = Color(1.0f, 0.82f, 0.4f, 1.0f);
    s.colorMid = Color(1.0f, 0.45f, 0.1f, 0.65f);
    s.colorEnd = Color(0.6f, 0.15f, 0.05f, 0.0f);
    ck::ParticlePresets::Register("FireballTrail", s);
  }
  {
    ParticleSettings s;
    s.rate = 5;
    // The same sum gives 5 * 1.2 = 6 sparks against a cap of 8.
    s.maxParticles = 8;
    s.lifetimeMin = 0.6f;
    s.lifetimeMax = 1.2f;
    s.speedMin = 0.4f;
    s.speedMax = 1.0f;
    s.spread = 20.0f;
    s.radius = 0.06f;
    s.drag = 0.6f;
    s.sizeStart = 0.09f;
    s.sizeEnd = 0.03f;
    s.colorStart = Color(1.0f, 0.85f, 0.4f, 1.0f);
    s.colorMid = Color(1.0f, 0.5f, 0.15f, 0.8f);
    s.colorEnd = Color(0.7f, 0.2f, 0.05f, 0.0f);
    ck::ParticlePresets::Register("TorchSparks", s);
  }
  {
    // The soft flame licking up out of a torch's cup: a few wide, short-lived glows.
    ParticleSettings s;
    s.rate = 18;
    // Here 18 * 0.45 is about 8 glows, under the cap of 12.
    s.maxParticles = 12;
    s.lifetimeMin = 0.25f;
    s.lifetimeMax = 0.45f;
    s.speedMin = 0.35f;
    s.speedMax = 0.7f;
    s.spread = 10.0f;
    s.radius = 0.05f;
    s.drag = 0.5f;
    s.sizeStart = 0.34f;
    s.sizeEnd = 0.1f;
    s.colorStart = Color(1.0f, 0.7f, 0.3f, 0.55f);
    s.colorMid = Color(1.0f, 0.45f, 0.12f, 0.4f);
    s.colorEnd = Color(0.6f, 0.15f, 0.04f, 0.0f);
    ck::ParticlePresets::Register("TorchFlame", s);
  }
  {
    ParticleSettings s;
    s.rate = 26;
    // About 21 flames by 26 * 0.8, so the cap is not what limits the fire.
    s.maxParticles = 40;
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 0.8f;
    s.speedMin = 0.8f;
    s.speedMax = 1.6f;
    s.spread = 12.0f;
    s.radius = 0.3f;
    s.drag = 0.8f;
    s.sizeStart = 0.55f;
    s.sizeEnd = 0.12f;
    s.colorStart = Color(1.0f, 0.75f, 0.3f, 0.9f);
    s.colorMid = Color(1.0f, 0.4f, 0.08f, 0.6f);
    s.colorEnd = Color(0.5f, 0.1f, 0.02f, 0.0f);
    ck::ParticlePresets::Register("BrazierFlame", s);
  }
  {
    ParticleSettings s;
    s.rate = 8;
    s.maxParticles = 16;
    s.lifetimeMin = 0.8f;
    s.lifetimeMax = 1.6f;
    s.speedMin = 0.5f;
    s.speedMax = 1.1f;
    s.spread = 8.0f;
    s.radius = 1.1f;
    s.sizeStart = 0.12f;
    s.sizeEnd = 0.04f;
    // Alpha goes 0, 0.9, 0, so a mote fades in as well as out.
    s.colorStart = Color(0.5f, 0.85f, 1.0f, 0.0f);
    s.colorMid = Color(0.55f, 0.85f, 1.0f, 0.9f);
    s.colorEnd = Color(0.8f, 0.95f, 1.0f, 0.0f);
    ck::ParticlePresets::Register("TeleportSparkle", s);
  }
  {
    ParticleSettings s;
    s.looping = false;
    s.rate = 0;
    s.burst = 36;
    // Holds the whole burst of 36 with 12 to spare.
    s.maxParticles = 48;
    s.lifetimeMin = 0.5f;
    s.lifetimeMax = 1.1f;
    s.speedMin = 0.6f;
    s.speedMax = 2.4f;
    s.spread = 70.0f;
    s.radius = 0.5f;
    // The positive y makes the embers drift upward, unlike those of the fireball burst.
    s.gravity = Vector3(0, 0.8f, 0);
    s.drag = 1.5f;
    s.sizeStart = 0.5f;
    s.sizeEnd = 0.15f;
    s.colorStart = Color(0.9f, 0.75f, 1.0f, 0.9f);
    s.colorMid = Color(0.5f, 0.25f, 0.7f, 0.6f);
    s.colorEnd = Color(0.15f, 0.05f, 0.2f, 0.0f);
    ck::ParticlePresets::Register("MonsterDeath", s);
  }
  {
    ParticleSettings s;
    s.rate = 30;
    // Rate times the longest life is 30 * 0.55, or about 17, well under this cap.
    s.maxParticles = 36;
    s.lifetimeMin = 0.25f;
    s.lifetimeMax = 0.55f;
    s.speedMin = 0.5f;
    s.speedMax = 1.4f;
    s.spread = 25.0f;
    s.radius = 0.15f;
    s.sizeStart = 0.35f;
    s.sizeEnd = 0.06f;
    s.colorStart = Color(0.7f, 0.9f, 1.0f, 0.9f);
    s.colorMid = Color(0.3f, 0.5f, 1.0f, 0.6f);
    s.colorEnd = Color(0.1f, 0.15f, 0.6f, 0.0f);
    ck::ParticlePresets::Register("KnightFlame", s);
  }
}
