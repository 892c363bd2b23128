#pragma once
// A tiny level text builder for tests: a grid of spaces (90 × 90 unless asked otherwise) with a
// few cells set. Cells are set by UTF-8 text, one character per cell, from (x, y) rightwards.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class LevelFixture {
 public:
  explicit LevelFixture(int width = 90, int height = 90) : rows_(height, std::vector<std::string>(width, " ")) {}

  // Writes the characters of utf8 into cells (x, y), (x + 1, y), ...
  LevelFixture& Set(int x, int y, std::string_view utf8) {
    for (std::string& c : Chars(utf8)) rows_.at(y).at(x++) = std::move(c);
    return *this;
  }
  // Writes a column of characters downwards from (x, y): a number, its cell, the cell below.
  LevelFixture& Column(int x, int y, std::string_view utf8) {
    for (std::string& c : Chars(utf8)) rows_.at(y++).at(x) = std::move(c);
    return *this;
  }

  // The lines joined by newline (by default, with a final one as files have).
  std::string Text(std::string_view newline = "\n", bool finalNewline = true) const {
    std::string out;
    for (size_t y = 0; y < rows_.size(); ++y) {
      for (const std::string& c : rows_[y]) out += c;
      if (y + 1 < rows_.size() || finalNewline) out += newline;
    }
    return out;
  }

 private:
  // The UTF-8 characters of utf8, one string each.
  static std::vector<std::string> Chars(std::string_view utf8) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < utf8.size()) {
      size_t n = 1;
      const auto b = static_cast<unsigned char>(utf8[i]);
      if (b >= 0xF0)
        n = 4;
      else if (b >= 0xE0)
        n = 3;
      else if (b >= 0xC0)
        n = 2;
      out.emplace_back(utf8.substr(i, n));
      i += n;
    }
    return out;
  }

  std::vector<std::vector<std::string>> rows_;
};
