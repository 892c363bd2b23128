// RegisterAllContent: every procedural resource of the game, under the paths the game uses.
#include "content/Content.h"
#include "content/Pieces.h"
#include "effects/ParticlePresets.h"
#include "engine/scene/Resources.h"

namespace content {

void RegisterAllContent() {
  RegisterParticlePresets();  // a table by name: cheap, and kept across resets like the rest
  // Already there (and not cleared since): nothing to do.
  if (ck::Resources::Exists("Prefabs/Tiles1/floor47") && ck::Resources::Exists("Content/Sounds/HIT")) return;
  RegisterTileSets();
  RegisterItems();
  RegisterSprites();
  RegisterFireballs();
  RegisterMonsters();
  RegisterSounds();
  RegisterCreatures();
}

}  // namespace content
