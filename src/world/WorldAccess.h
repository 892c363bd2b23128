#pragma once
// What scene building, the fog and the tile objects read from the running world state: the
// level's tile set, the scene root of the level, the grid and the wizard's position. The world
// state lives above this folder (game/MapState); it implements WorldAccess and attaches itself
// here, so the map, the screen and the tiles ask it without knowing it.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace ck {
struct Material;
}

class WorldAccess {
 public:
  // The world state's tile-set folder ("Tiles1"), or "" when there is no world state.
  virtual const std::string& Tiles() const = 0;
  // The scene root of the level's objects ("WorldMap"), or nullptr.
  virtual ck::GameObject* Root() const = 0;
  // The floor value of a cell in the world state's grid (0 without one).
  virtual int FloorValue(int x, int y) const = 0;
  // The wizard's ground-plane position (scene x, z); false when there is no wizard.
  virtual bool WizardPosition(ck::Vector2& out) const = 0;
  // The level start's default material (every shape of the map refers to it); none before.
  virtual std::shared_ptr<ck::Material> DefaultMaterial() const = 0;

  // The world the world folder reads: the attached one, else an empty world (no tiles, the
  // screen's root, nothing under foot, no wizard, no material).
  static const WorldAccess& Current();
  // The owner of the world state attaches it once; nullptr detaches.
  static void Attach(const WorldAccess* world);

 protected:
  ~WorldAccess() = default;
};

inline const std::string& WorldTiles() { return WorldAccess::Current().Tiles(); }
inline ck::GameObject* WorldRoot() { return WorldAccess::Current().Root(); }
inline int WorldFloorValue(int x, int y) { return WorldAccess::Current().FloorValue(x, y); }
inline bool WorldWizardPosition(ck::Vector2& out) { return WorldAccess::Current().WizardPosition(out); }
inline std::shared_ptr<ck::Material> WorldDefaultMaterial() { return WorldAccess::Current().DefaultMaterial(); }
