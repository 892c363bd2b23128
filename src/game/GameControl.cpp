#include "game/GameControl.h"

#include "engine/input/Input.h"
#include "game/VirtualJoystickRegion.h"

using ck::Input;

void GameControl::GetState(bool playing) {
  Space = Input::GetKey("space");
  Up = Input::GetKey("up");
  Down = Input::GetKey("down");
  Left = Input::GetKey("left");
  Right = Input::GetKey("right");
  StepLeft = Input::GetKey("q");
  StepRight = Input::GetKey("e");

  // A deflected stick or pad replaces all four arrow flags; exactly 0.1 does not count.
  const float h = Input::GetAxis("Horizontal");
  const float v = Input::GetAxis("Vertical");
  if (h > 0.1f || h < -0.1f || v > 0.1f || v < -0.1f) {
    Right = h > 0.1f;
    Left = h < -0.1f;
    Up = v > 0.1f;
    Down = v < -0.1f;
  }

  if (Input::GetButton("Fire2")) Space = true;
  if (Fire) Space = true;
  if (playing && VirtualJoystickRegion::Fire) {
    Space = true;
    VirtualJoystickRegion::Fire = false;
  }
}
