#pragma once
// The game's log: an information and an error channel, written to the terminal and to a
// log file in the data folder. Tests can capture the lines.
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ck::Log {

enum class Channel { Info, Error };

struct Line {
  Channel channel;
  std::string text;
};

void Info(std::string_view text);
void Error(std::string_view text);

// Sends further lines also to this file (appended); an empty path closes it. A file that cannot
// be opened (a folder, no permission) is reported on standard error and answers false.
bool SetFile(const std::filesystem::path& path);
// Lines reach the terminal on standard error (both channels); this can be silenced (tests).
void SetTerminal(bool on);

// Error lines written since the start of the run (the soak counts them).
size_t ErrorCount();

// Capturing keeps every line in memory until StopCapture; used by tests.
void StartCapture();
std::vector<Line> StopCapture();
const std::vector<Line>& Captured();

}  // namespace ck::Log
