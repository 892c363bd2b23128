/*
 * Takes the scene objects built for a cell apart into handles, then switches, recolours, renames
 * and removes them as play goes on. The constructors lead to InitMapTile, which finds children by
 * name, so the names inside the prefabs are a contract with this code. SetLower, SetLower2 and
 * SetItem attach further pieces afterwards. The three visibility methods share fogactive, which
 * records the state last applied and lets a repeated call return at once. Handles may be empty,
 * since few cells have every part.
 */
#include "world/MapTile.h"

#include <cstdio>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "world/Layers.h"
#include "world/TileSets.h"
#include "world/WorldAccess.h"

using ck::GameObject;

namespace {

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// An empty handle is passed over, so callers can switch parts a cell may not have.
void Switch(const ObjRef& ref, bool on) {
  if (GameObject* g = ref.get()) g->SetActive(on);
}

// The last direct child whose name begins with prefix.
GameObject* LastChildStarting(GameObject* parent, const char* prefix) {
  GameObject* found = nullptr;
  for (auto& c : parent->children())
    if (StartsWith(c->name, prefix)) found = c.get();
  return found;
}

// For children a prefab must have: throws, for example, missing door leaf "Door1", where FindChild
// alone would hand back null.
GameObject* Required(GameObject* parent, const char* name, const char* what) {
  GameObject* g = parent->FindChild(name);
  if (!g) throw std::runtime_error(std::string("missing ") + what + " \"" + name + "\"");
  return g;
}

Drawable FirstDrawable(GameObject* g) {
  if (!g) return {};
  if (auto* m = g->GetComponent<ck::MeshRenderer>()) return Drawable(m);
  if (auto* s = g->GetComponent<ck::SpriteRenderer>()) return Drawable(s);
  return {};
}

}  // namespace

std::vector<Drawable> CollectDrawables(GameObject* obj) {
  std::vector<Drawable> out;
  if (!obj) return out;
  obj->ForEach([&](GameObject& g) {
    for (auto& c : g.components())
      if (dynamic_cast<ck::MeshRenderer*>(c.get()) || dynamic_cast<ck::SpriteRenderer*>(c.get()))
        out.emplace_back(c.get());
  });
  return out;
}

void SetDrawableColour(const Drawable& d, const ck::Color& c) {
  ck::Component* comp = d.get();
  if (!comp) return;
  if (auto* m = dynamic_cast<ck::MeshRenderer*>(comp)) {
    ck::Material& mat = m->material();
    mat.SetColor("_BaseColor", c);
    // Transparency follows alpha: 0.7 turns it on, and setting a colour with alpha 1 turns it off
    // again.
    mat.transparent = c.a < 1.0f;
  } else if (auto* s = dynamic_cast<ck::SpriteRenderer*>(comp)) {
    s->color = c;
  }
}

bool GetDrawableColour(const Drawable& d, ck::Color& out) {
  // An empty handle gives null here; both casts then fail and the result is false, with out left
  // untouched.
  ck::Component* comp = d.get();
  if (auto* m = dynamic_cast<ck::MeshRenderer*>(comp)) {
    if (!m->sharedMaterial) return false;
    out = m->sharedMaterial->GetColor("_BaseColor");
    return true;
  }
  if (auto* s = dynamic_cast<ck::SpriteRenderer*>(comp)) {
    out = s->color;
    return true;
  }
  return false;
}

// CellName("Door", 3, 12) gives "Door0312". Two digits are a minimum, so a coordinate of 100 or
// more makes the name longer and shifts what follows.
std::string MapTile::CellName(const std::string& prefix, int x, int y) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%02d%02d", x, y);
  return prefix + digits;
}

MapTile::MapTile(GameObject* newgo, GameObject* newWallgo, float x_, float y_, const ck::Color& c, GameObject* it)
    : MapTile(newgo, newWallgo, x_, y_, c, it, true, "") {}

MapTile::MapTile(GameObject* newgo, GameObject* newWallgo, float x_, float y_, const ck::Color& c, GameObject* it,
                 bool MiniMap)
    : MapTile(newgo, newWallgo, x_, y_, c, it, MiniMap, "") {}

