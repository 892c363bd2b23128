#pragma once
// The custom map handed to the level start: the level text of the player's own map, played as
// level 100.
#include <string>

class SettingsScript {
 public:
  static inline std::string CustomMap;
};
