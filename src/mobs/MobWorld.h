#pragma once
// What a monster reads from and tells the running world state. The world state lives above this
// folder (game/MapState implements MobWorld); every monster is handed it when it is made, so the
// monsters reach the wizard, the score, the kill count and each other without knowing the game.
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

class IMob;
class Map;

class MobWorld {
 public:
  // The wizard's ground-plane position (scene x, z); false while there is no wizard.
  virtual bool WizardPosition(ck::Vector2& out) const = 0;
  // The wizard's body in the scene (the turret skulls turn toward it; his sounds come from
  // it), or nullptr.
  virtual ck::GameObject* WizardBody() const = 0;
  // A blow or shot takes life points from the wizard (his hit sound plays).
  virtual void HurtWizard(int damage) = 0;
  // The same from a blow struck at this scene-plane point (x, z), so the view can show where it
  // came from.
  virtual void HurtWizardFrom(int damage, const ck::Vector2& /*from*/) { HurtWizard(damage); }
  // A monster roars as it strikes; the wizard hears it at most once per cool-down.
  virtual void WizardRoar() = 0;
  // A kill's score.
  virtual void AddScore(int points) = 0;
  // Counts a kill (and hands out the kill key of a "W" level).
  virtual void WizardKillMob() = 0;
  // Damage dealt to a boss.
  virtual void WizardShootBoss(int fire) = 0;
  // The running level's type letter ("W" keeps the dead where they fall).
  virtual const std::string& LevelType() const = 0;
  // The level's map (floor test, generator numbers, key layer), or nullptr.
  virtual Map* MobMap() const = 0;
  // The monster of a kind letter (A B K M N O Q S X) at an index of its list, or nullptr.
  virtual IMob* FindMob(char letter, int index) const = 0;

 protected:
  ~MobWorld() = default;
};
