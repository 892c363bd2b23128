// The running world state as the world folder reads it (world/WorldAccess.h): attached once at
// start-up, it answers from MapLoad::gMapState at the time of asking, so a world state made or
// dropped later (a new run, a test) is the one the map and the tiles see.
#include "world/WorldAccess.h"

#include "game/LoadMap.h"
#include "game/MapState.h"
#include "game/Wizard.h"
#include "world/GameScreen.h"
#include "world/Level.h"

namespace {

class RunWorld final : public WorldAccess {
 public:
  const std::string& Tiles() const override { return MapLoad::gMapState ? MapLoad::gMapState->levelTiles : none_; }
  ck::GameObject* Root() const override {
    if (MapLoad::gMapState && MapLoad::gMapState->_gameScreen)
      if (ck::GameObject* g = MapLoad::gMapState->_gameScreen->_World.get()) return g;
    return GameScreen::World.get();
  }
  int FloorValue(int x, int y) const override {
    if (!MapLoad::gMapState || !MapLoad::gMapState->_level) return 0;
    return MapLoad::gMapState->_level->GetFloorValue(x, y);
  }
  bool WizardPosition(ck::Vector2& out) const override {
    if (!MapLoad::gMapState || !MapLoad::gMapState->_wizard) return false;
    out = MapLoad::gMapState->_wizard->mapPosition;
    return true;
  }
  std::shared_ptr<ck::Material> DefaultMaterial() const override { return LoadMap::_def; }

 private:
  std::string none_;
};

}  // namespace

void AttachRunWorld() {
  static const RunWorld world;
  WorldAccess::Attach(&world);
}
