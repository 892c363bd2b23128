#pragma once
// The player character. A plain object owned by the world state and kept across levels; its
// body in the scene is the object "Wizard" (a capsule with a character controller, the eye
// camera, the light he carries and his hands and staff in view), moved and turned by the
// first-person controller kit from three virtual axes.
#include <memory>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "world/TileType.h"

namespace ck {
class CharacterController;
}
class FirstPersonController;
class MapState;

class Wizard {
 public:
  // The world state he plays in (his life points, the map and the level's counters).
  explicit Wizard(MapState& world);
  Wizard(const Wizard&) = delete;
  Wizard& operator=(const Wizard&) = delete;
  MapState& world() const { return _world; }

  std::string horizontalAxisName = "Mouse X";
  std::string horizontalAxisName2 = "Horizontal";
  std::string verticalAxisName = "Vertical";
  ck::Handle<ck::GameObject> _go;
  ck::Transform* _trans = nullptr;     // the transform of _go (valid while _go is)
  ck::Vector2 mapPosition{0, 0};       // scene x, z during play; tile units at the start
  ck::Vector2 StartMapPosition{0, 0};  // tile units
  int height = 100;
  ck::CharacterController* _control = nullptr;
  FirstPersonController* _fps = nullptr;
  tileType ko = tileType::Floor1;
  ck::Color ko_colour = ck::Color::White();
  int kx = 0, ky = 0;
  int kx1 = 0, ky1 = 0;
  ck::Handle<ck::GameObject> _pickUpItem;
  ck::Vector3 direction{0, 0, 0};
  int _teleported = 0;
  int _pickeupkey = 0;
  ck::Handle<ck::AudioSource> _audio;
  std::shared_ptr<ck::AudioClip> _hit, _door, _plat, _fire, _star, _pickup, _tele, _dead, _thunder, _roar;
  std::shared_ptr<ck::AudioClip> _burn;   // a web a fireball hits
  std::shared_ptr<ck::AudioClip> _lever;  // a floor lever thrown
  ck::Handle<ck::GameObject> m_DestPrefab;
  int _roarCount = 0;

  // At every level start: no held item; the scene object "Wizard" and its parts. Throws
  // MissingObject when the scene has no "Wizard".
  void ResetValues();
  // The start position in tile units.
  void SetStart(const ck::Vector2& start);
  // Puts the scene object at mapPosition (tile units).
  void Draw();
  void DrawWizard(float x, float y);
  ck::Vector2 mapCenterPosition() const { return mapPosition; }

  // One tick while playing, from the player input step. move = (turn, forward-back,
  // sideways): -1..1 each (-1 turns left, moves forward, steps left). Reads the body's place
  // back, catches a fall out of the maze, counts the cool-downs down, drives the kit from the
  // keys when no on-screen stick does, and carries on a door that is opening.
  void Update(const ck::Vector3& move);
  // Sets the kit's three virtual axes: turn = x * speed, forward = y * speed, sideways =
  // z * speed.
  void UpdateMovement(float x, float y, float z, float speed);
  // Per rendered frame: the on-screen sticks of the joystick mode drive the kit.
  void UpdateMove();
  // Whether the keys, pad and axes move the wizard (the follow mode, or no on-screen stick),
  // rather than the on-screen sticks.
  static bool KeysMove();
  // The kit while the body exists (the parts' pointers are good only as long as it does).
  FirstPersonController* Kit() const { return _go ? _fps : nullptr; }
  // The scene height below which the wizard has fallen out of the maze.
  static constexpr float kFallHeight = -10.0f;

  // ---- the map: pickups, keys, doors, teleporters, switches and the exit. Positions are
  // world units (the cell times 16); ReachedExit takes the cell itself.
  // The level ends (the next tick books it) when the cell is the exit and the level is the
  // game's level.
  void ReachedExit(int x, int y);
  // Gold, stars, bottles: what lies in the cell.
  void PickUpItem(const ck::Vector2& Pos);
  // Keys and switches.
  void PickUpKey(const ck::Vector2& Pos);
  // The key swap with the cell's key of this kind (also the hand-outs of the "W" and "S" levels).
  void PickUpKeyItem(const ck::Vector2& Pos, tileType kind);
  // A door contact; without a position the door at (kx, ky) starts to open.
  void OpenDoor(const ck::Vector2& Pos);
  void OpenDoor();
  // A fire trigger was hit: the door it links to starts to open.
  void PickUpKey2(const ck::Vector2& Pos);
  // One step of the opening door at (kx, ky); now finishes it at once.
  void CloseDoor(bool now, bool alternative = false);
  void Teleport(const ck::Vector2& Pos);
  void TeleportEnd(const ck::Vector2& Pos);
  void SetUpDown(int destx, int desty, tileType kind);
  void SetPlatforms(int destx, int desty, int value);
  void SetPlatform(int destx, int desty, int floorHeight);
  void CreateDest(int x, int y);

  // Life points lost to a monster, a shot, fire or the clock; the hit sound.
  void Hit(int pain);
  // Sounds, each played once when sound effects are on.
  void CloseDoorSound();
  void FireSound();
  void StarSound();
  void PickupSound();
  void TeleportSound();
  void DeadSound();
  void PlatformSound();
  void BurnSound();
  void LeverSound();
  void Thunder();
  void Roar();

 private:
  MapState& _world;
  void PlayOnce(const std::shared_ptr<ck::AudioClip>& clip, float volume = 1.0f);
};
