#pragma once
// The game's log: an information and an error channel, written to the terminal and to a
// log file in the data folder. Tests can capture the lines.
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

// Sends further lines also to this file (appended); an empty path closes it.
void SetFile(const std::filesystem::path& path);
// Terminal output can be silenced (tests, replays that print JSON on stdout).
void SetTerminal(bool on);
// Information lines go to standard error instead of standard output (a run whose standard
// output carries a JSON document).
void SetInfoToStderr(bool on);

// Capturing keeps every line in memory until StopCapture; used by tests.
void StartCapture();
std::vector<Line> StopCapture();
const std::vector<Line>& Captured();

}  // namespace ck::Log
