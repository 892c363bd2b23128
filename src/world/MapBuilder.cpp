// Building the level's scene: every cell becomes its pieces (shape by neighbours, height,
// rotation), a base and its item, held by one MapTile in the map's registry.
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/scene/Render.h"
#include "engine/scene/Resources.h"
#include "world/GameScreen.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/Map.h"
#include "world/MapTile.h"
#include "world/TileSets.h"
#include "world/TileType.h"
#include "world/WorldAccess.h"

using ck::Color;
using ck::GameObject;
using ck::Vector3;

namespace {

constexpr Color kGreen{0, 1, 0, 1};
constexpr Color kCyan{0, 1, 1, 1};
constexpr int kTileMaterials = 180;

std::string FloorPiece(int shape) { return "floor" + std::to_string(shape); }

void TurnAboutUp(MapTile& t, float degrees) {
  if (GameObject* g = t.go.get()) g->transform().Rotate(Vector3(0, degrees, 0));
}

// Door pieces stand with their forward (z) axis up, so they turn about that one.
void TurnAboutForward(MapTile& t, float degrees) {
  if (GameObject* g = t.go.get()) g->transform().Rotate(Vector3(0, 0, degrees));
}

// The kinds that DrawTile's general piece carries as an item. The three keys are left out because
// DrawTile handles them earlier, on a plinth; a kind added here also needs a case in GetItem, or
// it gets no object.
bool IsItemKind(tileType t) {
  switch (t) {
    case tileType::Gold:
    case tileType::Bottle1:
    case tileType::Bottle2:
    case tileType::Bottle3:
    case tileType::AcidGenerator:
    case tileType::SpiderGenerator:
    case tileType::SkullGenerator:
    case tileType::KingSpiderGenerator:
    case tileType::KnightGenerator:
    case tileType::TinySkullGenerator:
    case tileType::LargeSkullGenerator:
    case tileType::Web:
    case tileType::Teleporter:
    case tileType::Force1:
    case tileType::Force2:
    case tileType::Force3:
    case tileType::Force4:
    case tileType::Down:
    case tileType::Up:
    case tileType::FireGen:
    case tileType::Star:
    case tileType::Ghost:
    case tileType::CandleOn:
    case tileType::CandleOff:
    case tileType::Boss:
      return true;
    default:
      return false;
  }
}

}  // namespace

// ---------------------------------------------------------------- the map's own tables

Map::Map() {
  // setwalt[N][W][E][S]: the wall shape by orthogonal neighbours; for three or four of them the
  // shape also depends on the diagonals between them.
  const int swall[2][2][2][2] = {{{{0, 1}, {2, 7}}, {{4, 8}, {10, 11}}}, {{{3, 9}, {5, 14}}, {{6, 13}, {12, 15}}}};
  // The indices run N, W, E, S. South alone is swall[0][0][0][1] = 1, and north with east is
  // swall[1][0][1][0] = 5. ShapeFrom compares against the values 5 to 8, the four corners of two
  // adjoining sides, so those may not be renumbered here alone.
  for (int n = 0; n < 2; ++n)
    for (int w = 0; w < 2; ++w)
      for (int e = 0; e < 2; ++e)
        for (int s = 0; s < 2; ++s) setwalt[n][w][e][s].swall = swall[n][w][e][s];
  // Writes all sixteen diagonal combinations of a record. The functions passed in ignore the
  // diagonals that do not lie between two present sides, so ShapeFrom can index with all four and
  // need not mask the irrelevant ones.
  auto fill = [](diagwalt& d, auto value) {
    for (int nw = 0; nw < 2; ++nw)
      for (int ne = 0; ne < 2; ++ne)
        for (int sw = 0; sw < 2; ++sw)
          for (int se = 0; se < 2; ++se) d.sdiag[nw][ne][sw][se] = value(nw, ne, sw, se);
  };
  // W E S (no north): by SW, SE.
  fill(setwalt[0][1][1][1], [](int, int, int sw, int se) { return sw ? (se ? 22 : 29) : (se ? 28 : 11); });
  // N E S (no west): by NE, SE.
  fill(setwalt[1][0][1][1], [](int, int ne, int, int se) { return ne ? (se ? 20 : 26) : (se ? 27 : 14); });
  // N W S (no east): by NW, SW.
  fill(setwalt[1][1][0][1], [](int nw, int, int sw, int) { return nw ? (sw ? 21 : 24) : (sw ? 25 : 13); });
  // N W E (no south): by NW, NE.
  fill(setwalt[1][1][1][0], [](int nw, int ne, int, int) { return nw ? (ne ? 23 : 31) : (ne ? 30 : 12); });
  // All four sides: by all four diagonals, NW NE SW SE as a 4-bit number.
  static const int kAll[16] = {15, 40, 43, 33, 41, 34, 44, 37, 42, 45, 35, 39, 32, 36, 38, 46};
  // With only the north-west diagonal missing the index is 0 + 4 + 2 + 1 = 7, which gives shape
  // 37; with all four present it is 15, which gives 46.
  fill(setwalt[1][1][1][1], [](int nw, int ne, int sw, int se) { return kAll[nw * 8 + ne * 4 + sw * 2 + se]; });
  for (int i = 0; i < 36; ++i) typem[i] = i;
}

