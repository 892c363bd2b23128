/*
 * Loads a whole file into memory under a size limit and prepares text for messages. ReadInputFile
 * first asks for the file's status to sort out missing files and folders, then reads in blocks and
 * checks the limit again as it goes. An empty file is a success with an empty string; failures
 * give nullopt and set why.
 */
#include "engine/core/InputFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace ck {

// A larger unit is used just for exact multiples, so the figure is never rounded: 262144 is "256
// KiB", 1536 stays "1536 bytes".
std::string DescribeSize(size_t bytes) {
  if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " KiB";
  return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

std::optional<std::string> ReadInputFile(const std::filesystem::path& path, size_t maxBytes, std::string& why,
                                         std::string_view whatFits) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const auto status = fs::status(path, ec);
  if (ec && status.type() != fs::file_type::not_found) {
    why = "cannot be read: " + ec.message();
    return std::nullopt;
  }
  if (status.type() == fs::file_type::not_found) {
    why = "cannot be read: it does not exist";
    return std::nullopt;
  }
  if (status.type() == fs::file_type::directory) {
    why = "is a folder, not a file";
    return std::nullopt;
  }
  const std::string tooLarge =
      "is larger than " + DescribeSize(maxBytes) + (whatFits.empty() ? "" : " (" + std::string(whatFits) + ")");
  // A regular file says its size; a device or a pipe is read only up to one byte past the bound.
  if (status.type() == fs::file_type::regular) {
    const auto size = fs::file_size(path, ec);
    // If the size cannot be had, the limit is still enforced by the loop below, which also catches
    // a file that grows meanwhile.
    if (!ec && size > maxBytes) {
      why = tooLarge;
      return std::nullopt;
    }
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::string("cannot be read: ") + std::strerror(errno);
    return std::nullopt;
  }
  std::string text;
  char buffer[64 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    // The last block is usually short and sets the stream's fail state, yet its bytes count and
    // must be appended.
    const auto got = static_cast<size_t>(in.gcount());
    if (text.size() + got > maxBytes) {
      why = tooLarge;
      return std::nullopt;
    }
    text.append(buffer, got);
  }
  if (in.bad()) {
    why = "cannot be read";
    return std::nullopt;
  }
  return text;
}

std::string Excerpt(std::string_view text, size_t max) {
  std::string out;
  size_t shown = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // Checked before a further character is added, so a text of exactly max characters gets no
    // "...". An escape such as \x1B counts as one character.
    if (shown == max) {
      out += "...";
      break;
    }
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7f) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out += buf;
    } else {
      out += static_cast<char>(c);
      // The rest of a UTF-8 sequence (three bytes at most) belongs to the same character.
      for (int more = 0;
           c >= 0xC0 && more < 3 && i + 1 < text.size() && (static_cast<unsigned char>(text[i + 1]) & 0xC0) == 0x80;
           ++more)
        out += text[++i];
    }
    ++shown;
  }
  return out;
}

}  // namespace ck
