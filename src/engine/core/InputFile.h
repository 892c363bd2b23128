#pragma once
// Reading an input file the player or an author names (a level, a colour file, a script):
// bounded before it is read, so a huge file or an endless device is refused instead of filling
// memory, and a folder is an error rather than an empty text. Messages echo input through
// Excerpt: at most 80 characters, control bytes escaped.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ck {

// The bytes of the file at path, at most maxBytes of them. On failure nullopt and why, in a few
// words that follow the file's name: "is a folder, not a file", "is larger than 256 KiB (the
// most a level text can be)", "cannot be read: No such file or directory".
std::optional<std::string> ReadInputFile(const std::filesystem::path& path, size_t maxBytes, std::string& why,
                                         std::string_view whatFits = {});

// Input text fit to quote in a one-line message: control bytes (and DEL) as \xNN, tabs as \t,
// cut after `max` characters with "..." after it.
std::string Excerpt(std::string_view text, size_t max = 80);

// "256 KiB", "4 MiB", "100 bytes".
std::string DescribeSize(size_t bytes);

}  // namespace ck
