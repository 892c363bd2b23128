#pragma once
// The player's settings: music, sound effects, graphics quality, automatic quality,
// frame-rate display, zoom and the on-screen joystick mode. They live in the key-value store
// and are read into run-wide statics here (and into the joystick flags); the game reads the
// statics.
#include <string>
#include <vector>

#include "engine/core/RunReset.h"

namespace ck {
class KeyValueStore;
}

class Settings {
 public:
  // Run-wide settings; these are also the defaults of a fresh install.
  static inline bool MusicOn = true;
  static inline bool Soundfx = true;
  static inline int Zoom = 0;  // 0 automatic, 1..4 tiny, small, medium, large
  static inline int ZoomEnabled = 0;
  static inline int Gfx = 1;  // graphics quality level, 0 lowest
  static inline bool GfxAuto = false;
  static inline bool GfxFPS = false;
  static inline int rightInfoSize = 0;

  // Loads the stored settings (every level start makes a fresh one, so settings reload).
  Settings();

  int fontSize = 10;
  int SelectedItem = 1;
  int dsfSelectedItemY = 1;
  int SelectedLevel = 1;
  // Labels and values of an older settings list; kept for the count, not displayed.
  std::vector<std::string> SettingsName;
  std::vector<std::string> SettingsValue;

  // Reads every key into its static (defaults where absent) and hands the quality level to
  // the platform. On a device without a touch screen the absent joystick keys read as the
  // "no joystick" mode, so the keys move the wizard on a fresh desktop install.
  static void LoadSettings();
  static void LoadSettings(const ck::KeyValueStore& store, bool touchScreen);
  // Writes the statics back (all keys but "VJDual").
  static void SaveSettings();
  static void SaveSettings(ck::KeyValueStore& store);

  // The five joystick modes of the settings screen: 0 left, 1 none, 2 follow, 3 right,
  // 4 dual. Any other choice changes nothing.
  static void SetJoystickMode(int choice);

  // Flags are stored as 1 or 0 and read as true for anything but 0; numbers are stored as
  // 16-bit signed values.
  static bool ReadFlag(const ck::KeyValueStore& store, const std::string& key, bool def);
  static int ReadNumber(const ck::KeyValueStore& store, const std::string& key, int def);
  static void WriteFlag(ck::KeyValueStore& store, const std::string& key, bool value);
  static void WriteNumber(ck::KeyValueStore& store, const std::string& key, int value);

  static void ResetStatics();
  static inline ck::RunReset runReset_{"Settings", &Settings::ResetStatics};
};
