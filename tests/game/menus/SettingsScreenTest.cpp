// The settings screen: the seed's settings read at its start and written by its save, our own
// settings in effect and stored at once, rebinding, the window size's confirmation.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/audio/Audio.h"
#include "engine/scene/Application.h"
#include "engine/scene/Render.h"
#include "frontend/KeyBindings.h"
#include "frontend/Settings.h"
#include "frontend/VirtualJoystickRegion.h"
#include "game/LoadMap.h"
#include "game/SettingsScript.h"
#include "game/menus/MenuFixture.h"
#include "world/MiniMap.h"

namespace {

namespace ui = ck::ui;
using VJ = VirtualJoystickRegion;

// Works the settings screen through its widgets and then checks three places: the statics in
// effect, the store, and the engine parts they drive, such as the mixer and the window. Some
// settings wait for the save button and others are stored at once, and the tests tell the two
// apart.
class SettingsScreenTest : public MenuFixture {
 protected:
  // Both helpers dereference what they find without a check, so the settings scene must be open
  // and the name must exist.
  static SettingsScript& Screen() { return *ui::Find("Canvas")->GetComponent<SettingsScript>(); }
  static ui::Toggle& Check(const std::string& name) { return *ui::Find<ui::Toggle>(name); }
};

TEST_F(SettingsScreenTest, StartsFromTheStoreAndItsSaveWritesAllTenKeys) {
  Store().SetInt("GfxNew", 4);
  Store().SetInt("Zoom", 2);
  Store().SetInt("GfxAuto", 1);
  Store().SetInt("MusicOn", 0);
  Store().SetInt("VJRight", 1);
  Store().SetInt("JoyEnabled", 1);
  Open("Settings");
  EXPECT_EQ(ui::Find<ui::Slider>("GfxSlider")->value(), 4.0f);
  EXPECT_EQ(ui::ReadText("GfxSliderValue"), "Beautiful");
  EXPECT_EQ(ui::Find<ui::Slider>("ZoomSlider")->value(), 2.0f);
  EXPECT_TRUE(Check("GfxAutoCheck").isOn());
  // GfxFPS and Soundfx were not put in the store, so these two boxes show the defaults: off for
  // the first, on for the second.
  EXPECT_FALSE(Check("GfxFPSCheck").isOn());
  EXPECT_FALSE(Check("MusicOnCheck").isOn());
  EXPECT_TRUE(Check("SoundFxCheck").isOn());
  EXPECT_TRUE(Check("VJRight").isOn());
  EXPECT_FALSE(Check("VJLeft").isOn());
  // Every widget reported its value to the screen.
  EXPECT_EQ(Screen().Gfx, 4);
  EXPECT_EQ(Screen().Zoom, 2);
  EXPECT_TRUE(Screen().GfxAuto);
  EXPECT_FALSE(Screen().MusicOn);

  // A joystick mode takes effect at once; music too.
  ASSERT_TRUE(ui::Press("TabControls"));
  ASSERT_TRUE(ui::Press("VJDual"));
  // The joystick modes exclude one another: choosing VJDual has to clear the stored VJRight and
  // VJEnabled, and the other box must follow.
  EXPECT_TRUE(VJ::VJDual);
  EXPECT_FALSE(VJ::VJEnabled);
  EXPECT_FALSE(VJ::VJRight);
  EXPECT_FALSE(Check("VJRight").isOn());
  ASSERT_TRUE(ui::Press("TabSound"));
  ASSERT_TRUE(ui::Press("MusicOnCheck"));
  EXPECT_TRUE(Settings::MusicOn);
  EXPECT_TRUE(XNATest::soungGo->activeSelf());
  ASSERT_TRUE(ui::Press("TabGraphics"));
  ASSERT_TRUE(ui::SetSlider("GfxSlider", 2));
  EXPECT_FALSE(Store().HasKey("GfxFPS"));  // nothing is written before the save

  ASSERT_TRUE(ui::Press("ButtonSaveSettings"));
  Frames();
  EXPECT_EQ(Scene(), "Menu");
  for (const char* key :
       {"JoyEnabled", "VJRight", "VJFollow", "VJDual", "MusicOn", "Soundfx", "Zoom", "GfxNew", "GfxAuto", "GfxFPS"})
    EXPECT_TRUE(Store().HasKey(key)) << key;
  EXPECT_EQ(Store().GetInt("GfxNew", -1), 2);
  EXPECT_EQ(Store().GetInt("VJDual", -1), 1);
  EXPECT_EQ(Store().GetInt("MusicOn", -1), 1);
  // The slider's 2 has replaced the 4 from the store, and the save leaves the engine's quality
  // level at it too.
  EXPECT_EQ(ck::QualitySettings::GetQualityLevel(), 2);
}

TEST_F(SettingsScreenTest, HoldingEscapeGoesBackToTheMenuWithoutSaving) {
  Open("Settings");
  // Moves a setting that only the save writes, so the missing GfxNew key below shows that leaving
  // by Escape drops the change.
  ASSERT_TRUE(ui::SetSlider("GfxSlider", 5));
  ck::InputFeed::KeyDown("escape");
  Frames(3);
  EXPECT_EQ(Scene(), "Menu");
  EXPECT_FALSE(ck::Engine::Get().quitRequested());  // held over: the menu does not quit
  EXPECT_FALSE(Store().HasKey("GfxNew"));
  ck::InputFeed::KeyUp("escape");
}

TEST_F(SettingsScreenTest, OurOwnSettingsTakeEffectAtOnceAndSurviveARestart) {
  const auto dir = std::filesystem::temp_directory_path() / ("ck_settings_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto file = dir / "cinderkeep.db";
  // A store in a real file replaces the one in memory, so that the values can outlive the reset of
  // the statics below.
  ck::SetPlayerPrefs(ck::OpenSqliteStore(file));
  Open("Settings");
  ASSERT_TRUE(ui::Press("TabSound"));
  ASSERT_TRUE(ui::SetSlider("MusicVolume", 40));
  ASSERT_TRUE(ui::SetSlider("MasterVolume", 70));
  EXPECT_FLOAT_EQ(ck::GetNullMixer()->musicVolume(), 0.4f);  // heard at once
  EXPECT_FLOAT_EQ(ck::GetNullMixer()->masterVolume(), 0.7f);
  EXPECT_EQ(ui::ReadText("MusicVolumeValue"), "40%");
  ASSERT_TRUE(ui::Press("TabControls"));
  ASSERT_TRUE(ui::SetSlider("MouseSensitivity", 150));
  ASSERT_TRUE(ui::Press("InvertY"));
  // The sensitivity is a percentage and inversion flips the sign: 150 becomes 1.5, then -1.5.
  EXPECT_FLOAT_EQ(Settings::LookScaleY(), -1.5f);
  ASSERT_TRUE(ui::Press("TabGraphics"));
  // Zero is a useful value to keep: read back below, it must come out as a stored 0 and not as a
  // missing setting.
  ASSERT_TRUE(ui::SetSlider("GfxSlider", 0));
  ASSERT_TRUE(ui::Press("ButtonSaveSettings"));
  Frames();

  // A new process: the store from the same file, the statics from scratch.
  ResetGameStatics();
  ck::SetPlayerPrefs(ck::OpenSqliteStore(file));
  Settings::LoadSettings(ck::PlayerPrefs(), false);
  EXPECT_EQ(Settings::MusicVolume, 40);
  EXPECT_EQ(Settings::MasterVolume, 70);
  EXPECT_EQ(Settings::MouseSensitivity, 150);
  EXPECT_TRUE(Settings::InvertY);
  EXPECT_EQ(Settings::Gfx, 0);
  // Loading must also pass the volume on to the mixer, not just fill the statics.
  EXPECT_FLOAT_EQ(ck::GetNullMixer()->musicVolume(), 0.4f);
  // The memory store goes back in before the directory is deleted, so the global store no longer
  // uses a database file inside it.
  ck::SetPlayerPrefs(ck::MakeMemoryStore());
  std::filesystem::remove_all(dir);
}

TEST_F(SettingsScreenTest, OnATouchScreenTheSticksSizeAndOpacityAreChosenAndKept) {
  Open("Settings");
  EXPECT_EQ(ui::Find("StickSize"), nullptr);  // no touch screen, no sticks to size
  ck::InputFeed::SetTouchSupported(true);
  // The stick sliders are there only if touch was supported when the scene opened, so it is opened
  // again after the switch.
  Open("Settings");
  ASSERT_TRUE(ui::Press("TabControls"));
  ASSERT_TRUE(ui::SetSlider("StickSize", 150));
  ASSERT_TRUE(ui::SetSlider("StickOpacity", 40));
  EXPECT_EQ(ui::ReadText("StickSizeValue"), "150%");
  // The save button has not been pressed: these two are stored as soon as the sliders move.
  EXPECT_EQ(Store().GetInt("StickSize", 0), 150);
  EXPECT_EQ(Store().GetInt("StickOpacity", 0), 40);
  // The next level's sticks are drawn so.
  BeginGame(1);
  for (int i = 0; i < 40 && PlatformerGame::_gameMode != GameMode::Playing; ++i) Frames();
  ASSERT_TRUE(LoadMap::_DualJ);
  ck::GameObject* joy = LoadMap::_DualJ->FindChild("Joy1");
  ASSERT_NE(joy, nullptr);
  auto* stick = joy->GetComponent<ui::OnScreenStick>();
  ASSERT_NE(stick, nullptr);
  // At 150% the stick is 450 wide, which makes it 300 at 100%.
  EXPECT_FLOAT_EQ(stick->gameObject().GetComponent<ui::RectTransform>()->size.x, 450.0f);
  EXPECT_LT(stick->knobColor.a, 0.5f);
  ck::InputFeed::SetTouchSupported(false);
}

TEST_F(SettingsScreenTest, RebindingShowsConflictsAndResetsAndIsKept) {
  Open("Settings");
  ASSERT_TRUE(ui::Press("TabKeys"));
  EXPECT_EQ(ui::ReadText("BindFireKey1"), "Space");
  EXPECT_EQ(ui::ReadText("BindFirePad"), "Pad A");
  // Pressing a binding's button starts a wait for input, and the next suitable key becomes the
  // binding.
  ASSERT_TRUE(ui::Press("BindFireKey1"));
  EXPECT_EQ(ui::ReadText("BindFireKey1"), "Press a key");
  Tap("up");  // the move keys do not move the selection now: the key is the binding
  EXPECT_EQ(ui::ReadText("BindFireKey1"), "Up");
  // Up already belongs to walking forward. The clash is reported but not refused, and it goes away
  // once Fire moves to another key.
  EXPECT_EQ(ui::ReadText("Conflicts"), "Used twice - Up: Walk forward and Fire");
  ASSERT_TRUE(ui::Press("BindFireKey1"));
  Tap("f");
  EXPECT_EQ(ui::ReadText("Conflicts"), "");
  ck::InputFeed::KeyDown("f");
  Frames();
  EXPECT_TRUE(KeyBindings::Held(Action::Fire));
  ck::InputFeed::KeyUp("f");
  // The pad column takes pad buttons only.
  ASSERT_TRUE(ui::Press("BindRunPad"));
  // A keyboard key neither binds here nor ends the wait; the prompt stays until a pad button
  // comes.
  Tap("g");
  EXPECT_EQ(ui::ReadText("BindRunPad"), "Press a pad button");
  Tap("joystick button 3");
  EXPECT_EQ(ui::ReadText("BindRunPad"), "Pad Y");
  // Kept in the store, read back by the next start.
  EXPECT_EQ(Store().GetString("BindFireKey1", ""), "f");
  // Dropping the bindings in memory first makes sure that the values checked next come from the
  // store.
  KeyBindings::ResetStatics();
  Settings::LoadSettings(Store(), false);
  EXPECT_EQ(KeyBindings::Get(Action::Fire).key1, "f");
  EXPECT_EQ(KeyBindings::Get(Action::Run).pad, "joystick button 3");
  // The movement keys reach the walking axes too.
  ASSERT_TRUE(ui::Press("BindForwardKey1"));
  Tap("i");
  ck::InputFeed::KeyDown("i");
  // The axis is given ten frames to rise, and the check asks only for a clear forward push, not
  // for full deflection.
  Frames(10);
  EXPECT_GT(ck::Input::GetKeyAxis("Vertical"), 0.1f);
  ck::InputFeed::KeyUp("i");
  // The map has its keys too.
  EXPECT_EQ(ui::ReadText("BindMapKey1"), "M");
  ASSERT_TRUE(ui::Press("BindMapKey1"));
  Tap("n");
  // Rebinding the keyboard key replaces the first entry and must leave the pad button behind it
  // alone.
  EXPECT_EQ(ShowMap::keys, (std::vector<std::string>{"n", "joystick button 4"}));
  ASSERT_TRUE(ui::Press("ButtonResetKeys"));
  EXPECT_EQ(ui::ReadText("BindFireKey1"), "Space");
  // The reset writes the default key over the old binding in the store, so the next start does not
  // bring "f" back.
  EXPECT_EQ(Store().GetString("BindFireKey1", ""), "space");
  EXPECT_EQ(ShowMap::keys, (std::vector<std::string>{"m", "joystick button 4"}));
}

// A platform that remembers the window sizes asked of it.
class SizeBackend : public ck::ApplicationBackend {
 public:
  // The fields stand for the real window: a test reads them to see which size the screen last
  // asked for. They start at the size the screen is expected to show first.
  int w = 1280, h = 720;
  int screenWidth() const override { return w; }
  int screenHeight() const override { return h; }
  void SetWindowSize(int width, int height) override { w = width, h = height; }
  int displayW = 0, displayH = 0;  // not known unless a test says
  int displayWidth() const override { return displayW; }
  int displayHeight() const override { return displayH; }
};

TEST_F(SettingsScreenTest, OnlyWindowSizesThatFitTheDisplayAreOffered) {
  auto backend = std::make_unique<SizeBackend>();
  // The display is exactly as large as the second size on offer, so 1600 x 900 must still fit and
  // 1920 x 1080 must not.
  backend->displayW = 1600;
  backend->displayH = 900;
  ck::Application::SetBackend(std::move(backend));
  Open("Settings");
  ASSERT_TRUE(ui::Press("ButtonLarger"));
  EXPECT_EQ(ui::ReadText("WindowSizeValue"), "1600 x 900");
  EXPECT_FALSE(ui::Press("ButtonLarger"));  // 1920 x 1080 would hang off the screen
  EXPECT_EQ(ui::ReadText("WindowSizeValue"), "1600 x 900");
  ASSERT_TRUE(ui::Press("ButtonSmaller"));
  EXPECT_EQ(ui::ReadText("WindowSizeValue"), "1280 x 720");
  ck::Application::SetBackend(nullptr);
}

TEST_F(SettingsScreenTest, ANewWindowSizeStaysOnlyWhenConfirmedWithinTenSeconds) {
  auto backend = std::make_unique<SizeBackend>();
  // The application takes ownership of the backend, so this plain pointer is good only until
  // SetBackend(nullptr) at the end of the test.
  SizeBackend* size = backend.get();
  ck::Application::SetBackend(std::move(backend));
  Open("Settings");
  EXPECT_EQ(ui::ReadText("WindowSizeValue"), "1280 x 720");
  ASSERT_TRUE(ui::Press("ButtonLarger"));
  ASSERT_TRUE(ui::Press("ButtonApplySize"));
  EXPECT_EQ(size->w, 1600);  // tried at once
  EXPECT_TRUE(ui::IsVisible("SizeConfirm"));
  EXPECT_EQ(SelectedName(), "ButtonKeepSize");
  // At 50 ticks a second, 450 ticks are 9 seconds, still inside the limit; the next 60 make 510
  // ticks, or 10.2 seconds, just past it.
  Frames(450);  // 9 seconds
  EXPECT_EQ(size->w, 1600);
  Frames(60);
  EXPECT_EQ(size->w, 1280);  // no answer: back to the old size, nothing kept
  EXPECT_FALSE(ui::IsVisible("SizeConfirm"));
  EXPECT_FALSE(Store().HasKey("WindowWidth"));

  // The choice has gone back along with the window, so one step up from 1280 leads to 1600 again.
  ASSERT_TRUE(ui::Press("ButtonLarger"));
  ASSERT_TRUE(ui::Press("ButtonApplySize"));
  Frames(100);
  ASSERT_TRUE(ui::Press("ButtonKeepSize"));
  // The answer came after 2 seconds. Another 12 run past the limit, to show that keeping the size
  // ended the countdown.
  Frames(600);
  EXPECT_EQ(size->w, 1600);
  EXPECT_EQ(Store().GetInt("WindowWidth", 0), 1600);
  EXPECT_EQ(Store().GetInt("WindowHeight", 0), 900);

  // Escape on the question goes back to the kept size and stays on the screen.
  ASSERT_TRUE(ui::Press("ButtonLarger"));
  ASSERT_TRUE(ui::Press("ButtonApplySize"));
  // The display size is unknown in this test, so 1920 x 1080 is offered here.
  EXPECT_EQ(size->w, 1920);
  // Escape answers only the question. The scene check below would fail if the same press also left
  // the settings screen.
  Tap("escape");
  Frames();
  EXPECT_EQ(size->w, 1600);
  EXPECT_FALSE(ui::IsVisible("SizeConfirm"));
  EXPECT_EQ(Scene(), "Settings");
  EXPECT_EQ(Store().GetInt("WindowWidth", 0), 1600);
  ck::Application::SetBackend(nullptr);
}

}  // namespace
