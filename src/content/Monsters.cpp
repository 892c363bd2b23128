// Monster models (made when the monsters come).
#include "content/Content.h"
#include "content/Pieces.h"

namespace content {
void RegisterMonsters() {}
}  // namespace content
