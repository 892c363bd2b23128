// A picture of any moment: the program's --screenshot takes a level file, its colour file and a
// script of key presses whose ticks are the fixed steps of the windowed run, so a bug report
// can show what a script leads to. Here the script opens the map with M.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;
  bool Near(float x, float y, int r, int g, int b, int tolerance) const {
    const int px = static_cast<int>(x * w), py = static_cast<int>(y * h);
    const unsigned char* p = &rgb[(static_cast<size_t>(py) * w + px) * 3];
    return std::abs(p[0] - r) <= tolerance && std::abs(p[1] - g) <= tolerance && std::abs(p[2] - b) <= tolerance;
  }
};

class ScreenshotProgram : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    dir = fs::temp_directory_path() / ("ck_shot_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  int Run(const std::string& args) {
    const std::string line = "cd " + dir.string() + " && " + (fs::path(CK_BINARY_DIR) / "cinderkeep").string() +
                             " --data-dir " + (dir / "data").string() + " " + args + " > out.txt 2>&1";
    const int rc = std::system(line.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  Picture Load(const std::string& name) {
    Picture p;
    int n = 0;
    unsigned char* px = stbi_load((dir / name).string().c_str(), &p.w, &p.h, &n, 3);
    if (px) p.rgb.assign(px, px + static_cast<size_t>(p.w) * p.h * 3);
    stbi_image_free(px);
    return p;
  }
};

TEST_F(ScreenshotProgram, ALevelFileAndAScriptLeadThePicture) {
  // 90 lines of 90 characters: a small room with the exit at its east end.
  std::string level;
  const std::string rows[] = {"", "  ffffff", "  ffQfffX", "  ffffff"};
  for (int y = 0; y < 90; ++y) {
    std::string row = y < 4 ? rows[y] : "";
    row.resize(90, ' ');
    level += row + "\n";
  }
  Write("small.txt", level);
  Write("small-colours.txt", "");
  Write("map.txt", "# open the map once the level shows\n130 press M\n132 release M\n");
  ASSERT_EQ(Run("--size 640x360 --screenshot map.png --frames 200 --level-file small.txt --colour-file "
                "small-colours.txt --input map.txt"),
            0)
      << std::ifstream(dir / "out.txt").rdbuf();
  {
    // Led by a script, it plays from the replay's seed, so it meets what the replay meets.
    std::ifstream out(dir / "out.txt");
    const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("seed 0\n"), std::string::npos) << text;
  }
  const Picture shot = Load("map.png");
  ASSERT_EQ(shot.w, 640);
  // The map's legend stands on the right: its first swatch is the wizard's arrow colour.
  EXPECT_TRUE(shot.Near((1280 - 24 - 260 + 16 + 11) / 1280.0f, (256 + 14 + 4 + 11) / 720.0f, 255, 92, 31, 30));

  // Without the script, the same moment shows the level from his eyes: no legend there.
  ASSERT_EQ(Run("--size 640x360 --screenshot eyes.png --frames 200 --level-file small.txt"), 0);
  const Picture eyes = Load("eyes.png");
  ASSERT_EQ(eyes.w, 640);
  EXPECT_FALSE(eyes.Near((1280 - 24 - 260 + 16 + 11) / 1280.0f, (256 + 14 + 4 + 11) / 720.0f, 255, 92, 31, 30));
}

TEST_F(ScreenshotProgram, ABadScriptLineIsNamed) {
  Write("bad.txt", "5 press Jump\n");
  EXPECT_EQ(Run("--size 320x180 --screenshot x.png --input bad.txt"), 2);
  std::ifstream out(dir / "out.txt");
  const std::string text((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("line 1"), std::string::npos) << text;
}

}  // namespace
