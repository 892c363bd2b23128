// Sound effects, the music source and the playlist player, heard through the null mixer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/Sound.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"
#include "frontend/Settings.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/Wizard.h"

namespace {

// Builds a clip in memory at 1000 samples a second, so its length follows from the sample count:
// 0.1 seconds is 100 samples.
std::shared_ptr<ck::AudioClip> Clip(const std::string& name, float seconds) {
  auto c = std::make_shared<ck::AudioClip>();
  c->name = name;
  c->sampleRate = 1000;
  c->samples.assign(static_cast<size_t>(seconds * 1000), 100);
  return c;
}

// Each test starts from reset game statics and an empty scene, and drives the engine by hand. What
// was heard is read back from the null mixer's list of played clips, so no sound device is
// involved.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    ck::SceneManager::Register("Empty", [](ck::Scene&) {});
    ck::SceneManager::LoadSceneNow("Empty");
  }
  void TearDown() override { ResetGameStatics(); }
  static void Frames(int n) {
    // A frame is 0.02 seconds, so a clip of 0.1 seconds lasts five frames.
    for (int i = 0; i < n; ++i) ck::Engine::Get().Frame(0.02);
  }
  static ck::NullMixer& Mixer() { return *ck::GetNullMixer(); }
  static std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (auto& r : Mixer().played()) out.push_back(r.clip);
    return out;
  }
};

// The object must outlive the sound but not linger: after 4 frames (0.08 seconds) the clip is
// still running, after 7 (0.14 seconds) it is over and the object is gone.
TEST_F(SoundTest, OneShotObjectRemovesItselfAfterItsClip) {
  SoundEffect fx;
  fx.Clip = Clip("DOOR", 0.1f);
  fx.Play();
  EXPECT_EQ(Played(), std::vector<std::string>{"DOOR"});
  EXPECT_NE(ck::GameObject::Find("SoundEffectAudioClip"), nullptr);
  Frames(4);
  EXPECT_NE(ck::GameObject::Find("SoundEffectAudioClip"), nullptr);
  Frames(3);
  EXPECT_EQ(ck::GameObject::Find("SoundEffectAudioClip"), nullptr);
}

TEST_F(SoundTest, EmptySoundEffectIsSilentAndLeavesNothingBehind) {
  SoundEffect missing;
  missing.Play();
  EXPECT_TRUE(Played().empty());
  Frames(1);
  EXPECT_EQ(ck::GameObject::Find("SoundEffectAudioClip"), nullptr);
}

TEST_F(SoundTest, MusicSourcePlaysWhileItsObjectIsActive) {
  MediaPlayer::Play(Song{});  // no music source yet: nothing happens
  EXPECT_FALSE(MediaPlayer::IsRepeating());

  ck::GameObject* carrier = ck::GameObject::Create("Sound");
  auto* source = carrier->AddComponent<ck::AudioSource>();
  source->isMusic = true;
  source->playOnAwake = true;
  // The object starts switched off, so playOnAwake alone starts nothing and the active check
  // further down proves that Play switched it on.
  carrier->SetActive(false);
  MediaPlayer::SetMusicSource(source);

  MediaPlayer::SetIsRepeating(true);
  EXPECT_TRUE(MediaPlayer::IsRepeating());
  Song song;
  song.Clip = Clip("Music", 5.0f);
  MediaPlayer::Play(song);
  EXPECT_TRUE(carrier->activeSelf());
  EXPECT_FLOAT_EQ(source->volume, 0.5f);
  ASSERT_EQ(Played(), std::vector<std::string>{"Music"});
  EXPECT_TRUE(Mixer().played()[0].music);
  EXPECT_TRUE(Mixer().played()[0].loop);
  EXPECT_TRUE(source->isPlaying());

  // Playing the current song again must not restart it, so the mixer still counts one start.
  MediaPlayer::Play(song);  // the same song carries on
  EXPECT_EQ(Played().size(), 1u);

  MediaPlayer::Stop();
  EXPECT_FALSE(carrier->activeSelf());
  EXPECT_FALSE(source->isPlaying());
}

// Three clips of 0.1 seconds on one source. The player begins the playlist by itself on the first
// frame, so tests set loop or change the clips before running any.
class PlaylistTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    ck::GameObject* go = ck::GameObject::Create("Jukebox");
    auto* source = go->AddComponent<ck::AudioSource>();
    player = go->AddComponent<MusicPlayer>();
    player->controlledAudioSource = source;
    player->audioClips = {Clip("A", 0.1f), Clip("B", 0.1f), Clip("C", 0.1f)};
  }
  MusicPlayer* player = nullptr;
};

