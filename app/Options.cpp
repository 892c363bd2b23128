/*
 * Turns the command line into one AppOptions and writes the help text. ParseOptions works in two
 * passes: it walks the arguments and checks each value by itself, then, if nothing was refused,
 * checks which flags may stand together. A problem becomes a line in errors and does not stop the
 * parse, so one run can report several. The caller must look at help and errors before using the
 * other fields, since a refused flag can leave a default or a half-read value behind.
 */
#include "Options.h"

#include <charconv>
#include <cstring>

#include "game/GameScenes.h"
#include "game/LoadMap.h"
#include "game/Replay.h"

namespace {
// True only when the number fills the whole string. from_chars stops at the first character it
// cannot use, so "12x" fails the end test (out already holds 12 by then), and empty or too large
// text comes back as an error. A minus is read only for signed types, which is how --seed -1 is
// refused.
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
    // Takes the next argument as the flag's value and moves i past it, so the loop does not read
    // it as a flag. It is taken whatever it looks like: in "--ticks --headless" the second word
    // becomes the value and is then refused as a number.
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
    } else if (a == "--autoplay") {
      o.autoplay = true;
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
          o.errors.push_back(
              "--level needs a level number: 1 to 22, 99 (the tutorial) or 100 (the custom map), not \"" + *v + "\"");
        else
          o.level = n;
      }
    } else if (a == "--windowed") {
      // Each of the pair clears the other, so the last one given wins. With neither given both
      // stay false, which main takes as leave to use the stored full-screen setting.
      o.windowed = true;
      o.fullscreen = false;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
      o.windowed = false;
    } else if (a == "--size") {
      if (auto v = value("--size")) {
        auto x = v->find_first_of("xX");
        int w = 0, h = 0;
        // The npos test must come first: without it a bare "720" would pass as 720x720, since
        // substr(0, npos) is the whole text and npos + 1 wraps to 0. With "1280x720x2" the height
        // text is "720x2", which ParseNumber refuses. main applies the same limits, 64 to 16384,
        // to the stored window size.
        if (x == std::string::npos || !ParseNumber(v->substr(0, x), w) || !ParseNumber(v->substr(x + 1), h) || w < 64 ||
            h < 64 || w > 16384 || h > 16384)
          o.errors.push_back("--size needs a size like 1280x720, not \"" + *v + "\"");
        else
          o.width = w, o.height = h, o.sizeGiven = true;
      }
    } else if (a == "--vsync") {
      if (auto v = value("--vsync")) {
        if (*v == "on")
          o.vsync = true;
        else if (*v == "off")
          o.vsync = false;
        else
          o.errors.push_back("--vsync needs on or off, not \"" + *v + "\"");
      }
    } else if (a == "--screenshot") {
      if (auto v = value("--screenshot")) {
        if (v->empty())
          o.errors.push_back("--screenshot needs a file name");
        else
          o.screenshot = *v;
      }
    } else if (a == "--frames") {
      if (auto v = value("--frames")) {
        // 0 is refused, which leaves it free to mean "not given" when --screenshot sets its
        // default of one frame below.
        if (!ParseNumber(*v, o.frames) || o.frames < 1)
          o.errors.push_back("--frames needs a whole number of frames (1 or more), not \"" + *v + "\"");
      }
    } else if (a == "--view") {
      if (auto v = value("--view")) {
        if (*v == "eyes" || *v == "overview")
          o.view = *v;
        else
          o.errors.push_back("--view needs eyes or overview, not \"" + *v + "\"");
      }
    } else if (a == "--level-type") {
      if (auto v = value("--level-type")) {
        if (LoadMap::IsLevelType(*v))
          o.levelType = *v;
        else
          o.errors.push_back("--level-type \"" + *v +
                             "\" is not a level type: one of the letters T S P X N G B W and a whole number, for "
                             "example X3, W1 or B600");
      }
    } else if (a == "--scene") {
      if (auto v = value("--scene")) o.scene = *v;
    } else if (a == "--data-dir") {
      if (auto v = value("--data-dir")) {
        if (v->empty())
          o.errors.push_back("--data-dir needs a folder");
        else
          o.dataDir = *v;
      }
    } else if (a == "--dump-ui") {
      if (auto v = value("--dump-ui")) {
        if (v->empty())
          o.errors.push_back("--dump-ui needs a file (or - for the terminal)");
        else
          o.dumpUi = *v;
      }
    } else if (a == "--web-page") {
      if (auto v = value("--web-page")) {
        // An empty address is a real choice (no button), so webPageGiven, not the text, tells main
        // whether to store it.
        o.webPage = *v;
        o.webPageGiven = true;
      }
    } else if (a == "--level-file" || a == "--colour-file" || a == "--input" || a == "--dump-state") {
      if (auto v = value(a.c_str())) {
        if (v->empty()) o.errors.push_back(a + " needs a file");
        // The last arm stands for --dump-state without testing for it, so a flag added to the
        // condition above needs its own arm here or its value lands in dumpState.
        std::string& target = a == "--level-file"    ? o.levelFile
                              : a == "--colour-file" ? o.colourFile
                              : a == "--input"       ? o.inputScript
                                                     : o.dumpState;
        target = *v;
      }
    } else {
      o.errors.push_back("unknown flag \"" + a + "\" (see --help)");
    }
  }
  // A refused value says what is wrong with it; the checks of how flags go together would only
  // add a second, misleading complaint about the flag it left unset ("--dump-state needs --level").
  if (!o.errors.empty()) return o;
  if (o.autoplay && !o.headless) o.errors.push_back("--autoplay plays headless: add --headless");
  if (o.autoplay && (!o.dumpState.empty() || o.level || !o.scene.empty()))
    o.errors.push_back("--autoplay plays every shipped level itself: leave out --dump-state, --level and --scene");
  if (o.headless && !o.screenshot.empty()) o.errors.push_back("--screenshot needs a window; leave out --headless");
  if (!o.screenshot.empty() && o.frames == 0) o.frames = 1;
  // The replay: headless, a level or a level file, a number of ticks, a dump.
  // A level file plays in place of level 1: in a replay, for a picture, or in a window (an author
  // trying a level).
  if (!o.colourFile.empty() && o.levelFile.empty() && o.dumpState.empty())
    o.errors.push_back("--colour-file goes with --level-file");
  // Only for runs without --dump-state: the replay block below makes the same test itself, so the
  // user sees the complaint once. The --colour-file test above is split in the same way.
  if (!o.levelFile.empty() && o.level && o.dumpState.empty())
    o.errors.push_back("give --level N or --level-file FILE, not both");
  if (!o.inputScript.empty() && o.dumpState.empty() && !o.headless && o.screenshot.empty())
    o.errors.push_back(
        "--input plays headless or for a picture: add --headless (and --dump-state or --dump-ui to see the result) or "
        "--screenshot FILE.png");
  if (!o.dumpUi.empty()) {
    if (!o.headless) o.errors.push_back("--dump-ui looks at the screens headless: add --headless");
    // main turns to the replay before it looks at dumpUi, so with both given the widgets would not
    // be written.
    if (!o.dumpState.empty()) o.errors.push_back("give --dump-state or --dump-ui, not both");
  }
  if (!o.dumpState.empty()) {
    if (!o.headless) o.errors.push_back("--dump-state replays headless: add --headless");
    // Tests whether --ticks was given, not its value, so --ticks 0 passes. Replay in main
    // dereferences opt.ticks unchecked and depends on this line.
    if (!o.ticks) o.errors.push_back("--dump-state needs --ticks K");
    if (o.level && !o.levelFile.empty()) o.errors.push_back("give --level N or --level-file FILE, not both");
    // Replay falls back to level 1 when no level is set, so without this line a forgotten --level
    // would quietly dump level 1.
    if (!o.level && o.levelFile.empty()) o.errors.push_back("--dump-state needs --level N or --level-file FILE");
    if (!o.colourFile.empty() && o.levelFile.empty()) o.errors.push_back("--colour-file goes with --level-file");
  }
  return o;
}

