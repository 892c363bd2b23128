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
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/LevelKeys.h"

class MapTile;

// One wall shape: the shape by the four sides and, for three or four sides, by the diagonals
// between them (north-west, north-east, south-west, south-east).
struct diagwalt {
  int swall = 0;
  int sdiag[2][2][2][2] = {};
};

// A platform in motion.
struct platformMove {
  MapTile* item = nullptr;
  int newHeight = 0;
  int currentHeight = 0;
  bool playSound = false;
};

class Map {
 public:
  Map();

  // The number of built-in levels before the two closing ones.
  static constexpr int MaxLevel = 20;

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
  // Wall shapes by the presence of the neighbours N, W, E, S (built by the constructor).
  diagwalt setwalt[2][2][2][2];
  // One material per shape number; a shape without an entry gets no piece.
  std::vector<std::shared_ptr<ck::Material>> _tiles;
  std::shared_ptr<ck::Material> _mat;
  // Cells whose item is growing into view; created with the first key placed or dropped.
  std::unique_ptr<std::vector<MapTile*>> _itemsToUpdate;

  // Holds the three layers; the grid's floor raising reads this colour layer.
  void SetLayers(std::shared_ptr<Level> level, std::shared_ptr<LevelKeys> keys, std::shared_ptr<LevelColour> colour);

  // The cell registry, keyed "{x}x{y}".
  static std::string getKey(int x, int y);
  MapTile* GetTile(int x, int y) const;
  std::shared_ptr<MapTile> GetTileShared(int x, int y) const;
  void SetTile(int x, int y, std::shared_ptr<MapTile> tile);
  size_t TileCount() const { return _order.size() + _outside.size(); }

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

  // ---- cell changes (world positions)
  // Refreshes the cell's item after its code changed.
  void Update(int px, int py);
  // Refreshes the cell after the wizard took its item, placing what he drops, if anything.
  void UpdatePickUp(int px, int py, ck::GameObject* DropItem);
  // One growth step of the keys growing into view.
  void UpdateSize();
  // A force post that a fireball hit turns red.
  void DeactiveForce(int px, int py);
  // Whether the cell held a force field; if it did, it is gone.
  bool DestroyForce(int px, int py);
  // Fades a web one step; once faded the cell becomes floor. False when there is no web item.
  bool DestroyWeb(int px, int py, int currentFloor);

  // ---- scene building
  void LoadContent(const std::string& path);
  // Holds the three layers and builds the whole scene of the level.
  void Load(std::shared_ptr<Level> level, std::shared_ptr<LevelKeys> keys, std::shared_ptr<LevelColour> tileColour);
  void DrawMap();
  MapTile* DrawMapItem(int x, int y);
  // The ground shape number of a cell (1 alone .. 47 surrounded).
  int GetTileValue(int x, int y) const;
  MapTile* DrawFloor2(int x, int y);
  MapTile* DrawWater(int x, int y);
  MapTile* DrawTile(int x, int y, int wallDraw);
  // "lower" or "lower2": the pillar under a lifted cell.
  std::string GetLower(int x, int y) const;
  int getRotate(int x, int y) const;
  int getRotate2(int x, int y) const;
  int getRotate3(int x, int y) const;
  int getRotate5(int x, int y) const;
  ck::GameObject* GetItem(tileType kind, int f, int x, int y);
  // Places an item on the cell at the height of its floor.
  ck::GameObject* GetItemWithObject(int f, int x, int y, ck::GameObject* item);
  ck::GameObject* CreateItem(const std::string& sub, const std::string& resource, const std::string& objectName);
  ck::GameObject* CreateItem(const std::string& sub, const std::string& resource, int number,
                             const std::string& objectName);
  // The first existing item resource along the lookup order; "" when none exists.
  std::string LoadPrefab(const std::string& sub, const std::string& name) const;
  std::string LoadPrefab(const std::string& sub, const std::string& name, int number) const;
  std::shared_ptr<MapTile> Create2PrefabsSameLevel(const std::string& lower, const std::string& upper, int x, int y,
                                                   float lowerHeight, float upperHeight);
  std::shared_ptr<MapTile> Create2PrefabsSameLevel(const std::string& lower, const std::string& upper, int x, int y,
                                                   float height);
  std::shared_ptr<MapTile> Create2Prefabs2(const std::string& lower, const std::string& upper, int x, int y);
  std::shared_ptr<MapTile> Create2Prefabs(const std::string& lower, const std::string& upper, int x, int y,
                                          ck::GameObject* item, float upperHeight, float lowerHeight, int tileNumber);
  std::shared_ptr<MapTile> Create2Prefabs(const std::string& lower, const std::string& upper, int x, int y);

  // ---- fog: one culling step per rendered frame, half of the tiles on two frames of six
  void ApplyFog();
  // Off for the authors' overview of a whole level: every cell stays shown.
  bool fogCulling = true;
  // Every registered tile.
  template <typename Fn>
  void ForEachTile(Fn fn) {
    for (MapTile* t : _order)
      if (t) fn(*t);
  }

  // The cell's colour in the colour layer (white without one).
  ck::Color CellColour(int x, int y) const;

 private:
  void AddBase(MapTile& tile, const ck::Color& c);
  // Registers the tile and answers it.
  MapTile* Register(int x, int y, std::shared_ptr<MapTile> tile);
  // The registry: one slot per cell of the grid, and the cells in the order they were first
  // registered (the fog walks that order); cells outside the grid by key.
  std::vector<std::shared_ptr<MapTile>> _go = std::vector<std::shared_ptr<MapTile>>(Level::Rows * Level::Columns);
  std::vector<MapTile*> _order;
  std::vector<int> _orderOf = std::vector<int>(Level::Rows * Level::Columns, -1);
  std::unordered_map<std::string, std::shared_ptr<MapTile>> _outside;
};
