#pragma once
// The behaviour of the settings screen (its part: game/menus/SettingsScreen.h) and of the
// custom-map scene.
//
// The custom map: the player's own level, drawn in the editor of the "CustomMap" scene and
// played as level 100, and the operations of that scene's buttons.
//
// CustomMap holds the layered level text of the built-in default map after
// LoadCustomMapDefault, and the level grid text (90 lines of 90 characters) after
// ConvertToPlayMap; the level start reads it as level grid text for level 100. The stored copy
// lives under "CustomMap". The editor's tile indices translate to level characters through a
// table of 27 pairs; indices up to maxTile read back as themselves.
//
// The operations are defined with the editor (src/editor/CustomMap.cpp); the level start only
// reads CustomMap.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/RunReset.h"
#include "game/menus/SettingsScreen.h"

class LevelEditor;

class SettingsScript : public SettingsScreen {
 public:
  static inline std::string CustomMap;
  static inline std::unique_ptr<std::map<int, std::string>> translate;
  static constexpr int maxTile = 19;
  // The size of the custom map's grid.
  static constexpr int kMapSize = 90;

  // The editor's own text of the map handed to play, so the editor comes back to exactly what
  // the player drew (digits, gold and candles included) after playing it; empty otherwise.
  static inline std::string editorMapInPlay;
  // Set when play of level 100 started from the editor: the end of the level leads back there.
  static inline bool playedFromEditor = false;

  // The editor of the custom-map scene, or none.
  LevelEditor* levelEdit = nullptr;

  static void CreateTranslation();
  // One level character (one UTF-8 character) -> the editor index as decimal text.
  static std::string ConvertToMapItem(std::string_view currentChar);
  // Level grid text -> the layered level text of layer 0.
  static std::string ConvertToMapString(std::string_view data);
  // Built-in level 90, as layered level text, into CustomMap.
  static void LoadCustomMapDefault();
  // A built-in level's text as the custom-map loader reads it (trailing white space removed
  // from every line, lines joined with line feeds).
  static std::string ReadBuiltInLevel(int level);
  // The level grid text of a 90 x 90 layer of editor indices (cell (x, y) at x * 90 + y), with
  // the force-field ends worked out.
  static std::string PlayMapText(const int* layer0);

  // One editor index -> one level character.
  std::string ConvertFromMap(int map) const;
  // True for the five force-field characters.
  bool IsForce(std::string_view mapChar) const;

  void ConvertToPlayMap();
  void PlayMap();
  void SaveCustomMapData();
  void LoadCustomMapData();
  void LoadCustomMapTutorialData();
  void LoadCustomMap();

  static void ResetStatics();
  static inline ck::RunReset runReset_{"SettingsScript", &SettingsScript::ResetStatics};
};
