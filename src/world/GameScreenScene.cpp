// The scene side of GameScreen: the level's scene root, object templates, pieces and the
// distance tests against the wizard.
#include <climits>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "world/GameScreen.h"
#include "world/Layers.h"
#include "world/LevelColour.h"
#include "world/MapTile.h"
#include "world/TileSets.h"
#include "world/WorldAccess.h"

using ck::GameObject;
using ck::Vector2;
using ck::Vector3;

// ---------------------------------------------------------------- scene root and templates

GameScreen::Template GameScreen::FindObj(const std::string& name) {
  std::string path = "Prefabs/" + name;
  // A missing prefab becomes the empty template, for which CreateSprite2 makes nothing.
  return ck::Resources::IsPrefab(path) ? path : Template();
}

// The old root is destroyed at once, before the new one of the same name is made, so a search for
// "WorldMap" can't meet both. Its pieces go with it.
void GameScreen::ResetMap() {
  GameObject* old = World.get();
  // The handle may be empty while a root still stands in the scene, for example after
  // ResetStatics, so the name is tried as well.
  if (!old) old = ck::SceneManager::ActiveScene().Find("WorldMap");
  if (old) GameObject::DestroyImmediate(old);
  // Without a "World" object no root is made, and the handles aren't assigned.
  if (GameObject* world = ck::SceneManager::ActiveScene().Find("World")) {
    GameObject* root = GameObject::Create("WorldMap", &world->transform());
    root->transform().SetLocalPosition(Vector3(0));
    _World = root;
    World = root;
  }
}

// Fills this object's own templates only. The static ones change when CopyToStatic runs, while the
// static World is already set by ResetMap.
void GameScreen::Init(const std::string& /*tileSet*/) {
  ResetMap();
  _Wizard = FindObj("Wizard");
  _Acid = FindObj("Acid");
  _Skull = FindObj("Skull");
  _Skull2 = FindObj("Skull2");
  _KingSkull = FindObj("KingSkull");
  _SmallSkull = FindObj("SmallSkull");
  _Spider = FindObj("Spider");
  _SpiderKing = FindObj("KingSpider");
  _Fire1 = FindObj("Fire1");
  _Fire2 = FindObj("Fire2");
  _Fire3 = FindObj("Fire3");
  _Fire4 = FindObj("Fire4");
  _Ball = FindObj("Ball");
  _FireGen = FindObj("FireGenerator");
  _Boss = FindObj("Boss");
  _Gold = FindObj("gold_coins");
  _Knight = FindObj("knight");
  _Key1 = FindObj("Key1");
  _Key2 = FindObj("Key2");
  _Score0 = FindObj("Score0");
  _Score1 = FindObj("Score1");
  _Score2 = FindObj("Score2");
  _Score3 = FindObj("Score3");
}

// Run it after Init on the same object: it overwrites the static root and templates with this
// object's values, even empty ones. Keys and scores have no static counterpart and stay with the
// object.
void GameScreen::CopyToStatic() {
  World = _World;
  Wizard = _Wizard;
  Acid = _Acid;
  KingSkull = _KingSkull;
  Skull = _Skull;
  Skull2 = _Skull2;
  SmallSkull = _SmallSkull;
  Spider = _Spider;
  SpiderKing = _SpiderKing;
  Knight = _Knight;
  Gold = _Gold;
  Fire1 = _Fire1;
  Fire2 = _Fire2;
  Fire3 = _Fire3;
  Fire4 = _Fire4;
  Ball = _Ball;
  FireGen = _FireGen;
  Boss = _Boss;
}

// Only forgets the references; the objects themselves stay in the scene.
void GameScreen::ResetStatics() {
  World.reset();
  Wizard = Acid = KingSkull = Skull = Skull2 = SmallSkull = Spider = SpiderKing = Knight = Gold = Fire1 = Fire2 =
      Fire3 = Fire4 = Ball = FireGen = Boss = Template();
  LevelColor = ck::Color::White();
}

GameObject* GameScreen::Search(GameObject* object, const std::string& name) {
  return object ? object->FindDeep(name) : nullptr;
}

// Position and height are ignored. With no level root the object is made without a parent.
GameObject* GameScreen::CreateSprite2(float, float, const Template& tmpl, float) {
  if (tmpl.empty()) return nullptr;
  GameObject* root = World.get();
  GameObject* obj = ck::Resources::Instantiate(tmpl, root ? &root->transform() : nullptr);
  if (obj) obj->SetActive(true);
  return obj;
}

