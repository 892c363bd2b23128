/*
 * Gives tile kinds their names and sorts them into items and keys. The functions take a plain
 * integer tile code and keep no state; a code outside the known kinds gets an empty name and
 * belongs to neither group.
 */
#include "world/TileType.h"

const char* TileTypeName(int code) {
  // Indexed by tile code, so the order must follow the tileType enum: code 4 is Gold, code 51 is
  // Door3.
  static const char* const names[kTileTypeCount] = {
      "Empty",
      "Floor1",
      "Floor2",
      "Exit",
      "Gold",
      "Stairs",
      "Bridge1",
      "Bridge2",
      "Bottle1",
      "Bottle2",
      "Bottle3",
      "AcidGenerator",
      "SpiderGenerator",
      "SkullGenerator",
      "KingSpiderGenerator",
      "KnightGenerator",
      "TinySkullGenerator",
      "LargeSkullGenerator",
      "CandleLight",
      "Web",
      "Key1",
      "Key2",
      "Door1",
      "Door2",
      "Teleporter",
      "ForceField",
      "Force1",
      "Force2",
      "Force3",
      "Force4",
      "Special1",
      "Special2",
      "Special3",
      "Walter",
      "Barrel",
      "SmallBox",
      "LargeBox",
      "Chest",
      "Down",
      "Up",
      "OpenDoor",
      "CloseDoor",
      "Platform",
      "FireGen",
      "Star",
      "Tree",
      "Ghost",
      "CandleOn",
      "CandleOff",
      "Boss",
      "Key3",
      "Door3",
  };
  // The height has to be taken off a cell code first: 1004, Gold at height 1, is past 51 and gives
  // an empty name.
  return code >= 0 && code < kTileTypeCount ? names[code] : "";
}

// KnightGenerator and the keys are left out, so they return false just as unknown codes do.
bool IsItemKind(int code) {
  switch (static_cast<tileType>(code)) {
    case tileType::Gold:
    case tileType::Bottle1:
    case tileType::Bottle2:
    case tileType::Bottle3:
    case tileType::AcidGenerator:
    case tileType::SpiderGenerator:
    case tileType::SkullGenerator:
    case tileType::KingSpiderGenerator:
    case tileType::TinySkullGenerator:
    case tileType::LargeSkullGenerator:
    case tileType::CandleLight:
    case tileType::Web:
    case tileType::Teleporter:
    case tileType::FireGen:
    case tileType::Star:
    case tileType::Ghost:
      return true;
    default:
      return false;
  }
}

bool IsKeyKind(int code) {
  return code == ToCode(tileType::Key1) || code == ToCode(tileType::Key2) || code == ToCode(tileType::Key3);
}
