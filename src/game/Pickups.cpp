// The wizard's dealings with the map: gold, stars and bottles; the one key he carries and its
// swap with keys found on the map; the door a key opens and its opening over the ticks;
// teleporters; and the switches that send platforms up and down.
//
// Positions are world units (the cell times 16); the cell is that divided by 16.
#include <string>
#include <unordered_set>

#include "engine/scene/Object.h"
#include "game/FirstPersonController.h"
#include "game/FloatRules.h"
#include "game/MapState.h"
#include "game/Wizard.h"
#include "world/GameScreen.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/Map.h"
#include "world/MapTile.h"
#include "world/TileType.h"

using ck::GameObject;
using ck::Vector2;
using ck::Vector3;

namespace {

Map& TheMap(MapState& s) {
  if (!s._map) throw ck::MissingObject("the map");
  return *s._map;
}

Level& TheLevel(MapState& s) {
  Map& m = TheMap(s);
  if (!m._level) throw ck::MissingObject("the level grid");
  return *m._level;
}

int Px(const Vector2& Pos) { return FloatRules::TruncToInt(Pos.x); }
int Py(const Vector2& Pos) { return FloatRules::TruncToInt(Pos.y); }
int Cell(int p) { return GameScreen::WorldToCell(p); }

bool IsKey(tileType t) { return t == tileType::Key1 || t == tileType::Key2 || t == tileType::Key3; }
bool IsOpeningDoor(tileType t) { return t == tileType::Door1 || t == tileType::Door2 || t == tileType::Door3; }
bool IsDoorTile(int t) { return t == ToCode(tileType::Door1) || t == ToCode(tileType::Door2); }

bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Doors of these cell colours slide their leaves apart; the others swing them open.
bool SlidingColour(const ck::Color& c) {
  static const ck::Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
  static const ck::Color kGrey{0.5f, 0.5f, 0.5f, 1};
  return ColoursEqual(c, kYellow) || ColoursEqual(c, kGrey) || ColoursEqual(c, GameScreen::_darkred);
}

// A wall with no leaves sinks into the floor a little every tick.
void Sink(GameObject& go) {
  ck::Transform& t = go.transform();
  Vector3 s = t.localScale();
  s.z -= 0.04f;
  t.SetLocalScale(s);
  Vector3 p = t.localPosition();
  p.y -= 0.02f;
  t.SetLocalPosition(p);
}

// A wizard set down on a teleporter looks out of its cell: when the side ahead of him is not
// open (a partner in a dead end, say), he turns to the open side nearest his heading. A side is
// open when its cell is floor on the arrival cell's own level.
void FaceOpenSide(Wizard& wiz, Level& level, int x, int y) {
  GameObject* body = wiz._go.get();
  if (!body) return;
  const int floor = level.GetFloorValue(x, y);
  Vector3 ahead = body->transform().forward();
  ahead.y = 0;
  if (glm::length(ahead) < 1e-6f) ahead = Vector3(0, 0, 1);
  ahead = glm::normalize(ahead);
  // North is y - 1, which is +z in the scene; east is x + 1, +x.
  struct Side {
    int dx, dy;
    Vector3 dir;
  };
  static const Side kSides[] = {{0, -1, {0, 0, 1}}, {1, 0, {1, 0, 0}}, {0, 1, {0, 0, -1}}, {-1, 0, {-1, 0, 0}}};
  const Side* best = nullptr;
  float bestDot = -2.0f;
  for (const Side& s : kSides) {
    if (!Level::InGrid(x + s.dx, y + s.dy) || level.GetFloorValue(x + s.dx, y + s.dy) != floor) continue;
    const float d = glm::dot(ahead, s.dir);
    if (d > bestDot) bestDot = d, best = &s;
  }
  if (!best || bestDot >= 0.7071f) return;  // shut in, or already looking out of the cell
  body->transform().SetRotation(ck::LookRotation(best->dir, Vector3(0, 1, 0)));
  if (FirstPersonController* kit = wiz.Kit()) kit->TakeOverRotation();
}

}  // namespace

// ---------------------------------------------------------------- items

