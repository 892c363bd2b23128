#pragma once
// The on-screen joystick mode: four run-wide flags, replaced by the stored settings as soon as
// they load, plus a one-shot fire request from an on-screen button. The joystick regions
// themselves come with the player controls.
#include "engine/core/RunReset.h"

class VirtualJoystickRegion {
 public:
  static inline bool VJEnabled = true;  // a single on-screen joystick is in use
  static inline bool VJRight = true;    // that joystick is on the right-hand side
  static inline bool VJFollow = true;   // follow mode: keys and axes move the wizard
  static inline bool VJDual = true;     // two on-screen joysticks (move and turn)
  static inline bool Fire = false;      // one-shot fire request, taken by the next playing poll

  static void ResetStatics() {
    VJEnabled = VJRight = VJFollow = VJDual = true;
    Fire = false;
  }
  static inline ck::RunReset runReset_{"VirtualJoystickRegion", &VirtualJoystickRegion::ResetStatics};
};
