#include "engine/core/Log.h"

#include <cstdio>
#include <fstream>
#include <mutex>

namespace ck::Log {
namespace {
struct State {
  std::mutex mutex;
  std::ofstream file;
  bool terminal = true;
  bool infoToStderr = false;
  bool capturing = false;
  std::vector<Line> captured;
};
State& S() {
  static State s;
  return s;
}
void Write(Channel ch, std::string_view text) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  const char* prefix = ch == Channel::Info ? "[info] " : "[error] ";
  if (s.terminal) {
    std::FILE* out = ch == Channel::Info && !s.infoToStderr ? stdout : stderr;
    std::fprintf(out, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    std::fflush(out);
  }
  if (s.file.is_open()) {
    s.file << prefix << text << '\n';
    s.file.flush();
  }
  if (s.capturing) s.captured.push_back({ch, std::string(text)});
}
}  // namespace

void Info(std::string_view text) { Write(Channel::Info, text); }
void Error(std::string_view text) { Write(Channel::Error, text); }

void SetFile(const std::filesystem::path& path) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (!path.empty()) s.file.open(path, std::ios::app);
}

void SetTerminal(bool on) {
  std::lock_guard lock(S().mutex);
  S().terminal = on;
}

void SetInfoToStderr(bool on) {
  std::lock_guard lock(S().mutex);
  S().infoToStderr = on;
}

void StartCapture() {
  std::lock_guard lock(S().mutex);
  S().capturing = true;
  S().captured.clear();
}

std::vector<Line> StopCapture() {
  std::lock_guard lock(S().mutex);
  S().capturing = false;
  return std::move(S().captured);
}

const std::vector<Line>& Captured() { return S().captured; }

}  // namespace ck::Log
