/*
 * Turns level text into a grid of cell codes and answers questions about single cells. Parse
 * checks the text first, then walks it in reading order, writing codes and collecting key records,
 * monsters and the start, and builds the compact form once at the end. The same grid lives in two
 * forms: the array behind Values(), which the queries read, and the AllValues and AllValuesPos
 * lists. SetValue2 and SetValue4 change only the array, so the lists stay stale until
 * ConvertToArray runs.
 */
#include "world/Level.h"

#include "world/CompactForm.h"
#include "world/GameScreen.h"
#include "world/LevelColour.h"

namespace {

using K = MobKind;
constexpr int kTileSize = 32;  // GameScreen::tileSize, the wizard's start is in tile units

}  // namespace

// These letters go into monster names and differ from the characters of the level text: "l" in the
// text spawns a Skull, whose letter is K, while "k" spawns a SpiderKing, whose letter is O. They
// must stay distinct, because the name counters run separately for each kind.
char MobLetter(MobKind kind) {
  switch (kind) {
    case K::Acid:
      return 'A';
    case K::Ball:
      return 'B';
    case K::Skull:
      return 'K';
    case K::SmallSkull:
      return 'M';
    case K::Knight:
      return 'N';
    case K::SpiderKing:
      return 'O';
    case K::KingSkull:
      return 'Q';
    case K::Spider:
      return 'S';
    case K::Boss:
      return 'X';
  }
  // The switch covers all nine kinds, so only a value outside the enum gets here.
  return '?';
}

// The level dump writes this text as a monster's "kind" and the level check puts it in its
// warnings, so changing a string changes their output.
const char* MobKindName(MobKind kind) {
  switch (kind) {
    case K::Acid:
      return "Acid";
    case K::Ball:
      return "Ball";
    case K::Skull:
      return "Skull";
    case K::SmallSkull:
      return "SmallSkull";
    case K::Knight:
      return "Knight";
    case K::SpiderKing:
      return "SpiderKing";
    case K::KingSkull:
      return "KingSkull";
    case K::Spider:
      return "Spider";
    case K::Boss:
      return "Boss";
  }
  return "";
}

// Each row gives the character, tile code, height and monster kind. "A" is code 11 at height 1
// with an Acid: its cell becomes 1011 and its monster stands at height 200. Key numbers have no
// row here, since Parse replaces them before the lookup. FindLevelChar finds "£" by its position
// in this list, so a row added or moved before it must be matched there.
const std::array<LevelChar, 75>& LevelCharacters() {
  static const std::array<LevelChar, 75> table = {{
      {U' ', 0, 0, {}},
      {U'f', 1, 0, {}},
      {U'F', 2, 1, {}},
      {U'Q', 1, 0, {}},
      {U'X', 3, 0, {}},
      {U'g', 4, 0, {}},
      {U'S', 5, 0, {}},
      {U'G', 4, 1, {}},
      {U'|', 6, 1, {}},
      {U'-', 7, 1, {}},
      {U'h', 8, 0, {}},
      {U'H', 8, 1, {}},
      {U'm', 10, 0, {}},
      {U'M', 10, 1, {}},
      {U'd', 9, 0, {}},
      {U'D', 9, 1, {}},
      {U'a', 11, 0, K::Acid},
      {U'A', 11, 1, K::Acid},
      {U'i', 12, 0, K::Spider},
      {U'I', 12, 1, K::Spider},
      {U'l', 13, 0, K::Skull},
      {U'L', 13, 1, K::Skull},
      {U'k', 14, 0, K::SpiderKing},
      {U'K', 14, 1, K::SpiderKing},
      {U'n', 15, 0, K::Knight},
      {U'N', 15, 1, K::Knight},
      {U't', 16, 0, K::SmallSkull},
      {U'T', 16, 1, K::SmallSkull},
      {U'r', 17, 0, K::KingSkull},
      {U'R', 17, 1, K::KingSkull},
      {U'c', 18, 0, {}},
      {U'C', 18, 1, {}},
      {U'w', 19, 0, {}},
      {U'W', 19, 1, {}},
      {U'o', 20, 0, {}},
      {U'O', 20, 1, {}},
      {U'p', 21, 0, {}},
      {U'P', 21, 1, {}},
      {U'y', 22, 0, {}},
      {U'Y', 22, 1, {}},
      {U'u', 23, 0, {}},
      {U'U', 23, 1, {}},
      {U'e', 24, 0, {}},
      {U'E', 24, 1, {}},
      {U'z', 25, 0, {}},
      {U'Z', 25, 1, {}},
      {U'>', 26, 0, {}},
      {U'<', 27, 0, {}},
      {U'\'', 28, 0, {}},
      {U'.', 29, 0, {}},
      {U'~', 33, 0, {}},
      {U'#', 33, 1, {}},
      {U'!', 30, 0, {}},
      {U'*', 31, 0, {}},
      {U'?', 32, 0, {}},
      {U'+', 34, 0, {}},
      {U':', 35, 0, {}},
      {U';', 36, 0, {}},
      {U'=', 37, 0, {}},
      {U'[', 38, 0, {}},
      {U'{', 38, 1, {}},
      {U']', 39, 0, {}},
      {U'}', 39, 1, {}},
      {U'_', 42, 0, {}},
      {U'^', 42, 1, {}},
      {U',', 43, 0, K::Ball},
      {U'v', 44, 0, {}},
      {U'V', 44, 1, {}},
      {U'$', 45, 1, {}},
      {U'j', 46, 0, K::Boss},
      {U'J', 46, 1, K::Boss},
      {U'\\', 47, 0, {}},
      {U'/', 48, 0, {}},
      {U'\u00A3', 49, 0, {}},
      {U'x', 3, 0, {}},
  }};
  return table;
}

