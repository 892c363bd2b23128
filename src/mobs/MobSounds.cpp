/*
 * Plays the clips of a fight as one-shots on the wizard's audio source, with the volume worked out
 * from the distance on the ground plane. Without a wizard, a source or a clip nothing plays.
 */
#include "mobs/MobSounds.h"

#include <algorithm>
#include <cmath>

#include "audio/Sound.h"
#include "engine/audio/Audio.h"
#include "frontend/Settings.h"
#include "mobs/MobCommon.h"

namespace {

void PlayAt(MobWorld& world, const char* clipName, float x, float z, float loudness) {
  if (!Settings::Soundfx) return;
  ck::GameObject* body = world.WizardBody();
  ck::AudioSource* source = body ? body->GetComponent<ck::AudioSource>() : nullptr;
  ck::Vector2 wiz;
  if (!source || !world.WizardPosition(wiz)) return;
  const float d = std::hypot(x - wiz.x, z - wiz.y);
  // Tested before the clip is loaded, so distant fights cost no lookup.
  if (d > 80.0f) return;  // out of earshot
  auto clip = MediaPlayer::LoadSoundEffect(std::string("Sounds/") + clipName).Clip;
  if (!clip) return;
  // At 40 units the factor is 0.5, so a hurt sound of 0.8 plays at 0.4. From 68 units on the floor
  // of 0.15 holds.
  source->PlayOneShot(clip, loudness * std::clamp(1.0f - d / 80.0f, 0.15f, 1.0f));
}

}  // namespace

namespace MobSounds {
void Wounded(MobWorld& world, const MobCommon& mob) {
  PlayAt(world, "MOBHURT", mob.mapPosition.x, mob.mapPosition.y, 0.8f);
}
void Death(MobWorld& world, const MobCommon& mob) {
  PlayAt(world, "MOBDIE", mob.mapPosition.x, mob.mapPosition.y, 1.0f);
}
void Attack(MobWorld& world, const MobCommon& mob) {
  PlayAt(world, "SNAP", mob.mapPosition.x, mob.mapPosition.y, 0.7f);
}
void Spit(MobWorld& world, float x, float z) { PlayAt(world, "SPIT", x, z, 0.5f); }
}  // namespace MobSounds
