#pragma once
// The level grid: 90 × 90 cells parsed from a level text, one character per cell. A cell (x, y)
// is column x of line y and lives at index x × 100 + y of the storage; its cell code is the
// tile code + 1000 × the cell's height. Parsing also records the key annotations (the digits
// and "@" written above a cell), the wizard's start and the monsters of the generator cells.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "world/LevelText.h"
#include "world/TileType.h"

class LevelColour;

// A key annotation: the number written above the cell (x, y) whose character is `tile`.
struct KeyPos {
  std::string tile;  // one character, UTF-8
  int number = 0;
  int x = 0;
  int y = 0;
  friend bool operator==(const KeyPos&, const KeyPos&) = default;
};

// The nine monster kinds the generator cells create, with their contact letters.
enum class MobKind { Acid, Boss, Spider, Skull, SpiderKing, Knight, SmallSkull, KingSkull, Ball };
inline constexpr int kMobKindCount = 9;
char MobLetter(MobKind kind);
const char* MobKindName(MobKind kind);

// A monster the parser found: in reading order; `name` is "Mob" + letter + its index in its
// kind's list.
struct SpawnRecord {
  MobKind kind;
  std::string name;
  int x = 0, y = 0;  // the generator cell
  int height = 100;  // 100 on the ground, 200 on height 1
};

// One entry of the character table.
struct LevelChar {
  char32_t character;
  int code;    // tile code
  int height;  // cell height
  std::optional<MobKind> spawns;
};
// The 75 characters of a level text that stand for a cell, in lookup order.
const std::array<LevelChar, 75>& LevelCharacters();
// The entry of a character, or nullptr when it stands for nothing.
const LevelChar* FindLevelChar(char32_t c);
inline bool IsKeyAnnotation(char32_t c) { return (c >= U'0' && c <= U'9') || c == U'@'; }

class Level {
 public:
  static constexpr int Rows = 90;
  static constexpr int Columns = 90;
  static constexpr int kStorage = 10000;

  Level() = default;

  // The key annotations in reading order.
  std::vector<KeyPos> listKey;
  // Compact form: every non-zero cell code in increasing storage index, with that index as text.
  std::vector<int> AllValues;
  std::vector<std::string> AllValuesPos;

  // What the last parse found beyond the grid: the wizard's start in tile units (the last "Q"
  // in reading order), and the monsters of the generator cells in reading order.
  std::optional<ck::Vector2> startPosition;
  std::vector<SpawnRecord> spawns;

  // The colour layer that GetFloorValue2 reads (the map's colour layer); none reads as white.
  LevelColour* colourLayer = nullptr;

  // Parsing. Invalid text throws LevelFormatError before any cell is read and leaves the grid
  // as it was. File mode: lines of equal length; custom-map mode: text split into lines, filled
  // up to 90 lines with spaces, doors and keys without a number get number 0.
  void ParseFile(std::string_view text);
  void ParseCustomMap(std::string_view text);
  void Parse(const std::vector<LevelLine>& lines, bool defKey);
  // The rules every parsed text must meet (at most 90 lines of at least 90 characters, no
  // annotation on the last two lines, not empty); throws LevelFormatError naming the line.
  static void Validate(const std::vector<LevelLine>& lines);

  // Cell access; the first argument is the cell's x (named row), the second its y. Outside the
  // grid every query answers 0.
  // The cell code (tile code + 1000 × height).
  int GetValue(int row, int column);
  void SetValue(int row, int column, int value, int height);   // and refreshes the compact form
  void SetValue2(int row, int column, int value, int height);  // compact form not refreshed
  void SetValue3(int row, int column, int value, int height) { SetValue2(row, column, value, height); }
  void SetValue4(int row, int column, int value);  // raw cell code
  // The tile code with one height level taken off (cell code − 1000 for a raised cell).
  int GetConvertedValue(int row, int column);
  // Whether the cell is raised: 1 for a raised cell with a tile, else 0 (the wall shape's
  // offset of the upper floor).
  int GetConvertedValue2(int row, int column);
  // What the wall shapes of the ground floor see in the cell: its tile code, 0 for the force
  // posts, and a force field only when raised (1).
  int GetConvertedValue3(int row, int column);
  // Whether the cell stands above the ground for the upper floor's shapes: 1 for a raised cell,
  // a bridge or a platform (not for a raised force field), else 0.
  int GetConvertedValue4(int row, int column);
  // The floor level: 0 nothing, 1 ground, 2..4 for heights 1..3.
  int GetFloorValue(int row, int column);
  // The floor level with the colour layer's lifts ("W" and "A" one more, "C" two more).
  int GetFloorValue2(int row, int column);

  // The compact form from the grid (AllValues, AllValuesPos), and the grid from it.
  void ConvertToArray();
  void ConvertToDictionay();

  static bool InGrid(int x, int y) { return x >= 0 && x < Columns && y >= 0 && y < Rows; }
  static int StorageIndex(int x, int y) { return x * 100 + y; }

 private:
  std::array<int, kStorage>& Values();
  std::unique_ptr<std::array<int, kStorage>> _values;
};