namespace {

// The keys a replay script may press, wrapped under the --input line.
std::string ScriptKeys() {
  std::string out, line = "                      keys";
  for (std::string_view k : ReplayKeyNames()) {
    if (line.size() + 1 + k.size() > 96) {
      out += line + "\n";
      // One space short of the column where "keys" starts, because the loop puts a space before
      // each name; wrapped names then line up under it.
      line = "                     ";
    }
    line += " ";
    line += k;
  }
  // The loop writes a line out only when the next name would overflow it, so the last line is
  // still pending here.
  return out + line + "\n";
}

}  // namespace

// The literals join at compile time into two blocks with ScriptKeys() added between them. The key
// names therefore follow ReplayKeyNames, but the level numbers, defaults and flag names are typed
// by hand and must be changed together with AppOptions and the checks in ParseOptions.
std::string UsageText() {
  return "Usage: cinderkeep [flags]\n"
         "  --headless        run without a window or sound device\n"
         "  --ticks N         run N fixed steps (50 a second), then exit\n"
         "  --seed S          seed of the game's random numbers\n"
         "  --level N         start a new game at level N (1-22, 99 tutorial, 100 custom map)\n"
         "  --data-dir DIR    where settings, progress and high scores are kept\n"
         "  --windowed        in a window (the default)\n"
         "  --fullscreen      on the whole screen (F11 or Alt+Enter switch while playing)\n"
         "  --size WxH        window size (default 1280x720)\n"
         "  --vsync on|off    wait for the display's refresh (default on)\n"
         "  --screenshot F    render the frames of --frames N (default 1), save the last as PNG F, exit\n"
         "  --frames N        with --screenshot: how many frames to render; else stop after N frames\n"
         "  --level-type TYPE   play the level under this type and target (X3, W1, B600 ...) instead\n"
         "                      of its own from the per-level table\n"
         "  --view eyes|overview  a level seen from the wizard's eyes (the default) or the whole\n"
         "                    level from above, for level authors\n"
         "  --scene NAME      the scene to start in (with --headless too: Title, Menu, Settings,\n"
         "                    HighScore, NewHighScore, Credits, Completed, Loading, Inside,\n"
         "                    CustomMap, Demo)\n"
         "  --input SCRIPT    headless: key presses by tick, as in a replay, reach the screens\n"
         "  --dump-ui F       headless: after the ticks write the screen's widgets as JSON to F (- for\n"
         "                    the terminal)\n"
         "  --web-page URL    store the makers' web page the menu's button opens (empty: no button)\n"
         "  --level-file FILE play a level file in place of level 1 (--colour-file FILE: its colours)\n"
         "Replay (headless; see README.md):\n"
         "  cinderkeep --headless (--level N | --level-file FILE [--colour-file FILE]) --ticks K\n"
         "             [--input SCRIPT] [--seed S] [--data-dir DIR] --dump-state FILE|-\n"
         "  --level-file FILE   play FILE in place of level 1's text (--colour-file: its colours)\n"
         "  --input SCRIPT      key presses: lines \"<tick> <press|release> <key>\" (or \"<tick> type\n"
         "                      <words>\" for typed text),\n" +
         ScriptKeys() +
         "  --dump-state F      after K ticks write the world state as JSON to F (- for the terminal)\n"
         "Soak (headless):\n"
         "  cinderkeep --headless --autoplay [--ticks N] [--seed S] [--data-dir DIR]\n"
         "                    a bot plays every shipped level in turn until N ticks have run (or until\n"
         "                    interrupted), then prints what it did; exit 1 if an error line was logged\n"
         "  --help            this text\n";
}
