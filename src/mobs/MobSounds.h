#pragma once
// The sounds of a fight, heard from where they happen: full near the wizard, faint across the
// hall, nothing with sound effects off. They come from the wizard's own audio source, like his
// other sounds.
class MobWorld;
class MobCommon;

namespace MobSounds {
void Wounded(MobWorld& world, const MobCommon& mob);
void Death(MobWorld& world, const MobCommon& mob);
void Attack(MobWorld& world, const MobCommon& mob);
// A monster's fireball leaves the muzzle at a scene-plane position.
void Spit(MobWorld& world, float x, float z);
}  // namespace MobSounds
