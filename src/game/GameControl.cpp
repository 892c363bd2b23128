#include "game/GameControl.h"

#include <cmath>

#include "engine/input/Input.h"
#include "frontend/KeyBindings.h"
#include "frontend/VirtualJoystickRegion.h"

using ck::GamepadAxis;
using ck::GamepadButton;
using ck::Input;

namespace {
bool Deflected(float v) { return v > 0.1f || v < -0.1f; }
}  // namespace

void GameControl::GetState(bool playing) {
  // The player's bindings (the settings screen changes them; defaults: arrows or WASD, Q, E,
  // space, shift, the d-pad, A, the left shoulder). A key tapped between two ticks counts for
  // the next one, so a quick tap of fire still shoots.
  Space = KeyBindings::HeldThisTick(Action::Fire);
  Up = KeyBindings::HeldThisTick(Action::Forward);
  Down = KeyBindings::HeldThisTick(Action::Back);
  Left = KeyBindings::HeldThisTick(Action::TurnLeft);
  Right = KeyBindings::HeldThisTick(Action::TurnRight);
  StepLeft = KeyBindings::HeldThisTick(Action::StepLeft);
  StepRight = KeyBindings::HeldThisTick(Action::StepRight);
  TurnAmount = ForwardAmount = SideAmount = 1;

  // A deflected axis replaces all four arrow flags; exactly 0.1 does not count. The pad's
  // left stick is not part of it here: it walks and steps, see below.
  const float h = Input::GetKeyAxis("Horizontal");
  const float v = Input::GetKeyAxis("Vertical");
  if (Deflected(h) || Deflected(v)) {
    Right = h > 0.1f;
    Left = h < -0.1f;
    Up = v > 0.1f;
    Down = v < -0.1f;
  }

  // The pad's sticks, analog, where the keys leave a move free.
  if (Input::gamepadConnected()) {
    const float forward = -Input::GetGamepadStick(GamepadAxis::LeftY);
    const float side = Input::GetGamepadStick(GamepadAxis::LeftX);
    const float turn = Input::GetGamepadStick(GamepadAxis::RightX);
    if (!Up && !Down && Deflected(forward)) {
      Up = forward > 0;
      Down = forward < 0;
      ForwardAmount = std::fabs(forward);
    }
    if (!StepLeft && !StepRight && Deflected(side)) {
      StepRight = side > 0;
      StepLeft = side < 0;
      SideAmount = std::fabs(side);
    }
    if (!Left && !Right && Deflected(turn)) {
      Right = turn > 0;
      Left = turn < 0;
      TurnAmount = std::fabs(turn);
    }
    if (Input::GetGamepadAxis(GamepadAxis::TriggerRight) > 0.4f) Space = true;
    Run = Input::GetGamepadButton(GamepadButton::LeftStick) || std::hypot(forward, side) > 0.5f;
  } else {
    Run = false;
  }
  if (KeyBindings::HeldThisTick(Action::Run)) Run = true;

  if (Input::GetButton("Fire2") || Input::GetButtonDownTick("Fire2")) Space = true;
  if (Fire) Space = true;
  if (playing && VirtualJoystickRegion::Fire) {
    Space = true;
    VirtualJoystickRegion::Fire = false;
  }

  // The mouse fires while it looks around.
  if (Input::cursorLocked()) {
    if (mouseFireArmed && (Input::GetMouseButton(0) || Input::GetKeyDownTick("mouse 0"))) Space = true;
    if (!Input::GetMouseButton(0)) mouseFireArmed = true;
  } else {
    mouseFireArmed = false;
  }
}
