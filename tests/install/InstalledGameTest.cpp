// The installed game: `cmake --install` into a scratch prefix (the InstallIntoScratchPrefix
// fixture), then the programs are run from there, as a player who installed the package would.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class InstalledGame : public ::testing::Test {
 protected:
  const fs::path prefix = CK_INSTALL_TEST_PREFIX;
  fs::path dir;

  void SetUp() override {
    ASSERT_TRUE(fs::exists(prefix / "bin" / "cinderkeep")) << "nothing installed in " << prefix;
    dir = fs::temp_directory_path() / ("ck_installed_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  // Runs a shell command line from the scratch folder, with a home of its own; the output
  // (both streams) is returned in `out`.
  int Run(const std::string& command, std::string& out) {
    const fs::path log = dir / "out.txt";
    const std::string line =
        "cd " + dir.string() + " && HOME=" + dir.string() + " XDG_DATA_HOME=" + (dir / "data").string() +
        " SDL_AUDIODRIVER=dummy " CK_INSTALL_TEST_ENV " " + command + " >" + log.string() + " 2>&1";
    const int rc = std::system(line.c_str());
    out = ReadFile(log);
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  // A picture that is more than one flat colour (the scene was drawn).
  static void ExpectDrawn(const fs::path& png, int width, int height) {
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(png.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(px, nullptr) << "no picture at " << png;
    EXPECT_EQ(w, width);
    EXPECT_EQ(h, height);
    std::set<int> colours;
    for (int i = 0; i < w * h; i += 7) colours.insert(px[i * 3] << 16 | px[i * 3 + 1] << 8 | px[i * 3 + 2]);
    stbi_image_free(px);
    EXPECT_GT(colours.size(), 20u) << png << " is nearly one colour";
  }
};

TEST_F(InstalledGame, FindsItsContentBesideTheProgramAndPlaysLevelOne) {
  const fs::path content = fs::weakly_canonical(prefix / "share" / "cinderkeep" / "content");
  std::string out;
  ASSERT_EQ(Run((prefix / "bin" / "cinderkeep").string() + " --headless --level 1 --ticks 50", out), 0) << out;
  EXPECT_NE(out.find("content from " + content.string()), std::string::npos) << out;
  EXPECT_NE(out.find("ran 50 ticks headless in scene \"Inside\""), std::string::npos) << out;
  EXPECT_EQ(out.find("cannot be built"), std::string::npos) << out;

  // The level tool reads the installed levels too.
  ASSERT_EQ(
      Run((prefix / "bin" / "cinderkeep-level").string() + " check " + (content / "levels" / "LEVEL1.txt").string(),
          out),
      0)
      << out;
}

TEST_F(InstalledGame, RendersAScreenshotOffscreen) {
  std::string out;
  ASSERT_EQ(Run("SDL_VIDEODRIVER=offscreen LIBGL_ALWAYS_SOFTWARE=1 " + (prefix / "bin" / "cinderkeep").string() +
                    " --level 1 --size 320x180 --screenshot shot.png --frames 10",
                out),
            0)
      << out;
  ExpectDrawn(dir / "shot.png", 320, 180);
}

// The menu entry, its metadata and its icons are valid, and the entry's command starts the
// installed game in a window on an X server.
TEST_F(InstalledGame, DesktopEntryStartsTheGameInAWindow) {
  const fs::path share = prefix / "share";
  const fs::path desktop = share / "applications" / "org.cinderkeep.cinderkeep.desktop";
  std::string out;
  EXPECT_EQ(Run("desktop-file-validate " + desktop.string(), out), 0) << out;
  EXPECT_EQ(
      Run("appstreamcli validate --no-net " + (share / "metainfo" / "org.cinderkeep.cinderkeep.metainfo.xml").string(),
          out),
      0)
      << out;
  for (int size : {48, 128, 256}) {
    const fs::path icon =
        share / "icons" / "hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps" / "cinderkeep.png";
    int w = 0, h = 0, n = 0;
    ASSERT_TRUE(stbi_info(icon.string().c_str(), &w, &h, &n)) << icon;
    EXPECT_EQ(w, size);
    EXPECT_EQ(h, size);
  }

  std::string exec;
  std::istringstream lines(ReadFile(desktop));
  for (std::string l; std::getline(lines, l);)
    if (l.rfind("Exec=", 0) == 0) exec = l.substr(5);
  ASSERT_EQ(exec, "cinderkeep");
  // As a menu starts it: by name from the PATH, with no flags but the few that make it stop.
  ASSERT_EQ(Run("PATH=" + (prefix / "bin").string() + ":$PATH xvfb-run -a -s '-screen 0 640x360x24 -nolisten tcp' " +
                    exec + " --size 640x360 --screenshot window.png --frames 5",
                out),
            0)
      << out;
  ExpectDrawn(dir / "window.png", 640, 360);
}

}  // namespace
