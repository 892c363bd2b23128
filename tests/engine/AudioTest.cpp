/*
 * Checks AudioSource and AudioListener against a NullMixer, which records the voices started and
 * their volumes instead of being listened to. Sources start voices in the mixer, engine frames
 * advance its clock, and voices end when their clip length has passed on that clock. The fixture
 * installs a new mixer for each test, so records and counts begin empty. Listener volume and pause
 * outlive a mixer and are set back separately.
 */
#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Scene.h"

using namespace ck;

namespace {

std::shared_ptr<AudioClip> Clip(const std::string& name, float seconds, int rate = 1000) {
  auto c = std::make_shared<AudioClip>();
  c->name = name;
  c->sampleRate = rate;
  // The samples are zeros, since the tests depend on their number and not their content: 0.5 s at
  // rate 1000 makes 500.
  c->samples.assign(static_cast<size_t>(seconds * rate), 0);
  return c;
}

class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    Engine::Get().Reset();
    mixer = &ResetNullMixer();
    // Needed after the mixer reset: a new mixer takes over the listener's settings, so a test that
    // ended paused would otherwise freeze the clock of the next one.
    AudioListener::SetVolume(1.0f);
    AudioListener::SetPaused(false);
  }
  void TearDown() override { SceneManager::Reset(); }
  void Frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) Engine::Get().Frame(dt);
  }
  // Not owned. It must be fetched again after every ResetNullMixer call, as the table test below
  // does.
  NullMixer* mixer = nullptr;
};

TEST_F(AudioTest, NullMixerRecordsWhatWasPlayedWhenAndHowLoud) {
  auto* go = GameObject::Create("Wizard");
  auto* src = go->AddComponent<AudioSource>();
  src->clip = Clip("FIRE", 0.5f);
  src->volume = 0.8f;
  src->Play();
  Frames(5);  // 0.1 s
  src->PlayOneShot(Clip("ROAR", 0.2f), 0.5f);

  ASSERT_EQ(mixer->played().size(), 2u);
  EXPECT_EQ(mixer->played()[0].clip, "FIRE");
  EXPECT_FLOAT_EQ(mixer->played()[0].volume, 0.8f);
  EXPECT_FALSE(mixer->played()[0].loop);
  EXPECT_DOUBLE_EQ(mixer->played()[0].time, 0.0);
  EXPECT_EQ(mixer->played()[1].clip, "ROAR");
  // The one-shot's scale multiplies the source volume: 0.8 * 0.5 = 0.4.
  EXPECT_FLOAT_EQ(mixer->played()[1].volume, 0.4f);
  EXPECT_NEAR(mixer->played()[1].time, 0.1, 1e-6);
  EXPECT_EQ(mixer->CountPlayed("ROAR"), 1u);
  EXPECT_EQ(mixer->CountPlayed("HIT"), 0u);
}

TEST_F(AudioTest, ClipLengthFollowsSamplesRateAndChannels) {
  AudioClip c;
  c.sampleRate = 22050;
  c.channels = 2;
  // Samples are counted over both channels, so the length is 132300 / (22050 * 2) = 3 s. A rate of
  // 0 yields length 0 in place of a division by zero.
  c.samples.assign(22050 * 2 * 3, 0);
  EXPECT_FLOAT_EQ(c.length(), 3.0f);
  c.sampleRate = 0;
  EXPECT_FLOAT_EQ(c.length(), 0.0f);
}

TEST_F(AudioTest, OneShotEndsByItselfAfterItsLength) {
  auto* src = GameObject::Create("Src")->AddComponent<AudioSource>();
  src->PlayOneShot(Clip("STAR", 0.1f));
  EXPECT_TRUE(src->isPlaying());
  // The two checks lie on either side of the 0.1 s length, at 0.08 and 0.12 s.
  Frames(4);  // 0.08 s
  EXPECT_TRUE(src->isPlaying());
  Frames(2);  // 0.12 s
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(mixer->playingCount(), 0u);
}

TEST_F(AudioTest, LoopPlaysUntilStoppedAndPlayRestarts) {
  auto* src = GameObject::Create("Music")->AddComponent<AudioSource>();
  src->clip = Clip("Music", 0.1f);
  src->loop = true;
  src->isMusic = true;
  src->Play();
  // One second, ten times the clip's length, so without looping the voice would have ended.
  Frames(50);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_TRUE(mixer->played()[0].music);
  src->Play();  // restart: the old voice is replaced, not doubled
  EXPECT_EQ(mixer->playingCount(), 1u);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(mixer->playingCount(), 0u);
}

