#pragma once
// The tile kinds a cell of the level grid can hold. A cell code is a tile code plus
// 1000 times the cell's height.

enum class tileType : int {
  Empty = 0,
  Floor1 = 1,
  Floor2 = 2,
  Exit = 3,
  Gold = 4,
  Stairs = 5,
  Bridge1 = 6,
  Bridge2 = 7,
  Bottle1 = 8,
  Bottle2 = 9,
  Bottle3 = 10,
  AcidGenerator = 11,
  SpiderGenerator = 12,
  SkullGenerator = 13,
  KingSpiderGenerator = 14,
  KnightGenerator = 15,
  TinySkullGenerator = 16,
  LargeSkullGenerator = 17,
  CandleLight = 18,
  Web = 19,
  Key1 = 20,
  Key2 = 21,
  Door1 = 22,
  Door2 = 23,
  Teleporter = 24,
  ForceField = 25,
  Force1 = 26,
  Force2 = 27,
  Force3 = 28,
  Force4 = 29,
  Special1 = 30,
  Special2 = 31,
  Special3 = 32,
  Walter = 33,
  Barrel = 34,
  SmallBox = 35,
  LargeBox = 36,
  Chest = 37,
  Down = 38,
  Up = 39,
  OpenDoor = 40,
  CloseDoor = 41,
  Platform = 42,
  FireGen = 43,
  Star = 44,
  Tree = 45,
  Ghost = 46,
  CandleOn = 47,
  CandleOff = 48,
  Boss = 49,
  Key3 = 50,
  Door3 = 51,
};

inline constexpr int kTileTypeCount = 52;

inline constexpr int ToCode(tileType t) { return static_cast<int>(t); }

// The name of a tile kind as the game writes it ("Floor1", "Teleporter"); "" outside 0..51.
const char* TileTypeName(int code);

// Cells whose item the scene builder places and refreshes (gold, bottles, generators, ...).
bool IsItemKind(int code);
// Keys of any kind.
bool IsKeyKind(int code);