MapTile::MapTile(GameObject* newgo, GameObject* newWallgo, float x_, float y_, const ck::Color& c, GameObject* it,
                 bool MiniMap, const std::string& name) {
  _fade = 1.0f;
  fogactive = kNotEvaluated;
  InitMapTile(newgo, newWallgo, x_, y_, c, it, MiniMap, name);
}

// Fills the handles from the pieces. The address and colour are stored first because CreateMiniMap
// reads them. A missing optional child is skipped, while a missing door part or item collider
// throws and the tile is not constructed.
void MapTile::InitMapTile(GameObject* newgo, GameObject* newWallgo, float x_, float y_, const ck::Color& c,
                          GameObject* newItem, bool MiniMap, const std::string& name) {
  x = x_;
  y = y_;
  color = c;
  go = newgo;
  wallgo = newWallgo;
  const int cx = static_cast<int>(x), cy = static_cast<int>(y);

  if (MiniMap && !_miniMap) CreateMiniMap(name);

  if (GameObject* g = go.get()) {
    bound.center = g->transform().position();
    bound.extents = ck::Vector3(5, 5, 5);

    if (GameObject* floor = g->FindChild("Floor")) {
      // "_Combined" wins over "_PlatComb", and only "_Combined" causes the separate parts to be
      // removed; with "_PlatComb" they remain, "Plat" among them.
      GameObject* combined = LastChildStarting(floor, "_Combined");
      GameObject* merged = combined ? combined : LastChildStarting(floor, "_PlatComb");
      _mat = CollectDrawables(merged);
      if (combined) {
        // The merged geometry replaces the separate parts; parts that carry a particle effect stay.
        std::vector<GameObject*> parts;
        for (auto& ch : floor->children())
          if (!StartsWith(ch->name, "_Combined") && !ch->GetComponentInChildren<ck::ParticleEmitter>(true))
            parts.push_back(ch.get());
        for (GameObject* p : parts) GameObject::DestroyImmediate(p);
      }
      combinedWallGo = floor;
      goPlat = floor->FindChild("Plat");
    }
    if (GameObject* colliders = g->FindChild("Colliders")) {
      goPlatColl = colliders->FindChild("PlatCol");
      // Each pair is the child's name in the prefab and the prefix of its new name: in cell 3, 12
      // "Spec1_collider" becomes "Spe10312".
      static const char* const kNames[][2] = {
          {"Exit", "Exit"}, {"Spec1_collider", "Spe1"}, {"Spec2_collider", "Spe2"}, {"Spec3_collider", "Spe3"}};
      for (auto& n : kNames)
        if (GameObject* col = colliders->FindChild(n[0])) col->name = CellName(n[1], cx, cy);
    }
    if (GameObject* light = g->FindChild("Light")) {
      combinedGo = light;
      // Lights that are switched off in the prefab are removed for good; setVisible later switches
      // the whole group, not single lights.
      std::vector<GameObject*> dark;
      for (auto& ch : light->children()) {
        auto* l = ch->GetComponent<ck::Light>();
        if (l && !l->enabled()) dark.push_back(ch.get());
      }
      for (GameObject* d : dark) GameObject::DestroyImmediate(d);
    }
    if (GameObject* d = g->FindChild("Door")) {
      // The door takes the place of the newWallgo passed in. From here on both wallgo and door
      // refer to it.
      wallgo = d;
      door1 = Required(d, "Door1", "door leaf");
      door2 = Required(d, "Door2", "door leaf");
      wallrenderer = FirstDrawable(d);
      door1obj = Required(door1.get(), "DoorObj", "door model");
      door2obj = Required(door2.get(), "DoorObj", "door model");
      door1renderer = FirstDrawable(door1obj.get());
      door2renderer = FirstDrawable(door2obj.get());
      door = wallgo;
      Required(g, "DoorOpen", "door trigger")->name = CellName("Door", cx, cy);
    }
  }

  if (newItem) {
    GameObject* holder = Required(newItem, "Floor", "item holder");
    itemFloor = holder;
    GameObject* model = nullptr;
    for (auto& ch : holder->children())
      if (ch->tag == "Model") model = ch.get();
    itemrenderer = FirstDrawable(model);
    static const char* const kMarkers[][3] = {{"Tele", "TeleCollider", "Tele"},
                                              {"Down", "DownCollider", "Down"},
                                              {"Up", "UpCollider", "Up"},
                                              {"WebW", "WebCollider", "WebW"}};
    // The marker child under the holder tells which kind of item this is. Once a marker is found
    // its collider is mandatory, at whatever depth it sits.
    for (auto& m : kMarkers) {
      if (!holder->FindChild(m[0])) continue;
      GameObject* col = newItem->FindDeep(m[1]);
      if (!col) throw std::runtime_error(std::string("missing item collider \"") + m[1] + "\"");
      col->name = CellName(m[2], cx, cy);
    }
    const std::string& iname = newItem->name;
    if (StartsWith(iname, "Force1") || StartsWith(iname, "Force2") || StartsWith(iname, "Force3") ||
        StartsWith(iname, "Force4")) {
      if (GameObject* col = newItem->FindChild("Collider")) {
        // Both colliders get the same name, so touching either one leads to the same cell.
        Required(col, "Force_collider1", "force collider")->name = CellName("Forc", cx, cy);
        Required(col, "Force_collider2", "force collider")->name = CellName("Forc", cx, cy);
      }
    }
  }

  item = newItem;
  _itemRend = CollectDrawables(newItem);
  if (!_itemRend.empty()) {
    try {
      // The first drawable's colour stands for the whole item; FadeItem uses it as the base for
      // all of them.
      ck::Color org;
      if (GetDrawableColour(_itemRend.front(), org)) _orgColour = org;
    } catch (const std::exception&) {
      ck::Log::Error("Error getting org colour:" + newItem->name);
    }
  }
  if (GameObject* g = go.get()) {
    // The fog measures in the scene's ground plane, hence z for Acty. Without a main piece both
    // stay 0, and ApplyFog skips such a tile.
    Actx = g->transform().localPosition().x;
    Acty = g->transform().localPosition().z;
  }
}

