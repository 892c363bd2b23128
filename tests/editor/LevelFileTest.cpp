// The level file's record stream byte for byte, the files it refuses, and saves that stop half way.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "editor/LevelFile.h"

namespace {

// Takes ints so that values such as 0xFF can be listed without a narrowing error. Zero bytes
// survive, because each value is appended on its own and no C string is involved.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(static_cast<char>(v));
  return s;
}

// A folder of this test program's own, so two runs of the suite at once do not share it.
std::string OwnTempDir(const std::string& name) {
  return ::testing::TempDir() + "/" + name + "_" + std::to_string(::getpid());
}

// Reads in binary, so the bytes compare exactly. A file that cannot be opened comes back as an
// empty string, not as an error.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(LevelFile, RecordStreamByteForByte) {
  // The text is 19 bytes long, so its length fits in one byte. The bytes before it are a 17-byte
  // header (kind, root object, header number, major and minor version), then kind 6 and object
  // number 1, which puts the length at offset 22.
  const std::string text = "\t05,-1,-1,\n-1,-1,3,";
  const std::string expected = Bytes({0,
                                      1,
                                      0,
                                      0,
                                      0,
                                      0xFF,
                                      0xFF,
                                      0xFF,
                                      0xFF,
                                      1,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      0,
                                      6,
                                      1,
                                      0,
                                      0,
                                      0,
                                      static_cast<int>(text.size())}) +
                               text + Bytes({11});
  EXPECT_EQ(EncodeLevelFile(text), expected);
  std::string back, reason;
  // Decoding starts from the handwritten bytes, not from the encoder's output, so a mistake shared
  // by both directions cannot cancel out.
  ASSERT_TRUE(DecodeLevelFile(expected, back, reason)) << reason;
  EXPECT_EQ(back, text);
}

// A length is written seven bits at a time, lowest group first, with the high bit set while more
// bytes follow. 300 is 2 * 128 + 44, so it becomes 44 + 0x80 = 0xAC and then 0x02.
TEST(LevelFile, LengthsInSevenBitGroups) {
  struct Case {
    size_t length;
    std::string prefix;
  };
  const Case cases[] = {{0, Bytes({0})},
                        {127, Bytes({0x7F})},
                        {128, Bytes({0x80, 0x01})},
                        {300, Bytes({0xAC, 0x02})},
                        {16384, Bytes({0x80, 0x80, 0x01})}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    const std::string text(c.length, '7');
    const std::string file = EncodeLevelFile(text);
    EXPECT_EQ(file.substr(22, c.prefix.size()), c.prefix);
    // 22 bytes before the length, the length bytes, the text, and one end byte.
    EXPECT_EQ(file.size(), 22 + c.prefix.size() + c.length + 1);
    std::string back, reason;
    ASSERT_TRUE(DecodeLevelFile(file, back, reason)) << reason;
    EXPECT_EQ(back, text);
  }
}

