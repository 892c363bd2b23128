#pragma once
// The play scene's screen object. This header holds what every part of the game shares with
// it: the unit constants, the named cell colours, and the conversions between map positions
// and scene positions.
//
// Units: a cell is 1; a world unit 1/16 of a cell (the tile queries); a tile unit 1/32 of a
// cell (start positions, item placement); a scene unit 1/5 of a cell. Cell (x, y) is centred
// at scene (5x + 2.5, ·, 2.5 − 5y): scene x grows with the cell's x, scene z falls as y grows.
#include "engine/core/Math.h"

namespace ck {
class GameObject;
}

class GameScreen {
 public:
  // Tile units per cell.
  static inline int tileSize = 32;
  // Base movement step; monsters, fireballs and the wizard scale it.
  static inline float speed = 1.0f;
  // Base wait in ticks.
  static inline int stopWait = 20;
  // Height offset of the map-to-scene conversions.
  static constexpr float zoff = 0.03f;

  // Named cell colours (the colour file letters in brackets).
  static inline const ck::Color _upperCol{0.9f, 0.9f, 0.9f, 1};    // "W": lifts a ground cell one level
  static inline const ck::Color _upperCol3{0.8f, 0.8f, 0.8f, 1};
  static inline const ck::Color _upperCol2{0, 0.5f, 0.5f, 1};      // "A": lifts a raised cell one more
  static inline const ck::Color _upperCol4{0, 0.3f, 0.3f, 1};      // "C": lifts a raised cell two more
  static inline const ck::Color _darkred{0.5f, 0, 0, 1};           // "R"
  static inline const ck::Color _darkyellow{0.5f, 0.46078432f, 0.007843138f, 1};  // "Y"
  static inline const ck::Color _darkmagenta{0.5f, 0, 0.5f, 1};    // "M"
  static inline const ck::Color _darblue{0, 0, 0.5f, 1};           // "B"

  // Placing objects; a missing object makes these do nothing.
  // x and y in tile units, z a height.
  static void MoveObject2(ck::GameObject* object, float x, float y, float z);
  // x and y in tile units, height in spawn-height units (100 = ground).
  static void MoveWizard(ck::GameObject* object, float x, float y, float height);
  // x and y in scene units (the scene plane), z a floor level (1 = ground).
  static void MoveObject4(ck::GameObject* object, float x, float y, float z);

  // Map to scene positions.
  static ck::Vector3 ConvertFromMap2(float x, float y, float z);
  static ck::Vector3 ConvertFromMap(float x, float y, float z);
  static ck::Vector3 GetVector(float x, float y, float z);

  // Reads an object's position back: mapPosition := its local (x, z); height := its local
  // height as a spawn height (100 = ground), rounded half to even. Nothing for a missing object.
  static void SetMapPositon(const ck::GameObject* object, ck::Vector2& mapPosition, int& height);

  // The scene-plane position of a monster made at cell (x, y) with the usual offsets
  // (+0.05, −0.11), or the (+0.2, +0.2) of skulls and fire generators.
  static ck::Vector2 MonsterMapPosition(int x, int y, int height, bool skullOffsets);

  // The cell of a world position (16 per cell): 0 at or below 0, no upper clamp.
  static int WorldToCell(int p) { return p <= 0 ? 0 : p / 16; }
};
