#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/core/Log.h"
#include "platform/RunWindowed.h"

namespace ck {

bool OpenUrlInBrowser(const std::string& url) {
  auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
  if (!(starts("http://") || starts("https://") || starts("mailto:"))) {
    Log::Error("not a web address: \"" + url + "\"");
    return false;
  }
  // Started through a short-lived middle process, so the browser is nobody's child here and
  // the game never has to reap it.
  std::string arg = url;
  char* argv[] = {const_cast<char*>("xdg-open"), arg.data(), nullptr};
  pid_t pid = fork();
  if (pid < 0) {
    Log::Error("cannot start the web browser");
    return false;
  }
  if (pid == 0) {
    if (fork() == 0) {
      execvp("xdg-open", argv);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Log::Info("opening " + url);
  return true;
}

}  // namespace ck
