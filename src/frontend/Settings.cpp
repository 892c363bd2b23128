#include "frontend/Settings.h"

#include <cstdint>

#include "engine/input/Input.h"
#include "engine/scene/Render.h"
#include "engine/store/Store.h"
#include "frontend/VirtualJoystickRegion.h"

Settings::Settings() {
  LoadSettings();
  SettingsName = {"Music", "Sound effects", "Graphics", "Auto quality", "Frame rate", "Zoom", "Joystick"};
  SettingsValue = {MusicOn ? "On" : "Off",
                   Soundfx ? "On" : "Off",
                   std::to_string(Gfx),
                   GfxAuto ? "On" : "Off",
                   GfxFPS ? "On" : "Off",
                   std::to_string(Zoom),
                   VirtualJoystickRegion::VJEnabled ? "On" : "Off"};
}

bool Settings::ReadFlag(const ck::KeyValueStore& store, const std::string& key, bool def) {
  if (!store.HasKey(key)) return def;
  return store.GetInt(key, def ? 1 : 0) != 0;
}

int Settings::ReadNumber(const ck::KeyValueStore& store, const std::string& key, int def) {
  if (!store.HasKey(key)) return def;
  return store.GetInt(key, def);
}

void Settings::WriteFlag(ck::KeyValueStore& store, const std::string& key, bool value) {
  store.SetInt(key, value ? 1 : 0);
}

void Settings::WriteNumber(ck::KeyValueStore& store, const std::string& key, int value) {
  store.SetInt(key, static_cast<int16_t>(value));  // wraps into the 16-bit range
}

void Settings::LoadSettings() { LoadSettings(ck::PlayerPrefs(), ck::Input::touchSupported()); }

void Settings::LoadSettings(const ck::KeyValueStore& store, bool touchScreen) {
  // The joystick keys default to the touch layout only where there is a touch screen.
  const bool joyEnabledDefault = touchScreen;
  const bool dualDefault = touchScreen;

  Gfx = ReadNumber(store, "GfxNew", 1);
  GfxAuto = ReadFlag(store, "GfxAuto", false);
  GfxFPS = ReadFlag(store, "GfxFPS", false);
  Zoom = ReadNumber(store, "Zoom", 0);
  Soundfx = ReadFlag(store, "Soundfx", true);
  MusicOn = ReadFlag(store, "MusicOn", true);
  VirtualJoystickRegion::VJFollow = ReadFlag(store, "VJFollow", false);
  VirtualJoystickRegion::VJRight = ReadFlag(store, "VJRight", false);
  VirtualJoystickRegion::VJEnabled = ReadFlag(store, "JoyEnabled", joyEnabledDefault);
  VirtualJoystickRegion::VJDual = ReadFlag(store, "VJDual", dualDefault);
  // Two joysticks replace the single one, but only when that choice was stored.
  if (store.HasKey("VJDual") && VirtualJoystickRegion::VJDual) VirtualJoystickRegion::VJEnabled = false;

  ck::QualitySettings::SetQualityLevel(Gfx);
}

void Settings::SaveSettings() { SaveSettings(ck::PlayerPrefs()); }

void Settings::SaveSettings(ck::KeyValueStore& store) {
  WriteFlag(store, "JoyEnabled", VirtualJoystickRegion::VJEnabled);
  WriteFlag(store, "VJRight", VirtualJoystickRegion::VJRight);
  WriteFlag(store, "VJFollow", VirtualJoystickRegion::VJFollow);
  WriteFlag(store, "MusicOn", MusicOn);
  WriteFlag(store, "Soundfx", Soundfx);
  WriteNumber(store, "Zoom", Zoom);
  WriteNumber(store, "GfxNew", Gfx);
  WriteFlag(store, "GfxAuto", GfxAuto);
  WriteFlag(store, "GfxFPS", GfxFPS);
}

void Settings::SetJoystickMode(int choice) {
  struct Mode {
    bool enabled, right, follow, dual;
  };
  static constexpr Mode kModes[] = {
      {true, false, false, false},   // 0 joystick on the left
      {false, false, false, false},  // 1 no joystick
      {false, false, true, false},   // 2 joystick follows the finger
      {true, true, false, false},    // 3 joystick on the right
      {false, false, false, true},   // 4 two joysticks
  };
  if (choice < 0 || choice >= static_cast<int>(std::size(kModes))) return;
  const Mode& m = kModes[choice];
  VirtualJoystickRegion::VJEnabled = m.enabled;
  VirtualJoystickRegion::VJRight = m.right;
  VirtualJoystickRegion::VJFollow = m.follow;
  VirtualJoystickRegion::VJDual = m.dual;
}

void Settings::ResetStatics() {
  MusicOn = true;
  Soundfx = true;
  Zoom = 0;
  ZoomEnabled = 0;
  Gfx = 1;
  GfxAuto = false;
  GfxFPS = false;
  rightInfoSize = 0;
}
