// The map's tile queries, registry, links and the unit conversions.
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "world/GameScreen.h"
#include "world/LevelFixture.h"
#include "world/Map.h"

namespace {

// Runs the fixture's text through the same parser as a real level, then gives the map that level
// with empty key and colour layers. The tests here need neither LoadContent nor Load, so no scene
// or prefabs have to exist.
Map MapOf(const LevelFixture& f) {
  Map map;
  auto level = std::make_shared<Level>();
  level->ParseFile(f.Text());
  map.SetLayers(level, std::make_shared<LevelKeys>(), std::make_shared<LevelColour>());
  return map;
}

}  // namespace

TEST(MapQueries, WorldPositionsNameCells) {
  Map map = MapOf(LevelFixture().Set(0, 2, "gX").Set(5, 0, "e"));
  // A cell spans 16 world units: 40 / 16 = 2.5 falls in row 2, while the slightly negative x still
  // counts as column 0.
  EXPECT_EQ(map.wgetworld(-5, 40), ToCode(tileType::Gold));  // (0, 2)
  EXPECT_EQ(map.wgetworld(31, 32), ToCode(tileType::Exit));  // (1, 2)
  // 80 / 16 is column 5. The teleporter sits in row 0, so a y far below zero must be clamped
  // rather than treated as outside the grid.
  EXPECT_EQ(map.wgetworldblock(80, -100), ToCode(tileType::Teleporter));
  EXPECT_EQ(map.wgetworld(90 * 16, 0), 0) << "no upper clamp: beyond the grid is empty";
  EXPECT_EQ(Map().wgetworld(0, 0), 0) << "no grid";
}

// A stored value is the tile code plus 1000 times the height. Writing 1 gives 1 over "g" (height
// 0) and 1001 over "G" (height 1), and writing 7 over an empty cell gives -993.
TEST(MapQueries, WritesKeepTheCellsHeight) {
  Map map = MapOf(LevelFixture().Set(1, 1, "gG"));
  map.wputworldblock(16, 16, 1);
  map.wputworldblock(32, 16, 1);
  map.wputworldblock(48, 16, 7);  // an empty cell: height -1
  EXPECT_EQ(map._level->GetValue(1, 1), 1);
  EXPECT_EQ(map._level->GetValue(2, 1), 1001);
  EXPECT_EQ(map._level->GetValue(3, 1), 7 - 1000);
  EXPECT_EQ(map._level->AllValues.size(), 2u) << "the compact form is not refreshed";
  Map().wputworldblock(0, 0, 1);  // no grid: nothing happens
}

TEST(MapQueries, TileNumberIsTheFirstAnnotationOfTheCell) {
  Map map = MapOf(LevelFixture().Column(4, 4, "3nf").Column(6, 4, " nf"));
  // The number is found one row below the row where the column text starts. A blank in place of
  // the 3 gives 0, and so does asking at the starting row itself.
  EXPECT_EQ(map.GetTileNumber(4, 5), 3);
  EXPECT_EQ(map.GetTileNumber(6, 5), 0);
  EXPECT_EQ(map.GetTileNumber(4, 4), 0);
}

TEST(MapQueries, KeyLinkAccessors) {
  Map map = MapOf(LevelFixture());
  map.setkeyx(3, 4, 17);
  map.setkeyy(3, 4, 18);
  EXPECT_EQ(map.keyx(3, 4), 17);
  EXPECT_EQ(map.keyy(3, 4), 18);
  // Slot 1 of a key cell is the y part, so the direct read must agree with keyy.
  EXPECT_EQ(map._keys->GetValue(3, 4, 1), 18);
  Map none;
  // Without layers the write is dropped and the read answers 0.
  none.setkeyx(1, 1, 5);
  EXPECT_EQ(none.keyx(1, 1), 0);
}

TEST(MapQueries, PlatformChainWithALoopEnds) {
  Map map = MapOf(LevelFixture().Set(10, 10, "[").Set(20, 20, "^").Set(30, 30, "^"));
  map.setkeyx(10, 10, 20), map.setkeyy(10, 10, 20);
  map.setkeyx(20, 20, 30), map.setkeyy(20, 20, 30);
  // Closes the loop: (10, 10) leads to (20, 20), then (30, 30), then (20, 20) again, so the walk
  // has to end by itself.
  map.setkeyx(30, 30, 20), map.setkeyy(30, 30, 20);
  EXPECT_EQ(map.GetPlatformFloorValue(10, 10), 2);
  EXPECT_EQ(map.GetPlatformFloorValue(40, 40), 0) << "no link: the floor value of cell (0, 0)";
}

TEST(MapRegistry, CellsAreKeyedByXAndY) {
  // The "x" keeps keys apart: without it cells (3, 15) and (31, 5) would both be "315".
  EXPECT_EQ(Map::getKey(3, 15), "3x15");
  Map map;
  EXPECT_EQ(map.GetTile(3, 15), nullptr);
  // Stand-ins for two tiles: the registry only keeps and hands back the pointers.
  auto owner = std::make_shared<std::array<int, 2>>();
  // Shares ownership with the array but points at one of its ints, so releasing it frees the array
  // and runs no MapTile destructor. These pointers may be compared but not dereferenced.
  std::shared_ptr<MapTile> a(owner, reinterpret_cast<MapTile*>(&(*owner)[0]));
  std::shared_ptr<MapTile> b(owner, reinterpret_cast<MapTile*>(&(*owner)[1]));
  map.SetTile(3, 15, a);
  // The same cell again: the second tile replaces the first, and the count stays 1.
  map.SetTile(3, 15, b);
  EXPECT_EQ(map.GetTile(3, 15), b.get());
  EXPECT_EQ(map.GetTile(31, 5), nullptr);
  EXPECT_EQ(map.TileCount(), 1u);
}

