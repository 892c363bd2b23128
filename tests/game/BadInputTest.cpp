// Hostile input to the replay program: a level it cannot build is one line on standard error
// naming the file and the reason, exit code 1 and no dump; oversized files and folders are
// refused before they are read; standard output holds the JSON and nothing else.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "game/Replay.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Rows(int count, int width, char tile = 'f') {
  std::string out;
  for (int i = 0; i < count; ++i) out += std::string(static_cast<size_t>(width), tile) + "\n";
  return out;
}

struct Outcome {
  int code = -1;
  std::string out, err;
  int ErrLines() const {
    int n = 0;
    for (char c : err) n += c == '\n';
    return n;
  }
};

class BadInputProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(Binary())) << "the cinderkeep program is not built at " << Binary();
    dir = fs::temp_directory_path() / ("ck_bad_input_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  static fs::path Binary() { return fs::path(CK_BINARY_DIR) / "cinderkeep"; }
  fs::path Write(const std::string& name, const std::string& bytes) const {
    const fs::path p = dir / name;
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  Outcome Run(const std::string& args, const std::string& program = {}) const {
    const fs::path out = dir / "stdout", err = dir / "stderr";
    const std::string cmd =
        (program.empty() ? Binary().string() : program) + " " + args + " >" + out.string() + " 2>" + err.string();
    const int rc = std::system(cmd.c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Slurp(out), Slurp(err)};
  }
  // bin/cinderkeep beside share/cinderkeep/content, as installed, with level 2's two files left out.
  fs::path WithoutLevelTwo() const {
    const fs::path bin = dir / "install" / "bin",
                   levels = dir / "install" / "share" / "cinderkeep" / "content" / "levels";
    fs::create_directories(bin);
    fs::create_directories(levels);
    fs::copy_file(Binary(), bin / "cinderkeep", fs::copy_options::overwrite_existing);
    for (const auto& e : fs::directory_iterator(fs::path(CK_CONTENT_DIR) / "levels")) {
      const std::string name = e.path().filename().string();
      if (name != "LEVEL2.txt" && name != "LEVEL2C.txt") fs::create_symlink(e.path(), levels / name);
    }
    return bin / "cinderkeep";
  }
  fs::path dir;
};

// The level, colour and script files of a replay, and what the program must say about them.
struct Case {
  const char* name;
  std::string level;   // level file bytes ("" : none, --level 2 instead)
  std::string colour;  // colour file bytes ("" : none)
  const char* said;    // expected in the one line on standard error
};

class CannotBeBuilt : public BadInputProgram, public ::testing::WithParamInterface<Case> {};

TEST_P(CannotBeBuilt, IsOneLineOnStandardErrorExitOneAndNoDump) {
  const Case& c = GetParam();
  std::string args = "--headless --ticks 40 --dump-state -";
  std::string program;
  if (c.level.empty()) {
    // Every level ships now: play a copy of the program laid out as an installed game, whose
    // content folder lacks level 2's files.
    program = WithoutLevelTwo().string();
    args += " --level 2";
  } else
    args += " --level-file " + Write("level.txt", c.level).string();
  if (!c.colour.empty()) args += " --colour-file " + Write("colourC.txt", c.colour).string();
  const Outcome o = Run(args, program);
  EXPECT_EQ(o.code, 1) << o.err;
  EXPECT_EQ(o.out, "");  // no dump
  EXPECT_EQ(o.ErrLines(), 1) << o.err;
  EXPECT_NE(o.err.find(c.said), std::string::npos) << o.err;
  if (!c.level.empty()) {
    EXPECT_NE(o.err.find(c.colour.empty() ? "level.txt" : "colourC.txt"), std::string::npos) << o.err;
  }
}

const std::string kGood =
    Rows(20, 90, ' ') + std::string(40, ' ') + "Q" + std::string(49, ' ') + "\n" + Rows(10, 90, 'f');

INSTANTIATE_TEST_SUITE_P(
    Replay, CannotBeBuilt,
    ::testing::Values(
        Case{"Junk", "\xff\xfe\x00\x01junk\n", "", "Line 1 is not valid UTF-8 text."},
        Case{"UnequalLines", Rows(3, 90) + std::string(91, 'f') + "\n", "", "The length of line 4 is different"},
        Case{"ShortLines", Rows(5, 60), "", "Line 1 is shorter than 90 characters."},
        Case{"NinetyOneLines", Rows(91, 90), "", "Line 91 is beyond the 90 lines"},
        Case{"DoubleByteOrderMark", "\xEF\xBB\xBF\xEF\xBB\xBF" + Rows(4, 90), "", "Line"},
        Case{"BadColourFile", kGood, Rows(3, 90, 'Y') + std::string(10, 'Y') + "\n", "The length of line 4"},
        Case{"MissingLevelFiles", "", "", "level 2 cannot be built: its files"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A flag with a bad value is told once, on its own line: the flags it leaves unset add no second,
// misleading line; a flag that is merely missing is still told.
TEST_F(BadInputProgram, ABadFlagValueIsOneLineWithoutAFollowUpAboutTheFlagsLeftUnset) {
  struct Flags {
    const char* args;
    const char* said;
  };
  const Flags cases[] = {
      {"--headless --level 23 --ticks 20 --dump-state -", "--level needs a level number"},
      {"--headless --level 1 --ticks x --dump-state -", "--ticks"},
      {"--headless --level 1 --ticks 20 --seed x --dump-state -", "--seed needs a whole number"},
      {"--headless --level 1 --ticks 20 --level-type Q7 --dump-state -", "--level-type \"Q7\""},
      {"--size 12 --screenshot x.png --level 1", "--size needs a size"},
      {"--headless --ticks 20 --dump-state -", "--dump-state needs --level N or --level-file FILE"},
  };
  for (const Flags& c : cases) {
    const Outcome o = Run(c.args);
    EXPECT_EQ(o.code, 2) << c.args;  // a usage error
    EXPECT_EQ(o.ErrLines(), 1) << c.args << "\n" << o.err;
    EXPECT_NE(o.err.find(c.said), std::string::npos) << c.args << "\n" << o.err;
  }
}

TEST_F(BadInputProgram, OversizedFilesAndFoldersAreRefusedBeforeTheyAreRead) {
  // 50 MB of one line, and an endless device: refused by size, not read into memory.
  const fs::path big = dir / "big.txt";
  {
    std::ofstream out(big, std::ios::binary);
    const std::string chunk(1 << 20, 'f');
    for (int i = 0; i < 50; ++i) out << chunk;
  }
  const fs::path folder = dir / "folder";
  fs::create_directories(folder);
  const fs::path level = Write("level.txt", kGood);
  struct Refusal {
    std::string args;
    int code;
    std::string said;
  } refusals[] = {
      {"--level-file " + big.string(), 1, "big.txt is larger than 1 MiB"},
      {"--level-file /dev/zero", 1, "/dev/zero is larger than 1 MiB"},
      {"--level-file " + folder.string(), 1, "folder is a folder, not a file"},
      {"--level-file " + level.string() + " --colour-file " + folder.string(), 1,
       "the colour file " + folder.string() + " is a folder, not a file"},
      {"--level-file " + level.string() + " --colour-file " + big.string(), 1, "is larger than 1 MiB"},
      {"--level-file " + level.string() + " --input " + folder.string(), 2,
       "the input script " + folder.string() + " is a folder, not a file"},
  };
  for (const Refusal& r : refusals) {
    const Outcome o = Run("--headless --ticks 20 --dump-state - " + r.args);
    EXPECT_EQ(o.code, r.code) << r.args << "\n" << o.err;
    EXPECT_EQ(o.out, "") << r.args;
    EXPECT_EQ(o.ErrLines(), 1) << r.args << "\n" << o.err;
    EXPECT_NE(o.err.find(r.said), std::string::npos) << r.args << "\n" << o.err;
  }
}

TEST_F(BadInputProgram, StandardOutputHoldsTheDumpAndNothingElse) {
  const fs::path level = Write("level.txt", kGood);
  // With a data folder the seed and the content lines are written, to standard error and the log.
  const fs::path data = dir / "data";
  const Outcome o =
      Run("--headless --ticks 30 --level-file " + level.string() + " --data-dir " + data.string() + " --dump-state -");
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.out.rfind("{\"mode\": \"Playing\"", 0), 0u) << o.out;
  EXPECT_EQ(o.out.find('\n'), o.out.size() - 1) << o.out;                // one line of JSON
  EXPECT_NE(o.err.find("[info] seed 0\n"), std::string::npos) << o.err;  // not "(from --seed)"
  EXPECT_NE(Slurp(data / "cinderkeep.log").find("[info] seed 0\n"), std::string::npos);
  const Outcome seeded = Run("--headless --ticks 30 --seed 5 --level-file " + level.string() + " --data-dir " +
                             data.string() + " --dump-state -");
  EXPECT_NE(seeded.err.find("[info] seed 5 (from --seed)\n"), std::string::npos) << seeded.err;
  EXPECT_EQ(seeded.out.find("[info]"), std::string::npos) << seeded.out;
}

TEST_F(BadInputProgram, AScriptLineIsEchoedShortAndEscaped) {
  const fs::path level = Write("level.txt", kGood);
  const fs::path script = Write("script.txt", "1 press Up\n2 press \x1b[31m" + std::string(500, 'x') + "\n");
  const Outcome o =
      Run("--headless --ticks 20 --level-file " + level.string() + " --input " + script.string() + " --dump-state -");
  EXPECT_EQ(o.code, 2);
  EXPECT_EQ(o.ErrLines(), 1) << o.err;
  EXPECT_EQ(o.err.find('\x1b'), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("\\x1B[31m"), std::string::npos) << o.err;
  EXPECT_LT(o.err.size(), 700u) << o.err;
}

TEST_F(BadInputProgram, TheHelpNamesEveryKeyAScriptMayPress) {
  const Outcome o = Run("--help");
  EXPECT_EQ(o.code, 0);
  const size_t from = o.out.find("--input SCRIPT      key presses");
  ASSERT_NE(from, std::string::npos) << o.out;
  std::istringstream listed(o.out.substr(from, o.out.find("--dump-state", from) - from));
  std::set<std::string> words;
  for (std::string w; listed >> w;) words.insert(w);
  for (std::string_view k : ReplayKeyNames()) EXPECT_EQ(words.count(std::string(k)), 1u) << k;
}

TEST_F(BadInputProgram, ALogPathThatIsAFolderIsReported) {
  const fs::path data = dir / "data";
  fs::create_directories(data / "cinderkeep.log");
  const Outcome o = Run("--headless --ticks 5 --data-dir " + data.string());
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_NE(o.err.find("Cannot write the log file " + (data / "cinderkeep.log").string() + " (it is a folder)"),
            std::string::npos)
      << o.err;
}

}  // namespace
