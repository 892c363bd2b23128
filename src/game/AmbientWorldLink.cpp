/*
 * Answers the ambient effects from the MapState it refers to, which must outlive it; without a
 * wizard, object queries give null and hits and thunder do nothing.
 */
#include "game/AmbientWorldLink.h"

#include "game/MapState.h"
#include "game/Wizard.h"

ck::GameObject* AmbientWorldLink::WizardObject() const { return world_._wizard ? world_._wizard->_go.get() : nullptr; }

int AmbientWorldLink::LifePoints() const { return world_._lv; }

void AmbientWorldLink::HitWizard(int pain) {
  if (world_._wizard) world_._wizard->Hit(pain);
}

void AmbientWorldLink::Thunder() {
  if (world_._wizard) world_._wizard->Thunder();
}

ck::GameObject* AmbientWorldLink::DestinationMarker() const {
  return world_._wizard ? world_._wizard->m_DestPrefab.get() : nullptr;
}