const LevelChar* FindLevelChar(char32_t c) {
  // ASCII by a direct table; "£" is the only other character that stands for a cell.
  static const auto ascii = [] {
    // Slots of characters without a row stay null, which is how they are reported as standing for
    // nothing. If a character had two rows, the first would win. The pointers stay valid because
    // the table is static.
    std::array<const LevelChar*, 128> t{};
    for (const LevelChar& e : LevelCharacters())
      if (e.character < 128 && !t[e.character]) t[e.character] = &e;
    return t;
  }();
  if (c < 128) return ascii[c];
  // 73 is the zero-based position of the "£" row, the last but one of the table.
  if (c == U'\u00A3') return &LevelCharacters()[73];
  return nullptr;
}

// ---- parsing ---------------------------------------------------------------------------------

void Level::ParseFile(std::string_view text) { Parse(ReadFileLines(text), false); }

// Emptiness has to be tested before the filling, because 90 lines of spaces would pass Validate.
// The filling adds missing lines but does not widen short ones: a line of 89 characters still
// throws, and so does a text of more than 90 lines.
void Level::ParseCustomMap(std::string_view text) {
  if (text.empty()) throw LevelFormatError("The level text is empty.");
  std::vector<LevelLine> lines = SplitTextLines(text);
  while (lines.size() < static_cast<size_t>(Rows)) lines.emplace_back(Columns, U' ');
  Parse(lines, true);
}

// Parse indexes the lines without bounds checks of its own and relies on these rules: 90
// characters in each line, and two more lines under each number. Fewer than 90 lines are accepted,
// and characters past column 90 are neither checked nor read.
void Level::Validate(const std::vector<LevelLine>& lines) {
  if (lines.empty()) throw LevelFormatError("The level text is empty.");
  if (lines.size() > static_cast<size_t>(Rows))
    throw LevelFormatError("Line " + std::to_string(Rows + 1) + " is beyond the " + std::to_string(Rows) +
                           " lines of a level.");
  for (size_t y = 0; y < lines.size(); ++y)
    if (lines[y].size() < static_cast<size_t>(Columns))
      throw LevelFormatError("Line " + std::to_string(y + 1) + " is shorter than " + std::to_string(Columns) +
                             " characters.");
  // A number marks the cell below it and its own cell is built as the cell two below: neither
  // exists under the last two lines.
  const size_t firstBare = lines.size() < 2 ? 0 : lines.size() - 2;
  // With 90 lines this looks at indexes 88 and 89. With a single line it starts at 0, as the
  // unsigned subtraction would otherwise wrap round.
  for (size_t y = firstBare; y < lines.size(); ++y)
    for (int x = 0; x < Columns; ++x)
      if (IsKeyAnnotation(lines[y][x]))
        throw LevelFormatError("Line " + std::to_string(y + 1) + " has a key number in column " +
                               std::to_string(x + 1) + "; the last two lines cannot hold one.");
}