// ---------------------------------------------------------------- registry

MapTile* Map::Register(int x, int y, std::shared_ptr<MapTile> tile) {
  // The pointer is read before the move empties the parameter. It stays valid as long as the
  // registry holds this tile, that is until another one is set for the same cell.
  MapTile* raw = tile.get();
  SetTile(x, y, std::move(tile));
  return raw;
}

Color Map::CellColour(int x, int y) const { return _colour ? _colour->GetValue(x, y) : Color::White(); }

// ---------------------------------------------------------------- loading

void Map::LoadContent(const std::string& /*path*/) {
  // Every shape number shares the one default material, with an empty material standing in if
  // there is none.
  _mat = WorldDefaultMaterial();
  if (!_mat) _mat = std::make_shared<ck::Material>();
  // The size of this table is also the range of shape numbers DrawTile accepts for its general
  // piece, 0 to 179. Before this call the table is empty and such pieces are not built at all, so
  // LoadContent must run before Load.
  _tiles.assign(kTileMaterials, _mat);
}

// The layers must be in place before DrawMap, which reads them for every cell, and the totals
// start from zero because DrawMapItem adds to them as it goes.
void Map::Load(std::shared_ptr<Level> level, std::shared_ptr<LevelKeys> keys, std::shared_ptr<LevelColour> tileColour) {
  SetLayers(std::move(level), std::move(keys), std::move(tileColour));
  totalStars = totalGold = totalBoss = 0;
  DrawMap();
}

void Map::DrawMap() {
  if (!_level) return;
  // Tiles enter the registry row by row from the top left, which fixes the order that ForEachTile
  // walks.
  for (int y = 0; y < Level::Rows; ++y)
    for (int x = 0; x < Level::Columns; ++x) DrawMapItem(x, y);
}

// ---------------------------------------------------------------- shapes

MapTile* Map::DrawMapItem(int x, int y) {
  // Chooses the shape number and leaves the building to DrawTile. The listed kinds, platforms and
  // everything at floor value 1 take the ground shape from their neighbours, cells at 2 take the
  // raised shape from DrawFloor2, and at other heights the tile code itself is the shape number.
  const int code = _level->GetConvertedValue(x, y);
  const tileType t = static_cast<tileType>(code);
  const int f = _level->GetFloorValue(x, y);
  switch (t) {
    case tileType::Bridge1:
    case tileType::Bridge2:
    case tileType::ForceField:
    case tileType::Special1:
    case tileType::Special2:
    case tileType::Special3:
    case tileType::Tree:
      return DrawTile(x, y, GetTileValue(x, y));
    default:
      break;
  }
  if (t == tileType::Floor1 && f == 1) return DrawTile(x, y, GetTileValue(x, y));
  if (t == tileType::Walter && f == 1) return DrawWater(x, y);
  // Counting comes before the choice by height, so gold, stars, ghosts and bosses are counted at
  // every floor value. Drawing the same cell again counts it again.
  if (t == tileType::Gold) ++totalGold;
  if (t == tileType::Star) ++totalStars;
  if (t == tileType::Ghost || t == tileType::Boss) ++totalBoss;
  if (t == tileType::Platform || f == 1) return DrawTile(x, y, GetTileValue(x, y));
  if (f == 2) return DrawFloor2(x, y);
  return DrawTile(x, y, code);
}

