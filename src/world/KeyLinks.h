#pragma once
// Filling the key-link layer from the parser's key annotations at level start: keys to their
// doors, teleporters and fireball portals to their partners, switches to their platform chains,
// ghosts to their stars, candles to their candle lights; exits and fire generators keep their
// number.
#include <vector>

#include "world/Level.h"
#include "world/LevelKeys.h"

// Walks listKey once, in file order, writing the links into keys, then builds its compact form.
void BuildKeyLinks(const std::vector<KeyPos>& listKey, LevelKeys& keys);
