#pragma once
// The main menu and its level select: the buttons that start a run, the tutorial and the other
// screens; four panels of five level buttons with locks and star pictures, flipped with the
// arrows, a swipe or the shoulder buttons, the new panel fading in over half a second; and the
// escape rules every menu screen shares (Escape on the main menu quits, elsewhere it goes back
// to the main menu).
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"

namespace ck {
class Scene;
}

class MenuScript : public ck::Behaviour {
 public:
  float minSwipeDistX = 100.0f;  // pixels
  float minSwipeDistY = 100.0f;
  ck::Vector2 startPos{0, 0};
  std::string _selectedLevel = "Level0";
  int _selectedLevelIndex = 0;
  int selectedPanel = 0;
  std::vector<ck::Handle<ck::GameObject>> levelpanels;
  ck::Handle<ck::ui::Button> prevButton, nextButton;
  ck::Handle<ck::GameObject> quitPanel;
  bool _escapePressed = false;
  // The values this screen's own settings widgets reported; none until they do, and what no
  // widget reported never reaches the store.
  std::optional<int> Gfx, Zoom;
  std::optional<bool> MusicOn, Soundfx;
  bool joyReported = false;
  // The button "Play" shows the chosen level; Back on a pad selects this one on the main menu.
  ck::Handle<ck::ui::Button> startButton, exitButton;

  void OnClickLevel(int level) { SetLevel(level); }
  void OnClickNext();
  void OnClickPrev();
  void OnClickStart();
  void OnClickStartTutorial();
  void OnClickSettings();
  void OnClickHighScore();
  void OnClickCredits();
  void OnClickMainMenu();
  void OnClickSaveSettings();
  void OnClickHtml();
  void OnClickExit();
  void OnClickCustomMap();
  void OnClickGfx(int selected) { Gfx = selected; }
  void OnZoom(float value) { Zoom = static_cast<int>(value); }
  void OnMusic(bool value) { MusicOn = value; }
  void OnSfx(bool value) { Soundfx = value; }
  void OnJoy(float /*value*/) {}
  void SaveSettings();
  static bool ShowRating() { return false; }

  void SetLevel(int level);
  void UpdateArrows();

  void Start() override;
  void Update() override;
  std::string DebugName() const override { return "MenuScript"; }

  // The stored "MaxLevel" as the menu reads it: 1 when absent or below 1, at most the number of
  // built-in levels.
  static int StoredMaxLevel();
  // The stored web page of the makers ("WebPage"), empty by default; the button hides then.
  static std::string WebPage();
  // How long the star line tells what opens a padlocked level after a click on its card.
  static constexpr double kLockedNoteSeconds = 3.0;

 private:
  void ChangePanel(int step);
  void Swipe();
  void Escape();
  void LockedLevelClick();
  bool touching_ = false;
  std::string starTotal_;        // the star line as the menu wrote it
  double lockedNoteUntil_ = -1;  // while the star line tells a locked level's rule instead
};

// Sets the level buttons' locks, star pictures and labels from the stored progress when the menu
// starts.
class MainSetup : public ck::Behaviour {
 public:
  std::vector<ck::Handle<ck::ui::Button>> levelButton;  // the 20, in level order
  std::vector<std::string> SettingsName;                // "1" … "20"
  std::vector<std::string> SettingsValue;
  void Start() override;
  std::string DebugName() const override { return "MainSetup"; }
};

// Fades a panel in: shown, its opacity rising by `speed` a second up to 1.
class PanelFade : public ck::Behaviour {
 public:
  float speed = 2.0f;
  void Update() override;
  std::string DebugName() const override { return "PanelFade"; }
};

// A button that goes back to the main menu.
class LevelGUIScript : public ck::Behaviour {
 public:
  void ExitOnClick();
  std::string DebugName() const override { return "LevelGUIScript"; }
};

// The "Menu" scene.
void BuildMenuScene(ck::Scene& scene);