TEST_F(AudioTest, SourceFallsSilentWhenItsObjectGoesAway) {
  struct Case {
    const char* what;
    void (*act)(GameObject* parent, GameObject* obj, AudioSource* src);
  };
  const Case cases[] = {
      {"object deactivated", [](GameObject*, GameObject* o, AudioSource*) { o->SetActive(false); }},
      {"parent deactivated", [](GameObject* p, GameObject*, AudioSource*) { p->SetActive(false); }},
      {"source disabled", [](GameObject*, GameObject*, AudioSource* s) { s->SetEnabled(false); }},
      {"object destroyed now", [](GameObject*, GameObject* o, AudioSource*) { GameObject::DestroyImmediate(o); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    mixer = &ResetNullMixer();
    auto* parent = GameObject::Create("Parent");
    auto* obj = GameObject::Create("Src", &parent->transform());
    auto* src = obj->AddComponent<AudioSource>();
    src->clip = Clip("WIND", 10.0f);
    src->loop = true;
    src->Play();
    // A looping voice and a one-shot run together, because each way of going away must silence
    // both kinds.
    src->PlayOneShot(Clip("HIT", 5.0f));
    EXPECT_EQ(mixer->playingCount(), 2u);
    c.act(parent, obj, src);
    EXPECT_EQ(mixer->playingCount(), 0u);
    // Clears the case's objects before the next one. It goes through the parent since obj is
    // already gone in the last case.
    GameObject::DestroyImmediate(parent);
  }
}

TEST_F(AudioTest, InactiveSourceAndEmptyClipsStaySilent) {
  auto* obj = GameObject::Create("Src");
  auto* src = obj->AddComponent<AudioSource>();
  src->Play();  // no clip
  src->PlayOneShot(nullptr);
  src->PlayOneShot(std::make_shared<AudioClip>());  // no samples
  obj->SetActive(false);
  // Now the clip is valid, so the inactive object is the one reason left for silence.
  src->clip = Clip("DOOR", 1.0f);
  src->Play();
  EXPECT_TRUE(mixer->played().empty());
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(AudioTest, PlayOnAwakeSourceStartsWhenItsObjectBecomesActive) {
  auto* carrier = GameObject::Create("Sound");
  // Deactivated before the component is added, so clip, loop and playOnAwake can be set before
  // anything starts. Each later activation begins a new play, hence the count of 2.
  carrier->SetActive(false);
  auto* src = carrier->AddComponent<AudioSource>();
  src->clip = Clip("Music", 2.0f);
  src->loop = true;
  src->playOnAwake = true;
  EXPECT_TRUE(mixer->played().empty());
  carrier->SetActive(true);
  EXPECT_TRUE(src->isPlaying());
  carrier->SetActive(false);
  EXPECT_FALSE(src->isPlaying());
  carrier->SetActive(true);
  EXPECT_EQ(mixer->CountPlayed("Music"), 2u);
}

TEST_F(AudioTest, VolumeChangesReachPlayingVoices) {
  auto* src = GameObject::Create("Src")->AddComponent<AudioSource>();
  src->clip = Clip("PLAT", 5.0f);
  src->Play();
  src->PlayOneShot(Clip("THUNDER", 5.0f), 0.5f);
  src->SetVolume(0.6f);
  // Voices are numbered from 1 in the order they started: 1 is the clip, 2 the one-shot, whose own
  // scale still applies, 0.6 * 0.5 = 0.3.
  EXPECT_FLOAT_EQ(mixer->VolumeOf(1), 0.6f);
  EXPECT_FLOAT_EQ(mixer->VolumeOf(2), 0.3f);
}

TEST_F(AudioTest, ListenerPauseHoldsTheClockAndCarriesToANewMixer) {
  auto* src = GameObject::Create("Src")->AddComponent<AudioSource>();
  src->PlayOneShot(Clip("TELE", 0.1f));
  AudioListener::SetPaused(true);
  // 0.4 s of frames would end the 0.1 s clip four times over, but the paused clock does not move.
  // The six frames after the pause count 0.12 s and end it.
  Frames(20);
  EXPECT_TRUE(src->isPlaying());
  AudioListener::SetPaused(false);
  Frames(6);
  EXPECT_FALSE(src->isPlaying());

  AudioListener::SetVolume(0.25f);
  AudioListener::SetPaused(true);
  NullMixer& fresh = ResetNullMixer();
  EXPECT_FLOAT_EQ(fresh.masterVolume(), 0.25f);
  EXPECT_TRUE(fresh.paused());
}

TEST_F(AudioTest, MixerClockSurvivesEngineReset) {
  // Resets the engine again but keeps the mixer. The 0.05 s voice can end within 0.06 s just if
  // frames still advance the mixer's clock.
  Engine::Get().Reset();
  auto* src = GameObject::Create("Src")->AddComponent<AudioSource>();
  src->PlayOneShot(Clip("PICK", 0.05f));
  Frames(3);
  EXPECT_FALSE(src->isPlaying());
}

}  // namespace
