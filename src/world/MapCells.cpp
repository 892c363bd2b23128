// Cell changes during play: an item appears or is taken, a dropped key grows into view,
// force fields and webs are shot away; and the fog's pace over the registry.
#include <algorithm>

#include "world/GameScreen.h"
#include "world/Level.h"
#include "world/Map.h"
#include "world/MapTile.h"
#include "world/TileType.h"
#include "world/WebBurn.h"
#include "world/WorldAccess.h"

using ck::GameObject;
using ck::Vector3;

// Rebuilds the item of the cell at px, py from the level's present value, so a caller changes the
// level first, as DestroyForce does. The old item goes even when no level is set. A value that is
// neither item nor key leaves the cell empty.
void Map::Update(int px, int py) {
  const int x = GameScreen::WorldToCell(px), y = GameScreen::WorldToCell(py);
  MapTile* tile = GetTile(x, y);
  if (tile) tile->DestroyItem();
  if (!_level) return;
  const int floorHeight = _level->GetFloorValue(x, y);
  const int t = _level->GetConvertedValue(x, y);
  if (!tile) return;
  if (IsItemKind(t)) {
    GameObject* item = GetItem(static_cast<tileType>(t), floorHeight, x, y);
    tile->item = item;
  } else if (IsKeyKind(t)) {
    if (!_itemsToUpdate) _itemsToUpdate = std::make_unique<std::vector<MapTile*>>();
    GameObject* item = GetItem(static_cast<tileType>(t), floorHeight, x, y);
    // A key starts at a hundredth of full size with a target of 1 on each axis; UpdateSize closes
    // the gap.
    tile->destsizex = tile->destsizey = tile->destsizez = 1;
    if (item) item->transform().SetLocalScale(Vector3(0.01f));
    auto& list = *_itemsToUpdate;
    // Matched by cell address and erased before the push, so a cell is listed once and grows at
    // single speed.
    auto same = std::find_if(list.begin(), list.end(), [&](MapTile* m) { return m->x == tile->x && m->y == tile->y; });
    if (same != list.end()) list.erase(same);
    list.push_back(tile);
    tile->item = item;
  }
}

// Works like Update, but places the existing object DropItem and hides the old item where Update
// destroys it.
void Map::UpdatePickUp(int px, int py, GameObject* DropItem) {
  const int x = GameScreen::WorldToCell(px), y = GameScreen::WorldToCell(py);
  MapTile* tile = GetTile(x, y);
  // Copied before HideItem empties tile->item. The hidden object still exists, so the dropped key
  // can take over its position below.
  ObjRef oldItem = tile ? tile->item : ObjRef();
  if (tile) tile->HideItem();
  if (!_level) return;
  const int floorHeight = _level->GetFloorValue(x, y);
  const int t = _level->GetConvertedValue(x, y);
  if (!tile) return;
  if (IsItemKind(t)) {
    tile->item = GetItemWithObject(floorHeight, x, y, DropItem);
  } else if (IsKeyKind(t)) {
    if (!_itemsToUpdate) _itemsToUpdate = std::make_unique<std::vector<MapTile*>>();
    // Without a DropItem the key cell stays empty, its old item already hidden.
    if (!DropItem) return;
    if (GameObject* old = oldItem.get()) DropItem->transform().SetPosition(old->transform().position());
    tile->destsizex = tile->destsizey = tile->destsizez = 1;
    DropItem->transform().SetLocalScale(Vector3(0.01f));
    DropItem->SetActive(true);
    auto& list = *_itemsToUpdate;
    auto same = std::find_if(list.begin(), list.end(), [&](MapTile* m) { return m->x == tile->x && m->y == tile->y; });
    if (same != list.end()) list.erase(same);
    list.push_back(tile);
    tile->SetItem("Key", DropItem, x, y);
  }
}