void Wizard::PickUpItem(const Vector2& Pos) {
  MapState& state = _world;
  Map& map = TheMap(_world);
  const int px = Px(Pos), py = Py(Pos);
  bool taken = true;
  switch (static_cast<tileType>(map.wgetworld(px, py))) {
    case tileType::Gold:
      state.WizardPickUpGold();
      PickupSound();
      state._score += 2;
      break;
    case tileType::Bottle1:
      PickupSound();
      state._lv += 15;  // no upper limit: a full flask is a reserve
      break;
    case tileType::Bottle3:
      PickupSound();
      state._firef += 1;
      break;
    case tileType::Star:
      // In a level whose stars are the ones left standing, none can be taken.
      taken = state.currentleveltype != "P";
      if (taken) {
        StarSound();
        state.WizardPickUpStar();
        state._score += 5;
      }
      break;
    default:
      taken = false;
      break;
  }
  if (!taken) return;
  map.wputworldblock(px, py, ToCode(tileType::Floor1));
  map.UpdatePickUp(px, py, nullptr);
}

// ---------------------------------------------------------------- keys and switches

void Wizard::PickUpKey(const Vector2& Pos) {
  Map& map = TheMap(_world);
  const int px = Px(Pos), py = Py(Pos);
  const tileType kind = static_cast<tileType>(map.wgetworld(px, py));
  if (IsKey(kind)) {
    // No key while a door opens, within the cool-down, or while a dropped key still grows.
    const bool growing = map._itemsToUpdate && !map._itemsToUpdate->empty();
    if (IsOpeningDoor(ko) || _pickeupkey != 0 || growing) return;
    _pickeupkey = 10;
    PickupSound();
    PickUpKeyItem(Pos, kind);
  } else if (kind == tileType::Down || kind == tileType::Up) {
    if (_pickeupkey != 0 || !map.platformToMove.empty()) return;
    _pickeupkey = 10;
    const int cx = Cell(px), cy = Cell(py);
    const int dx = map.keyx(cx, cy), dy = map.keyy(cx, cy);
    LeverSound();  // heard at once, before the platform starts
    SetUpDown(dx, dy, kind);
    SetPlatforms(dx, dy, kind == tileType::Down ? 1 : 2);
  }
}

void Wizard::PickUpKeyItem(const Vector2& Pos, tileType kind) {
  Map& map = TheMap(_world);
  const int px = Px(Pos), py = Py(Pos);
  const int cx = Cell(px), cy = Cell(py);
  const bool carrying = IsKey(ko);

  // The carried key and the one in the cell change places: object, colour, kind and link.
  GameObject* dropped = carrying ? _pickUpItem.get() : nullptr;
  MapTile* tile = map.GetTile(cx, cy);
  _pickUpItem = tile ? tile->item : ck::Handle<GameObject>();

  const ck::Color cellColour = map.CellColour(cx, cy);
  if (map._colour) map._colour->SetValue(cx, cy, ko_colour);
  ko_colour = cellColour;

  map.wputworldblock(px, py, ToCode(carrying ? ko : tileType::Floor1));
  ko = kind;
  map.UpdatePickUp(px, py, dropped);

  kx1 = kx;
  ky1 = ky;
  kx = map.keyx(cx, cy);
  ky = map.keyy(cx, cy);
  CreateDest(kx, ky);
  map.setkeyx(cx, cy, kx1);
  map.setkeyy(cx, cy, ky1);
}

void Wizard::CreateDest(int x, int y) {
  if (!m_DestPrefab) {
    GameObject* marker = GameScreen::CreateSprite2(0, 0, "Prefabs/MapIndicator", static_cast<float>(height));
    if (!marker) return;  // no marker in this content: the door is simply not shown
    marker->name = "MapIndicator";
    m_DestPrefab = marker;
  }
  GameObject* marker = m_DestPrefab.get();
  const Vector3 p = GameScreen::ConvertFromMap2((static_cast<float>(x) + 0.2f) / 6.25f,
                                                (static_cast<float>(y) + 0.2f) / 6.25f, -0.5f);
  const float level = static_cast<float>(TheLevel(_world).GetFloorValue2(x, y)) * 0.5f - 1.0f;
  GameScreen::MoveObject4(marker, p.x, p.y, level);
  marker->SetActive(true);
}

