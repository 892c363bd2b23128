/*
 * Keeps the level's three layers and the registry of tiles built for its cells, and answers
 * queries about both. World positions are turned into cells and passed to the level layer, while
 * link queries go by cell to the key layer; without the layer they need, reads give Empty or 0 and
 * writes do nothing. Grid tiles are owned by _go and the rest by _outside, and _order holds raw
 * pointers into _go, so SetTile must change both together.
 */
#include "world/Map.h"

#include "world/GameScreen.h"

void Map::SetLayers(std::shared_ptr<Level> level, std::shared_ptr<LevelKeys> keys,
                    std::shared_ptr<LevelColour> colour) {
  _level = std::move(level);
  _keys = std::move(keys);
  _colour = std::move(colour);
  if (_level) _level->colourLayer = _colour.get();
}

std::string Map::getKey(int x, int y) { return std::to_string(x) + "x" + std::to_string(y); }

MapTile* Map::GetTile(int x, int y) const { return GetTileShared(x, y).get(); }

std::shared_ptr<MapTile> Map::GetTileShared(int x, int y) const {
  if (Level::InGrid(x, y)) return _go[static_cast<size_t>(y * Level::Columns + x)];
  auto it = _outside.find(getKey(x, y));
  return it == _outside.end() ? nullptr : it->second;
}

void Map::SetTile(int x, int y, std::shared_ptr<MapTile> tile) {
  if (!Level::InGrid(x, y)) {
    _outside[getKey(x, y)] = std::move(tile);
    return;
  }
  const size_t i = static_cast<size_t>(y * Level::Columns + x);
  // The first tile of a cell gets a slot at the end of _order, and a later tile reuses that slot,
  // so replacing a tile neither changes the walking order nor leaves a pointer to the released
  // one.
  if (_orderOf[i] < 0) {
    _orderOf[i] = static_cast<int>(_order.size());
    _order.push_back(nullptr);
  }
  _order[static_cast<size_t>(_orderOf[i])] = tile.get();
  _go[i] = std::move(tile);
}

int Map::wgetworld(int px, int py) const {
  if (!_level) return ToCode(tileType::Empty);
  return _level->GetConvertedValue(GameScreen::WorldToCell(px), GameScreen::WorldToCell(py));
}

void Map::wputworldblock(int px, int py, int newValue) {
  if (!_level) return;
  const int x = GameScreen::WorldToCell(px), y = GameScreen::WorldToCell(py);
  _level->SetValue2(x, y, newValue, _level->GetFloorValue(x, y) - 1);
}

int Map::keyx(int x, int y) const { return _keys ? _keys->GetValue(x, y, 0) : 0; }
int Map::keyy(int x, int y) const { return _keys ? _keys->GetValue(x, y, 1) : 0; }
void Map::setkeyx(int x, int y, int value) {
  if (_keys) _keys->SetValue(x, y, 0, value);
}
void Map::setkeyy(int x, int y, int value) {
  if (_keys) _keys->SetValue(x, y, 1, value);
}

int Map::GetTileNumber(int x, int y) const {
  if (!_level) return 0;
  for (const KeyPos& k : _level->listKey)
    if (k.x == x && k.y == y) return k.number;
  return 0;
}

// Takes the floor value of the first linked cell and compares the later links with it; the start
// cell's own height plays no part. Links to cells at 2 and then 1 give -1.
int Map::GetPlatformFloorValue(int x, int y) const {
  if (!_level) return 0;
  const int f = _level->GetFloorValue(keyx(x, y), keyy(x, y));
  // A chain ends at a cell without a link. Links are made so that chains end, but the layer can
  // be changed in play; a chain that comes back on itself stops after visiting every cell once.
  int cx = x, cy = y;
  for (int steps = 0; steps <= Level::Rows * Level::Columns; ++steps) {
    const int bx = keyx(cx, cy), by = keyy(cx, cy);
    if (bx < 1 || by < 1) return f;
    if (_level->GetFloorValue(bx, by) != f) return -1;
    cx = bx;
    cy = by;
  }
  return f;
}
