#pragma once
// The per-tick input flags, polled by the game-mode step (not while a level loads).
//
// The keyboard: arrows (or WASD) turn and walk, Q and E step sideways, space fires, shift
// runs. A game pad: the left stick walks and steps sideways, the right stick turns, the d-pad
// turns and walks like the arrows, A, B or the right trigger fire, a press on the left stick
// (or the left shoulder) runs. The pad's sticks are analog: their deflection is in the
// *Amount fields, which scale the move the flags give.

#include "engine/core/RunReset.h"

class GameControl {
 public:
  bool Space = false;  // space, "Fire2", the on-screen fire button, or a one-shot fire request
  bool Fire = false;   // the on-screen fire button is held (set by the button behaviour)
  bool Up = false, Down = false, Left = false, Right = false;
  bool StepLeft = false, StepRight = false;  // Q and E
  bool Run = false;                          // shift held, or the pad's run button, or its stick pushed past half way
  // How far each move goes, 0..1: 1 for keys, a stick's deflection when a stick set the flag.
  float TurnAmount = 1, ForwardAmount = 1, SideAmount = 1;

  // Refreshes the flags from the keys, the input axes, the pad and the fire flags.
  void GetState(bool playing);

  // Left-click fires while the pointer is captured for mouse look; the click that captures it
  // does not (it arms the mouse once released).
  static inline bool mouseFireArmed = false;
  static void ResetStatics() { mouseFireArmed = false; }
  static inline ck::RunReset runReset_{"GameControl", &GameControl::ResetStatics};
};
