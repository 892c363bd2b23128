#pragma once
// The flash a wizard fireball leaves where it bursts: a ball of fire that swells and fades in a
// third of a second, with a light that flares and dies. One per fireball, made on its first
// burst and reused.
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace ck {
class Light;
class MeshRenderer;
}  // namespace ck

class FireBurst : public ck::Behaviour {
 public:
  static constexpr float kLife = 0.35f;  // seconds

  // A hidden flash under the level's scene root, named "FireBurst" + two digits.
  static ck::GameObject* Create(int index);
  // Shows the flash at a world position; stronger fire bursts larger and brighter.
  void Play(const ck::Vector3& where, int power);
  void Update() override;
  bool playing() const { return _age >= 0.0f; }
  std::string DebugName() const override { return "FireBurst"; }

  ck::Handle<ck::MeshRenderer> _core, _halo;
  ck::Handle<ck::Light> _light;

 private:
  void Show(float t);
  float _age = -1.0f;
  float _size = 1.0f;
};
