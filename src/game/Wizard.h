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
#include "world/tileType.h"

namespace ck {
class CharacterController;
}
class FirstPersonController;

class Wizard {
 public:
  Wizard();

  std::string horizontalAxisName = "Mouse X";
  std::string horizontalAxisName2 = "Horizontal";
  std::string verticalAxisName = "Vertical";
  ck::Handle<ck::GameObject> _go;
  ck::Transform* _trans = nullptr;  // the transform of _go (valid while _go is)
  ck::Vector2 mapPosition{0, 0};      // scene x, z during play; tile units at the start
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

  // Sounds, each played once when sound effects are on.
  void Hit(int pain);
  void CloseDoorSound();
  void FireSound();
  void StarSound();
  void PickupSound();
  void TeleportSound();
  void DeadSound();
  void PlatformSound();
  void Thunder();
  void Roar();

 private:
  void PlayOnce(const std::shared_ptr<ck::AudioClip>& clip, float volume = 1.0f);
};
