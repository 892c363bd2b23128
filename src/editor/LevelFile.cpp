/*
 * Converts a tile grid to layered text and back, and stores that text on disk inside a small fixed
 * record stream. On the way out, the text from LayeredLevelText goes to WriteLevelFile, which
 * wraps it with EncodeLevelFile and swaps the result into place. On the way in, ReadLevelFile
 * limits the size and DecodeLevelFile checks the wrapping, after which ReadLayeredLevelText hands
 * the cells to a callback. The two readers differ in strictness: the byte decoder refuses the
 * whole file on the first deviation, while the text reader counts bad pieces and carries on.
 */
#include "editor/LevelFile.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/core/InputFile.h"

namespace {

constexpr uint8_t kStreamHeader = 0;
constexpr uint8_t kTextObject = 6;
constexpr uint8_t kStreamEnd = 11;
// Five groups of 7 bits give 35 bits, enough for the 32-bit length that EncodeLevelFile writes.
constexpr size_t kMaxLengthBytes = 5;

// Shifting makes the byte order independent of the host. Going through unsigned turns -1 into four
// 0xFF bytes.
void PutInt32(std::string& out, int32_t v) {
  const auto u = static_cast<uint32_t>(v);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Does no bounds check: at + 4 must not exceed the size, which DecodeLevelFile ensures with its
// minimum length test. The inner cast to uint8_t stops a byte of 0x80 or more from sign-extending
// over the higher bytes.
int32_t GetInt32(std::string_view b, size_t at) {
  uint32_t u = 0;
  for (int i = 0; i < 4; ++i) u |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
  return static_cast<int32_t>(u);
}

bool IsUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<uint8_t>(s[i]);
    int extra;
    uint32_t cp, min;
    if (b0 < 0x80) {
      ++i;
      continue;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
      return false;
    }
    // The remainder includes the lead byte, so it must exceed the continuation count; this keeps
    // the loop below inside the view.
    if (s.size() - i <= static_cast<size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      const auto b = static_cast<uint8_t>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence must
    // reach. Surrogates and values above 0x10FFFF are refused too.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\n\v\f";
  const size_t a = s.find_first_not_of(ws);
  if (a == std::string_view::npos) return {};
  return s.substr(a, s.find_last_not_of(ws) - a + 1);
}

// A whole decimal number (an optional minus sign and digits, spaces around allowed).
bool ParseCell(std::string_view s, int& value) {
  s = Trim(s);
  if (s.empty()) return false;
  // from_chars skips no spaces, hence the Trim, and reports overflow through ec. The end test
  // refuses "12x", although value already holds 12 by then, so callers must use value only on
  // true.
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

// A 2 x 2 grid whose only tile is 5 at (0, 0, 0) gives a tab, "0-1,-1,", a line feed and "5,-1,":
// the layer number runs straight into the first cell.
std::string LayeredLevelText(const LevelGrid& g) {
  std::string out;
  for (int z = g.layers - 1; z >= 0; --z) {
    bool used = false;
    for (int x = 0; x < g.width && !used; ++x)
      for (int y = 0; y < g.height && !used; ++y) used = g.at(x, y, z) != -1;
    if (!used) continue;
    out += '\t';
    out += std::to_string(z);
    for (int y = g.height - 1; y >= 0; --y) {
      for (int x = 0; x < g.width; ++x) {
        out += std::to_string(g.at(x, y, z));
        out += ',';
      }
      // No line feed follows the last row, because ReadLayerRows would count an empty extra row
      // and shift the others up by one.
      if (y > 0) out += '\n';
    }
  }
  return out;
}

// Rows are collected before any is parsed because y counts from the bottom: with three rows, the
// first is y = 2 and the last y = 0.
void ReadLayerRows(std::string_view content, int layer, const std::function<void(int, int, int, int)>& apply,
                   int* badElements) {
  std::vector<std::string_view> rows;
  for (size_t start = 0;;) {
    const size_t nl = content.find('\n', start);
    rows.push_back(content.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start));
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
  const int n = static_cast<int>(rows.size());
  for (int i = 0; i < n; ++i) {
    const int y = n - 1 - i;
    std::string_view row = rows[static_cast<size_t>(i)];
    // Every element but the last (the empty text after the final comma) is a cell.
    int x = 0;
    // x advances for a bad element too, so the cells after it keep their columns.
    for (size_t comma; (comma = row.find(',')) != std::string_view::npos; ++x) {
      int value = 0;
      if (ParseCell(row.substr(0, comma), value))
        apply(value, x, y, layer);
      else if (badElements)
        ++*badElements;
      row.remove_prefix(comma + 1);
    }
  }
}

LayeredTextReport ReadLayeredLevelText(std::string_view content, const std::function<void(int, int, int, int)>& apply) {
  LayeredTextReport report;
  for (size_t start = 0; start <= content.size();) {
    const size_t tab = content.find('\t', start);
    const std::string_view piece =
        content.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
    // The text starts with a tab, so the piece before it is empty; blank pieces are skipped
    // without counting as bad layers.
    if (!Trim(piece).empty()) {
      // Exactly one character names the layer, so blocks can address layers 0 to 9 and everything
      // after it belongs to the first row.
      const char digit = piece.front();
      if (digit >= '0' && digit <= '9') {
        ++report.blocks;
        ReadLayerRows(piece.substr(1), digit - '0', apply, &report.badElements);
      } else {
        ++report.badLayers;
      }
    }
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  return report;
}

std::string EncodeLevelFile(std::string_view text) {
  std::string out;
  out.push_back(static_cast<char>(kStreamHeader));
  PutInt32(out, 1);   // root object
  PutInt32(out, -1);  // header
  PutInt32(out, 1);   // major version
  PutInt32(out, 0);   // minor version
  out.push_back(static_cast<char>(kTextObject));
  PutInt32(out, 1);  // object number
  auto n = static_cast<uint32_t>(text.size());
  // Low 7 bits go first, with the high bit set while more follow: 300 becomes AC 02. The loop body
  // runs at least once, so an empty text still gets its length byte 0.
  do {
    uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    out.push_back(static_cast<char>(b));
  } while (n);
  out.append(text);
  out.push_back(static_cast<char>(kStreamEnd));
  return out;
}

// Clears text first, so it stays empty on failure; reason is written only on failure.
bool DecodeLevelFile(std::string_view b, std::string& text, std::string& reason) {
  text.clear();
  auto fail = [&reason](std::string why) {
    reason = std::move(why);
    return false;
  };
  // One kind byte and four integers make 17; the text record's kind and object number take five
  // more, so the length starts at 22. The smallest file adds one length byte and the end record,
  // 24 bytes in all.
  constexpr size_t kHeaderSize = 17, kTextStart = 22;
  if (b.size() < kTextStart + 2)
    return fail("it is too short to be a level file (" + std::to_string(b.size()) + " bytes)");
  if (static_cast<uint8_t>(b[0]) != kStreamHeader) return fail("it does not begin with a stream header");
  if (GetInt32(b, 1) != 1 || GetInt32(b, 5) != -1) return fail("its stream header names another object");
  if (GetInt32(b, 9) != 1 || GetInt32(b, 13) != 0)
    return fail("its stream version is " + std::to_string(GetInt32(b, 9)) + "." + std::to_string(GetInt32(b, 13)) +
                ", not 1.0");
  if (static_cast<uint8_t>(b[kHeaderSize]) != kTextObject) return fail("its first record is not a text");
  if (GetInt32(b, 18) != 1) return fail("its text is not object 1");
  uint64_t length = 0;
  size_t at = kTextStart;
  for (size_t k = 0;; ++k) {
    if (k == kMaxLengthBytes) return fail("the text's length takes more than five bytes");
    if (at >= b.size()) return fail("the text's length runs past the end of the file");
    const auto byte = static_cast<uint8_t>(b[at++]);
    // The fifth group is shifted by 28 and can reach bit 34, so the sum needs 64 bits.
    length |= static_cast<uint64_t>(byte & 0x7F) << (7 * k);
    if (!(byte & 0x80)) break;
  }
  if (length > 0x7FFFFFFF) return fail("the text's length is out of range");
  // Comparing with the bytes left avoids a sum that could overflow; at never exceeds b.size()
  // here.
  if (length > b.size() - at) return fail("the text is longer than the file");
  const size_t end = at + static_cast<size_t>(length);
  // A text that fills the file exactly passes the previous test, so this must come before b[end]
  // is read.
  if (end >= b.size()) return fail("the stream has no end record");
  if (static_cast<uint8_t>(b[end]) != kStreamEnd) return fail("the text is not followed by the end of the stream");
  if (end + 1 != b.size()) return fail(std::to_string(b.size() - end - 1) + " bytes follow the end of the stream");
  const std::string_view t = b.substr(at, static_cast<size_t>(length));
  if (!IsUtf8(t)) return fail("its text is not UTF-8");
  text.assign(t);
  return true;
}

bool WriteLevelFile(const std::string& path, std::string_view text, std::string& error,
                    const std::function<bool()>& beforeRename) {
  namespace fs = std::filesystem;
  const fs::path target(path);
  // The temporary file sits in the target's own folder so that the rename stays within one file
  // system. The process id keeps two processes saving the same level from sharing it.
  const fs::path temp = target.parent_path() / (".~" + target.filename().string() + "." + std::to_string(::getpid()));
  const std::string bytes = EncodeLevelFile(text);
  {
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
      error = "cannot write " + temp.string() + ": " + std::strerror(errno);
      return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fflush must come before fsync, which only sees what has left the stdio buffer. Both come
    // before the rename, so the target's name does not pass to data still waiting to be written.
    const bool flushed = std::fflush(f) == 0 && ::fsync(::fileno(f)) == 0;
    // Closes even after a failed write, so the handle is not leaked.
    const bool closed = std::fclose(f) == 0;
    if (!written || !flushed || !closed) {
      error = "cannot write " + temp.string() + ": " + std::strerror(errno);
      std::error_code ec;
      fs::remove(temp, ec);
      return false;
    }
  }
  if (beforeRename && !beforeRename()) {
    error = "the save of " + path + " was stopped before it was complete";
    std::error_code ec;
    fs::remove(temp, ec);
    return false;
  }
  std::error_code ec;
  fs::rename(temp, target, ec);
  if (ec) {
    // The message is built before the cleanup, because remove overwrites ec.
    error = "cannot replace " + path + ": " + ec.message();
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

// If the file cannot be read, text keeps its old content; if decoding fails, it comes back empty.
bool ReadLevelFile(const std::string& path, std::string& text, std::string& reason) {
  std::string why;
  const auto bytes = ck::ReadInputFile(path, kMaxLevelFileBytes, why, "the most a level file can be");
  if (!bytes) {
    reason = "it " + why;
    return false;
  }
  return DecodeLevelFile(*bytes, text, reason);
}
