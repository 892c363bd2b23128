#pragma once
// What the ambient effects need to know of the run they decorate: the wizard's body, his life
// points and the marker over the door his key opens, and two things they may do to him (a
// burn, the thunder). The play scene installs the game's answer while it runs; without one the
// effects that need the wizard simply do nothing.
#include "engine/core/Random.h"
#include "engine/core/RunReset.h"

namespace ck {
class GameObject;
}

class AmbientWorld {
 public:
  virtual ~AmbientWorld() = default;
  // The wizard's body, or nullptr while the world state has no wizard.
  virtual ck::GameObject* WizardObject() const = 0;
  // The world state's life points.
  virtual int LifePoints() const = 0;
  // The wizard takes a hit of `pain` life points.
  virtual void HitWizard(int pain) = 0;
  // The wizard hears the thunder.
  virtual void Thunder() = 0;
  // The marker that taking a key puts over the door it opens (nullptr before the first key).
  virtual ck::GameObject* DestinationMarker() const = 0;

  // The installed world (nullptr when none).
  static AmbientWorld* Current() { return current_; }
  // Installs a world (nullptr takes it away); the caller keeps it alive while installed.
  static void Install(AmbientWorld* world) { current_ = world; }

 private:
  static inline AmbientWorld* current_ = nullptr;
  static inline ck::RunReset runReset_{"AmbientWorld", [] { current_ = nullptr; }};
};

// The effects' own random numbers (flicker noise, lightning), kept apart from the game's
// generator so decorations never change the rules' sequence.
ck::Random& EffectsRandom();