// ---------------------------------------------------------------- pieces

namespace {

ck::Transform* RootTransform() {
  GameObject* root = GameScreen::World.get();
  return root ? &root->transform() : nullptr;
}

// Falls back to an empty object, so the caller has something to name, tag and place either way.
GameObject* MakeFrom(const std::string& path, const std::string& name) {
  if (ck::Resources::IsPrefab(path)) {
    GameObject* g = ck::Resources::Instantiate(path, RootTransform());
    if (g) return g;
  }
  return GameObject::Create(name, RootTransform());
}

// Matches the object's name exactly and disables its lights, leaving the object in place.
void SwitchOffBakedLights(GameObject* obj) {
  obj->ForEach([](GameObject& g) {
    if (g.name != "Point light bake") return;
    for (auto* l : g.GetComponents<ck::Light>()) l->SetEnabled(false);
  });
}

}  // namespace

std::shared_ptr<MapTile> GameScreen::CreateTile(int x, int y, const ck::Color& c, GameObject* item,
                                                const std::string& r, float height, const std::string& name,
                                                bool MiniMap, int tileNumber) {
  const float fx = static_cast<float>(x), fy = static_cast<float>(y);
  // 0.08 * 31.25 is the half cell of 2.5, so cell (2, 3) is centred at x = 12.5 and z = -12.5.
  const float sx = (fx / 6.25f + 0.08f) * 31.25f;
  const float sz = (0.08f - fy / 6.25f) * 31.25f;
  const std::string& ts = WorldTiles();

  // Black cells take one path only, with no fallback, tint, tag or lift. If that prefab doesn't
  // exist, the tile still carries its position, colour and item.
  if (ColoursEqual(c, ck::Color::Black())) {
    std::string path = "Prefabs/" + ts + "/" + SubFolder(c) + "/" + r;
    if (ck::Resources::IsPrefab(path)) {
      GameObject* obj = ck::Resources::Instantiate(path, RootTransform());
      obj->name = r;
      obj->transform().SetLocalPosition(Vector3(sx, height * -7.5f, sz));
      return std::make_shared<MapTile>(obj, nullptr, fx, fy, c, item);
    }
    return std::make_shared<MapTile>(nullptr, nullptr, fx, fy, c, item);
  }

  GameObject* obj = nullptr;
  try {
    // Heights are multiplied by -7.5 later, so taking off 0.3 raises the piece by 2.25 scene
    // units, and the 0.6 below raises it by 4.5.
    float h = (ColoursEqual(c, _upperCol) || ColoursEqual(c, _upperCol2)) ? height - 0.3f : height;
    float h2 = ColoursEqual(c, _upperCol4) ? h - 0.6f : h;
    if (r == "floor") {
      char suffix[32];
      // Integer division groups the cells into blocks of 20 by 20: cell (45, 7) gives "0200", and
      // all floor pieces of a block share that name.
      std::snprintf(suffix, sizeof suffix, "%02d%02d", x / 20, y / 20);
      // This piece comes on top of the one made below. The MapTile doesn't hold it; it belongs to
      // the level root alone.
      GameObject* extra = MakeFrom("Prefabs/" + ts + "/floor", "floor");
      extra->tag = "Floor";
      extra->name = std::string("FloorTile") + suffix;
      extra->transform().SetLocalPosition(Vector3(sx, h2 * -7.5f, sz));
      TintPieces(extra, c);
    }
    const std::string& sub = SubFolder(c);
    // Candidates run from the most specific to the most general: the colour's folder before the
    // tile set's own, and the numbered piece before the plain one. With number 0 the first is left
    // out, but the shared folder is still asked for the "_0" piece.
    std::string tries[4];
    int n = 0;
    if (tileNumber > 0) tries[n++] = "Prefabs/" + ts + "/" + sub + "/" + r + "_" + std::to_string(tileNumber);
    tries[n++] = "Prefabs/" + ts + "/" + sub + "/" + r;
    tries[n++] = "Prefabs/" + ts + "/" + r + "_" + std::to_string(tileNumber);
    tries[n++] = "Prefabs/" + ts + "/" + r;
    // A candidate that exists but gives no object doesn't end the search; the next one is tried.
    for (int i = 0; i < n && !obj; ++i)
      if (ck::Resources::IsPrefab(tries[i])) obj = ck::Resources::Instantiate(tries[i], RootTransform());
    // An empty object stands in when nothing was found, so the steps below have an object to work
    // on.
    if (!obj) obj = GameObject::Create(r, RootTransform());
    SwitchOffBakedLights(obj);
    TintPieces(obj, c);
    obj->name = r;
    if (name == "MapTile") {
      obj->tag = "Floor";
      obj->isStatic = true;
    } else if (name == "Platform") {
      obj->tag = "Platform";
    }
    // Of the whole piece, only the part called "Front" is put on the floor layer here.
    if (GameObject* front = Search(obj, "Front")) front->SetLayer(kLayerFloor);
    obj->transform().SetLocalPosition(Vector3(sx, h2 * -7.5f, sz));
    return std::make_shared<MapTile>(obj, nullptr, fx, fy, c, item, MiniMap, r);
  } catch (const std::exception& e) {
    ck::Log::Error(r);
    // Gives up the piece but tries to keep the item, so that a failed model doesn't cost the cell
    // its contents.
    try {
      return std::make_shared<MapTile>(nullptr, nullptr, fx, fy, c, item, MiniMap);
    } catch (const std::exception&) {
      // The item itself cannot be held: the cell keeps no objects at all.
      return std::make_shared<MapTile>(nullptr, nullptr, fx, fy, c, nullptr, MiniMap);
    }
  }
}

