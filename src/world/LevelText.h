#pragma once
// Reading level and colour texts into lines of characters. Positions and lengths count
// characters, not bytes: "£" is one character (two bytes of UTF-8).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A level or colour text that cannot be used; the message names the line at fault.
class LevelFormatError : public std::runtime_error {
 public:
  explicit LevelFormatError(const std::string& message) : std::runtime_error(message) {}
};

using LevelLine = std::u32string;

// The most a level or colour text may be. 90 lines of 90 characters of up to four bytes each are
// 32 KiB; lines may run longer than the grid (what lies past column 90 is not read), and the
// level tool checks levels of 90 lines of 10,000 characters (880 KiB), so the bound is 1 MiB:
// far below what would trouble memory, and a larger file is refused before it is read.
inline constexpr size_t kMaxLevelTextBytes = 1u << 20;
inline constexpr const char* kLevelTextBound = "the most a level or colour text can be";

// File mode: lines end at "\n" or "\r\n" (not part of the line), a final line feed ends the last
// line, a leading byte-order mark is dropped. Every line must be as long as the first one:
// otherwise "The length of line {0} is different from all preceeding lines." for the first line
// that differs. A line that is not UTF-8 is rejected too. An empty text gives no lines.
std::vector<LevelLine> ReadFileLines(std::string_view text);

// Custom-map mode: the text split at every "\n" and "\r\n"; empty pieces stay. No length rule.
std::vector<LevelLine> SplitTextLines(std::string_view text);

// One character as UTF-8.
std::string EncodeUtf8(char32_t c);
