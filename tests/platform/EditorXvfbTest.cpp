// End to end: the level editor in the real game on a virtual X server, worked with the pointer
// and keys by xdotool as a player would: draw a small map, save it through the file dialog,
// load it back, play it as level 100, walk into its exit and come back to the editor, where the
// last stroke before play can still be undone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using cktest::Child;
using cktest::Clock;
using cktest::FindProgram;

// Where things are on a 1280 x 720 window: the palette's buttons (4 columns of 68 + 3 pixels
// from (10, 42), the eraser first), the editor's cells (camera on (45, 45), 26 cells high) and
// the buttons of the tools and the custom map's bar.
struct Screen {
  static std::pair<int, int> Palette(int button) { return {10 + (button % 4) * 71 + 34, 42 + (button / 4) * 71 + 34}; }
  static std::pair<int, int> Cell(int x, int y) {
    const double perCell = 720.0 / 26.0;
    return {static_cast<int>(std::lround(640 + (x - 45) * perCell)),
            static_cast<int>(std::lround(360 - (y - 45) * perCell))};
  }
};

class EditorXvfb : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = FindProgram("Xvfb");
    xdotool_ = FindProgram("xdotool");
    game_ = std::string(CK_BINARY_DIR) + "/cinderkeep";
    if (xvfb_.empty() || xdotool_.empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_EQ(::access(game_.c_str(), X_OK), 0) << "no game binary at " << game_;
    bool up = false;
    for (int attempt = 0; attempt < 3 && !up; ++attempt) {
      int fds[2] = {-1, -1};
      ASSERT_EQ(::pipe(fds), 0);
      server_ = Child::Start(
          {xvfb_, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {}, false);
      ::close(fds[1]);
      ASSERT_GT(server_.pid, 0);
      server_.out = fds[0];
      if (server_.WaitFor("\n", 60)) up = server_.buffer[0] >= '0' && server_.buffer[0] <= '9';
      if (!up) {
        server_.Stop();
        server_.buffer.clear();
      }
    }
    ASSERT_TRUE(up) << "Xvfb did not start";
    const int display = std::atoi(server_.buffer.c_str());
    home_ = fs::temp_directory_path() / ("ck_editor_xvfb_" + std::to_string(::getpid()));
    fs::create_directories(home_);
    env_ = {"DISPLAY=:" + std::to_string(display),
            "SDL_VIDEODRIVER=x11",
            "SDL_AUDIODRIVER=dummy",
            "ASAN_OPTIONS=detect_leaks=1",
            "XDG_DATA_HOME=" + (home_ / "data").string(),
            "HOME=" + home_.string()};
  }
  void TearDown() override {
    game_process.Stop();
    server_.Stop();
    std::error_code ec;
    if (!home_.empty()) fs::remove_all(home_, ec);
  }

  std::string Xdotool(std::vector<std::string> args, bool capture = false) {
    args.insert(args.begin(), xdotool_);
    Child c = Child::Start(args, env_, capture);
    std::string text;
    if (capture) {
      if (!c.WaitFor("\n", 60)) c.Stop();
      text = c.buffer;
    }
    EXPECT_EQ(c.Wait(), 0) << "xdotool " << args[1] << " failed or hung";
    if (c.out >= 0) ::close(c.out);
    return text;
  }
  void Move(std::pair<int, int> p) {
    Xdotool({"mousemove", "--sync", "--window", window_, std::to_string(p.first), std::to_string(p.second)});
  }
  void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  void Click(std::pair<int, int> p) {
    Move(p);
    Pause(150);
    Xdotool({"mousedown", "1"});
    Pause(150);
    Xdotool({"mouseup", "1"});
    Pause(250);
  }
  void Key(const std::string& key) {
    Xdotool({"key", key});
    Pause(250);
  }

  std::string xvfb_, xdotool_, game_, window_;
  fs::path home_;
  Child server_, game_process;
  std::vector<std::string> env_;
};

}  // namespace

TEST_F(EditorXvfb, DrawSaveLoadPlayAndComeBack) {
  game_process = Child::Start({game_, "--scene", "CustomMap", "--size", "1280x720", "--vsync", "off"}, env_, true);
  ASSERT_GT(game_process.pid, 0);
  ASSERT_TRUE(game_process.WaitFor("The custom map editor is open", 90)) << game_process.buffer;
  window_ = Xdotool({"search", "--sync", "--onlyvisible", "--name", "Cinderkeep"}, true);
  if (auto nl = window_.find('\n'); nl != std::string::npos) window_ = window_.substr(0, nl);
  ASSERT_FALSE(window_.empty());
  Pause(1500);

  // No map is kept yet: loading it empties the grid.
  Click({732, 667});
  // A corridor of floor with the start at its west end and the exit at its east end.
  Click(Screen::Palette(1));
  Move(Screen::Cell(40, 45));
  Xdotool({"mousedown", "1"});
  for (int x = 40; x <= 43; ++x) {
    Move(Screen::Cell(x, 45));
    Pause(120);
  }
  Xdotool({"mouseup", "1"});
  Pause(200);
  Click(Screen::Palette(3));  // the wizard's start
  Click(Screen::Cell(40, 45));
  Click(Screen::Palette(4));  // the exit
  Click(Screen::Cell(43, 45));

  // Save through the dialog: its name field holds "Level.lvl"; Return saves it in the home folder.
  Click({1048, 478});
  Pause(500);
  Key("Return");
  ASSERT_TRUE(game_process.WaitFor("Saved the level to", 30)) << game_process.buffer;
  EXPECT_TRUE(fs::exists(home_ / "Level.lvl"));

  // Empty the grid, then open the file again.
  Click({732, 667});
  Click({1192, 478});
  Pause(500);
  Xdotool({"type", "--delay", "60", "Level.lvl"});
  Key("Return");
  ASSERT_TRUE(game_process.WaitFor("Loaded the level from", 30)) << game_process.buffer;
  // One more stroke after loading: a floor cell beside the corridor, for Undo to take back later.
  Click(Screen::Palette(1));
  Click(Screen::Cell(41, 46));

  // Play: the checker finds nothing to say, so the level starts at once. The wizard starts
  // turned toward the exit; walking forward takes him into it.
  Click({340, 667});
  // Walk into the exit and, should he reach it before the level is ready for him (a slow
  // machine), step back and walk in again, until the game is back in the editor.
  bool back = false;
  for (int tries = 0; tries < 20 && !back; ++tries) {
    Xdotool({"keydown", "Up"});
    Pause(1500);
    Xdotool({"keyup", "Up"});
    back = game_process.WaitFor("The map you played is back in the editor", 1.5);
    if (back) break;
    Xdotool({"keydown", "Down"});
    Pause(500);
    Xdotool({"keyup", "Down"});
  }
  ASSERT_TRUE(back) << "the game did not come back to the editor:\n" << game_process.buffer;

  // Undo (Z) still knows the stroke made before play: saved after it, the map is the one loaded.
  Pause(1500);
  Move(Screen::Cell(60, 30));
  Key("z");
  Click({1048, 478});
  Pause(500);
  Xdotool({"type", "--delay", "60", "After"});
  Key("Return");
  ASSERT_TRUE(game_process.WaitFor("After.lvl", 30)) << game_process.buffer;
  auto read = [](const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string after = read(home_ / "After.lvl");
  EXPECT_FALSE(after.empty());
  EXPECT_TRUE(after == read(home_ / "Level.lvl")) << "Z after play did not take back the floor cell painted before it";
}
