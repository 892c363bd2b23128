#pragma once
// Reading level and colour texts into lines of characters. Positions and lengths count
// characters, not bytes: "£" is one character (two bytes of UTF-8).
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

// File mode: lines end at "\n" or "\r\n" (not part of the line), a final line feed ends the last
// line, a leading byte-order mark is dropped. Every line must be as long as the first one:
// otherwise "The length of line {0} is different from all preceeding lines." for the first line
// that differs. A line that is not UTF-8 is rejected too. An empty text gives no lines.
std::vector<LevelLine> ReadFileLines(std::string_view text);

// Custom-map mode: the text split at every "\n" and "\r\n"; empty pieces stay. No length rule.
std::vector<LevelLine> SplitTextLines(std::string_view text);

// One character as UTF-8.
std::string EncodeUtf8(char32_t c);
