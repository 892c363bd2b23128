// The headless view of the screens through the program's flags: --scene with --headless, the
// script's keys reaching the screens, and --dump-ui writing the widgets as the only output.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Json.h"

namespace {

namespace fs = std::filesystem;

// Runs the built program as a child process, so these tests see what a user of its flags sees: the
// exit code, the standard output and the files written. The data directory, the script and the
// error log share one scratch directory per test, so every test begins without stored progress.
class HeadlessView : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Binary())) << "the cinderkeep program is not built at " << Binary();
    // The process id keeps test programs running at the same time out of each other's files. Tests
    // within one process reuse the path, so TearDown has to empty it.
    dir = fs::temp_directory_path() / ("ck_headless_view_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  static fs::path Binary() { return fs::path(CK_BINARY_DIR) / "cinderkeep"; }
  // Runs the program; answers its standard output.
  std::string Run(const std::string& args, int* code = nullptr) {
    // Standard error goes to a file, which leaves only standard output in the pipe. In a build
    // with AddressSanitizer a leak also makes the exit code nonzero, so the checks for 0 catch it.
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=1 " + Binary().string() + " --data-dir " +
                            (dir / "data").string() + " " + args + " 2>" + (dir / "err.txt").string();
    std::string out;
    if (FILE* p = ::popen(cmd.c_str(), "r")) {
      char buf[4096];
      size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      const int rc = ::pclose(p);
      // The exit status has a meaning only after a normal exit; anything else becomes -1, which no
      // test expects.
      if (code) *code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    return out;
  }
  std::string Script(const std::string& text) {
    const fs::path p = dir / "script.txt";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // path is handed out. A second script overwrites the first.
    std::ofstream(p) << text;
    return p.string();
  }
  // The result points into the dump, which must outlive it; nullptr means that no widget has the
  // path.
  static const ck::Json* Widget(const ck::Json& dump, const std::string& path) {
    for (const ck::Json& w : dump["widgets"])
      if (w["path"] == path) return &w;
    return nullptr;
  }
  fs::path dir;
};

TEST_F(HeadlessView, DumpsTheScreenAsTheOnlyOutput) {
  int code = -1;
  const std::string out = Run("--headless --scene Menu --ticks 5 --dump-ui -", &code);
  ASSERT_EQ(code, 0);
  const ck::Json dump = ck::Json::parse(out);  // nothing else on standard output
  EXPECT_EQ(dump["scene"], "Menu");
  const ck::Json* start = Widget(dump, "Canvas/LevelSelect/ButtonStart");
  ASSERT_NE(start, nullptr) << out;
  EXPECT_EQ((*start)["kind"], "button");
  EXPECT_EQ((*start)["text"], "Play level 1");
  EXPECT_EQ((*start)["shown"], true);
  const ck::Json* locked = Widget(dump, "Canvas/LevelSelect/Panels/Panel0/ButtonLevel2");
  ASSERT_NE(locked, nullptr);
  EXPECT_EQ((*locked)["usable"], false);
  // Level 6 sits on the second panel, and a widget that is not shown is still listed.
  const ck::Json* hidden = Widget(dump, "Canvas/LevelSelect/Panels/Panel1/ButtonLevel6");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ((*hidden)["shown"], false);
}

TEST_F(HeadlessView, ScriptKeysReachTheScreens) {
  // Escape on the credits goes back to the menu; there the keys move down from "Play".
  const std::string script = Script("2 press Escape\n3 release Escape\n8 press Up\n9 release Up\n");
  int code = -1;
  // With the dump sent to a file, standard output is free for the run's summary, checked below.
  const std::string out = Run(
      "--headless --scene Credits --ticks 12 --input " + script + " --dump-ui " + (dir / "ui.json").string(), &code);
  ASSERT_EQ(code, 0);
  std::ifstream in(dir / "ui.json");
  std::stringstream text;
  text << in.rdbuf();
  const ck::Json dump = ck::Json::parse(text.str());
  EXPECT_EQ(dump["scene"], "Menu");
  EXPECT_NE(out.find("ran 12 ticks headless in scene \"Menu\""), std::string::npos) << out;

  // Typed text reaches the name field.
  const std::string typing = Script("3 type Ann\n");
  const ck::Json entry =
      ck::Json::parse(Run("--headless --scene NewHighScore --ticks 6 --input " + typing + " --dump-ui -"));
  const ck::Json* name = Widget(entry, "Canvas/Entry/Name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ((*name)["value"], "Ann");
}

TEST_F(HeadlessView, RefusesWhatItCannotDo) {
  int code = -1;
  Run("--scene Menu --dump-ui -", &code);  // the view is headless
  EXPECT_EQ(code, 2);
  Run("--headless --scene Nowhere --dump-ui -", &code);
  EXPECT_EQ(code, 2);
}

}  // namespace
