/*
 * Keeps the colours of a grid in two forms, a full array with one colour per storage index and a
 * compact pair of lists that leaves white out, and converts between them. Reading or writing a
 * cell builds the array from the lists on first use. Loading a colour text paints its letters into
 * the array and then rebuilds the lists. A plain write leaves the lists as they were, so
 * ConvertToArray has to follow such writes before the lists are read.
 */
#include "world/LevelColour.h"

#include <istream>
#include <iterator>

#include "engine/core/Log.h"
#include "world/CompactForm.h"
#include "world/Level.h"
#include "world/LevelText.h"

bool ColoursEqual(const ck::Color& a, const ck::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da < 9.99999944e-11f;
}

// Most capitals are a darker form of the small letter: r is full red, R half red. K gives the same
// grey as e, and C has no small partner.
std::optional<ck::Color> ColourOfLetter(char32_t letter) {
  switch (letter) {
    case U'w':
      return ck::Color(1, 1, 1, 1);
    case U'r':
      return ck::Color(1, 0, 0, 1);
    case U'b':
      return ck::Color(0, 0, 1, 1);
    case U'g':
      return ck::Color(0, 1, 0, 1);
    case U'y':
      return ck::Color(1, 0.92156863f, 0.015686275f, 1);
    case U'a':
      return ck::Color(0, 1, 1, 1);
    case U'm':
      return ck::Color(1, 0, 1, 1);
    case U'e':
      return ck::Color(0.5f, 0.5f, 0.5f, 1);
    case U'k':
      return ck::Color(0, 0, 0, 1);
    case U'W':
      return ck::Color(0.9f, 0.9f, 0.9f, 1);
    case U'R':
      return ck::Color(0.5f, 0, 0, 1);
    case U'B':
      return ck::Color(0, 0, 0.5f, 1);
    case U'G':
      return ck::Color(0, 0.5f, 0, 1);
    case U'Y':
      return ck::Color(0.5f, 0.46078432f, 0.007843138f, 1);
    case U'A':
      return ck::Color(0, 0.5f, 0.5f, 1);
    case U'M':
      return ck::Color(0.5f, 0, 0.5f, 1);
    case U'E':
      return ck::Color(0.25f, 0.25f, 0.25f, 1);
    case U'K':
      return ck::Color(0.5f, 0.5f, 0.5f, 1);
    case U'C':
      return ck::Color(0, 0.3f, 0.3f, 1);
    default:
      return std::nullopt;
  }
}

// The reference holds until ConvertToDictionay replaces the array.
std::array<ck::Color, LevelColour::kStorage>& LevelColour::Values() {
  if (!_values) ConvertToDictionay();
  return *_values;
}

ck::Color LevelColour::GetValue(int row, int column) {
  if (!Level::InGrid(row, column)) return ck::Color::White();
  return Values()[Level::StorageIndex(row, column)];
}

void LevelColour::SetValue(int row, int column, const ck::Color& value) {
  if (!Level::InGrid(row, column)) return;
  Values()[Level::StorageIndex(row, column)] = value;
}

void LevelColour::Load(std::string_view text) {
  const std::vector<LevelLine> lines = ReadFileLines(text);
  for (size_t y = 0; y < lines.size() && y < static_cast<size_t>(Rows); ++y) {
    const LevelLine& line = lines[y];
    // The position in the line is the first coordinate and the line number the second. A character
    // without a colour leaves its cell as it was.
    for (size_t x = 0; x < line.size() && x < static_cast<size_t>(Columns); ++x)
      if (const auto colour = ColourOfLetter(line[x])) SetValue(static_cast<int>(x), static_cast<int>(y), *colour);
  }
  const size_t width = lines.empty() ? 0 : lines.front().size();
  truncated = width > static_cast<size_t>(Columns) || lines.size() > static_cast<size_t>(Rows);
  if (truncated)
    ck::Log::Info("The colour file has " + std::to_string(lines.size()) + " lines of " + std::to_string(width) +
                  " characters; only the first 90 characters of the first 90 lines are read.");
  ConvertToArray();
}

void LevelColour::Load(std::istream& fileStream) {
  const std::string text((std::istreambuf_iterator<char>(fileStream)), std::istreambuf_iterator<char>());
  Load(std::string_view(text));
}

void LevelColour::ConvertToArray() {
  AllValues.clear();
  AllValuesPos.clear();
  // Without an array both lists end up empty, so lists filled by hand must be expanded with
  // ConvertToDictionay first.
  if (!_values) return;
  for (int i = 0; i < kStorage; ++i) {
    if (!ColoursEqual((*_values)[i], ck::Color::White())) {
      AllValues.push_back((*_values)[i]);
      AllValuesPos.push_back(std::to_string(i));
    }
  }
}

void LevelColour::ConvertToDictionay() {
  _values = std::make_unique<std::array<ck::Color, kStorage>>();
  // White goes in first because the lists hold no white cells.
  _values->fill(ck::Color::White());
  FillFromCompactForm(*_values, AllValues, AllValuesPos);
}

void ColourCustomMap(Level& level, LevelColour& colour) {
  const ck::Color cyan(0, 1, 1, 1);
  for (int x = 0; x < Level::Columns; ++x) {
    for (int y = 0; y < Level::Rows; ++y) {
      const int t = level.GetConvertedValue(x, y);
      // Stairs are painted whatever their floor value, while a Floor2 cell with value 1 keeps its
      // colour.
      if (t == ToCode(tileType::Stairs) || (level.GetFloorValue(x, y) > 1 && t == ToCode(tileType::Floor2)))
        colour.SetValue(x, y, cyan);
    }
  }
}
