#pragma once
// The colour layer: one colour per cell of the 90 × 90 grid, white by default. A built-in level
// brings it as a text of colour letters, one per cell.
#include <array>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

// Two colours are equal when the sum of the squares of their four channel differences is below
// 1e-10 (in single precision, 9.99999944e-11).
bool ColoursEqual(const ck::Color& a, const ck::Color& b);

// The 19 letters of a colour file; nothing for any other character.
std::optional<ck::Color> ColourOfLetter(char32_t letter);

class LevelColour {
 public:
  static constexpr int Rows = 90;
  static constexpr int Columns = 90;
  static constexpr int kStorage = 10000;

  // Compact form: every colour that is not white, in increasing storage index.
  std::vector<ck::Color> AllValues;
  std::vector<std::string> AllValuesPos;

  // White outside the grid; writes outside it are ignored.
  ck::Color GetValue(int row, int column);
  void SetValue(int row, int column, const ck::Color& value);

  // Reads a colour text (lines as long as the first, like a level file; otherwise the same
  // error) and builds the compact form. Letters beyond the 90 × 90 grid are ignored, with one
  // log line. Throws LevelFormatError; nothing is painted then.
  void Load(std::string_view text);
  void Load(std::istream& fileStream);
  // Whether the last Load met a text wider or longer than the grid.
  bool truncated = false;

  void ConvertToArray();
  void ConvertToDictionay();

 private:
  std::array<ck::Color, kStorage>& Values();
  std::unique_ptr<std::array<ck::Color, kStorage>> _values;
};

class Level;
// A custom map has no colour file: its stairs and its raised floors (floor value above 1) are
// painted cyan, every other cell stays white.
void ColourCustomMap(Level& level, LevelColour& colour);