namespace {
struct Around {
  int n, w, e, s, nw, ne, sw, se;
};
// Up to two sides are settled by swall alone, three or four also by the diagonals. Two adjoining
// sides have their own filled-corner shape when the diagonal between them is present: for north
// and east, swall 5, GetTileValue gets 5 + 12 = 17 with the north-east neighbour and 5 + 1 = 6
// without it. With a cornerAdd of 12 the four corners yield 17 to 20.
int ShapeFrom(const diagwalt (&setwalt)[2][2][2][2], const Around& a, int add, int cornerAdd) {
  const diagwalt& rec = setwalt[a.n][a.w][a.e][a.s];
  const int sides = a.n + a.w + a.e + a.s;
  const int v = sides >= 3 ? rec.sdiag[a.nw][a.ne][a.sw][a.se] : rec.swall;
  if (a.sw && rec.swall == 8) return 20;
  if ((a.ne && rec.swall == 5) || (a.nw && rec.swall == 6) || (a.se && rec.swall == 7)) return rec.swall + cornerAdd;
  return v + add;
}
}  // namespace

// A neighbour counts as present for any value of GetConvertedValue3 except 0 and 25. Platforms
// skip the neighbours and have the fixed shape 42. With north, south and west present and both
// western diagonals filled, the table gives 21 and the result is 22.
int Map::GetTileValue(int x, int y) const {
  if (_level->GetConvertedValue(x, y) == static_cast<int>(tileType::Platform)) return 42;
  auto present = [&](int nx, int ny) {
    int v = _level->GetConvertedValue3(nx, ny);
    if (v == 25) v = 0;
    if (v == 42) v = 1;
    return v != 0 ? 1 : 0;
  };
  Around a{present(x, y - 1),     present(x - 1, y),     present(x + 1, y),     present(x, y + 1),
           present(x - 1, y - 1), present(x + 1, y - 1), present(x - 1, y + 1), present(x + 1, y + 1)};
  return ShapeFrom(setwalt, a, 1, 12);
}

// Stricter than GetTileValue: a neighbour counts only when its value is exactly 1 or 42. Stairs
// count as well, but only on the four sides, so a raised floor joins onto stairs beside it while
// stairs across a diagonal do not fill a corner.
MapTile* Map::DrawFloor2(int x, int y) {
  auto present = [&](int nx, int ny, bool orthogonal) {
    int v = _level->GetConvertedValue4(nx, ny);
    if (orthogonal && _level->GetConvertedValue(nx, ny) == static_cast<int>(tileType::Stairs)) v = 1;
    if (v == 25) v = 0;
    if (v == 42) v = 1;
    return v == 1 ? 1 : 0;
  };
  int shape;
  if (_level->GetConvertedValue(x, y) == static_cast<int>(tileType::Platform)) {
    shape = 42;
  } else {
    Around a{present(x, y - 1, true),      present(x - 1, y, true),      present(x + 1, y, true),
             present(x, y + 1, true),      present(x - 1, y - 1, false), present(x + 1, y - 1, false),
             present(x - 1, y + 1, false), present(x + 1, y + 1, false)};
    // The offset comes from the cell itself, so cells with the same neighbours can use different
    // series of pieces. An offset of 1 gives a corner offset of 12, the same pair GetTileValue
    // uses.
    const int add = _level->GetConvertedValue2(x, y);
    shape = ShapeFrom(setwalt, a, add, add + 11);
  }
  return DrawTile(x, y, shape);
}

// Only the four sides matter, and cells outside the grid count as dry. Three or more water
// neighbours give 59 at once, so at most two are left for the tests below and their order cannot
// hide a third. Water to the south and east gives 63, a lone pool 84.
MapTile* Map::DrawWater(int x, int y) {
  auto water = [&](int nx, int ny) {
    return Level::InGrid(nx, ny) && _level->GetConvertedValue(nx, ny) == static_cast<int>(tileType::Walter);
  };
  const bool s = water(x, y + 1), e = water(x + 1, y), n = water(x, y - 1), w = water(x - 1, y);
  int number;
  if (s + e + n + w >= 3)
    number = 59;
  else if (s)
    number = n ? 59 : e ? 63 : w ? 64 : 82;
  else if (e)
    number = n ? 65 : w ? 62 : 81;
  else if (n)
    number = w ? 66 : 80;
  else
    number = w ? 83 : 84;
  return DrawTile(x, y, number);
}