// Tries the prefab in the colour's folder first, with name appended, then the tile set's plain one
// without it, and last creates an empty object, so the tile always gets a marker.
void MapTile::CreateMiniMap(const std::string& name) {
  const int cx = static_cast<int>(x), cy = static_cast<int>(y);
  const int f = WorldFloorValue(cx, cy);
  const std::string m = f > 1 ? "miniMap2" : "miniMap";
  const std::string& ts = WorldTiles();
  std::string path = "Prefabs/" + ts + "/" + SubFolder(color) + "/" + m + name;
  GameObject* root = WorldRoot();
  ck::Transform* parent = root ? &root->transform() : nullptr;
  GameObject* marker = nullptr;
  if (ck::Resources::IsPrefab(path))
    marker = ck::Resources::Instantiate(path, parent);
  else if (ck::Resources::IsPrefab("Prefabs/" + ts + "/" + m))
    marker = ck::Resources::Instantiate("Prefabs/" + ts + "/" + m, parent);
  else
    marker = GameObject::Create("MiniMap", parent);
  marker->name = "MiniMap";
  marker->tag = "Floor";
  // Cells are 5 units wide and the marker sits in the middle: cell 2, 3 gives x 12.5 and z -12.5,
  // as z falls while the row number rises.
  marker->transform().SetLocalPosition(ck::Vector3(5.0f * cx + 2.5f, -15.0f, 2.5f - 5.0f * cy));
  marker->SetLayerRecursively(kLayerMiniMap);
  // Hidden until setVisible or setInvisible first runs. setInvisible2 does not touch it, so a cell
  // once approached stays on the minimap.
  marker->SetActive(false);
  _miniMap = marker;
}

void MapTile::SetLower(GameObject* lower) {
  wallgo = lower;
  if (!lower) return;
  if (GameObject* floor = lower->FindChild("Floor")) {
    _matlow = CollectDrawables(LastChildStarting(floor, "_Combined"));
    lowercombinedWallGo = floor;
  }
  if (GameObject* light = lower->FindChild("Light")) lowercombinedGo = light;
}

// Here the geometry goes into lowercombinedGo, the slot SetLower uses for lights, so it shows only
// while the tile is near.
void MapTile::SetLower2(GameObject* lower) {
  wallgo = lower;
  if (!lower) return;
  if (GameObject* floor = lower->FindChild("Floor")) {
    _matlow2 = CollectDrawables(LastChildStarting(floor, "_Combined"));
    lowercombinedGo = floor;
  }
}

