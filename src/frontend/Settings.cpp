/*
 * Copies the stored settings into run-wide statics, passes the quality level and volumes to the
 * platform, and writes changes back. LoadSettings fills the first group and the joystick flags,
 * then calls LoadExtras for the rest. The first group changes in memory and reaches the store only
 * through SaveSettings, while the volume, mouse, stick and window values are stored by their own
 * setters at once.
 */
#include "frontend/Settings.h"

#include <algorithm>
#include <cstdint>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/scene/Render.h"
#include "engine/store/Store.h"
#include "frontend/KeyBindings.h"
#include "frontend/VirtualJoystickRegion.h"

// Loading comes first because the value texts are built from the statics; they are a snapshot and
// do not follow later changes.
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

// Callers should stay within -32768 to 32767: 40000 would be stored as 40000 - 65536 = -25536.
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
  // With no keys stored on a touch device, this flag and VJEnabled both come out true, since the
  // rule below needs a stored VJDual. A stored 1 turns VJEnabled off whatever JoyEnabled says.
  VirtualJoystickRegion::VJDual = ReadFlag(store, "VJDual", dualDefault);
  // Two joysticks replace the single one, but only when that choice was stored.
  if (store.HasKey("VJDual") && VirtualJoystickRegion::VJDual) VirtualJoystickRegion::VJEnabled = false;

  ck::QualitySettings::SetQualityLevel(Gfx);
  LoadExtras(store);
}

namespace {
// Bounds the value on reading: a stored 250 for MasterVolume gives 100, a stored 5 for
// MouseSensitivity gives 10. The store itself is not corrected.
int Percent(const ck::KeyValueStore& store, const char* key, int def, int lo = 0, int hi = 100) {
  return std::clamp(Settings::ReadNumber(store, key, def), lo, hi);
}
// Writes to the player's own store, even when the settings were loaded from another one.
void StoreNumber(const char* key, int value) { Settings::WriteNumber(ck::PlayerPrefs(), key, value); }
}  // namespace

void Settings::LoadExtras(const ck::KeyValueStore& store) {
  MasterVolume = Percent(store, "MasterVolume", 100);
  MusicVolume = Percent(store, "MusicVolume", 100);
  EffectsVolume = Percent(store, "EffectsVolume", 100);
  MouseSensitivity = Percent(store, "MouseSensitivity", 100, 10, 300);
  InvertY = ReadFlag(store, "InvertY", false);
  FullScreen = ReadFlag(store, "FullScreen", false);
  WindowWidth = ReadNumber(store, "WindowWidth", 0);
  WindowHeight = ReadNumber(store, "WindowHeight", 0);
  StickSize = Percent(store, "StickSize", 100, 50, 150);
  StickOpacity = Percent(store, "StickOpacity", 100, 20, 100);
  KeyBindings::Load(store);
  ApplyVolumes();
}

// Passes on all three factors together, so any volume setter can call it. The cast comes before
// the division, so 35 gives 0.35 and not 0.
void Settings::ApplyVolumes() {
  ck::AudioListener::SetVolume(static_cast<float>(MasterVolume) / 100.0f);
  ck::AudioListener::SetMusicVolume(static_cast<float>(MusicVolume) / 100.0f);
  ck::AudioListener::SetEffectsVolume(static_cast<float>(EffectsVolume) / 100.0f);
}

void Settings::SetMasterVolume(int percent) {
  // Clamped before storing, so static, store and audio agree: 130 becomes 100 in the first two and
  // 1.0 in the third.
  MasterVolume = std::clamp(percent, 0, 100);
  StoreNumber("MasterVolume", MasterVolume);
  ApplyVolumes();
}
void Settings::SetMusicVolume(int percent) {
  MusicVolume = std::clamp(percent, 0, 100);
  StoreNumber("MusicVolume", MusicVolume);
  ApplyVolumes();
}
void Settings::SetEffectsVolume(int percent) {
  EffectsVolume = std::clamp(percent, 0, 100);
  StoreNumber("EffectsVolume", EffectsVolume);
  ApplyVolumes();
}
void Settings::SetMouseSensitivity(int percent) {
  // Same bounds as in LoadExtras; if they differed, a stored value could change on the next load.
  MouseSensitivity = std::clamp(percent, 10, 300);
  StoreNumber("MouseSensitivity", MouseSensitivity);
}
void Settings::SetInvertY(bool on) {
  InvertY = on;
  WriteFlag(ck::PlayerPrefs(), "InvertY", on);
}
void Settings::SetStickSize(int percent) {
  StickSize = std::clamp(percent, 50, 150);
  StoreNumber("StickSize", StickSize);
}
void Settings::SetStickOpacity(int percent) {
  StickOpacity = std::clamp(percent, 20, 100);
  StoreNumber("StickOpacity", StickOpacity);
}
void Settings::StoreFullScreen(bool on) {
  FullScreen = on;
  WriteFlag(ck::PlayerPrefs(), "FullScreen", on);
}
void Settings::StoreWindowSize(int width, int height) {
  WindowWidth = width;
  WindowHeight = height;
  StoreNumber("WindowWidth", width);
  StoreNumber("WindowHeight", height);
}

void Settings::SaveSettings() { SaveSettings(ck::PlayerPrefs()); }

// Volumes, mouse, stick and window values are left out because their setters already store each
// change.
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
  // The choice is the row index, so the rows must keep this order: choice 3 sets enabled and right
  // and clears the other two.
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

// Repeats the defaults that loading uses for absent keys, so change both together. The joystick
// flags have their own reset, and neither store nor audio is touched here.
void Settings::ResetStatics() {
  MusicOn = true;
  Soundfx = true;
  Zoom = 0;
  ZoomEnabled = 0;
  Gfx = 1;
  GfxAuto = false;
  GfxFPS = false;
  rightInfoSize = 0;
  MasterVolume = 100;
  MusicVolume = 100;
  EffectsVolume = 100;
  MouseSensitivity = 100;
  InvertY = false;
  FullScreen = false;
  WindowWidth = WindowHeight = 0;
  StickSize = 100;
  StickOpacity = 100;
}
