// The log: both channels reach the capture and the log file, appended across runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

TEST(Log, LinesGoToTheCaptureAndAreAppendedToTheFile) {
  fs::path file = fs::temp_directory_path() / ("ck-log-" + std::to_string(getpid()) + ".log");
  fs::remove(file);
  // Keeps the sample lines, one of them an error, out of the test's own output. It is switched
  // back on below.
  ck::Log::SetTerminal(false);
  for (int run = 0; run < 2; ++run) {  // a second run appends
    ck::Log::SetFile(file);
    ck::Log::StartCapture();
    ck::Log::Info("level 7 started");
    ck::Log::Error("The store is damaged");
    auto lines = ck::Log::StopCapture();
    // The empty path closes the file, so the next round has to open it again and keep what is
    // there.
    ck::Log::SetFile({});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].channel, ck::Log::Channel::Info);
    EXPECT_EQ(lines[0].text, "level 7 started");
    EXPECT_EQ(lines[1].channel, ck::Log::Channel::Error);
  }
  // Logged with no file set, so it must be missing from the text below, which holds just two lines
  // from each of the two rounds.
  ck::Log::Info("after the file is closed");
  ck::Log::SetTerminal(true);
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  EXPECT_EQ(ss.str(),
            "[info] level 7 started\n[error] The store is damaged\n"
            "[info] level 7 started\n[error] The store is damaged\n");
  fs::remove(file);
}
