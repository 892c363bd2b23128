/*
 * Checks how content paths become resource names and how level text, sounds, songs and textures
 * are found by them. The fixture notes each name a test registers through it and unregisters those
 * names afterwards, so that they do not reach a later test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/Content.h"
#include "audio/Sound.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"

namespace {

// getline drops the line ends, and the newline that closes the text adds no empty last line.
std::vector<std::string> Lines(std::istream& in) {
  std::vector<std::string> out;
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

class ContentTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const auto& name : registered_) ck::Resources::Unregister(name);
  }
  template <typename T>
  std::shared_ptr<T> Register(const std::string& name) {
    auto asset = std::make_shared<T>();
    ck::Resources::RegisterAsset(name, asset);
    registered_.push_back(name);
    return asset;
  }
  void RegisterText(const std::string& name, const std::string& text) {
    ck::Resources::RegisterText(name, text);
    registered_.push_back(name);
  }
  std::vector<std::string> registered_;
};

// Backslashes become slashes and only the extension of the last part goes: a/b.c/d.txt keeps the
// dot in b.c and gives a/b.c/d. A path without an extension stays as it is.
TEST(ContentPaths, NameResourcesByDirectoryAndFileWithoutExtension) {
  struct Case {
    const char* path;
    const char* name;
  } cases[] = {
      {"Content/Levels/LEVEL7.txt", "Content/Levels/LEVEL7"},
      {"Content/Levels/LEVEL90.txt", "Content/Levels/LEVEL90"},
      {"Content/Levels/LEVEL7C.txt", "Content/Levels/LEVEL7C"},
      {"Content\\Levels\\LEVEL12.txt", "Content/Levels/LEVEL12"},
      {"Content/Levels/LEVEL7", "Content/Levels/LEVEL7"},
      {"a/b.c/d.txt", "a/b.c/d"},
      {"Sounds/HIT.wav", "Sounds/HIT"},
      {"LEVEL1.txt", "LEVEL1"},
  };
  for (const Case& c : cases) EXPECT_EQ(ContentPaths::ResourceName(c.path), c.name) << c.path;
}

TEST_F(ContentTest, OpenStreamReadsTheLevelTextResource) {
  RegisterText("Content/Levels/LEVEL7", "first line\nsecond £ line\n");
  std::istringstream in = TitleContainer::OpenStream("Content/Levels/LEVEL7.txt");
  EXPECT_EQ(Lines(in), (std::vector<std::string>{"first line", "second £ line"}));
}

// A missing level gives a stream without lines rather than an exception, and the log line names
// the resource that was looked for.
TEST_F(ContentTest, OpenStreamOfAMissingLevelIsEmptyWithOneLogLine) {
  ck::Log::StartCapture();
  std::istringstream in = TitleContainer::OpenStream("Content/Levels/LEVEL77.txt");
  auto log = ck::Log::StopCapture();
  EXPECT_TRUE(Lines(in).empty());
  // This has to stop the test on failure, because log[0] is read next.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].text.find("Content/Levels/LEVEL77"), std::string::npos) << log[0].text;
}

TEST_F(ContentTest, SoundEffectsLiveUnderContentAndSongsWhereTheyAreNamed) {
  // The two clips sit under different roots, so Sounds/HIT is found as an effect but not as a
  // song.
  auto hit = Register<ck::AudioClip>("Content/Sounds/HIT");
  auto music = Register<ck::AudioClip>("Sounds/Music");
  EXPECT_EQ(MediaPlayer::LoadSoundEffect("Sounds/HIT").Clip, hit);
  EXPECT_EQ(MediaPlayer::LoadSoundEffect("Sounds\\HIT").Clip, hit);
  EXPECT_EQ(MediaPlayer::LoadSong("Sounds/Music").Clip, music);
  EXPECT_EQ(MediaPlayer::LoadSong("Sounds/HIT").Clip, nullptr);  // no "Content/" in front
  EXPECT_EQ(MediaPlayer::LoadSoundEffect("Sounds/NOPE").Clip, nullptr);
}

// Load is given names without the Content folder and LoadTexture the full name; both must return
// the registered object itself, as shared pointers compare by address.
TEST_F(ContentTest, ContentManagerLoadsTexturesUnderContent) {
  auto stone = Register<ck::Texture>("Content/Textures/Stone");
  ContentManager content(nullptr, "p");
  EXPECT_EQ(content.Load("Textures\\Stone"), stone);
  EXPECT_EQ(content.LoadTexture("Content/Textures/Stone"), stone);
  EXPECT_EQ(content.Load("Textures/Missing"), nullptr);
  EXPECT_EQ(content.p, "p");
}

}  // namespace
