/*
 * Checks how the game's settings move between a key-value store and the static fields of Settings
 * and VirtualJoystickRegion. Most tests put keys in the fixture's memory store, call LoadSettings
 * or SaveSettings on it, and compare the statics or the stored numbers; the last one goes through
 * the player's own preferences instead. Because the statics outlive a test, the fixture resets
 * them on both sides, and loops set or clear whatever the previous case could have left behind.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene/Render.h"
#include "engine/store/Store.h"
#include "frontend/Settings.h"
#include "frontend/VirtualJoystickRegion.h"
#include "game/GameStatics.h"

namespace {

using VJ = VirtualJoystickRegion;

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameStatics(); }
  void TearDown() override { ResetGameStatics(); }
  // GoogleTest builds a new fixture object for each test, so each one begins with an empty store.
  std::unique_ptr<ck::KeyValueStore> store = ck::MakeMemoryStore();
};

// The four joystick flags taken together, so that one comparison also catches a flag that should
// have stayed false. The case tables list them in this order.
struct Joy {
  bool enabled, right, follow, dual;
  friend bool operator==(const Joy&, const Joy&) = default;
};
Joy CurrentJoy() { return {VJ::VJEnabled, VJ::VJRight, VJ::VJFollow, VJ::VJDual}; }
std::ostream& operator<<(std::ostream& os, const Joy& j) {
  return os << "{enabled " << j.enabled << ", right " << j.right << ", follow " << j.follow << ", dual " << j.dual
            << "}";
}

TEST_F(SettingsTest, FreshInstallLoadsTheDefaults) {
  for (bool touch : {true, false}) {
    SCOPED_TRACE(touch ? "touch screen" : "no touch screen");
    // Start from values that differ from the defaults, so the checks below pass only if loading
    // overwrites them: quality goes from 4 to 1 and music from off to on.
    ck::QualitySettings::SetQualityLevel(4);
    Settings::Gfx = 3;
    Settings::MusicOn = false;
    Settings::LoadSettings(*store, touch);
    EXPECT_EQ(Settings::Gfx, 1);
    EXPECT_EQ(ck::QualitySettings::GetQualityLevel(), 1);
    EXPECT_FALSE(Settings::GfxAuto);
    EXPECT_FALSE(Settings::GfxFPS);
    EXPECT_EQ(Settings::Zoom, 0);
    EXPECT_TRUE(Settings::Soundfx);
    EXPECT_TRUE(Settings::MusicOn);
    // On a touch screen the stored defaults; at a keyboard the "no joystick" mode, so the
    // arrow keys move the wizard.
    EXPECT_EQ(CurrentJoy(), touch ? (Joy{true, false, false, true}) : (Joy{false, false, false, false}));
  }
  EXPECT_FALSE(store->HasKey("GfxNew"));  // loading writes nothing
}

TEST_F(SettingsTest, StoredJoystickKeysWinOnEveryDevice) {
  // A stored VJDual of true forces the single joystick off, even with JoyEnabled stored as 1. Each
  // case stores both keys, which is why the touch and keyboard runs expect the same flags; the
  // right and follow flags fall back to false when missing.
  struct Case {
    const char* what;
    int joyEnabled, vjDual, vjRight, vjFollow;  // -1: not stored
    Joy expected;
  } cases[] = {
      {"dual stored true clears the single joystick", 1, 1, -1, -1, {false, false, false, true}},
      {"dual stored false keeps JoyEnabled true", 1, 0, -1, -1, {true, false, false, false}},
      {"dual stored false keeps JoyEnabled false", 0, 0, -1, -1, {false, false, false, false}},
      {"right joystick", 1, 0, 1, 0, {true, true, false, false}},
      {"follow", 0, 0, 0, 1, {false, false, true, false}},
      {"any non-zero value is true", 7, -3, -1, -1, {false, false, false, true}},
  };
  for (bool touch : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (touch ? " (touch)" : " (keyboard)"));
      // A -1 skips the write, so a key from the previous case would otherwise still be there.
      store->DeleteAll();
      if (c.joyEnabled != -1) store->SetInt("JoyEnabled", c.joyEnabled);
      if (c.vjDual != -1) store->SetInt("VJDual", c.vjDual);
      if (c.vjRight != -1) store->SetInt("VJRight", c.vjRight);
      if (c.vjFollow != -1) store->SetInt("VJFollow", c.vjFollow);
      Settings::LoadSettings(*store, touch);
      EXPECT_EQ(CurrentJoy(), c.expected);
    }
  }
}

TEST_F(SettingsTest, StoredValuesLoadUnchanged) {
  store->SetInt("GfxNew", 9);  // out of range: handed to the platform as it is
  store->SetInt("GfxAuto", 1);
  store->SetInt("GfxFPS", 2);
  store->SetInt("Zoom", 3);
  store->SetInt("Soundfx", 0);
  store->SetInt("MusicOn", 5);
  Settings::LoadSettings(*store, false);
  EXPECT_EQ(Settings::Gfx, 9);
  // Gfx keeps the stored 9 while the platform holds its level to the highest index, so the two can
  // differ after a load.
  EXPECT_EQ(ck::QualitySettings::GetQualityLevel(), ck::QualitySettings::kLevels - 1);  // the platform's top level
  EXPECT_TRUE(Settings::GfxAuto);
  EXPECT_TRUE(Settings::GfxFPS);
  EXPECT_EQ(Settings::Zoom, 3);
  EXPECT_FALSE(Settings::Soundfx);
  EXPECT_TRUE(Settings::MusicOn);
}

TEST_F(SettingsTest, SaveWritesFlagsAsOneOrZeroAndLeavesTheDualChoice) {
  // Any non-zero number loads as true, and the save turns it into 1, so the 5 does not survive a
  // load and save.
  store->SetInt("MusicOn", 5);
  store->SetInt("VJDual", 1);
  Settings::LoadSettings(*store, true);
  VJ::VJDual = false;  // changed in the run, but this save does not write it
  Settings::GfxAuto = true;
  Settings::SaveSettings(*store);
  EXPECT_EQ(store->GetInt("MusicOn"), 1);
  EXPECT_EQ(store->GetInt("VJDual"), 1);
  EXPECT_EQ(store->GetInt("GfxAuto"), 1);
  EXPECT_EQ(store->GetInt("GfxFPS"), 0);
  EXPECT_EQ(store->GetInt("Soundfx"), 1);
  // With nothing stored, a touch load leaves both the single and the dual joystick on; here the
  // stored VJDual of 1 switches the single one off at load, so 0 is written.
  EXPECT_EQ(store->GetInt("JoyEnabled"), 0);
  EXPECT_EQ(store->GetInt("VJRight"), 0);
  EXPECT_EQ(store->GetInt("VJFollow"), 0);
  EXPECT_EQ(store->GetInt("GfxNew"), 1);
  EXPECT_EQ(store->GetInt("Zoom"), 0);
}

// Values outside -32768 to 32767 wrap by 65536 instead of being clamped: 70000 - 65536 = 4464, and
// -40000 + 65536 = 25536.
TEST_F(SettingsTest, NumbersAreWrittenAsSixteenBitValues) {
  struct Case {
    int value, stored;
  } cases[] = {{2, 2}, {-1, -1}, {32767, 32767}, {32768, -32768}, {70000, 4464}, {-40000, 25536}};
  for (const Case& c : cases) {
    Settings::Gfx = c.value;
    Settings::Zoom = c.value;
    Settings::SaveSettings(*store);
    EXPECT_EQ(store->GetInt("GfxNew"), c.stored) << c.value;
    EXPECT_EQ(store->GetInt("Zoom"), c.stored) << c.value;
  }
}

TEST_F(SettingsTest, JoystickModesSetTheFourFlags) {
  struct Case {
    int choice;
    Joy expected;
  } cases[] = {
      {0, {true, false, false, false}}, {1, {false, false, false, false}}, {2, {false, false, true, false}},
      {3, {true, true, false, false}},  {4, {false, false, false, true}},
  };
  for (const Case& c : cases) {
    // With all four flags raised first, a mode that forgets to clear one is caught; mode 1 has to
    // clear them all.
    VJ::VJEnabled = VJ::VJRight = VJ::VJFollow = VJ::VJDual = true;
    Settings::SetJoystickMode(c.choice);
    EXPECT_EQ(CurrentJoy(), c.expected) << "choice " << c.choice;
  }
  for (int other : {-1, 5, 99}) {
    // Mode 3 is the only one that sets the right flag, so an unknown choice that fell back to
    // another mode would show; it must leave the flags alone.
    Settings::SetJoystickMode(3);
    Settings::SetJoystickMode(other);
    EXPECT_EQ(CurrentJoy(), (Joy{true, true, false, false})) << "choice " << other;
  }
}

TEST_F(SettingsTest, ConstructingLoadsFromThePlayersStore) {
  // The keys go into the player's preferences, not the fixture's store, and before the object is
  // made, because the constructor does the loading. The results land in the statics, so they hold
  // for the whole game and not just for this object.
  ck::PlayerPrefs().SetInt("Soundfx", 0);
  ck::PlayerPrefs().SetInt("GfxNew", 2);
  Settings s;
  EXPECT_FALSE(Settings::Soundfx);
  EXPECT_EQ(Settings::Gfx, 2);
  EXPECT_EQ(s.fontSize, 10);
  EXPECT_EQ(s.SelectedItem, 1);
  EXPECT_EQ(s.SelectedLevel, 1);
  EXPECT_EQ(s.SettingsName.size(), 7u);
  EXPECT_EQ(s.SettingsValue.size(), 7u);
}

}  // namespace
