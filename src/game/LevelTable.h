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
  std::vector<int> mapTerrain;          // 1 open terrain, 2 lava
  std::vector<int> mapWizLight;         // 1 the wizard carries the light
  std::vector<std::string> LevelType;   // 100 entries ("X3")
  std::vector<std::string> LevelTiles;  // 100 entries ("Tiles1")
  std::vector<std::string> LevelName;   // 100 entries: the rest of the row, "" when none

  // Parses the table text. A row: "level colour sky fog terrain wizlight type tiles"; the
  // colour is #RRGGBB or #RRGGBBAA; "-" leaves type or tiles empty; what follows the eight
  // columns is the level's name; a line that begins with '#' is a comment. Problems come back as messages naming the
  // line; good rows are kept.
  static LevelTable Parse(std::string_view text, std::vector<std::string>* problems = nullptr);
  // The table of the game ("Content/Levels/LevelTable"); empty when it cannot be read.
  static LevelTable LoadDefault();

  // Whether the table has a row for the level.
  bool Has(int level) const;

 private:
  std::vector<bool> present_;
};