TEST(Units, StaticsAtStart) {
  EXPECT_EQ(GameScreen::tileSize, 32);
  EXPECT_FLOAT_EQ(GameScreen::speed, 1.0f);
  EXPECT_EQ(GameScreen::stopWait, 20);
  EXPECT_FLOAT_EQ(GameScreen::zoff, 0.03f);
  EXPECT_EQ(Map::MaxLevel, 20);
}

TEST(Units, MapToSceneConversions) {
  using V = ck::Vector3;
  auto near = [](V a, V b) { return glm::length(a - b) < 1e-4f; };
  // A cell's start in tile units lands near the cell's scene centre (5x + 2.5, 2.5 − 5y).
  const float tx = 4 * 32 + 6.5f, ty = 9 * 32 + 6.5f;
  ck::GameObject obj("thing");
  GameScreen::MoveObject2(&obj, tx, ty, 0.55f);
  EXPECT_TRUE(near(obj.transform().localPosition(),
                   {(tx / 32 / 6.25f + 0.05f) * 31.25f, (0.55f + 0.03f) * -7.5f, -(ty / 32 / 6.25f - 0.11f) * 31.25f}));
  EXPECT_NEAR(obj.transform().localPosition().x, 5 * 4 + 2.578125f, 1e-4f);
  EXPECT_NEAR(obj.transform().localPosition().z, -5 * 9 + 2.421875f, 1e-4f);

  GameScreen::MoveWizard(&obj, tx, ty, 100);
  EXPECT_NEAR(obj.transform().localPosition().y, (0.2f + 0.03f + 0.1f) * -7.5f, 1e-5f);
  // The y scale is negative, so a smaller offset means higher up: y rises from -2.475 at height
  // 100 to -0.075 at 500.
  GameScreen::MoveWizard(&obj, tx, ty, 500);
  EXPECT_NEAR(obj.transform().localPosition().y, (-0.32f + 0.33f) * -7.5f, 1e-5f);

  GameScreen::MoveObject4(&obj, 12, -30, 2);
  EXPECT_TRUE(near(obj.transform().localPosition(), {12, 2.5f, -30}));

  EXPECT_TRUE(near(GameScreen::ConvertFromMap2(1, 2, 3), {1.05f * 31.25f, -1.89f * 31.25f, 3.03f * -7.5f}));
  // 200 is 32 * 6.25, the two divisions of MoveObject2 in one. The middle argument is the height
  // and comes out as z.
  EXPECT_TRUE(near(GameScreen::ConvertFromMap(64, 1, 32),
                   {(64.0f / 200 + 0.05f) * 31.25f, -(32.0f / 200 - 0.11f) * 31.25f, 1.03f * -7.5f}));
  // The second and third arguments trade places, and none of the offsets used above are added.
  EXPECT_TRUE(near(GameScreen::GetVector(1, 2, 3), {31.25f, -22.5f, 62.5f}));

  GameScreen::MoveObject2(nullptr, 0, 0, 0);  // nothing to place: nothing happens
}

TEST(Units, ReadingPositionsBack) {
  // One height unit is 0.02229 scene units, counted from 100 at y -2.5. The last row gives 100 -
  // 10 / 0.02229 = -348.6 and expects -349, so cutting off the fraction would fail.
  struct Case {
    float localY;
    int height;
  } cases[] = {
      {-2.5f, 100},    // the ground
      {-0.271f, 200},  // a raised floor, 2.229 higher
      {-2.5f + 0.0334f, 101},
      {-12.5f, -349},  // fallen far below the maze
  };
  ck::GameObject obj("thing");
  for (const Case& c : cases) {
    obj.transform().SetLocalPosition({7, c.localY, -9});
    ck::Vector2 pos;
    int height = 0;
    GameScreen::SetMapPositon(&obj, pos, height);
    EXPECT_EQ(pos, ck::Vector2(7, -9));
    EXPECT_EQ(height, c.height) << c.localY;
  }
  ck::Vector2 untouched(1, 2);
  int h = 5;
  GameScreen::SetMapPositon(nullptr, untouched, h);
  EXPECT_EQ(h, 5);
}

TEST(Units, MonsterStartPositions) {
  // The usual offsets put a monster at (5x + 1.8125, 3.9875 − 5y); skulls and fire generators at
  // (5x + 2.5625, 2.4375 − 5y).
  const ck::Vector2 usual = GameScreen::MonsterMapPosition(4, 9, 100, false);
  EXPECT_NEAR(usual.x, 5 * 4 + 1.8125f, 1e-4f);
  EXPECT_NEAR(usual.y, 3.9875f - 5 * 9, 1e-4f);
  const ck::Vector2 skull = GameScreen::MonsterMapPosition(4, 9, 200, true);
  EXPECT_NEAR(skull.x, 5 * 4 + 2.5625f, 1e-4f);
  EXPECT_NEAR(skull.y, 2.4375f - 5 * 9, 1e-4f);
}
