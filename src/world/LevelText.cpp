#include "world/LevelText.h"

namespace {

// Decodes one line; false when it is not well-formed UTF-8 (overlong forms, surrogates and
// values above U+10FFFF included).
bool DecodeUtf8(std::string_view bytes, LevelLine& out) {
  out.clear();
  out.reserve(bytes.size());
  size_t i = 0;
  const size_t n = bytes.size();
  while (i < n) {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    }
    int extra;
    char32_t cp;
    char32_t min;
    if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
      return false;
    }
    if (n - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<unsigned char>(bytes[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out.push_back(cp);
    i += extra + 1;
  }
  return true;
}

std::string LineError(size_t lineNumber, const char* what) { return "Line " + std::to_string(lineNumber) + what; }

// Splits at "\n", dropping a "\r" right before it. Reading a file (line by line), a text that
// ends in a line feed has no empty line after it, an empty text has no lines, and every line
// must be as long as the first; split text keeps every piece.
std::vector<LevelLine> Split(std::string_view text, bool fileMode) {
  const bool keepFinalEmpty = !fileMode;
  const bool equalLengths = fileMode;
  std::vector<LevelLine> lines;
  if (text.empty() && !keepFinalEmpty) return lines;
  size_t pos = 0;
  size_t reference = 0;
  while (true) {
    const size_t nl = text.find('\n', pos);
    const bool last = nl == std::string_view::npos;
    if (last && pos == text.size() && !keepFinalEmpty && !lines.empty()) break;
    std::string_view piece = text.substr(pos, last ? std::string_view::npos : nl - pos);
    // "\r\n" ends a line like "\n"; reading a file, a "\r" at the very end does too.
    if ((!last || fileMode) && !piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    LevelLine line;
    if (!DecodeUtf8(piece, line)) throw LevelFormatError(LineError(lines.size() + 1, " is not valid UTF-8 text."));
    lines.push_back(std::move(line));
    if (equalLengths) {
      if (lines.size() == 1) {
        reference = lines.front().size();
      } else if (lines.back().size() != reference) {
        throw LevelFormatError("The length of line " + std::to_string(lines.size()) +
                               " is different from all preceeding lines.");
      }
    }
    if (last) break;
    pos = nl + 1;
  }
  return lines;
}

}  // namespace

std::vector<LevelLine> ReadFileLines(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  return Split(text, true);
}

std::vector<LevelLine> SplitTextLines(std::string_view text) { return Split(text, false); }

std::string EncodeUtf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    s.push_back(static_cast<char>(0xC0 | (c >> 6)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    s.push_back(static_cast<char>(0xE0 | (c >> 12)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    s.push_back(static_cast<char>(0xF0 | (c >> 18)));
    s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return s;
}
