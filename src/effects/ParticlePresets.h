#pragma once
// The game's particle presets, by name, for ck::Particles::Burst and ck::Particles::Attach:
//   "Lightning"      one huge white-blue flash high in the sky (RandomLighting's emitter)
//   "FireballBurst"  sparks and embers where a wizard fireball bursts
//   "FireballTrail"  embers a flying fireball leaves behind
//   "TorchFlame"     the soft flame licking up out of a wall torch
//   "TorchSparks"    a few sparks rising from a wall torch
//   "BrazierFlame"   the tongues of a brazier's fire
//   "TeleportSparkle" motes rising over a teleporter pad
//   "MonsterDeath"   a puff of dark embers where a monster falls
//   "KnightFlame"    the blue flame a knight's sword or breath leaves
void RegisterParticlePresets();
