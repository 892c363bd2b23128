#pragma once
// Between two levels: the level-complete view, and the notice a level that cannot be played
// leaves on screen.
//
// When the wizard walks into the exit, the booking of the level (progression) keeps its result
// here; the play scene that starts the next level shows it first — stars earned this time and
// the best so far, score, gold, time — and holds the level start until the player goes on
// (Space, Return, a click or the pad's A). The game reads no play input meanwhile.
#include <string>

#include "engine/core/RunReset.h"
#include "engine/scene/GameObject.h"

struct LevelResult {
  bool pending = false;  // booked and not shown yet
  int level = 0;
  int stars = 0;  // earned this time, 0..3
  int best = 0;   // the best of every try, this one included
  int score = 0;
  int gold = 0;
  float seconds = 0;
};

class LevelCompleteView : public ck::Behaviour {
 public:
  // The result of the level booked last; the booking fills it, the view empties it.
  static inline LevelResult result;
  static void ResetStatics() { result = {}; }
  static inline ck::RunReset runReset_{"LevelCompleteView", &LevelCompleteView::ResetStatics};

  // Whether a view is up and waiting for the player; the level start holds while it is.
  static bool Waiting();

  // Shows the pending result, if there is one; false when there is nothing to show.
  bool ShowPending();
  bool showing() const { return showing_; }
  void Continue();

  void Update() override;
  void OnDestroy() override;
  std::string DebugName() const override { return "LevelCompleteView"; }

 private:
  bool showing_ = false;
  float shownFor_ = 0;
  bool padAHeld_ = true;
};

// Builds the view's canvas ("LevelComplete") in the active scene, hidden, with its behaviour.
LevelCompleteView* BuildLevelCompleteView();

// A message that stays on screen for a while over whatever scene comes next (the object
// survives scene changes): a level that cannot be played says so this way. A click or a key
// sends it away sooner.
void ShowNotice(const std::string& title, const std::string& line, float seconds = 8.0f);
// The notice's texts, or empty when none is up (tests and the headless view read it).
std::string NoticeText();
