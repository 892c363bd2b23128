#include "content/Content.h"
#include "content/Pieces.h"

namespace content {
void RegisterFireballs() {}
void RegisterMonsters() {}
}  // namespace content