// Heights below 2, including those outside the grid, are all treated as 1, so the edge of the map
// looks like ground. A bridge on any side forces "lower". Otherwise "lower2" needs equal heights
// on both pairs of opposite sides, or exactly three sides as high as the cell: with the cell, S, N
// and W at 2 and E at 1, the second rule applies.
std::string Map::GetLower(int x, int y) const {
  auto fv2 = [&](int nx, int ny) {
    const int v = _level->GetFloorValue2(nx, ny);  // 0 outside the grid
    return v < 2 ? 1 : v;
  };
  auto bridge = [&](int nx, int ny) {
    int t = _level->GetConvertedValue(nx, ny);
    return t == static_cast<int>(tileType::Bridge1) || t == static_cast<int>(tileType::Bridge2);
  };
  if (bridge(x, y + 1) || bridge(x, y - 1) || bridge(x - 1, y) || bridge(x + 1, y)) return "lower";
  const int S = fv2(x, y + 1), N = fv2(x, y - 1), W = fv2(x - 1, y), E = fv2(x + 1, y), C = fv2(x, y);
  if (S == N && W == E) return "lower2";
  if ((S == C) + (N == C) + (W == C) + (E == C) == 3) return "lower2";
  return "lower";
}

namespace {
struct Cross {
  int c, n, e, s, w;
};
}  // namespace

// Turns towards the first side, in the order north, east, south, west, whose floor value differs
// from the cell's. Outside the grid the value is -1, so the map edge counts as different. If no
// side differs the answer is 0.
int Map::getRotate(int x, int y) const {
  auto f = [&](int nx, int ny) { return Level::InGrid(nx, ny) ? _level->GetFloorValue(nx, ny) : -1; };
  Cross k{f(x, y), f(x, y - 1), f(x + 1, y), f(x, y + 1), f(x - 1, y)};
  if (k.n != k.c) return 0;
  if (k.e != k.c) return 90;
  if (k.s != k.c) return 180;
  if (k.w == k.c) return 0;
  return 270;
}

// The reverse of getRotate: the first side with the same floor value as the cell decides. With
// north at 2, east at 1 and the cell at 1, the answer is 90.
int Map::getRotate3(int x, int y) const {
  auto f = [&](int nx, int ny) { return Level::InGrid(nx, ny) ? _level->GetFloorValue(nx, ny) : -1; };
  Cross k{f(x, y), f(x, y - 1), f(x + 1, y), f(x, y + 1), f(x - 1, y)};
  if (k.n == k.c) return 0;
  if (k.e == k.c) return 90;
  if (k.s == k.c) return 180;
  if (k.w == k.c) return 270;
  return 0;
}

// Like getRotate, but compares the sides with the fixed floor value 2 instead of the cell's own,
// so a platform standing lower still turns to the first side that is not at 2.
int Map::getRotate5(int x, int y) const {
  auto f = [&](int nx, int ny) { return Level::InGrid(nx, ny) ? _level->GetFloorValue(nx, ny) : -1; };
  Cross k{2, f(x, y - 1), f(x + 1, y), f(x, y + 1), f(x - 1, y)};
  if (k.n != k.c) return 0;
  if (k.e != k.c) return 90;
  if (k.s != k.c) return 180;
  if (k.w == k.c) return 0;
  return 270;
}

// Turns towards the higher of two opposite sides, with north tested first and then east, south and
// west. With north and south both at 1, east at 2 and west at 1, the answer is 90. A side at 0
// never wins, even against the -1 outside the grid, and equal pairs give 0.
int Map::getRotate2(int x, int y) const {
  auto f = [&](int nx, int ny) { return Level::InGrid(nx, ny) ? _level->GetFloorValue2(nx, ny) : -1; };
  const int N = f(x, y - 1), E = f(x + 1, y), S = f(x, y + 1), W = f(x - 1, y);
  if (N > S && N != 0) return 0;
  if (E != 0 && E > W) return 90;
  if (S != 0 && S > N) return 180;
  if (W != 0 && W > E) return 270;
  return 0;
}

// ---------------------------------------------------------------- cells

void Map::AddBase(MapTile& tile, const Color& c) {
  // The base hangs on the tile's own object, so a tile without one gets none. Its folder follows
  // from the tile set and the colour passed in, which may differ from the colour the cell had at
  // first.
  GameObject* upper = tile.go.get();
  if (!upper) return;
  tile.goBase = GameScreen::CreateBase("Prefabs/" + WorldTiles() + "/" + SubFolder(c) + "/base", upper);
  TintPieces(tile.goBase.get(), c);
}

