#pragma once
// What scene building and the tile objects read from the running world state: the level's
// tile set, the scene root of the level, the grid and the wizard's position.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

// The world state's tile-set folder ("Tiles1"), or "" when there is no world state.
const std::string& WorldTiles();
// The scene root of the level's objects ("WorldMap"), or nullptr.
ck::GameObject* WorldRoot();
// The floor value of a cell in the world state's grid (0 without one).
int WorldFloorValue(int x, int y);
// The wizard's ground-plane position (scene x, z); false when there is no wizard.
bool WorldWizardPosition(ck::Vector2& out);

namespace ck {
struct Material;
}
// The level start's default material (every shape of the map refers to it); none before.
std::shared_ptr<ck::Material> WorldDefaultMaterial();
