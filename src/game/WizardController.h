#pragma once
// The behaviour on the wizard's scene object: it turns the trigger contacts of the body (the
// exit, items, keys, doors, teleporters, switches, light triggers) into calls on the wizard,
// tells the kit whether to play footsteps, and on a desktop captures the pointer for mouse
// look (a click captures it, the quit key lets it go).
#include <string>
#include <string_view>

#include "engine/core/RunReset.h"
#include "engine/scene/GameObject.h"

class Wizard;

class WizardController : public ck::Behaviour {
 public:
  // Lets only the first exit contact of a level count; set back by the level start when its
  // loading view goes, on death, and by the menus when a game starts.
  static inline bool Exited = false;

  // What a contact asks of the wizard. Positions of the calls are the cell times 16.
  enum class Call { None, ReachedExit, PickUpItem, PickUpKey, OpenDoor, Teleport, TriggerLight };
  struct Contact {
    Call call = Call::None;
    int x = 0, y = 0;  // the cell
  };
  // The dispatcher's table: touched object name N and its parent's name P. "Exit" counts only
  // while exited is false.
  static Contact Classify(std::string_view N, std::string_view P, bool exited);
  // x from characters 0-1 of name, y from characters 2-3; each 0 when it does not parse.
  static void GetCoor(std::string_view name, int& x, int& y);

  // A trigger contact began with the object touched.
  void OnTouched(ck::GameObject& touched);
  void OnTriggerEnter(ck::Collider& other) override;
  void OnEnable() override;
  void Update() override;
  std::string DebugName() const override { return "WizardController"; }

  static void ResetStatics() { Exited = false; }
  static inline ck::RunReset runReset_{"WizardController", &WizardController::ResetStatics};

 private:
  static void LightTrigger(ck::GameObject& touched);
  void UpdateMouseLook();
  bool footstepsTold_ = false;
};

// The fire button of the on-screen controls: when the kit reports the button pressed this
// frame the game's fire flag is set, when released it is cleared. With no name set it
// watches the button of the current joystick mode.
class ButtonHit : public ck::Behaviour {
 public:
  std::string buttonName;
  // "Button1" in the dual mode, "RButton1" in the right mode, else "LButton1".
  static std::string CurrentButtonName();
  void Update() override;
  std::string DebugName() const override { return "ButtonHit"; }
};

// The three on-screen layouts of the play scene under a canvas: "LeftJ" (stick "LJoy1" on
// the left, fire button "LButton1" on the right), "RightJ" (stick "RJoy1" on the right, fire
// "RButton1" on the left) and "DualJ" (move stick "Joy1" left, turn stick "Joy2" right, fire
// "Button1" above the turn stick). All three start hidden; the level start shows the one of
// the joystick mode.
struct JoystickLayouts {
  ck::GameObject* LeftJ = nullptr;
  ck::GameObject* RightJ = nullptr;
  ck::GameObject* DualJ = nullptr;
};
JoystickLayouts BuildJoystickLayouts(ck::GameObject* canvas);