// Builds and registers one cell in four stages: flat green ground, the empty shape 0, kinds with a
// piece of their own, and the general piece. The first stage that applies ends the work. Most
// kinds in the switch ignore w; ground-level water and the general piece use it as their piece
// number.
MapTile* Map::DrawTile(int x, int y, int w) {
  Color c = CellColour(x, y);
  const int N = _level->GetConvertedValue(x, y);
  const int f = _level->GetFloorValue(x, y);
  const tileType kind = static_cast<tileType>(N);

  // Comes before any look at the tile kind, so such a cell is a single flat piece in plain green,
  // without base or item, whatever its code is.
  if (ColoursEqual(c, DarkGreen) || (ColoursEqual(c, kGreen) && w == 0))
    return Register(x, y, GameScreen::CreateTile(x, y, kGreen, nullptr, "flat", 0.55f, "floor", false));

  if (w == 0) {
    // On a redraw the old object is destroyed but its tile stays registered. Otherwise a tile
    // without an object is registered, so GetTile finds an entry for an empty cell too.
    MapTile* existing = GetTile(x, y);
    if (existing && existing->go) {
      GameObject::DestroyImmediate(existing->go.get());
      return existing;
    }
    return Register(x, y, std::make_shared<MapTile>(nullptr, nullptr, x, y, Color::White(), nullptr, false));
  }

  // The ground piece under a two-part cell always follows the ground neighbours, since w may be a
  // raised shape or a bare tile code here.
  const std::string floorS = FloorPiece(GetTileValue(x, y));
  std::shared_ptr<MapTile> t;
  switch (kind) {
    case tileType::Stairs:
      t = Create2PrefabsSameLevel("lower", "Stairs", x, y, ColoursEqual(c, GameScreen::_upperCol4) ? 1.2f : 0.88f,
                                  0.55f);
      TurnAboutUp(*t, static_cast<float>(getRotate2(x, y)));
      break;
    case tileType::Bridge1:
      t = Create2Prefabs2(floorS, "bridge1", x, y);
      break;
    case tileType::Bridge2:
      t = Create2Prefabs2(floorS, "bridge2", x, y);
      break;
    case tileType::CandleLight:
      t = Create2Prefabs(floorS, "CandleLight", x, y);
      TurnAboutUp(*t, static_cast<float>(getRotate(x, y) + 90));
      break;
    case tileType::Door1:
    case tileType::Door2:
      t = Create2Prefabs(floorS, kind == tileType::Door1 ? "NewDoor1" : "NewDoor2", x, y, nullptr, 0.23f, 0.55f,
                         GetTileNumber(x, y));
      // Doors turn to close the passage they stand in.
      TurnAboutForward(*t, static_cast<float>(getRotate3(x, y)));
      break;
    case tileType::ForceField:
      if (f > 1)
        t = Create2Prefabs(floorS, "ForceWall", x, y);
      else
        t = GameScreen::CreateTile(x, y, c, nullptr, "ForceWall", 0.23f, "ForceField");
      break;
    case tileType::Special1:
    case tileType::Special2:
    case tileType::Special3: {
      static const char* const kSpec[] = {"WallSpec1", "WallSpec2", "WallSpec3"};
      // The index is the distance from Special1, so the three Special codes must stay consecutive
      // and in this order.
      t = Create2PrefabsSameLevel(floorS, kSpec[N - static_cast<int>(tileType::Special1)], x, y, 0.55f);
      break;
    }
    case tileType::Walter:
      // Raised water uses one fixed piece on a pillar and ignores the shape; only water at floor
      // value 1 shows the piece DrawWater chose.
      if (f > 1)
        t = Create2PrefabsSameLevel("lower", "floor61", x, y, 0.585f, 0.25f);
      else
        t = Create2PrefabsSameLevel(floorS, FloorPiece(w), x, y, 0.55f);
      break;
    case tileType::Barrel:
      t = Create2PrefabsSameLevel(floorS, "floor300", x, y, 0.55f);
      break;
    case tileType::SmallBox:
    case tileType::LargeBox:
    case tileType::Chest: {
      const char* piece = kind == tileType::SmallBox ? "Pillar3" : kind == tileType::LargeBox ? "Pillar2" : "Pillar";
      t = Create2PrefabsSameLevel(floorS, piece, x, y, 0.55f);
      TurnAboutUp(*t, static_cast<float>(getRotate(x, y)));
      break;
    }
    case tileType::Platform: {
      t = GameScreen::CreateTile(x, y, c, nullptr, "platform", 0.55f, "Platform");
      // A platform at floor value 2 has its moving part and its collider set to the same local
      // height. Both take x and z from the collider, so they stay aligned; without a collider the
      // platform keeps its own.
      if (f == 2) {
        GameObject* plat = t->goPlat.get();
        GameObject* coll = t->goPlatColl.get();
        if (coll) {
          Vector3 p = coll->transform().localPosition();
          coll->transform().SetLocalPosition(Vector3(p.x, -0.5f, p.z));
          if (plat) plat->transform().SetLocalPosition(Vector3(p.x, -0.5f, p.z));
        } else if (plat) {
          Vector3 p = plat->transform().localPosition();
          plat->transform().SetLocalPosition(Vector3(p.x, -0.5f, p.z));
        }
      }
      // At floor value 2 getRotate also compares the sides with 2, so both calls seek the first
      // side that is not at that height.
      TurnAboutUp(*t, static_cast<float>(f == 2 ? getRotate(x, y) : getRotate5(x, y)));
      break;
    }
    case tileType::Tree: {
      std::string tree = "Tree";
      float turn = 0;
      // Green trees vary by position rather than by chance, so a level looks the same each time it
      // is built. At x = 4, y = 1 the variant is (12 + 6) % 5 = 3, "Tree3", turned by 5 % 4 = 1
      // quarter. Trees of other colours are the plain one, unturned.
      if (ColoursEqual(c, kGreen)) {
        int k = (3 * x + 6 * y) % 5;
        if (k != 0) tree = "Tree" + std::to_string(k);
        turn = 90.0f * static_cast<float>((x + y) % 4);
      }
      t = Create2PrefabsSameLevel(floorS, tree, x, y, 0.55f);
      if (turn != 0) TurnAboutUp(*t, turn);
      break;
    }
    case tileType::Door3:
      t = Create2Prefabs(floorS, "NewDoor3", x, y);
      break;
    default:
      break;
  }
  // Empty only for kinds without a case above; those go on to the general piece.
  if (t) return Register(x, y, std::move(t));

  // The general piece.
  if (w < 0 || w >= static_cast<int>(_tiles.size())) return nullptr;
  // Depth falls as things rise, so the smaller number is the higher position.
  const bool raised = f >= 2;
  const float height = raised ? 0.253f : 0.55f;
  const std::string piece = kind == tileType::Exit ? "exit" : FloorPiece(w);
  GameObject* lower = nullptr;
  if (raised) {
    if (ColoursEqual(c, GameScreen::_upperCol2) || ColoursEqual(c, GameScreen::_upperCol4)) {
      lower = GameScreen::CreateTile(x, y, c, nullptr, GetLower(x, y), 1.2f, "MapTile", false)->go.get();
    } else if (ColoursEqual(c, Color::White())) {
      // A white raised cell is a wall block seen from the ground: its base and items come from
      // the "wall" set.
      c = GameScreen::_upperCol3;
      // GetItem looks the colour up in the layer and does not see the local c, so the new colour
      // has to be stored before the item is made below.
      if (_colour) _colour->SetValue(x, y, c);
    }
  } else if (ColoursEqual(c, GameScreen::_upperCol4)) {
    // This colour stands on a pillar even at floor value 1.
    lower = GameScreen::CreateTile(x, y, c, nullptr, GetLower(x, y), 1.2f, "MapTile", false)->go.get();
  }

  if (kind == tileType::Key1 || kind == tileType::Key2 || kind == tileType::Key3) {
    GameObject* key = GetItem(kind, f, x, y);
    // The plinth takes the place of the upper piece and stands 0.3 above the floor, for example at
    // 0.25 over ground at 0.55. The number passed is 0 because GetItem has already used the cell's
    // number to pick the key.
    t = Create2Prefabs(floorS, "Plinth", x, y, key, height - 0.3f, height, 0);
    // Create2Prefabs has already given the floor piece to SetLower, so the pillar goes in by
    // SetLower2.
    if (lower) t->SetLower2(lower);
    return Register(x, y, std::move(t));
  }
  // The item must exist first, because CreateTile takes it as an argument. A null item simply
  // gives a bare piece.
  GameObject* item = IsItemKind(kind) ? GetItem(kind, f, x, y) : nullptr;
  t = GameScreen::CreateTile(x, y, c, item, piece, height);
  AddBase(*t, c);
  if (lower) t->SetLower(lower);
  return Register(x, y, std::move(t));
}

