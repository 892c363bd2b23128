#pragma once
// The live level during play: the grid, its colour and key-link layers, and the registry of
// the scene objects built for each cell. The wizard, monsters, fireballs and platforms ask it
// what lies in a cell and write back what changed.
//
// Tile queries take world positions (16 per cell, see GameScreen.h).
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/LevelKeys.h"

class MapTile;

// A platform in motion.
struct platformMove {
  MapTile* item = nullptr;
  int newHeight = 0;
  int currentHeight = 0;
  bool playSound = false;
};

class Map {
 public:
  Map() = default;

  // The number of built-in levels before the two closing ones.
  static inline int MaxLevel = 20;

  ck::Quaternion lookAtRotation = ck::IdentityRotation();
  ck::Color DarkGreen{0, 0.5f, 0, 1};
  int _applyFogCounter = 0;
  std::vector<platformMove> platformToMove;
  // The level's type text ("X3"), set by the level start once the map is built.
  std::string levelType;

  std::shared_ptr<Level> _level;
  std::shared_ptr<LevelKeys> _keys;
  std::shared_ptr<LevelColour> _colour;

  // Counted while the scene is built.
  int totalStars = 0;
  int totalGold = 0;
  int totalBoss = 0;

  std::array<int, 36> typem{};
  // Cells whose item is growing into view; created with the first key placed or dropped.
  std::unique_ptr<std::vector<MapTile*>> _itemsToUpdate;

  // Holds the three layers; the grid's floor raising reads this colour layer.
  void SetLayers(std::shared_ptr<Level> level, std::shared_ptr<LevelKeys> keys, std::shared_ptr<LevelColour> colour);

  // The cell registry, keyed "{x}x{y}".
  static std::string getKey(int x, int y);
  MapTile* GetTile(int x, int y) const;
  std::shared_ptr<MapTile> GetTileShared(int x, int y) const;
  void SetTile(int x, int y, std::shared_ptr<MapTile> tile);
  size_t TileCount() const { return _go.size(); }

  // Tile queries by world position: the tile code of the cell, Empty without a grid.
  int wgetworld(int px, int py) const;
  int wgetworldblock(int px, int py) const { return wgetworld(px, py); }
  // Writes newValue into the cell at its own height (floor value − 1); compact form untouched.
  void wputworldblock(int px, int py, int newValue);

  // The key-link layer by cell: where (x, y) links to; 0 means no link.
  int keyx(int x, int y) const;
  int keyy(int x, int y) const;
  void setkeyx(int x, int y, int value);
  void setkeyy(int x, int y, int value);

  // The number annotated on the cell (the first key annotation there); 0 without one.
  int GetTileNumber(int x, int y) const;
  // The floor value shared by the platform chain that (x, y) links to; −1 when the platforms
  // of the chain stand at different floor values.
  int GetPlatformFloorValue(int x, int y) const;

 private:
  std::unordered_map<std::string, std::shared_ptr<MapTile>> _go;
};