GameObject* GameScreen::CreateBase(const std::string& path, GameObject* parent) {
  if (!ck::Resources::IsPrefab(path)) return nullptr;
  GameObject* b = ck::Resources::Instantiate(path, parent ? &parent->transform() : nullptr);
  if (!b) return nullptr;
  b->name = "Base";
  b->tag = "Floor";
  // Local zero puts the piece at its parent's origin.
  b->transform().SetLocalPosition(Vector3(0));
  return b;
}

// ---------------------------------------------------------------- distance tests

int GameScreen::TruncatedDistance(const Vector2& a, const Vector2& b) {
  float dx = a.x - b.x, dy = a.y - b.y;
  float d = std::sqrt(dx * dx + dy * dy);
  // The smallest int lies below all limits, so tests for "beyond" fail and tests for "within"
  // hold. A sum of squares too big for a float ends up here as well.
  if (!std::isfinite(d)) return INT_MIN;
  // This is the largest float below 2^31; stopping here keeps the cast within int.
  if (d >= 2147483520.0f) return INT_MAX;
  return static_cast<int>(d);
}

void GameScreen::OverDistance(MapTile* t) {
  if (!t || !t->go) return;
  Vector2 wiz;
  // With no wizard position the tile keeps the state it had.
  if (!WorldWizardPosition(wiz)) return;
  int d = TruncatedDistance(wiz, Vector2(t->Actx, t->Acty));
  // The distance is truncated, so 60.9 still counts as 60 and far begins at 61. The larger limit
  // must be tested first, or far tiles would be taken for middle ones.
  if (d > 60)
    t->setInvisible2();
  else if (d > 30)
    t->setInvisible();
  else
    t->setVisible();
}

void GameScreen::OverDistance(const Vector2& item, GameObject* go, bool ActiveItem) {
  if (!go) return;
  // An inactive monster is hidden even when the wizard's position is unknown, so this comes before
  // asking for it.
  if (!ActiveItem) {
    if (go->activeSelf()) go->SetActive(false);
    return;
  }
  Vector2 wiz;
  if (!WorldWizardPosition(wiz)) return;
  bool near = TruncatedDistance(wiz, item) <= 50;
  // Touches the object only when its state has to change.
  if (near != go->activeSelf()) go->SetActive(near);
}

namespace {
bool OverFromWiz(const Vector2& pos, int range) {
  Vector2 wiz;
  // Without a wizard position nothing counts as beyond the range.
  if (!WorldWizardPosition(wiz)) return false;
  return GameScreen::TruncatedDistance(pos, wiz) > range;
}
}  // namespace

// At 5 scene units a cell, the three limits are 40 cells, 6 cells and 1 cell.
bool GameScreen::OverDistanceFromWiz(const Vector2& pos) { return OverFromWiz(pos, 200); }
bool GameScreen::OverDistanceFromWiz2(const Vector2& pos) { return OverFromWiz(pos, 30); }
bool GameScreen::OverDistanceFromWiz3(const Vector2& pos) { return OverFromWiz(pos, 5); }