// Nothing is cleared until Validate has returned, which is what keeps the old level intact when
// the text is refused. The colour layer pointer is not touched.
void Level::Parse(const std::vector<LevelLine>& lines, bool defKey) {
  Validate(lines);

  AllValues.clear();
  AllValuesPos.clear();
  _values = std::make_unique<std::array<int, kStorage>>();
  _values->fill(0);
  listKey.clear();
  spawns.clear();
  startPosition.reset();
  // One counter per monster kind, restarted with each parse, supplies the index at the end of the
  // names.
  std::array<int, kMobKindCount> spawned{};

  const int rows = static_cast<int>(lines.size());
  for (int y = 0; y < rows; ++y) {
    for (int x = 0; x < Columns; ++x) {
      char32_t c = lines[y][x];

      if (IsKeyAnnotation(c)) {
        KeyPos key;
        // A "3" at (5, 4) above an "o" gives the record {"o", 3, 5, 5}, while (5, 4) itself is
        // built from the character at (5, 6). From then on the replacement counts as if it were
        // written here. If it is a number too, it has no table entry and the cell stays 0.
        key.number = c == U'@' ? 10 : static_cast<int>(c - U'0');
        key.x = x;
        key.y = y + 1;
        const char32_t below = lines[y + 1][x];
        key.tile = EncodeUtf8(below);
        listKey.push_back(std::move(key));
        // The number's own cell is built as the cell two below it (as floor above an exit).
        c = below == U'X' ? U'f' : lines[y + 2][x];
      }

      if (defKey) {
        switch (c) {
          case U'u':
          case U'U':
          case U'y':
          case U'Y':
          case U'o':
          case U'O':
          case U'p':
          case U'P':
            // Number 0 lets doors and keys without a number pair with each other, and with those
            // that have a written "0". The test for row 0 must come first, since there is no line
            // above it. A numbered cell already got its record from the line above and must not
            // get a second one.
            if (y == 0 || !IsKeyAnnotation(lines[y - 1][x])) listKey.push_back({EncodeUtf8(c), 0, x, y});
            break;
          default:
            break;
        }
      }

      const LevelChar* entry = FindLevelChar(c);
      // An unknown character is no error: its cell keeps the 0 from the fill.
      if (!entry) continue;
      if (c == U'Q') {
        // The start lies 6.5 units inside the tile, so "Q" at (3, 4) gives (102.5, 134.5), and
        // dividing by 32 leads back to the cell. The cell itself becomes plain ground floor.
        startPosition = ck::Vector2(static_cast<float>(x * kTileSize) + 6.5f, static_cast<float>(y * kTileSize) + 6.5f);
        SetValue2(x, y, ToCode(tileType::Floor1), 0);
      } else {
        SetValue2(x, y, entry->code, entry->height);
      }

      if (entry->spawns) {
        const auto k = static_cast<size_t>(*entry->spawns);
        SpawnRecord s;
        s.kind = *entry->spawns;
        // The first Acid is "MobA0" and the next "MobA1". Lower and upper case characters of a
        // kind share the counter.
        s.name = std::string("Mob") + MobLetter(s.kind) + std::to_string(spawned[k]++);
        s.x = x;
        s.y = y;
        s.height = 100 + 100 * entry->height;
        spawns.push_back(std::move(s));
      }
    }
  }
  // One conversion after the loop replaces a scan of the whole storage for each cell written.
  ConvertToArray();
}

// ---- storage ---------------------------------------------------------------------------------

std::array<int, Level::kStorage>& Level::Values() {
  // The array is built from the compact form on first use only. Code that changes AllValues
  // directly once the array exists must call ConvertToDictionay, or the queries keep answering
  // from the old array.
  if (!_values) ConvertToDictionay();
  return *_values;
}

void Level::ConvertToArray() {
  // The array must be fetched before the lists are cleared: if it does not exist yet, it is built
  // from those very lists.
  auto& v = Values();
  AllValues.clear();
  AllValuesPos.clear();
  for (int i = 0; i < kStorage; ++i) {
    // Only positive codes are kept. Cell (3, 4) holding 1001 becomes value 1001 with position
    // "304".
    if (v[i] > 0) {
      AllValues.push_back(v[i]);
      AllValuesPos.push_back(std::to_string(i));
    }
  }
}