// Adds 0.01 per axis on each call, so a key going from 0.01 to 1 needs about a hundred calls
// before it leaves the list.
void Map::UpdateSize() {
  if (!_itemsToUpdate || _itemsToUpdate->empty()) return;
  auto& list = *_itemsToUpdate;
  // Walks backwards so that erasing entry i does not shift the entries still to be visited.
  for (size_t i = list.size(); i-- > 0;) {
    MapTile* tile = list[i];
    GameObject* item = tile->item.get();
    if (!item) {
      // The item went away while growing (taken again, or its cell was rebuilt).
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    Vector3 s = item->transform().localScale();
    if (s.x < tile->destsizex) s.x += 0.01f;
    if (s.y < tile->destsizey) s.y += 0.01f;
    if (s.z < tile->destsizez) s.z += 0.01f;
    item->transform().SetLocalScale(s);
    if (s.x >= tile->destsizex && s.y >= tile->destsizey && s.z >= tile->destsizez)
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void Map::DeactiveForce(int px, int py) {
  if (MapTile* tile = GetTile(GameScreen::WorldToCell(px), GameScreen::WorldToCell(py)))
    tile->setItemColour(ck::Color(1, 0, 0, 1));
}

bool Map::DestroyForce(int px, int py) {
  if (!_level) return false;
  const int x = GameScreen::WorldToCell(px), y = GameScreen::WorldToCell(py);
  if (_level->GetConvertedValue(x, y) != static_cast<int>(tileType::ForceField)) return false;
  const int f = _level->GetFloorValue(x, y);
  // Must come before Update, which reads the cell back and would otherwise still find the force
  // field. A floor value of 2 writes 1, any other writes 0.
  _level->SetValue(x, y, f == 2 ? 1 : 0, 0);
  if (MapTile* tile = GetTile(x, y)) tile->destroy();
  Update(px, py);
  return true;
}

// Returns true whenever the cell held an item, also on the hit that removes it. FadeItem returns
// true for the first four hits, which only mark the web; the fifth hides it and writes 1 to the
// world block.
bool Map::DestroyWeb(int px, int py, int /*currentFloor*/) {
  MapTile* tile = GetTile(GameScreen::WorldToCell(px), GameScreen::WorldToCell(py));
  if (!tile || !tile->item) return false;
  if (!tile->FadeItem()) {
    wputworldblock(px, py, 1);
  } else if (ck::GameObject* item = tile->item.get()) {
    // Each hit shows: the web shudders, glows and chars a little more.
    ck::GameObject* model = item->FindDeep("WebModel");
    WebBurn::On(model ? *model : *item).Hit();
  }
  return true;
}

// ---------------------------------------------------------------- fog

void Map::ApplyFog() {
  // Counts in a cycle of six calls: 4 and 5 do the work, 6 resets to 0 and the others pass.
  const int c = ++_applyFogCounter;
  if (c >= 6) {
    _applyFogCounter = 0;
    return;
  }
  if (c < 4 || !fogCulling) return;
  ck::Vector2 wiz;
  if (!WorldWizardPosition(wiz)) return;
  // Half of the tiles on the fourth frame, the other half on the fifth. A tile whose band has
  // not changed is left as it is without looking further (most tiles, on most frames).
  const size_t n = _order.size();
  for (size_t i = c == 4 ? 0 : 1; i < n; i += 2) {
    MapTile* t = _order[i];
    if (!t) continue;
    const int d = GameScreen::TruncatedDistance(wiz, ck::Vector2(t->Actx, t->Acty));
    // A distance of 30 is near, 31 to 60 middle, 61 and up far. A new tile holds kNotEvaluated,
    // which equals no band, so its first pass always switches it.
    const int16_t band = d > 60 ? MapTile::kFar : d > 30 ? MapTile::kMiddle : MapTile::kNear;
    if (band == t->fogactive || !t->go) continue;
    if (band == MapTile::kFar)
      t->setInvisible2();
    else if (band == MapTile::kMiddle)
      t->setInvisible();
    else
      t->setVisible();
  }
}
