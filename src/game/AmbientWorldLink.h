#pragma once
// The run as the ambient effects see it: the world state's wizard, life points, door marker,
// his hit and his thunder. The play scene's level start installs one while it runs.
#include "effects/AmbientWorld.h"

class MapState;

class AmbientWorldLink : public AmbientWorld {
 public:
  explicit AmbientWorldLink(MapState& world) : world_(world) {}
  ck::GameObject* WizardObject() const override;
  int LifePoints() const override;
  void HitWizard(int pain) override;
  void Thunder() override;
  ck::GameObject* DestinationMarker() const override;

 private:
  MapState& world_;
};