// ---------------------------------------------------------------- two-piece cells

std::shared_ptr<MapTile> Map::Create2PrefabsSameLevel(const std::string& lower, const std::string& upper, int x, int y,
                                                      float lowerHeight, float upperHeight) {
  // The upper piece becomes the cell's tile and gets the base; the lower one is only attached to
  // it. The caller still has to register the result.
  const Color c = CellColour(x, y);
  GameObject* low = GameScreen::CreateTile(x, y, c, nullptr, lower, lowerHeight, "MapTile", false)->go.get();
  auto up = GameScreen::CreateTile(x, y, c, nullptr, upper, upperHeight);
  AddBase(*up, c);
  up->SetLower(low);
  return up;
}

std::shared_ptr<MapTile> Map::Create2PrefabsSameLevel(const std::string& lower, const std::string& upper, int x, int y,
                                                      float height) {
  return Create2PrefabsSameLevel(lower, upper, x, y, height, height);
}

// The bridge form: the ground below is cyan whatever the cell's colour, and no base is added.
std::shared_ptr<MapTile> Map::Create2Prefabs2(const std::string& lower, const std::string& upper, int x, int y) {
  const Color c = CellColour(x, y);
  GameObject* low = GameScreen::CreateTile(x, y, kCyan, nullptr, lower, 0.55f, "MapTile", false)->go.get();
  auto up = GameScreen::CreateTile(x, y, c, nullptr, upper, 0.23f);
  up->SetLower(low);
  return up;
}

