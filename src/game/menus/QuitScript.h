#pragma once
// The quit panel of the play scene and the rating prompt.
//
// Escape (or the pad's Start) and the application going to the background open the quit panel
// while a level is played; the game pauses. "Keep playing" (or Escape again) resumes; "Leave"
// ends the level at once and the game goes on as after a death (high-score entry or menu).
#include "engine/scene/GameObject.h"

class QuitScript : public ck::Behaviour {
 public:
  ck::Handle<ck::GameObject> panel;
  ck::Handle<ck::GameObject> noButton;  // selected when the panel opens

  void OpenQuitPanel();
  void OnClickNo();
  void OnClickYes();
  // The on-screen fire button's press.
  void FireButtonPress();

  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  std::string DebugName() const override { return "QuitScript"; }

 private:
  bool Shown() const;
};

// The rating prompt: never shown while MenuScript::ShowRating answers false. Its answers store
// "Rated".
class RateScript : public ck::Behaviour {
 public:
  ck::Handle<ck::GameObject> panel;
  void OnClickRate();
  void OnClickNotNow();
  void OpenQuitNoThanks();
  void Start() override;
  std::string DebugName() const override { return "RateScript"; }
};

// The quit panel's and the rating prompt's canvas, in the play scene.
void BuildQuitPanel();
