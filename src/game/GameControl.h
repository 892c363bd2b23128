#pragma once
// The per-tick input flags, polled by the game-mode step (not while a level loads).

class GameControl {
 public:
  bool Space = false;  // space, "Fire2", the on-screen fire button, or a one-shot fire request
  bool Fire = false;   // the on-screen fire button is held (set by the button behaviour)
  bool Up = false, Down = false, Left = false, Right = false;
  bool StepLeft = false, StepRight = false;  // Q and E

  // Refreshes the flags from the keys, the input axes and the fire flags.
  void GetState(bool playing);
};
