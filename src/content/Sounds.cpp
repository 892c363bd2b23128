// Sound effects and music (synthesised on first use).
#include "content/Content.h"
#include "content/Pieces.h"

namespace content {
void RegisterSounds() {}
}  // namespace content