// Also without a base, but it can carry an item and a number, both of which go to the upper piece.
std::shared_ptr<MapTile> Map::Create2Prefabs(const std::string& lower, const std::string& upper, int x, int y,
                                             GameObject* item, float upperHeight, float lowerHeight, int tileNumber) {
  const Color c = CellColour(x, y);
  GameObject* low = GameScreen::CreateTile(x, y, c, nullptr, lower, lowerHeight, "MapTile", false)->go.get();
  auto up = GameScreen::CreateTile(x, y, c, item, upper, upperHeight, "MapTile", true, tileNumber);
  up->SetLower(low);
  return up;
}

std::shared_ptr<MapTile> Map::Create2Prefabs(const std::string& lower, const std::string& upper, int x, int y) {
  return Create2Prefabs(lower, upper, x, y, nullptr, 0.23f, 0.55f, 0);
}

// ---------------------------------------------------------------- items

std::string Map::LoadPrefab(const std::string& sub, const std::string& name) const {
  // Looks from the most specific place to the most general: the colour folder of the current tile
  // set, the colour folder shared by all sets, then the plain name. With an empty sub only the
  // last is tried.
  const std::string& ts = WorldTiles();
  if (!sub.empty()) {
    std::string a = "Prefabs/" + ts + "/" + sub + "/" + name;
    if (ck::Resources::IsPrefab(a)) return a;
    std::string b = "Prefabs/" + sub + "/" + name;
    if (ck::Resources::IsPrefab(b)) return b;
  }
  std::string c = "Prefabs/" + name;
  return ck::Resources::IsPrefab(c) ? c : std::string();
}

std::string Map::LoadPrefab(const std::string& sub, const std::string& name, int number) const {
  const std::string& ts = WorldTiles();
  // A number below 1 becomes an empty text, but the underscore stays, so the numbered tries then
  // look for a name such as "key_gold_" before the plain one.
  const std::string n = number >= 1 ? std::to_string(number) : std::string();
  std::string tries[7];
  int k = 0;
  if (!sub.empty()) tries[k++] = "Prefabs/" + ts + "/" + sub + "/" + name + "_" + n;
  tries[k++] = "Prefabs/" + sub + "/" + name + "_" + n;
  tries[k++] = "Prefabs/" + ts + "/" + name + "_" + n;
  // An unnumbered prefab in the colour folder is preferred to a numbered one directly under
  // "Prefabs". With a sub there are seven tries, exactly the size of the array, so another try
  // needs a larger one.
  if (!sub.empty()) {
    tries[k++] = "Prefabs/" + ts + "/" + sub + "/" + name;
    tries[k++] = "Prefabs/" + sub + "/" + name;
  }
  tries[k++] = "Prefabs/" + name + "_" + n;
  tries[k++] = "Prefabs/" + name;
  for (int i = 0; i < k; ++i)
    if (ck::Resources::IsPrefab(tries[i])) return tries[i];
  return {};
}

namespace {
GameObject* InstantiateUnderWorld(const std::string& path) {
  // A failed lookup arrives here as an empty path and gives no object, which the callers pass on
  // as null; the cell is then built without its item.
  if (path.empty()) return nullptr;
  GameObject* root = GameScreen::World.get();
  return ck::Resources::Instantiate(path, root ? &root->transform() : nullptr);
}
}  // namespace

GameObject* Map::CreateItem(const std::string& sub, const std::string& resource, const std::string& objectName) {
  GameObject* g = InstantiateUnderWorld(LoadPrefab(sub, resource));
  if (g) g->name = objectName;
  return g;
}

