// The level tool's level-file verbs, run as the built program: lvl-read, lvl-write, to-level,
// to-layers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "editor/LevelFile.h"
#include "game/SettingsScript.h"

namespace {

struct ToolAnswer {
  int status;
  std::string out;
};

// Collects only what the program prints to standard output, with its error stream thrown away. The
// status is the exit code, -1 if the shell could not be started, or 128 if the program ended by a
// signal.
ToolAnswer Tool(const std::string& args) {
  const std::string cmd = std::string(CK_BINARY_DIR) + "/cinderkeep-level " + args + " 2>/dev/null";
  ToolAnswer r{-1, ""};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf;
  size_t n;
  while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.out.append(buf.data(), n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128;
  return r;
}

class LevelFileTool : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::exists(std::string(CK_BINARY_DIR) + "/cinderkeep-level"));
    // The process id and test name keep the folders of tests running side by side apart.
    dir_ = std::filesystem::temp_directory_path() / ("ck_lvl_tool_" + std::to_string(::getpid()) + "_" +
                                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // Tool pastes these paths into a shell command without quotes, so names must hold no spaces or
  // shell characters.
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  std::string Write(const std::string& name, const std::string& bytes) const {
    // The unnamed stream closes at the end of this statement, so the bytes are on disk before the
    // tool runs.
    std::ofstream(Path(name), std::ios::binary) << bytes;
    return Path(name);
  }
  std::filesystem::path dir_;
};

}  // namespace

TEST_F(LevelFileTool, WritesAndReadsALevelFile) {
  const std::string text = "\t12,-1,\n-1,7,\t05,5,\n5,5,";
  ASSERT_EQ(Tool("lvl-write " + Write("text.txt", text) + " " + Path("a.lvl")).status, 0);
  std::string back, reason;
  ASSERT_TRUE(ReadLevelFile(Path("a.lvl"), back, reason)) << reason;
  EXPECT_EQ(back, text);
  const ToolAnswer read = Tool("lvl-read " + Path("a.lvl"));
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.out, text);
}

TEST_F(LevelFileTool, RefusedFilesAnswerWithAnError) {
  // A well-formed file with two bytes added: the tool must refuse the leftover rather than ignore
  // it.
  const ToolAnswer bad = Tool("lvl-read " + Write("bad.lvl", EncodeLevelFile("\t01,") + "zz"));
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out.rfind("{\"error\": ", 0), 0u) << bad.out;
  EXPECT_NE(bad.out.find("2 bytes follow the end of the stream"), std::string::npos) << bad.out;
  EXPECT_EQ(Tool("to-level " + Path("bad.lvl")).status, 1);
  EXPECT_EQ(Tool("lvl-read " + Path("missing.lvl")).status, 1);
}

TEST_F(LevelFileTool, ToLevelAndToLayersAreTheCustomMapConversions) {
  // A row of force field with floor around it on line 10, and the start in column 89.
  std::vector<std::string> lines(90, std::string(90, ' '));
  lines[10].replace(19, 5, "fZZZf");
  lines[20][89] = 'Q';
  std::string level;
  // Joined with no line feed at the end. The file given to the tool has one more, yet its answer
  // must equal the conversion of the text without it.
  for (size_t i = 0; i < lines.size(); ++i) level += (i ? "\n" : "") + lines[i];
  const ToolAnswer layers = Tool("to-layers " + Write("LEVEL.txt", level + "\n"));
  ASSERT_EQ(layers.status, 0);
  EXPECT_EQ(layers.out, SettingsScript::ConvertToMapString(level));
  ASSERT_EQ(Tool("lvl-write " + Write("layers.txt", "\t" + layers.out) + " " + Path("map.lvl")).status, 0);
  const ToolAnswer back = Tool("to-level " + Path("map.lvl"));
  ASSERT_EQ(back.status, 0);
  // The conversion back is not an exact round trip: of the three Z in columns 20 to 22, the outer
  // two return as > and <, pointing inward.
  lines[10].replace(19, 5, "f>Z<f");
  std::string expected;
  for (size_t i = 0; i < lines.size(); ++i) expected += (i ? "\n" : "") + lines[i];
  EXPECT_EQ(back.out, expected);  // 90 lines, no final line feed
}
