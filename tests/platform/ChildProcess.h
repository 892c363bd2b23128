#pragma once
// A program the end-to-end tests start: found on the PATH, run as a child process whose
// standard output and error come back through a pipe when asked, waited for and stopped.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace cktest {

using Clock = std::chrono::steady_clock;

inline std::string FindProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::filesystem::path candidate = std::filesystem::path(p.substr(start, end - start)) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
    start = end + 1;
  }
  return {};
}

// A child process; its standard output comes back through a pipe when asked.
struct Child {
  pid_t pid = -1;
  int out = -1;
  std::string buffer;

  static Child Start(const std::vector<std::string>& args, const std::vector<std::string>& env, bool captureOutput) {
    Child c;
    int fds[2] = {-1, -1};
    if (captureOutput && ::pipe(fds) != 0) return c;
    c.pid = ::fork();
    if (c.pid == 0) {
      if (captureOutput) {
        ::dup2(fds[1], 1);
        ::dup2(fds[1], 2);  // the log's lines are on standard error
        ::close(fds[0]);
        ::close(fds[1]);
      } else {
        int devnull = ::open("/dev/null", O_WRONLY);
        ::dup2(devnull, 1);
        ::dup2(devnull, 2);
      }
      for (const auto& e : env) ::putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> argv;
      for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    if (captureOutput) {
      ::close(fds[1]);
      c.out = fds[0];
    }
    return c;
  }

  // Waits up to `seconds` for a line that contains `text`; true when it came.
  bool WaitFor(const std::string& text, double seconds) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (buffer.find(text) == std::string::npos) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
      if (left <= 0 || out < 0) return false;
      pollfd p{out, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char chunk[512];
      ssize_t n = ::read(out, chunk, sizeof chunk);
      if (n <= 0) return false;
      buffer.append(chunk, static_cast<size_t>(n));
    }
    return true;
  }

  // Waits for the exit, at most `seconds` (then the child is stopped and -1 answered).
  int Wait(double seconds = 60) {
    auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (pid > 0 && Clock::now() < until) {
      int status = 0;
      if (::waitpid(pid, &status, WNOHANG) == pid) {
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Stop();
    return -1;
  }

  void Stop() {
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      auto until = Clock::now() + std::chrono::seconds(5);
      while (Clock::now() < until) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) {
          pid = -1;
          break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      if (pid > 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        pid = -1;
      }
    }
    if (out >= 0) ::close(out);
    out = -1;
  }
};

}  // namespace cktest
