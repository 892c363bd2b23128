/*
 * Points the object's forward horizontally away from the wizard after the frame's updates, keeping
 * the old rotation when there is no wizard or no horizontal distance.
 */
#include "mobs/LookAtWiz.h"

#include "engine/core/Math.h"
#include "mobs/MobWorld.h"

void LookAtWiz::LateUpdate() {
  ck::GameObject* wizard = _world ? _world->WizardBody() : nullptr;
  if (!wizard) return;
  const ck::Vector3 self = transform().position();
  const ck::Vector3 wiz = wizard->transform().position();
  const ck::Vector3 away(self.x - wiz.x, 0, self.z - wiz.z);
  if (away.x == 0 && away.z == 0) return;  // standing on it: no way to face
  transform().SetRotation(ck::LookRotation(away, ck::Vector3(0, 1, 0)));
}
