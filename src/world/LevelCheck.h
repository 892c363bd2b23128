#pragma once
// What the level tool reports about a level text: the parsed level as JSON, and the problems a
// level author wants to know about (texts that do not parse, doors no key opens, teleporters
// without a partner, switches without platforms, no start, no exit, floor on row 0).
#include <string>
#include <string_view>
#include <vector>

#include "world/LevelProof.h"

struct LevelFinding {
  enum class Severity { Error, Warning, Note };
  Severity severity;
  std::string message;
};

// The whole parse as one JSON object: start, cells, keys, spawns, links, colours. A text that
// does not parse (or a colour text that does not) gives {"error": "..."} and ok = false.
// custom: read as a custom map (and colour it as the level start does).
std::string DumpLevelJson(std::string_view levelText, const std::string* colourText, bool custom, bool& ok);

// The findings for a level text, errors first, then warnings. With its colour text (a colour
// file that does not parse is left out here; check it on its own) the start beside a coloured
// exit is checked too; a custom map is coloured as the level start does.
// With the level's goal (its type letter and target from the per-level table) the checker also
// proves the level: the exit reached by the game's walking rules and the three stars earnable;
// what the proof found comes back as notes, and the proof itself through proof when given.
std::vector<LevelFinding> CheckLevelText(std::string_view levelText, bool custom,
                                         const std::string* colourText = nullptr, const LevelGoal* goal = nullptr,
                                         LevelProof* proof = nullptr);
class Level;
// Warnings about the third kind of key and door, which no level character makes but a grid may
// hold: such a door never opens under the door rules (the game builds it as a sealed grille),
// and such a key opens no door. CheckLevelText includes them.
std::vector<LevelFinding> CheckThirdKindCells(Level& level);

// The findings for a colour text.
std::vector<LevelFinding> CheckColourText(std::string_view colourText);

// The level tool's answer for a text it cannot read or parse: {"error": "message"}.
std::string LevelToolError(const std::string& message);
