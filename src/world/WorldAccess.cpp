#include "world/WorldAccess.h"

#include "game/LoadMap.h"
#include "game/MapState.h"
#include "game/Wizard.h"
#include "world/GameScreen.h"
#include "world/Level.h"

namespace {
const std::string kNoTiles;
}

const std::string& WorldTiles() { return MapLoad::gMapState ? MapLoad::gMapState->levelTiles : kNoTiles; }

ck::GameObject* WorldRoot() {
  if (MapLoad::gMapState && MapLoad::gMapState->_gameScreen)
    if (ck::GameObject* g = MapLoad::gMapState->_gameScreen->_World.get()) return g;
  return GameScreen::World.get();
}

int WorldFloorValue(int x, int y) {
  if (!MapLoad::gMapState || !MapLoad::gMapState->_level) return 0;
  return MapLoad::gMapState->_level->GetFloorValue(x, y);
}

bool WorldWizardPosition(ck::Vector2& out) {
  if (!MapLoad::gMapState || !MapLoad::gMapState->_wizard) return false;
  out = MapLoad::gMapState->_wizard->mapPosition;
  return true;
}

std::shared_ptr<ck::Material> WorldDefaultMaterial() { return LoadMap::_def; }
