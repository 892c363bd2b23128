#pragma once
// The two high-score screens: the table of the ten best ("HighScore") with its reset, and the
// name entry after a run that made the table ("NewHighScore").
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/UI.h"

namespace ck {
class Scene;
}

// Shows the ten lines "{place}) {name} = {score}" and resets the table.
class SetupHighScoreScript : public ck::Behaviour {
 public:
  std::vector<ck::Handle<ck::ui::Text>> HighScores;  // one line per slot
  ck::Handle<ck::ui::Text> NewHighScore;             // the run's score, where the screen has it
  ck::Handle<ck::GameObject> resetConfirm;           // "Clear the table?" before the reset

  void Start() override;
  void Refresh();
  void OnResetHighScore();
  std::string DebugName() const override { return "SetupHighScoreScript"; }
};

// The name entry. The score goes into the table exactly once, under the typed name: the screen
// keeps the game's entry object's name in step with the field, and its save asks the game host
// to add the entry (the host's step is the one place that adds it, also when Return confirms).
class NewHighScoreScript : public ck::Behaviour {
 public:
  ck::Handle<ck::ui::InputField> Name;
  ck::Handle<ck::ui::Text> HighScore;  // the run's score

  void Start() override;
  void Update() override;
  // The save button: name "UNK" when empty; the hidden name "Zub" unlocks every built-in level.
  void SaveHighScore();
  std::string DebugName() const override { return "NewHighScoreScript"; }

 private:
  bool saved_ = false;
  bool hostEnters_ = false;
  bool focusPending_ = false;  // the field waits for the keys held from play to be let go  // the game host waits in
                               // its name-entry mode and adds the score
};

void BuildHighScoreScene(ck::Scene& scene);
void BuildNewHighScoreScene(ck::Scene& scene);
