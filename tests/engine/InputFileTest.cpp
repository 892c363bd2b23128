// Input files named by the player: bounded before they are read, folders refused, and echoed
// input kept short and free of control bytes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/InputFile.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;

TEST(InputFile, ReadsWhatFitsAndRefusesFoldersHugeFilesAndEndlessDevices) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  const fs::path dir = fs::temp_directory_path() / ("ck-input-" + std::to_string(getpid()));
  fs::create_directories(dir / "folder");
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before it is read below.
  std::ofstream(dir / "ten.txt", std::ios::binary) << "0123456789";
  // The bound is inclusive: ten bytes pass at 10 and are refused at 9. /dev/zero never ends, so
  // the reader has to stop by itself once past the bound.
  struct Case {
    fs::path path;
    size_t bound;
    bool read;
    const char* why;
  } cases[] = {
      {dir / "ten.txt", 10, true, ""},
      {dir / "ten.txt", 9, false, "is larger than 9 bytes (a test bound)"},
      {dir / "folder", 100, false, "is a folder, not a file"},
      {dir / "missing.txt", 100, false, "cannot be read: it does not exist"},
      {"/dev/zero", 1u << 20, false, "is larger than 1 MiB (a test bound)"},
      {"/dev/null", 100, true, ""},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto text = ck::ReadInputFile(c.path, c.bound, why, "a test bound");
    EXPECT_EQ(text.has_value(), c.read) << c.path;
    if (!c.read) {
      EXPECT_EQ(why, c.why) << c.path;
    }
  }
  fs::remove_all(dir);
}

// The limit is 80 characters, not bytes. After 79 x's the first two-byte C2 A3 is the 80th and
// stays whole, so 81 bytes precede the dots. In the last row C9 takes at most three continuation
// bytes as one character, and each further 0x80 counts alone, 79 of them.
TEST(InputFile, ExcerptsAreShortAndEscaped) {
  struct Case {
    std::string in;
    std::string out;
  } cases[] = {
      {"1 press Up", "1 press Up"},
      {"a\tb\x1b[31mc\x7f\r", "a\\tb\\x1B[31mc\\x7F\\x0D"},
      {std::string(80, 'x'), std::string(80, 'x')},
      {std::string(81, 'x'), std::string(80, 'x') + "..."},
      {std::string(79, 'x') + "\xC2\xA3\xC2\xA3", std::string(79, 'x') + "\xC2\xA3..."},  // whole characters
      {std::string("\0z", 2), "\\x00z"},
      // A lead byte followed by endless continuation bytes is not one endless character.
      {"\xC9" + std::string(500, '\x80'), "\xC9\x80\x80\x80" + std::string(79, '\x80') + "..."},
  };
  for (const Case& c : cases) EXPECT_EQ(ck::Excerpt(c.in), c.out) << c.in;
}

TEST(InputFile, ALogFileThatCannotBeOpenedIsTold) {
  const fs::path dir = fs::temp_directory_path() / ("ck-logdir-" + std::to_string(getpid()));
  // A folder under the log's own name makes the open fail whatever rights the user has.
  fs::create_directories(dir / "cinderkeep.log");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(ck::Log::SetFile(dir / "cinderkeep.log"));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Cannot write the log file " + (dir / "cinderkeep.log").string() + " (it is a folder)"),
            std::string::npos)
      << err;
  EXPECT_TRUE(ck::Log::SetFile({}));
  fs::remove_all(dir);
}