// ---------------------------------------------------------------- doors

void Wizard::OpenDoor(const Vector2& Pos) {
  const int cx = Cell(Px(Pos)), cy = Cell(Py(Pos));
  if (cx != kx || cy != ky) return;
  if (ko != tileType::Key1 && ko != tileType::Key2) return;  // a Key3 opens no door
  // He must stand on the door's own floor.
  const int doorFloor = TheLevel(_world).GetFloorValue(cx, cy) * 100;
  if (doorFloor != (height > 169 ? 200 : 100)) return;
  const GameObject* key = _pickUpItem.get();
  ko = key && EndsWith(key->name, "key_gold_2") ? tileType::Door2 : tileType::Door1;
  CloseDoorSound();
}

void Wizard::OpenDoor() {
  ko = tileType::Door1;
  CloseDoorSound();
}

void Wizard::PickUpKey2(const Vector2& Pos) {
  Map& map = TheMap(_world);
  const int cx = Cell(Px(Pos)), cy = Cell(Py(Pos));
  kx = map.keyx(cx, cy);
  ky = map.keyy(cx, cy);
  ko = tileType::Door1;
  CloseDoorSound();
}

void Wizard::CloseDoor(bool now, bool alternative) {
  if (kx == 0 && ky == 0) return;
  if (GameObject* marker = m_DestPrefab.get()) marker->SetActive(false);

  Map& map = TheMap(_world);
  Level& level = TheLevel(_world);
  const int t = level.GetConvertedValue(kx, ky);
  MapTile* tile = map.GetTile(kx, ky);
  if (!tile) throw ck::MissingObject("the door's tile");
  const ck::Color c = map.CellColour(kx, ky);
  const bool door = IsDoorTile(t);
  GameObject* leaf1 = tile->door1.get();
  GameObject* leaf2 = tile->door2.get();

  if (alternative || SlidingColour(c)) {
    // The leaves slide apart, the upper one up and the lower one down, a tenth a tick.
    if (!door || !leaf1) return;
    const float z = leaf1->transform().localPosition().z;
    if (z < 1.0f && !now) {
      leaf1->transform().SetLocalPosition(Vector3(0, 0, z + 0.1f));
      if (leaf2) {
        const float z2 = leaf2->transform().localPosition().z;
        leaf2->transform().SetLocalPosition(Vector3(0, 0, z2 - 0.1f));
      }
      return;
    }
    if (now) {
      // Straight to the open position (the lower leaf all the way down, as the slide leaves it).
      leaf1->transform().SetLocalPosition(Vector3(0, 0, 1));
      if (leaf2) leaf2->transform().SetLocalPosition(Vector3(0, 0, -1));
    }
  } else if (door && leaf1) {
    // The leaves swing about the upright axis, ten degrees a tick, until they stand across.
    if (leaf1->transform().localRotation().z > 0.7f || now) {
      if (now) {
        const ck::Quaternion open = ck::AngleAxis(90.0f, Vector3(0, 0, 1));
        leaf1->transform().SetLocalRotation(open);
        if (leaf2) leaf2->transform().SetLocalRotation(open);
      }
    } else {
      const ck::Quaternion step = ck::AngleAxis(10.0f, Vector3(0, 0, 1));
      leaf1->transform().SetLocalRotation(leaf1->transform().localRotation() * step);
      if (leaf2) leaf2->transform().SetLocalRotation(leaf2->transform().localRotation() * step);
      return;
    }
  } else {
    // A door without leaves, or no door at all: the piece sinks into the floor.
    GameObject* go = tile->go.get();
    if (!door) {
      if (go) Sink(*go);  // the cell stays as it is
      return;
    }
    if (!go || go->transform().localScale().z <= 0.05f || now) {
      SetDrawableColour(tile->wallrenderer, c);
      tile->destroyWall();
      map.wputworldblock(kx * 16, ky * 16, ToCode(tileType::Floor1));
      map.Update(kx * 16, ky * 16);
      kx = ky = 0;
      ko = tileType::Floor1;
      return;
    }
    Sink(*go);
    return;
  }

  // Open: the way is free.
  SetDrawableColour(tile->wallrenderer, c);
  map.wputworldblock(kx * 16, ky * 16, ToCode(tileType::Floor1));
  kx = ky = 0;
  ko = tileType::Floor1;
}

