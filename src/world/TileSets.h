#pragma once
// How a cell's colour chooses the tile-set sub-folder of its pieces and of its items.
#include <string>
#include <vector>

#include "engine/core/Math.h"

// Sub-folder of pieces and bases ("red", "wall", "darkblue", ... or "").
const std::string& SubFolder(const ck::Color& c);
// Sub-folder of items: as SubFolder, except that dark blue cells take the tile set's own items.
const std::string& GetSubFolder(const ck::Color& c);

namespace ck {
class GameObject;
}

// The colour a cell's pieces are drawn with: white for white cells, black cells and the two
// greys that only lift a cell (their pieces keep the tile set's own look); for every other
// colour the cell colour, lifted a little towards white so the stone still reads under it.
ck::Color PieceTint(const ck::Color& c);
// Tints the lit, opaque pieces under obj (not flames, glows, water or glass) with PieceTint (c).
// Pieces of one tint share one material, so the static batches stay whole.
void TintPieces(ck::GameObject* obj, const ck::Color& c);
