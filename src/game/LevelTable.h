#pragma once
// The per-level table of the play scene: level colour, skybox, fog mode, surroundings, the
// wizard's own light, level type and tile set, one row per level number. Designers keep it in
// content/levels/LevelTable.txt.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

struct LevelTable {
  std::vector<ck::Color> mapColours;
  std::vector<int> mapSkyBox;
  std::vector<int> mapFog;
  std::vector<int> mapTerrain;   // 1 open terrain, 2 lava
  std::vector<int> mapWizLight;  // 1 the wizard carries the light
  std::vector<std::string> LevelType;   // 100 entries ("X3")
  std::vector<std::string> LevelTiles;  // 100 entries ("Tiles1")

  // Parses the table text. Lines: "level colour sky fog terrain wizlight type tiles", '#'
  // starts a comment; the colour is #RRGGBB or #RRGGBBAA. Problems are returned as messages
  // naming the line; good lines are kept.
  static LevelTable Parse(std::string_view text, std::vector<std::string>* problems = nullptr);
  // The table of the game ("Content/Levels/LevelTable"); empty when it cannot be read.
  static LevelTable LoadDefault();

  // Rows present for a level: the numeric columns need an entry.
  bool Has(int level) const;
};