TEST_F(PlaylistTest, WithoutLoopItStopsAfterTheLastClipUntilRestarted) {
  player->loop = false;
  Frames(1);
  EXPECT_EQ(Played(), std::vector<std::string>{"A"});
  EXPECT_FLOAT_EQ(player->controlledAudioSource->volume, 0.8f);
  // 30 frames are 0.6 seconds, twice what the three clips need, so the playlist has surely run
  // out.
  Frames(30);
  EXPECT_EQ(Played(), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_TRUE(player->playlistEnded);
  EXPECT_FALSE(player->controlledAudioSource->isPlaying());
  Frames(30);
  EXPECT_EQ(Played().size(), 3u);  // stays stopped

  // Starting from an index clears the ended flag and plays at once, without waiting for a frame.
  player->PlayFromIndex(0);
  EXPECT_FALSE(player->playlistEnded);
  EXPECT_EQ(Played().back(), "A");
  // 8 frames are 0.16 seconds: past the end of A, but still inside B.
  Frames(8);
  EXPECT_EQ(Played().back(), "B");
}

TEST_F(PlaylistTest, WithLoopItStartsOverAfterTheLastClip) {
  // One frame starts A, then each clip gets six frames, five of sound and one to change over.
  // After 19 frames A has come round again and B has not yet followed.
  Frames(1 + 3 * 6);
  EXPECT_EQ(Played(), (std::vector<std::string>{"A", "B", "C", "A"}));
  EXPECT_FALSE(player->playlistEnded);
}

TEST_F(PlaylistTest, AnIndexOutsideThePlaylistIsLoggedAndChangesNothing) {
  // Leaves the player in the middle of B, index 1, so a wrongly accepted index would show in the
  // iterator or in the played list.
  Frames(8);
  ASSERT_EQ(Played().back(), "B");
  ck::Log::StartCapture();
  // 3 is the first index past the three clips and -1 the last one before them, so both edges of
  // the range are tried.
  player->PlayFromIndex(3);
  player->PlayFromIndex(-1);
  auto log = ck::Log::StopCapture();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].text, "Index 3 is out of the audio clip range.");
  EXPECT_EQ(log[1].text, "Index -1 is out of the audio clip range.");
  EXPECT_EQ(player->iterator, 1);
  EXPECT_EQ(Played().size(), 2u);
  EXPECT_TRUE(player->controlledAudioSource->isPlaying());  // the current clip plays on
}

TEST_F(PlaylistTest, AnEmptyPlaylistDoesNothing) {
  player->audioClips.clear();
  Frames(10);
  EXPECT_TRUE(Played().empty());
}

TEST_F(SoundTest, ThunderRollsOnTheLowestDraw) {
  // The fixed seed makes the number of rolls the same on every run.
  ck::SeedGameRandom(1234);
  auto* roar = ck::GameObject::Create("Sky")->AddComponent<RoarSound>();
  int rolls = 0;
  for (int i = 0; i < 20000; ++i) {
    // A frame of zero length still updates the objects, so each pass is one draw while the clock
    // stands still.
    ck::Engine::Get().Frame(0.0);
    rolls += roar->rolled() ? 1 : 0;
  }
  // 20000 draws at one in a hundred give about 200 rolls, with a usual spread of about 14, so
  // these bounds are wide enough for a change of seed.
  EXPECT_GT(rolls, 120);  // about one frame in a hundred
  EXPECT_LT(rolls, 290);

  roar->_start = 5;
  roar->_end = 6;  // a range of one value always rolls
  ck::Engine::Get().Frame(0.0);
  EXPECT_TRUE(roar->rolled());
  EXPECT_TRUE(Played().empty());  // no world state, no wizard: nobody hears it
}

TEST_F(SoundTest, ThunderIsTheWizardsAndFollowsTheEffectsSetting) {
  auto wizard = std::make_shared<Wizard>(MapLoad::GetOrCreate());
  wizard->_thunder = Clip("THUNDER", 1.0f);
  wizard->_audio = ck::GameObject::Create("WizardEars")->AddComponent<ck::AudioSource>();
  // The wizard must be in the world state before WizardThunder is asked for his clip below.
  MapLoad::GetOrCreate()._wizard = wizard;
  auto* roar = ck::GameObject::Create("Sky")->AddComponent<RoarSound>();
  roar->thunder = MapLoad::GetOrCreate().WizardThunder();
  // From 0 to 1 there is a single value to draw, so it thunders every frame and the silence after
  // the setting is switched off cannot be chance.
  roar->_start = 0;
  roar->_end = 1;
  ck::Engine::Get().Frame(0.0);
  ASSERT_EQ(Played(), std::vector<std::string>{"THUNDER"});
  EXPECT_FLOAT_EQ(Mixer().played()[0].volume, 0.5f);
  Settings::Soundfx = false;
  ck::Engine::Get().Frame(0.0);
  EXPECT_EQ(Played().size(), 1u);
}

}  // namespace
