#pragma once
// Turns its object away from the wizard on every rendered frame, about the vertical only: the
// object's forward points from the wizard through it, so a world-space panel it carries (the
// health bars over the spider king and the boss) is read face on from wherever he stands.
#include "engine/scene/GameObject.h"

class MobWorld;

class LookAtWiz : public ck::Behaviour {
 public:
  // Where the wizard is found (set by the monster that owns the object).
  void Bind(MobWorld& world) { _world = &world; }
  void LateUpdate() override;
  std::string DebugName() const override { return "LookAtWiz"; }

 private:
  MobWorld* _world = nullptr;
};
