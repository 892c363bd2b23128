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

  // Settings of our own beyond the ten keys above, each stored under its own key the moment it
  // changes and in effect at once. Volumes and percentages are 0..100 (sizes 50..150).
  static inline int MasterVolume = 100;      // "MasterVolume"
  static inline int MusicVolume = 100;       // "MusicVolume"
  static inline int EffectsVolume = 100;     // "EffectsVolume"
  static inline int MouseSensitivity = 100;  // "MouseSensitivity", percent of the usual turn
  static inline bool InvertY = false;        // "InvertY": the mouse pushed up looks down
  static inline bool FullScreen = false;     // "FullScreen"
  static inline int WindowWidth = 0;         // "WindowWidth", "WindowHeight": 0 when never chosen
  static inline int WindowHeight = 0;
  static inline int StickSize = 100;     // "StickSize": the on-screen sticks' size, percent
  static inline int StickOpacity = 100;  // "StickOpacity": how solid they are drawn, percent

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

  // Our own settings: read (defaults where absent), applied (volumes), each written at once.
  static void LoadExtras(const ck::KeyValueStore& store);
  static void ApplyVolumes();
  static void SetMasterVolume(int percent);
  static void SetMusicVolume(int percent);
  static void SetEffectsVolume(int percent);
  static void SetMouseSensitivity(int percent);
  static void SetInvertY(bool on);
  static void SetStickSize(int percent);
  static void SetStickOpacity(int percent);
  // Full screen and the window size are the platform's; these only remember them.
  static void StoreFullScreen(bool on);
  static void StoreWindowSize(int width, int height);
  // The mouse look's factor: the sensitivity, and its sign up and down.
  static float LookScaleX() { return static_cast<float>(MouseSensitivity) / 100.0f; }
  static float LookScaleY() { return LookScaleX() * (InvertY ? -1.0f : 1.0f); }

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
