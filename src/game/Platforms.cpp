// Moving platforms: a switch queues one request per platform of its chain, and every tick the
// first request moves its platform one step of 4 (0.4 scene units) until it arrives. Only one
// platform moves at a time. While it moves its grid cell reads as moving (height 2); at the
// ends of its travel the cell is the upper level (height 1) or the ground (height 0), so the
// walking rules see where it stands. The platform's body moves with its deck, so the wizard
// standing on it rides along.
#include <algorithm>

#include "engine/scene/Object.h"
#include "game/FloatRules.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "world/Level.h"
#include "world/Map.h"
#include "world/MapTile.h"
#include "world/TileType.h"

using ck::GameObject;
using ck::Vector3;

namespace {

Map* CurrentMap() {
  MapState* s = MapLoad::gMapState.get();
  return s ? s->_map.get() : nullptr;
}

bool SameCell(const MapTile* a, const MapTile* b) { return a && b && a->x == b->x && a->y == b->y; }

void PlaceAt(const ObjRef& part, float y) {
  if (GameObject* g = part.get()) {
    const Vector3 p = g->transform().localPosition();
    g->transform().SetLocalPosition(Vector3(p.x, y, p.z));
  }
}

// Guard rails on the sides of a platform that would drop a rider to the ground: up while the
// platform stands more than half way up, down below that, so it is walked onto freely from the
// ground and ridden without walking off its open sides. A side toward a raised floor stays open.
void ShowRails(MapTile& tile, float h, Level& level) {
  const bool up = h < static_cast<float>(PlatformerGame::platLow + PlatformerGame::platHigh) * 0.5f;
  const int x = FloatRules::TruncToInt(tile.x), y = FloatRules::TruncToInt(tile.y);
  struct Side {
    const char* name;
    int dx, dy;
  };
  static constexpr Side kSides[] = {{"RailN", 0, -1}, {"RailE", 1, 0}, {"RailS", 0, 1}, {"RailW", -1, 0}};
  for (const Side& s : kSides) {
    const bool show = up && level.GetFloorValue(x + s.dx, y + s.dy) < 2;
    for (const ObjRef* part : {&tile.goPlat, &tile.goPlatColl})
      if (GameObject* g = part->get())
        if (GameObject* rail = g->FindChild(s.name); rail && rail->activeSelf() != show) rail->SetActive(show);
  }
}

}  // namespace

void MapState::AddPlatform(const platformMove& request) {
  if (!_map) throw ck::MissingObject("the map");
  auto& queue = _map->platformToMove;
  for (const platformMove& r : queue)
    if (SameCell(r.item, request.item) && r.newHeight == request.newHeight) return;
  queue.erase(
      std::remove_if(queue.begin(), queue.end(), [&](const platformMove& r) { return SameCell(r.item, request.item); }),
      queue.end());
  queue.push_back(request);
}

void PlatformerGame::MovePlatforms() {
  Map* map = CurrentMap();
  if (!map || map->platformToMove.empty()) return;
  platformMove& r = map->platformToMove.front();
  if (!r.item) throw ck::MissingObject("the platform's tile");
  if (!r.playSound) {
    r.playSound = true;
    if (MapState* s = MapLoad::gMapState.get(); s && s->_wizard) s->_wizard->PlatformSound();
  }

  // Where the platform stands now, read back from the scene.
  GameObject* plat = r.item->goPlat.get();
  if (!plat) throw ck::MissingObject("the platform's deck \"Plat\"");
  int h = FloatRules::TruncToInt(plat->transform().localPosition().y * -10.0f);
  if (h > platHigh)
    h = platHigh;
  else if (h <= 4)
    h = platLow;
  r.currentHeight = h;

  if (h == r.newHeight) {
    const int x = FloatRules::TruncToInt(r.item->x), y = FloatRules::TruncToInt(r.item->y);
    SetPFFloorHeight(h, x, y);
    map->platformToMove.erase(map->platformToMove.begin());
    return;
  }
  int next = h;
  if (h < r.newHeight)
    next = h >= 46 ? platHigh : h + 4;  // lowering
  else
    next = h <= 9 ? platLow : h - 4;  // raising
  r.currentHeight = next;
  SetPlatformHeight(static_cast<float>(next), r.item);
}

void PlatformerGame::SetPlatformHeight(float h, MapTile* item) {
  if (!item) throw ck::MissingObject("the platform's tile");
  const float y = h / -10.0f;
  PlaceAt(item->goPlat, y);
  PlaceAt(item->goPlatColl, y);
  Map* map = CurrentMap();
  if (!map || !map->_level) throw ck::MissingObject("the level grid");
  const int x = FloatRules::TruncToInt(item->x), cy = FloatRules::TruncToInt(item->y);
  map->_level->SetValue(x, cy, ToCode(tileType::Platform), 2);  // moving
  ShowRails(*item, h, *map->_level);
  if (h == static_cast<float>(platHigh)) SetPFFloorHeight(platHigh, x, cy);
  if (h == static_cast<float>(platLow)) SetPFFloorHeight(platLow, x, cy);
}

void PlatformerGame::SetPFFloorHeight(int h, int x, int y) {
  if (IsPlatformInList(static_cast<float>(x), static_cast<float>(y))) return;
  Map* map = CurrentMap();
  if (!map || !map->_level) throw ck::MissingObject("the level grid");
  if (h == platLow)
    map->_level->SetValue(x, y, ToCode(tileType::Platform), 1);
  else if (h == platHigh)
    map->_level->SetValue(x, y, ToCode(tileType::Platform), 0);
}

bool PlatformerGame::IsPlatformInList(float x, float y) {
  Map* map = CurrentMap();
  if (!map) return false;
  const auto& queue = map->platformToMove;
  for (size_t i = 1; i < queue.size(); ++i)
    if (queue[i].item && queue[i].item->x == x && queue[i].item->y == y) return true;
  return false;
}
