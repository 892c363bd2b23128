#pragma once
// The settings screen's part of SettingsScript (the custom-map part is the editor's), and
// SettingsSetup, which sets the screen's widgets from the store when it starts.
//
// The ten stored settings of the game (quality, zoom, automatic quality, frame rate, sound
// effects, music, the joystick mode) are read when the screen starts, take effect as the Parts
// say and are written by the screen's save ("Save and back"). Our own settings (volumes, mouse,
// keys, full screen and window size, the on-screen sticks) take effect and are stored at once;
// a new window size stays only when it is confirmed within 10 seconds.
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"

namespace ck {
class Scene;
}

class SettingsScreen : public ck::Behaviour {
 public:
  std::string _selectedLevel = "Level0";
  int selectedPanel = 0;
  std::vector<ck::Handle<ck::GameObject>> levelpanels;  // the screen's pages
  ck::Handle<ck::ui::Button> prevButton, nextButton;
  int Gfx = 0, Zoom = 0;
  bool GfxAuto = false, GfxFPS = false, MusicOn = false, Soundfx = false;

  void OnClickGfx(float value);
  void OnZoom(float value);
  void OnJoy(int value);
  void OnMusic(bool value);
  void OnGfxAuto(bool value);
  void OnGfxFPS(bool value);
  void OnSfx(bool value);
  void SaveSettings();
  void OnClickSaveSettings();
  void OnClickHighScore();
  void OnClickSettings();
  void OnClickMainMenu();
  void OnClickNext();
  void OnClickPrev();
  void OnClickHtml();
  void OnClickExit();
  // Shows page n (the tabs), as the arrows do.
  void ShowPage(int n);
  void UpdateArrows();

  // Rebinding: the next key (or pad button for the pad column) pressed goes to the slot.
  void BeginRebind(int action, int slot);
  void RefreshBindings();
  // The value texts beside the sliders and the window size.
  void Labels();
  // The window: a new size is tried at once and kept only when confirmed in time.
  void ChooseSize(int step);
  static bool SizeFits(int index);
  void TrySize();
  void KeepSize();
  void RevertSize();
  float confirmLeft = 0.0f;  // seconds left to confirm a new size (0: nothing to confirm)

  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "SettingsScript"; }

 private:
  void CaptureKey();
  int rebindAction_ = -1, rebindSlot_ = -1;
  bool escapeBlocked_ = false;
  int sizeIndex_ = 0;
  int oldWidth_ = 0, oldHeight_ = 0;
};

// Reads the stored settings into the screen's widgets when it starts (each widget then reports
// its value to SettingsScript).
class SettingsSetup : public ck::Behaviour {
 public:
  ck::Handle<ck::ui::Slider> ZoomSlider, GfxSlider;
  ck::Handle<ck::ui::Toggle> GfxAutoCheck, GfxFPSCheck, SoundFxCheck, MusicOnCheck;
  ck::Handle<ck::ui::Toggle> VJLeft, VJRight, VJFollow, VJNone, VJDual;
  int Gfx = 1, Zoom = 0;
  bool GfxAuto = false, GfxFPS = false, MusicOn = true, Soundfx = true;
  bool VJRightValue = false, VJFollowValue = false, VJEnabledValue = true, VJDualValue = true;
  void Start() override;
  std::string DebugName() const override { return "SettingsSetup"; }
};

// The window sizes the screen offers.
struct WindowSize {
  int width, height;
};
const std::vector<WindowSize>& WindowSizes();

void BuildSettingsScene(ck::Scene& scene);
