#pragma once
// The custom map handed to the level start: the level text of the player's own map, played as
// level 100.
#include <string>

#include "engine/core/RunReset.h"

class SettingsScript {
 public:
  static inline std::string CustomMap;
  static void ResetStatics() { CustomMap.clear(); }
  static inline ck::RunReset runReset_{"SettingsScript", &SettingsScript::ResetStatics};
};