// The reverse of ConvertToArray. It drops the current array, so writes made through SetValue2 or
// SetValue4 are lost unless ConvertToArray ran after them.
void Level::ConvertToDictionay() {
  _values = std::make_unique<std::array<int, kStorage>>();
  _values->fill(0);
  FillFromCompactForm(*_values, AllValues, AllValuesPos);
}

// Reads and writes outside the 90 × 90 grid answer 0 and are ignored: a cell index x × 100 + y
// with y above 89 would otherwise land on a cell of the next column.
int Level::GetValue(int row, int column) {
  if (!InGrid(row, column)) return 0;
  return Values()[StorageIndex(row, column)];
}

// Each call scans all 10000 storage slots to refresh the lists. For many writes, use SetValue2 and
// call ConvertToArray once at the end.
void Level::SetValue(int row, int column, int value, int height) {
  SetValue2(row, column, value, height);
  ConvertToArray();
}

// Code 11 at height 1 is stored as 1011. The tile code must stay below 1000, or it would be read
// as height.
void Level::SetValue2(int row, int column, int value, int height) {
  if (!InGrid(row, column)) return;
  Values()[StorageIndex(row, column)] = value + 1000 * height;
}

// The value must already contain its height part; nothing is added here.
void Level::SetValue4(int row, int column, int value) {
  if (!InGrid(row, column)) return;
  Values()[StorageIndex(row, column)] = value;
}

// Only one level comes off: 1011 gives 11, but 2011 gives 1011, which is no tile code. Parse
// itself writes heights 0 and 1 only.
int Level::GetConvertedValue(int row, int column) {
  if (!InGrid(row, column)) return 0;
  const int v = GetValue(row, column);
  return v < 1000 ? v : v - 1000;
}

// 1011 gives 1 and 11 gives 0. Exactly 1000, a raised cell without a tile, gives 0 as well.
int Level::GetConvertedValue2(int row, int column) {
  if (!InGrid(row, column)) return 0;
  const int v = GetValue(row, column);
  if (v < 1000) return 0;
  return v - 1000 < 1 ? v - 1000 : 1;
}

// The force field test needs the full code v, because t has already lost the height. The range
// test relies on Force1 to Force4 having consecutive codes.
int Level::GetConvertedValue3(int row, int column) {
  if (!InGrid(row, column)) return 0;
  const int v = GetValue(row, column);
  const int t = GetConvertedValue(row, column);
  if (t >= ToCode(tileType::Force1) && t <= ToCode(tileType::Force4)) return 0;
  if (t == ToCode(tileType::ForceField)) return v >= 1000 ? 1 : 0;
  return t;
}

// On the ground only a platform counts; a bridge with a code below 1000 gives 0. Among raised
// cells the force field gives 0, as does a bare 1000, where t is 0.
int Level::GetConvertedValue4(int row, int column) {
  if (!InGrid(row, column)) return 0;
  const int v = GetValue(row, column);
  const int t = GetConvertedValue(row, column);
  if (v < 1000) return t == ToCode(tileType::Platform) ? 1 : 0;
  if (t == ToCode(tileType::Bridge1) || t == ToCode(tileType::Bridge2) || t == ToCode(tileType::Platform)) return 1;
  if (t == ToCode(tileType::ForceField)) return 0;
  return t >= 1 ? 1 : t;
}

// The comparisons are strict, so a tile is needed to reach the next level: 1001 gives 2, but a
// bare 1000 gives 1.
int Level::GetFloorValue(int row, int column) {
  if (!InGrid(row, column)) return 0;
  const int v = GetValue(row, column);
  if (v > 3000) return 4;
  if (v > 2000) return 3;
  if (v > 1000) return 2;
  if (v > 0) return 1;
  return 0;
}

// Without a colour layer this equals GetFloorValue. The lift is added to whatever the cell holds,
// so an empty cell with a lifting colour does not answer 0.
int Level::GetFloorValue2(int row, int column) {
  if (!InGrid(row, column)) return 0;
  int f = GetFloorValue(row, column);
  if (!colourLayer) return f;
  const ck::Color c = colourLayer->GetValue(row, column);
  if (ColoursEqual(c, GameScreen::_upperCol) || ColoursEqual(c, GameScreen::_upperCol2)) f += 1;
  if (ColoursEqual(c, GameScreen::_upperCol4)) f += 2;
  return f;
}
