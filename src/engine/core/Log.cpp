/*
 * Sends each line to up to three places: standard error, a file and a list in memory. Info and
 * Error both go through Write, which holds the one mutex for the whole line, so lines from several
 * threads do not mix. The settings functions change the same shared State under that mutex.
 */
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>

namespace ck::Log {
namespace {
struct State {
  std::mutex mutex;
  std::ofstream file;
  bool terminal = true;
  bool capturing = false;
  size_t errors = 0;
  std::vector<Line> captured;
};
State& S() {
  // Built on first use, so logging also works from the constructors of other static objects.
  static State s;
  return s;
}
void Write(Channel ch, std::string_view text) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  const char* prefix = ch == Channel::Info ? "[info] " : "[error] ";
  // Counted before the outputs are considered, so silencing the terminal does not change the
  // count.
  if (ch == Channel::Error) ++s.errors;
  if (s.terminal) {
    // Both channels go to standard error: standard output is the program's own (a replay's
    // JSON, the headless summary).
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
    std::fflush(stderr);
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

bool SetFile(const std::filesystem::path& path) {
  State& s = S();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  if (s.file.is_open()) return true;
  // Saved at once, since the folder check below may change errno. The message is printed directly
  // because Error would lock the mutex already held here; it is therefore neither counted nor
  // captured.
  const int err = errno;
  std::error_code ec;
  const bool folder = std::filesystem::is_directory(path, ec);
  // Told on the terminal whatever SetTerminal says: without a file it is the only place left.
  std::fprintf(stderr, "[error] Cannot write the log file %s (%s); the log goes to the terminal only\n", path.c_str(),
               folder ? "it is a folder" : (err ? std::strerror(err) : "cannot be opened"));
  std::fflush(stderr);
  return false;
}

void SetTerminal(bool on) {
  std::lock_guard lock(S().mutex);
  S().terminal = on;
}

size_t ErrorCount() {
  std::lock_guard lock(S().mutex);
  return S().errors;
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
