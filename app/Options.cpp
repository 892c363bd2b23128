#include "Options.h"

#include <charconv>
#include <cstring>

#include "game/GameScenes.h"

namespace {
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

AppOptions ParseOptions(int argc, char** argv) {
  AppOptions o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](const char* flag) -> std::optional<std::string> {
      if (i + 1 >= argc) {
        o.errors.push_back(std::string(flag) + " needs a value");
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--ticks") {
      if (auto v = value("--ticks")) {
        int64_t n = 0;
        if (!ParseNumber(*v, n) || n < 0)
          o.errors.push_back("--ticks needs a whole number of ticks, not \"" + *v + "\"");
        else
          o.ticks = n;
      }
    } else if (a == "--seed") {
      if (auto v = value("--seed")) {
        if (!ParseNumber(*v, o.seed))
          o.errors.push_back("--seed needs a whole number, not \"" + *v + "\"");
        else
          o.seedGiven = true;
      }
    } else if (a == "--level") {
      if (auto v = value("--level")) {
        int n = 0;
        if (!ParseNumber(*v, n) || !IsStartableLevel(n))
          o.errors.push_back("--level needs a level number: 1 to 22, 99 (the tutorial) or 100 (the custom map), not \"" +
                             *v + "\"");
        else
          o.level = n;
      }
    } else if (a == "--data-dir") {
      if (auto v = value("--data-dir")) {
        if (v->empty())
          o.errors.push_back("--data-dir needs a folder");
        else
          o.dataDir = *v;
      }
    } else {
      o.errors.push_back("unknown flag \"" + a + "\" (see --help)");
    }
  }
  return o;
}

std::string UsageText() {
  return "Usage: cinderkeep [flags]\n"
         "  --headless        run without a window or sound device\n"
         "  --ticks N         run N fixed steps (50 a second), then exit\n"
         "  --seed S          seed of the game's random numbers\n"
         "  --level N         start a new game at level N (1-22, 99 tutorial, 100 custom map)\n"
         "  --data-dir DIR    where settings, progress and high scores are kept\n"
         "  --help            this text\n";
}
