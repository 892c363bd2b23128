// End to end: the real game binary in a window on a virtual X server (Xvfb), real key presses
// and clicks from xdotool, and what the engine received as the game prints it (the InputEcho
// scene writes one line per key, click and button press).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using cktest::Child;
using cktest::Clock;
using cktest::FindProgram;

class XvfbInput : public ::testing::Test {
 protected:
  void SetUp() override {
    xvfb_ = FindProgram("Xvfb");
    xdotool_ = FindProgram("xdotool");
    game_ = std::string(CK_BINARY_DIR) + "/cinderkeep";
    if (xvfb_.empty() || xdotool_.empty()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    ASSERT_EQ(::access(game_.c_str(), X_OK), 0) << "no game binary at " << game_;
    // The server picks a free display number itself and writes it back on a pipe (-displayfd):
    // it claims the number with its lock file, so test processes running side by side (and
    // other X servers on the machine) never end up sharing one server. A server that fails to
    // start (say, on a machine too busy to answer in time) is stopped and another is tried.
    bool up = false;
    std::string failures;
    for (int attempt = 0; attempt < 3 && !up; ++attempt) {
      int fds[2] = {-1, -1};
      ASSERT_EQ(::pipe(fds), 0);
      server_ = Child::Start(
          {xvfb_, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, {}, false);
      ::close(fds[1]);
      ASSERT_GT(server_.pid, 0);
      server_.out = fds[0];
      if (server_.WaitFor("\n", 60)) {
        display_ = std::atoi(server_.buffer.c_str());
        up = server_.buffer[0] >= '0' && server_.buffer[0] <= '9';
      }
      if (!up) {
        failures += " [attempt " + std::to_string(attempt + 1) + ": '" + server_.buffer + "']";
        server_.Stop();
        server_.buffer.clear();
      }
    }
    ASSERT_TRUE(up) << "Xvfb did not start:" << failures;
    // Each test process has a home and a data folder of its own (the store and log of games
    // running side by side would otherwise be shared).
    home_ = fs::temp_directory_path() / ("ck_xvfb_home_" + std::to_string(::getpid()) + "_" + std::to_string(display_));
    fs::create_directories(home_);
    env_ = {"DISPLAY=:" + std::to_string(display_),
            "SDL_VIDEODRIVER=x11",
            "SDL_AUDIODRIVER=dummy",
            "ASAN_OPTIONS=detect_leaks=1",
            "XDG_DATA_HOME=" + (home_ / ".local" / "share").string(),
            "HOME=" + home_.string()};
  }
  void TearDown() override {
    game.Stop();
    server_.Stop();
    std::error_code ec;
    if (!home_.empty()) fs::remove_all(home_, ec);
  }

  // The game in a 640 x 360 window; `scene` flags pick its first scene (none: the title).
  void StartGame(std::vector<std::string> scene = {"--scene", "InputEcho"}, const std::string& ready = "ready") {
    std::vector<std::string> args = {game_};
    args.insert(args.end(), scene.begin(), scene.end());
    for (const char* a : {"--size", "640x360", "--vsync", "off"}) args.emplace_back(a);
    game = Child::Start(args, env_, true);
    ASSERT_GT(game.pid, 0);
    ASSERT_TRUE(game.WaitFor(ready, 60)) << "the game did not start:\n" << game.buffer;
    window_ = Xdotool({"search", "--sync", "--onlyvisible", "--name", "Cinderkeep"}, true);
    while (!window_.empty() && (window_.back() == '\n' || window_.back() == '\r')) window_.pop_back();
    if (auto nl = window_.find('\n'); nl != std::string::npos) window_ = window_.substr(0, nl);
    ASSERT_FALSE(window_.empty()) << "no game window on the X server";
  }

  // Runs xdotool; with capture, answers what it printed.
  std::string Xdotool(std::vector<std::string> args, bool capture = false) {
    args.insert(args.begin(), xdotool_);
    Child c = Child::Start(args, env_, capture);
    std::string text;
    if (capture) {
      // A busy machine may be slow to answer; one that never does is stopped, not waited for.
      if (!c.WaitFor("\n", 60)) c.Stop();
      text = c.buffer;
    }
    EXPECT_EQ(c.Wait(), 0) << "xdotool " << args[1] << " failed or hung";
    if (c.out >= 0) ::close(c.out);
    return text;
  }

  // Points at the window (keys go where the pointer is on a server without a window manager).
  void PointAt(int x, int y) {
    Xdotool({"mousemove", "--sync", "--window", window_, std::to_string(x), std::to_string(y)});
  }

  Child game;
  const std::string& window() const { return window_; }
  fs::path home_;  // the game's home folder: where the file dialog opens

 private:
  std::string xvfb_, xdotool_, game_, window_;
  int display_ = 0;
  Child server_;
  std::vector<std::string> env_;
};

}  // namespace

// Keys pressed on the X server reach the engine as the key names the game reads, with their
// press and release, in order.
TEST_F(XvfbInput, KeyPressesReachTheEngine) {
  StartGame();
  PointAt(320, 300);
  Xdotool({"key", "--delay", "80", "a", "Left", "space"});
  ASSERT_TRUE(game.WaitFor("key up space", 20)) << game.buffer;
  std::string out = game.buffer;
  size_t a = out.find("key down a"), aUp = out.find("key up a"), left = out.find("key down left"),
         space = out.find("key down space");
  ASSERT_NE(a, std::string::npos) << out;
  ASSERT_NE(left, std::string::npos) << out;
  EXPECT_LT(a, aUp);
  EXPECT_LT(a, left);
  EXPECT_LT(left, space);
  EXPECT_NE(out.find("text a"), std::string::npos) << "typed text missing:\n" << out;
}

// A click on the window reaches the engine at the right place, and a click on a UI button runs
// its handler (the button is at (100, 100), 200 x 80 on the 1280 x 720 reference: in a 640 x 360
// window its centre is at (100, 70)).
TEST_F(XvfbInput, ClicksReachTheEngineAndTheButton) {
  StartGame();
  PointAt(500, 300);
  Xdotool({"click", "1"});
  ASSERT_TRUE(game.WaitFor("mouse up 0", 20)) << game.buffer;
  EXPECT_NE(game.buffer.find("mouse down 0 500 300"), std::string::npos) << game.buffer;
  EXPECT_EQ(game.buffer.find("clicked Button"), std::string::npos) << "a click beside the button pressed it";

  PointAt(100, 70);
  Xdotool({"click", "1"});
  ASSERT_TRUE(game.WaitFor("clicked Button", 20)) << game.buffer;
}

// Text entry: a click focuses the input field (at (100, 300), 400 x 60 on the reference: centre
// (150, 165) in the window), typed keys become its text, return ends the edit.
TEST_F(XvfbInput, TypingIntoAnInputField) {
  StartGame();
  PointAt(150, 165);
  Xdotool({"click", "1"});
  Xdotool({"type", "--delay", "60", "Ann 7"});
  Xdotool({"key", "BackSpace", "Return"});
  ASSERT_TRUE(game.WaitFor("entered", 20)) << game.buffer;
  EXPECT_NE(game.buffer.find("entered Ann \n"), std::string::npos) << game.buffer;
}

// Hiding the window sends the game to the background (the engine's pause notice); shown again
// and given the keyboard focus, it comes back.
TEST_F(XvfbInput, HidingTheWindowPausesTheGame) {
  StartGame();
  Xdotool({"windowunmap", "--sync", window()});
  ASSERT_TRUE(game.WaitFor("paused 1", 20)) << game.buffer;
  EXPECT_EQ(game.buffer.find("paused 0"), std::string::npos) << game.buffer;
  Xdotool({"windowmap", "--sync", window()});
  Xdotool({"windowfocus", "--sync", window()});
  ASSERT_TRUE(game.WaitFor("paused 0", 20)) << game.buffer;
}

// The file dialog drawn with ImGui takes real keys: the save panel opens on the default name with
// the extension, typing replaces it, return saves into the folder shown; Escape closes the open
// panel with an empty answer.
TEST_F(XvfbInput, FileDialogTakesTypedNameAndEscape) {
  StartGame();
  PointAt(320, 300);
  Xdotool({"key", "F2"});
  Xdotool({"type", "--delay", "60", "castle"});
  Xdotool({"key", "Return"});
  ASSERT_TRUE(game.WaitFor("dialog ", 20)) << game.buffer;
  EXPECT_NE(game.buffer.find("dialog " + (home_ / "castle.lvl").string() + "\n"), std::string::npos) << game.buffer;

  game.buffer.clear();
  Xdotool({"key", "F3"});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Xdotool({"key", "Escape"});
  ASSERT_TRUE(game.WaitFor("dialog", 20)) << game.buffer;
  EXPECT_NE(game.buffer.find("dialog \n"), std::string::npos) << game.buffer;
}

// The whole road a player takes, with real keys: the title, space to the menu, Return on "Play
// level 1", into the level; Escape opens the quit panel, Left and Return answer "Leave", and the
// game is back on the menu. The game logs each scene it loads and the quit panel's opening.
TEST_F(XvfbInput, FromTheTitleIntoLevelOneAndBackToTheMenuThroughTheQuitPanel) {
  StartGame({}, "scene Title");
  PointAt(10, 350);  // a corner where no button is, so the pointer selects nothing
  Xdotool({"key", "space"});
  ASSERT_TRUE(game.WaitFor("scene Menu", 30)) << game.buffer;
  Xdotool({"key", "Return"});
  ASSERT_TRUE(game.WaitFor("scene Inside", 60)) << game.buffer;
  // Escape pauses only once the level is built and played; until then it is tried again.
  bool paused = false;
  for (int i = 0; i < 30 && !paused; ++i) {
    Xdotool({"key", "Escape"});
    paused = game.WaitFor("quit panel", 1.5);
  }
  ASSERT_TRUE(paused) << game.buffer;
  game.buffer.clear();
  Xdotool({"key", "--delay", "120", "Left", "Return"});
  ASSERT_TRUE(game.WaitFor("scene Menu", 30)) << game.buffer;
}