GameObject* Map::CreateItem(const std::string& sub, const std::string& resource, int number,
                            const std::string& objectName) {
  std::string path = LoadPrefab(sub, resource, number);
  GameObject* g = InstantiateUnderWorld(path);
  // The name records which prefab the lookup settled on, for instance a cell name followed by
  // "#key_gold_2". The path cannot be empty here, since then there would be no object.
  if (g) g->name = objectName + "#" + path.substr(path.find_last_of('/') + 1);
  return g;
}

GameObject* Map::GetItem(tileType kind, int f, int x, int y) {
  // The folder follows the colour layer as it is now, including a colour DrawTile has just written
  // there.
  const std::string& sub = GetSubFolder(CellColour(x, y));
  auto named = [&](const char* prefix) { return MapTile::CellName(prefix, x, y); };
  GameObject* item = nullptr;
  switch (kind) {
    case tileType::Gold:
      item = CreateItem(sub, "gold_coins", named("Coin"));
      break;
    case tileType::Bottle1:
    case tileType::Bottle2:
    case tileType::Bottle3:
      // The prefab number is computed from the tile code, as it is for the Force kinds below, so
      // renumbering tileType would load other prefabs.
      item = CreateItem(sub, "Bottle" + std::to_string(static_cast<int>(kind) - 7), named("Bottle"));
      break;
    case tileType::AcidGenerator:
    case tileType::LargeSkullGenerator:
      item = InstantiateUnderWorld(LoadPrefab(sub, "AcidGen"));
      break;
    case tileType::SpiderGenerator:
    case tileType::KingSpiderGenerator:
      item = InstantiateUnderWorld(LoadPrefab(sub, "SpiderGen"));
      break;
    case tileType::SkullGenerator:
    case tileType::TinySkullGenerator:
    case tileType::FireGen:
    case tileType::Ghost:
      item = CreateItem(sub, "skull_gen", named("SkullGen"));
      break;
    case tileType::KnightGenerator:
      item = CreateItem(sub, "knight_gen", named("KnightGen"));
      break;
    case tileType::Web:
      item = CreateItem(sub, "Web", named("Web"));
      break;
    case tileType::Key1:
      item = CreateItem(sub, "key_gold", GetTileNumber(x, y), named("Key"));
      break;
    case tileType::Key2:
      item = CreateItem(sub, "key_silver", GetTileNumber(x, y), named("Key"));
      break;
    case tileType::Key3:  // a third, bronze key: it opens no door, but it lies on its plinth like the others
      item = CreateItem(sub, "key_bronze", GetTileNumber(x, y), named("Key"));
      break;
    case tileType::Teleporter:
      item = InstantiateUnderWorld(LoadPrefab(sub, "Teleport"));
      break;
    case tileType::Force1:
    case tileType::Force2:
    case tileType::Force3:
    case tileType::Force4:
      item = InstantiateUnderWorld(LoadPrefab(sub, "Force" + std::to_string(static_cast<int>(kind) - 25)));
      break;
    case tileType::Down:
      item = CreateItem(sub, "Down", named("Down"));
      break;
    case tileType::Up:
      item = CreateItem(sub, "Up", named("Up"));
      break;
    case tileType::Star:
      item = CreateItem(sub, "Star", named("Star"));
      break;
    default:
      return nullptr;  // any other item code has no object
  }
  return GetItemWithObject(f, x, y, item);
}

GameObject* Map::GetItemWithObject(int f, int x, int y, GameObject* item) {
  if (!item) return nullptr;
  auto* sprite = item->GetComponentInChildren<ck::SpriteRenderer>(true);
  if (sprite) sprite->sortingLayer = "Items";
  const Color c = CellColour(x, y);
  // The colour adds to the floor value: one level for _upperCol and _upperCol2, two for
  // _upperCol4. An item at floor value 2 on _upperCol4 has h = 4 and z = -0.55. Each level up to
  // there is 0.3 apart, and higher ones share the last depth.
  int h = f;
  if (ColoursEqual(c, GameScreen::_upperCol) || ColoursEqual(c, GameScreen::_upperCol2)) h += 1;
  if (ColoursEqual(c, GameScreen::_upperCol4)) h += 2;
  const float z = h <= 1 ? 0.35f : h == 2 ? 0.05f : h == 3 ? -0.25f : -0.55f;
  // Replaces the layer set above, so that from the second level up the sprite sorts with the
  // raised items.
  if (h >= 2 && sprite) sprite->sortingLayer = "TopItems";
  GameScreen::MoveObject2(item, x * GameScreen::tileSize + 6.5f, y * GameScreen::tileSize + 6.5f, z);
  return item;
}