// Renames the item for its new cell but keeps the text between the first and second '#':
// "Key0307#12" placed as "Key" in cell 5, 8 becomes "Key0508#12". A null newItem just empties the
// slot.
void MapTile::SetItem(const std::string& itemName, GameObject* newItem, int newPosx, int newPosy) {
  item = newItem;
  if (!newItem) return;
  std::string suffix;
  const std::string& cur = newItem->name;
  size_t hash = cur.find('#');
  if (hash != std::string::npos) {
    size_t next = cur.find('#', hash + 1);
    suffix = cur.substr(hash + 1, next == std::string::npos ? std::string::npos : next - hash - 1);
  }
  newItem->name = CellName(itemName, newPosx, newPosy) + "#" + suffix;
}

void MapTile::destroy() {
  // Remembered as well as switched off, so that setVisible does not turn the main piece's groups
  // back on.
  destroyed = true;
  Switch(go, false);
}

void MapTile::destroyWall() { Switch(door, false); }

void MapTile::DestroyItem() {
  itemFloor.reset();
  if (GameObject* g = item.get()) GameObject::DestroyImmediate(g);
  item.reset();
}

// Lets go of the item without destroying it, so a caller holding its own reference, such as
// UpdatePickUp, can still use the object.
void MapTile::HideItem() {
  itemFloor.reset();
  if (GameObject* g = item.get()) g->SetActive(false);
  item.reset();
}

void MapTile::setItemVisible(bool value) {
  // A door's two models take precedence; the item's floor is switched only in cells without a
  // door.
  if (door1obj) {
    Switch(door1obj, value);
    Switch(door2obj, value);
  } else if (itemFloor) {
    Switch(itemFloor, value);
  }
}

void MapTile::setItemColour(const ck::Color& colour) {
  for (auto& d : _itemRend) SetDrawableColour(d, colour);
}

// Shows the item's first child and swaps the "On" and "Off" parts under "Floor"; setItemOff is the
// exact reverse.
void MapTile::setItemOn() {
  GameObject* it = item.get();
  if (!it) return;
  if (!it->children().empty()) it->children().front()->SetActive(true);
  if (GameObject* floor = it->FindChild("Floor")) {
    if (GameObject* on = floor->FindChild("On")) on->SetActive(true);
    if (GameObject* off = floor->FindChild("Off")) off->SetActive(false);
  }
}

void MapTile::setItemOff() {
  GameObject* it = item.get();
  if (!it) return;
  if (!it->children().empty()) it->children().front()->SetActive(false);
  if (GameObject* floor = it->FindChild("Floor")) {
    if (GameObject* on = floor->FindChild("On")) on->SetActive(false);
    if (GameObject* off = floor->FindChild("Off")) off->SetActive(true);
  }
}

bool MapTile::FadeItem() {
  if (_fade > 0) {
    ck::Color c = _orgColour;
    c.a = _fade;
    setItemColour(c);
    _fade = _fade - 0.3f;
    return true;
  }
  HideItem();
  return false;
}

void MapTile::setVisible() {
  if (fogactive == kNear) return;
  Switch(lowercombinedGo, true);
  Switch(lowercombinedWallGo, true);
  Switch(combinedGo, !destroyed);
  Switch(combinedWallGo, !destroyed);
  Switch(goBase, true);
  Switch(_miniMap, true);
  setItemVisible(true);
  fogactive = kNear;
}

// Middle distance: the light groups and the base go off while geometry, item and marker stay on.
void MapTile::setInvisible() {
  if (fogactive == kMiddle) return;
  Switch(lowercombinedGo, false);
  Switch(lowercombinedWallGo, true);
  Switch(combinedGo, false);
  Switch(combinedWallGo, true);
  Switch(goBase, false);
  Switch(_miniMap, true);
  setItemVisible(true);
  fogactive = kMiddle;
}

void MapTile::setInvisible2() {
  // The state is compared, not the objects, so a group switched elsewhere is not corrected until
  // the band changes.
  if (fogactive == kFar) return;
  Switch(lowercombinedGo, false);
  Switch(lowercombinedWallGo, false);
  Switch(combinedGo, false);
  Switch(combinedWallGo, false);
  Switch(goBase, false);
  setItemVisible(false);
  fogactive = kFar;
}
