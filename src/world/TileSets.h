#pragma once
// How a cell's colour chooses the tile-set sub-folder of its pieces and of its items.
#include <string>
#include <vector>

#include "engine/core/Math.h"

// Sub-folder of pieces and bases ("red", "wall", "darkblue", ... or "").
const std::string& SubFolder(const ck::Color& c);
// Sub-folder of items: as SubFolder, except that dark blue cells take the tile set's own items.
const std::string& GetSubFolder(const ck::Color& c);