// ---------------------------------------------------------------- teleporters

void Wizard::Teleport(const Vector2& Pos) {
  if (_teleported != 0) return;
  Map& map = TheMap(_world);
  const int cx = Cell(Px(Pos)), cy = Cell(Py(Pos));
  const int dx = map.keyx(cx, cy), dy = map.keyy(cx, cy);
  if (dx < 1 || dy < 1) return;  // no partner
  TeleportSound();
  _teleported = 20;
  const float t = static_cast<float>(GameScreen::tileSize);
  const int floor = TheLevel(_world).GetFloorValue(dx, dy);
  GameScreen::MoveWizard(_go.get(), static_cast<float>(dx) * t, static_cast<float>(dy) * t,
                         static_cast<float>(floor * 100));
  // The move lifts him 0.6 units a floor, which leaves him inside a raised partner's block to fall
  // through it below the maze: he is set down on the partner's floor, a floor's height a level.
  if (floor > 1 && _go) {
    constexpr float kFloor = 2.25f, kMoveLift = 100.0f / 400.0f * 0.32f * 7.5f;
    Vector3 p = _go->transform().localPosition();
    p.y += (kFloor - kMoveLift) * static_cast<float>(floor - 1);
    _go->transform().SetLocalPosition(p);
  }
  if (FirstPersonController* kit = Kit()) kit->Halt();
  FaceOpenSide(*this, TheLevel(_world), dx, dy);
}

void Wizard::TeleportEnd(const Vector2& Pos) {
  kx = Px(Pos);
  ky = Py(Pos);
  Teleport(Pos);
}

// ---------------------------------------------------------------- switches

void Wizard::SetUpDown(int destx, int desty, tileType kind) {
  Map& map = TheMap(_world);
  Level& level = TheLevel(_world);
  for (int x = 0; x < Level::Columns; ++x)
    for (int y = 0; y < Level::Rows; ++y) {
      const int t = level.GetConvertedValue(x, y);
      if (t != ToCode(tileType::Down) && t != ToCode(tileType::Up)) continue;
      if (map.keyx(x, y) != destx || map.keyy(x, y) != desty) continue;
      MapTile* tile = map.GetTile(x, y);
      if (!tile) continue;
      if (t == ToCode(kind))
        tile->setItemOff();
      else
        tile->setItemOn();
    }
}

void Wizard::SetPlatforms(int destx, int desty, int value) {
  Map& map = TheMap(_world);
  SetPlatform(destx, desty, value);
  // Along the chain: each platform links to the one before it. A chain that loops back on
  // itself is walked once.
  std::unordered_set<int> seen{Level::StorageIndex(destx, desty)};
  int x = map.keyx(destx, desty), y = map.keyy(destx, desty);
  while (x >= 1 && y >= 1 && seen.insert(Level::StorageIndex(x, y)).second) {
    SetPlatform(x, y, value);
    const int nx = map.keyx(x, y), ny = map.keyy(x, y);
    x = nx;
    y = ny;
  }
}

void Wizard::SetPlatform(int destx, int desty, int floorHeight) {
  MapState& state = _world;
  Map& map = TheMap(_world);
  if (destx == 0 && desty == 0) return;
  MapTile* tile = map.GetTile(destx, desty);
  if (!tile) return;
  platformMove r;
  r.item = tile;
  if (floorHeight == 1) {
    r.newHeight = 50;
    r.currentHeight = 5;
  } else if (floorHeight == 2) {
    r.newHeight = 5;
    r.currentHeight = 50;
  } else {
    return;
  }
  state.AddPlatform(r);
}