TEST(LevelFile, RefusesAnythingButTheExactLayout) {
  const std::string good = EncodeLevelFile("\t01,2,");
  // Returns a copy of the good file with one byte replaced, so each case built with it has a
  // single fault.
  auto with = [&good](size_t at, int byte) {
    std::string s = good;
    s[at] = static_cast<char>(byte);
    return s;
  };
  const std::string head = good.substr(0, 22);
  struct Case {
    const char* what;
    std::string bytes;
    const char* reason;
  };
  // The good file holds six bytes of text. A length of 100 is still a single byte but promises
  // more than the seven bytes left. The three cases built on the head reach the length reader's
  // own limits: a sixth byte, input that ends while more bytes are announced, and five bytes that
  // add up to 2^35 - 1. Byte 0xFF never occurs in UTF-8.
  const Case cases[] = {
      {"empty", "", "too short"},
      {"header kind", with(0, 1), "stream header"},
      {"root object", with(1, 2), "another object"},
      {"header number", with(5, 0), "another object"},
      {"major version", with(9, 2), "version"},
      {"minor version", with(13, 1), "version"},
      {"text kind", with(17, 7), "not a text"},
      {"object number", with(18, 3), "not object 1"},
      {"length past the file", with(22, 100), "longer than the file"},
      {"six length bytes", head + Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 11}), "more than five bytes"},
      {"length bytes to the end", head + Bytes({0x80, 0x80, 0x80}), "past the end"},
      {"five length bytes beyond any file", head + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 11}), "out of range"},
      {"no end record", good.substr(0, good.size() - 1), "no end record"},
      {"wrong end record", with(good.size() - 1, 10), "not followed by the end"},
      {"trailing bytes", good + "x", "1 bytes follow"},
      {"not UTF-8", EncodeLevelFile("\t0\xff,"), "not UTF-8"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The text starts out filled, so the check below proves that a refusal empties it and does not
    // leave the old level in place.
    std::string text = "untouched", reason;
    EXPECT_FALSE(DecodeLevelFile(c.bytes, text, reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    EXPECT_EQ(text, "");
  }
}

TEST(LevelFile, ASaveStoppedBeforeTheRenameLeavesTheOldFileWhole) {
  const std::string dir = OwnTempDir("level_file_save");
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/Level.lvl";
  std::string error;
  ASSERT_TRUE(WriteLevelFile(path, "\t01,", error)) << error;
  const std::string before = Slurp(path);
  // The callback answers false, which stops the save. The call must report failure, the old bytes
  // must be unchanged, and the folder must still hold one file.
  EXPECT_FALSE(WriteLevelFile(path, "\t02,2,2,", error, [] { return false; }));
  EXPECT_EQ(Slurp(path), before);
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.is_regular_file();
  EXPECT_EQ(files, 1u);  // no temporary file left behind
  // The same save without the callback goes through, so the stopped one left nothing that blocks
  // the next.
  ASSERT_TRUE(WriteLevelFile(path, "\t02,2,2,", error)) << error;
  std::string text, reason;
  ASSERT_TRUE(ReadLevelFile(path, text, reason)) << reason;
  EXPECT_EQ(text, "\t02,2,2,");
  std::filesystem::remove_all(dir);
}

TEST(LevelFile, AFolderADeviceAndAnOversizedFileAreRefusedUnread) {
  const std::string dir = OwnTempDir("level_file_refused");
  std::filesystem::create_directories(dir + "/folder.lvl");
  {
    // A valid record stream's header, then far more than any level file holds.
    std::ofstream out(dir + "/huge.lvl", std::ios::binary);
    out << EncodeLevelFile("\t01,").substr(0, 22);
    // The header alone takes the file 22 bytes over the limit. Because that header is valid, the
    // refusal comes from the size and not from the layout.
    out << std::string(kMaxLevelFileBytes, '\x01');
  }
  // /dev/zero never ends, so a reader that looked for its end before checking the limit would not
  // return.
  struct Case {
    std::string path, said;
  } cases[] = {
      {dir + "/folder.lvl", "it is a folder, not a file"},
      {"/dev/zero", "it is larger than 16 MiB (the most a level file can be)"},
      {dir + "/huge.lvl", "it is larger than 16 MiB"},
      {dir + "/missing.lvl", "it cannot be read"},
  };
  for (const Case& c : cases) {
    std::string text = "before", reason;
    EXPECT_FALSE(ReadLevelFile(c.path, text, reason)) << c.path;
    // rfind from position 0 matches only at the start, so the reason must begin with these words.
    EXPECT_EQ(reason.rfind(c.said, 0), 0u) << c.path << ": " << reason;
  }
  std::filesystem::remove_all(dir);
}

TEST(LevelFile, ASaveIntoAMissingFolderFailsWithAMessage) {
  std::string error;
  EXPECT_FALSE(WriteLevelFile(::testing::TempDir() + "/no/such/folder/Level.lvl", "", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST(LevelFile, BoundedStackKeepsTheNewest) {
  BoundedStack<int> s(10);
  // Eleven pushes into ten places drop the oldest value, 1. The pops then give 11 down to 2, and
  // one more pop returns false.
  for (int i = 1; i <= 11; ++i) s.Push(i);
  EXPECT_EQ(s.Count(), 10u);
  int v = 0;
  for (int expect = 11; expect >= 2; --expect) {
    ASSERT_TRUE(s.Pop(v));
    EXPECT_EQ(v, expect);
  }
  EXPECT_FALSE(s.Pop(v));
}
