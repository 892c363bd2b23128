// Building a level's scene: shapes by neighbours, water, rotations, lower pieces, items and
// their names, colour rules and the fall-backs for missing or broken resources.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneFixture.h"
#include "world/LevelCheck.h"
#include "world/TileSets.h"

using fixture::World;

namespace {

float LocalY(const ObjRef& g) { return g->transform().localPosition().y; }

struct ShapeCase {
  const char* what;
  std::vector<std::string> lines;  // the cell under test is at (1, 1)
  int shape;
};

// World is already a test fixture, so only WithParamInterface is added. TestWithParam would bring
// in a second ::testing::Test base.
class ShapeTest : public World, public ::testing::WithParamInterface<ShapeCase> {};

// The shape number is checked twice, as the stored tile value and as the name of the piece. The
// pointer assertions come first because the last line follows both pointers.
TEST_P(ShapeTest, GroundShapeFollowsNeighbours) {
  Map& m = Build(GetParam().lines);
  EXPECT_EQ(m.GetTileValue(1, 1), GetParam().shape) << GetParam().what;
  ASSERT_NE(m.GetTile(1, 1), nullptr);
  ASSERT_TRUE(m.GetTile(1, 1)->go);
  EXPECT_EQ(m.GetTile(1, 1)->go->name, "floor" + std::to_string(GetParam().shape));
}

// Shapes run from 1, with no neighbour, to 47, with all eight. A diagonal changes the result: west
// and south alone give 9, and with the south-west cell filled they give 20. A single neighbour to
// the west is 5, so the raised force field counts and the force post, which leaves 1, does not.
INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTest,
                         ::testing::Values(ShapeCase{"alone", {"   ", " f ", "   "}, 1},
                                           ShapeCase{"all eight", {"fff", "fff", "fff"}, 47},
                                           ShapeCase{"west, south and south-west", {"   ", "ff ", "ff "}, 20},
                                           ShapeCase{"west and south only", {"   ", "ff ", " f "}, 9},
                                           ShapeCase{"north, east and north-east", {" ff", " ff", "   "}, 17},
                                           ShapeCase{"east and west", {"   ", "fff", "   "}, 11},
                                           ShapeCase{"three sides, no diagonal", {"   ", "fff", " f "}, 12},
                                           ShapeCase{"force post is no neighbour", {"   ", ">f ", "   "}, 1},
                                           ShapeCase{"raised force field is a neighbour", {"   ", "Zf ", "   "}, 5}));

struct WaterCase {
  const char* what;
  std::vector<std::string> lines;
  int number;
};

class WaterTest : public World, public ::testing::WithParamInterface<WaterCase> {};

// Water pieces share the "floor" prefix with ground pieces but use their own numbers. A missing
// piece stops the test before its name is read.
TEST_P(WaterTest, WaterShapeFollowsWaterNeighbours) {
  Map& m = Build(GetParam().lines);
  MapTile* t = m.GetTile(1, 1);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->go) << GetParam().what;
  EXPECT_EQ(t->go->name, "floor" + std::to_string(GetParam().number)) << GetParam().what;
}

// Different neighbours may share a piece: north, west and east together give 59, the same as north
// and south. Floor on three sides still gives 84, the number for water standing alone.
INSTANTIATE_TEST_SUITE_P(Water, WaterTest,
                         ::testing::Values(WaterCase{"alone", {"   ", " ~ ", "   "}, 84},
                                           WaterCase{"east and west", {"   ", "~~~", "   "}, 62},
                                           WaterCase{"north and south", {" ~ ", " ~ ", " ~ "}, 59},
                                           WaterCase{"west", {"   ", "~~ ", "   "}, 83},
                                           WaterCase{"south and east", {"   ", " ~~", " ~ "}, 63},
                                           WaterCase{"three sides", {" ~ ", "~~~", "   "}, 59},
                                           WaterCase{"floor is no water", {" f ", "f~f", "   "}, 84}));

TEST_F(World, RaisedShapeCountsStairsAndBridgesAsNeighbours) {
  // A raised cell with stairs to the west and a bridge to the east: 0 1 1 0 -> 10 + 1.
  Map& m = Build({"   ", "SF|", "   "});
  ASSERT_TRUE(m.GetTile(1, 1)->go);
  // Piece 11 is the one for neighbours to the east and west, the same number that ground cells get
  // in ShapeTest.
  EXPECT_EQ(m.GetTile(1, 1)->go->name, "floor11");
  EXPECT_FLOAT_EQ(LocalY(m.GetTile(1, 1)->go), 0.253f * -7.5f);
}

struct RotationCase {
  const char* what;
  std::vector<std::string> lines;
  int rotate, rotate2, rotate3;
};

class RotationTest : public World, public ::testing::WithParamInterface<RotationCase> {};

// The three functions are checked on the same cell because they answer differently: for stairs,
// getRotate3 is getRotate2 turned by 180 degrees.
TEST_P(RotationTest, RotationsReadNeighbourFloors) {
  Map& m = Build(GetParam().lines);
  EXPECT_EQ(m.getRotate(1, 1), GetParam().rotate) << GetParam().what;
  EXPECT_EQ(m.getRotate2(1, 1), GetParam().rotate2) << GetParam().what;
  EXPECT_EQ(m.getRotate3(1, 1), GetParam().rotate3) << GetParam().what;
}

// For stairs, getRotate2 is the direction of the higher side, clockwise from north: 0, 90, 180,
// 270. In a corridor it stays 0, and the other two tell the directions apart: north-south gives 90
// and 0, east-west gives 0 and 90. A space has floor 0 and "F" has floor 2, so the letters around
// the cell set the heights that are compared.
INSTANTIATE_TEST_SUITE_P(Rotations, RotationTest,
                         ::testing::Values(RotationCase{"stairs rising north", {" F ", " S ", " f "}, 0, 0, 180},
                                           RotationCase{"stairs rising east", {"   ", "fSF", "   "}, 0, 90, 270},
                                           RotationCase{"stairs rising south", {" f ", " S ", " F "}, 90, 180, 0},
                                           RotationCase{"stairs rising west", {"   ", "FSf", "   "}, 0, 270, 90},
                                           RotationCase{"corridor north-south", {" f ", " y ", " f "}, 90, 0, 0},
                                           RotationCase{"corridor east-west", {"   ", "fyf", "   "}, 0, 0, 90},
                                           RotationCase{"open on all sides", {"fff", "fff", "fff"}, 0, 0, 0}));

// The higher floor is to the east, so getRotate2 gives 90 degrees, which turns forward from +z,
// north in the scene, to +x. The tolerance absorbs rounding in the rotation.
TEST_F(World, StairsAreTurnedTowardTheHigherSide) {
  Map& m = Build({"   ", "fSF", "   "});
  MapTile* t = m.GetTile(1, 1);
  ASSERT_TRUE(t->go);
  EXPECT_EQ(t->go->name, "Stairs");
  ck::Vector3 f = t->go->transform().forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-5f);  // scene x grows to the east
  ASSERT_TRUE(t->wallgo);
  EXPECT_EQ(t->wallgo->name, "lower");
  EXPECT_FLOAT_EQ(LocalY(t->wallgo), 0.88f * -7.5f);
}

// With one lower side the piece is "lower2"; with two lower sides that meet at a corner, north and
// west, it is the square "lower".
TEST_F(World, LowerPieceNameFollowsNeighbourFloors) {
  // Cells at floor value 2 with neighbours S, N, W, E at 2, 2, 1, 2 -> lower2; 2, 1, 1, 2 -> lower.
  Map& m = Build({" F  f ", "fFFfFF", " F  F "});
  EXPECT_EQ(m.GetLower(1, 1), "lower2");
  EXPECT_EQ(m.GetLower(4, 1), "lower");
}

// The second text passed to Build holds the colour letters, cell for cell over the first. The "A"
// at (1, 1) therefore belongs to the "F" there.
TEST_F(World, LiftedCellStandsOnItsLowerPiece) {
  Map& m = Build({"", " F"}, {"", " A"});
  MapTile* t = m.GetTile(1, 1);
  ASSERT_TRUE(t->wallgo);
  EXPECT_EQ(t->wallgo->name, "lower2");
  // Both pieces of a cell lifted by "A" stand 0.3 higher.
  EXPECT_FLOAT_EQ(LocalY(t->wallgo), (1.2f - 0.3f) * -7.5f);
  EXPECT_FLOAT_EQ(LocalY(t->go), (0.253f - 0.3f) * -7.5f);
}

// The bridge at (1, 1) is the east neighbour of the tested cell and decides the result. The lifted
// cell in the test before this one has no neighbours and gets "lower2".
TEST_F(World, LowerPieceNextToABridgeIsTheSquareOne) {
  Map& m = Build({" F ", "F|F", " F "}, {"", "A A"});
  EXPECT_EQ(m.GetLower(0, 1), "lower");
}

// No colour text is given, so the cell takes the default colour, and that colour selects the
// "wall" folder. The block fills goBase instead of wallgo, and its name is set to "Base" whatever
// the resource was called.
TEST_F(World, WhiteRaisedCellBecomesAWallBlock) {
  Map& m = Build({"   ", " F ", "   "});
  EXPECT_TRUE(ColoursEqual(m.CellColour(1, 1), GameScreen::_upperCol3));
  EXPECT_EQ(SubFolder(m.CellColour(1, 1)), "wall");
  MapTile* t = m.GetTile(1, 1);
  ASSERT_TRUE(t->goBase);
  EXPECT_NE(t->goBase->FindChild("WallBase"), nullptr);
  EXPECT_EQ(t->goBase->name, "Base");
  EXPECT_FALSE(t->wallgo);  // no lower piece
}

namespace {
// Looks at the first collected renderer only. It returns null for a missing tile, an empty list or
// another kind of renderer, so one assertion in the caller covers all of these.
std::shared_ptr<ck::Material> PieceMaterial(MapTile* t) {
  if (!t || t->_mat.empty()) return nullptr;
  auto* r = dynamic_cast<ck::MeshRenderer*>(t->_mat.front().get());
  return r ? r->sharedMaterial : nullptr;
}
}  // namespace

// The colour letters sit in the same columns as the floor cells, 1, 3, 5 and 7.
TEST_F(World, CellColourTintsThePiecesAndWhiteCellsKeepTheirLook) {
  Map& m = Build({"         ", " f f f f ", "         "}, {"", " w r r Y"});
  auto white = PieceMaterial(m.GetTile(1, 1)), red = PieceMaterial(m.GetTile(3, 1)),
       red2 = PieceMaterial(m.GetTile(5, 1)), darkYellow = PieceMaterial(m.GetTile(7, 1));
  ASSERT_TRUE(white && red && red2 && darkYellow);
  EXPECT_TRUE(ColoursEqual(white->color, ck::Color::White()));
  EXPECT_TRUE(ColoursEqual(red->color, PieceTint(ck::Color(1, 0, 0, 1))));
  EXPECT_TRUE(ColoursEqual(darkYellow->color, PieceTint(GameScreen::_darkyellow)));
  // Comparing with PieceTint alone would also pass if it returned white for every colour. These
  // two checks make sure that the red and the dark yellow can still be told apart from grey.
  EXPECT_GT(red->color.r, red->color.g + 0.5f);
  EXPECT_GT(darkYellow->color.g, darkYellow->color.b + 0.25f);
  EXPECT_TRUE(ColoursEqual(PieceTint(GameScreen::_upperCol), ck::Color::White()));

  // Glowing, unlit and see-through parts keep their own colour.
  ck::GameObject* lamp = ck::GameObject::Create("Lamp");
  auto* flame = fixture::Mesh(*lamp, ck::Color(1, 0.8f, 0.3f, 1));
  flame->sharedMaterial->emission = ck::Color(1, 0.6f, 0.2f, 1);
  auto* glass = fixture::Mesh(*fixture::Child(*lamp, "Glass"), ck::Color(1, 1, 1, 0.5f));
  glass->sharedMaterial->transparent = true;
  // An ordinary part two levels down the object tree takes the tint, which shows that TintPieces
  // reaches children and does not stop at the root.
  auto* stone = fixture::Mesh(*fixture::Child(*lamp, "Stone"));
  TintPieces(lamp, ck::Color(0, 0, 1, 1));
  EXPECT_TRUE(ColoursEqual(flame->sharedMaterial->color, ck::Color(1, 0.8f, 0.3f, 1)));
  EXPECT_TRUE(ColoursEqual(glass->sharedMaterial->color, ck::Color(1, 1, 1, 0.5f)));
  EXPECT_TRUE(ColoursEqual(stone->sharedMaterial->color, PieceTint(ck::Color(0, 0, 1, 1))));
}

TEST_F(World, DarkBlueCellTakesPiecesFromItsFolderButItemsFromTheTileSet) {
  // A decoy: if items were looked up in the colour's folder, this one would be found and its
  // "Wrong" child would show it. It has to be registered before Build loads the level.
  ck::Resources::RegisterPrefab("Prefabs/darkblue/gold_coins", [](ck::GameObject& r) {
    fixture::Item(r);
    fixture::Child(r, "Wrong");
  });
  Map& m = Build({"   ", " f g", "   "}, {"", " B B"});
  EXPECT_NE(m.GetTile(1, 1)->go->FindChild("DarkBlue"), nullptr);
  MapTile* gold = m.GetTile(3, 1);
  ASSERT_TRUE(gold->item);
  EXPECT_EQ(gold->item->FindChild("Wrong"), nullptr);
}

// A green cell without a level character still gets a piece, the flat grass. Without a colour the
// tile exists but holds no piece, and neither of them appears on the minimap.
TEST_F(World, GrassAndEmptyCells) {
  Map& m = Build({"  ", "  "}, {"G "});
  MapTile* grass = m.GetTile(0, 0);
  ASSERT_TRUE(grass->go);
  EXPECT_EQ(grass->go->name, "flat");
  EXPECT_TRUE(ColoursEqual(grass->color, ck::Color(0, 1, 0, 1)));
  EXPECT_FALSE(grass->_miniMap);
  MapTile* rock = m.GetTile(1, 0);
  ASSERT_NE(rock, nullptr);
  EXPECT_FALSE(rock->go);
  EXPECT_FALSE(rock->_miniMap);
  // The map holds all 90 * 90 cells even though the text has only two short lines.
  EXPECT_EQ(m.TileCount(), 8100u);
}

// The tree is chosen from the cell's coordinates and not at random, so the same level gets the
// same trees each time. Remainder 0 has no number in its name, and one column further adds 3 to
// the sum.
TEST_F(World, GreenTreesVaryByCell) {
  // A tree at (1, 2): (3 + 12) mod 5 = 0 -> "Tree", turned three quarters.
  Map& m = Build({"", "", " $$"}, {"", "", " gg"});
  MapTile* a = m.GetTile(1, 2);
  ASSERT_TRUE(a->go);
  EXPECT_EQ(a->go->name, "Tree");
  EXPECT_NEAR(a->go->transform().localEulerAngles().y, 270.0f, 1e-3f);
  EXPECT_EQ(m.GetTile(2, 2)->go->name, "Tree3");  // (6 + 12) mod 5 = 3
}

// The address is x and y with two digits each: column 3, row 1 gives "0301". Ground and raised
// generators share a prefix, as "l" and "," do. The last three items keep a plain name without an
// address.
TEST_F(World, ItemsCarryTheirCellAddress) {
  struct Case {
    char c;
    const char* name;
  };
  const Case cases[] = {{'g', "Coin0301"},     {'h', "Bottle0301"},    {'m', "Bottle0301"}, {'l', "SkullGen0301"},
                        {',', "SkullGen0301"}, {'n', "KnightGen0301"}, {'w', "Web0301"},    {'v', "Star0301"},
                        {'[', "Down0301"},     {']', "Up0301"},        {'a', "AcidGen"},    {'e', "Teleport"},
                        {'>', "Force1"}};
  // Each character gets a fresh map, so no item can be left over from the case before.
  for (const Case& c : cases) {
    Map& m = Build({"", std::string("   ") + c.c});
    MapTile* t = m.GetTile(3, 1);
    ASSERT_TRUE(t->item) << c.c;
    EXPECT_EQ(t->item->name, c.name) << c.c;
    ASSERT_TRUE(t->itemFloor) << c.c;
  }
}

// For the teleport and the force post the address sits on objects inside the item, two of them
// under the collider of the force post. The door at (3, 5) gives "Door0305", and its tile also
// keeps pointers to the door parts.
TEST_F(World, TriggerObjectsAreRenamedWithTheCell) {
  Map& m = Build({"", "   w e >", "", "", "", "   y", "   f"});
  EXPECT_NE(m.GetTile(3, 1)->item->FindDeep("WebW0301"), nullptr);
  EXPECT_NE(m.GetTile(5, 1)->item->FindDeep("Tele0501"), nullptr);
  ck::GameObject* force = m.GetTile(7, 1)->item.get();
  ck::GameObject* col = force->FindChild("Collider");
  ASSERT_NE(col, nullptr);
  EXPECT_EQ(col->children()[0]->name, "Forc0701");
  EXPECT_EQ(col->children()[1]->name, "Forc0701");
  MapTile* door = m.GetTile(3, 5);
  ASSERT_TRUE(door->go);
  EXPECT_NE(door->go->FindChild("Door0305"), nullptr);
  EXPECT_TRUE(door->door1obj);
  EXPECT_TRUE(door->door);
}

// The key's name is its cell address, "#" and the resource it was loaded from, with the number 7
// from the line above. In a key cell the plinth takes the place of the floor piece in go, and the
// raised floor moves to wallgo.
TEST_F(World, KeysStandOnPlinthsAndNameTheirResource) {
  // "7" above a raised key: the numbered resource, floor at 0.253 and the plinth 0.3 higher.
  Map& m = Build({"", "   7", "   O", "   F"});
  MapTile* t = m.GetTile(3, 2);
  ASSERT_TRUE(t->go);
  EXPECT_EQ(t->go->name, "Plinth");
  EXPECT_FLOAT_EQ(LocalY(t->go), (0.253f - 0.3f) * -7.5f);
  ASSERT_TRUE(t->wallgo);
  EXPECT_FLOAT_EQ(LocalY(t->wallgo), 0.253f * -7.5f);
  ASSERT_TRUE(t->item);
  EXPECT_EQ(t->item->name, "Key0302#key_gold_7");
  EXPECT_FALSE(t->goBase);
}

// Each step up takes 0.3 off the factor: 0.35 on the ground, 0.05 when raised and -0.25 when
// raised and lifted by "W" or "A". The added 0.03 is the same for all four items.
TEST_F(World, ItemHeightFollowsTheFloorAndLift) {
  Map& m = Build({"", " g G G G"}, {"", "     W A"});
  auto y = [&](int x) { return m.GetTile(x, 1)->item->transform().localPosition().y; };
  EXPECT_FLOAT_EQ(y(1), (0.35f + 0.03f) * -7.5f);
  EXPECT_FLOAT_EQ(y(3), (0.05f + 0.03f) * -7.5f);
  EXPECT_FLOAT_EQ(y(5), (-0.25f + 0.03f) * -7.5f);  // raised and lifted: h = 3
  EXPECT_FLOAT_EQ(y(7), (-0.25f + 0.03f) * -7.5f);
  ck::Vector3 p = m.GetTile(1, 1)->item->transform().localPosition();
  // Items stand 0.078125 off the middle of the cell on both axes: a floor piece in column 1, row 1
  // is at x 7.5 and z -2.5.
  EXPECT_NEAR(p.x, 5 * 1 + 2.578125f, 1e-4f);
  EXPECT_NEAR(p.z, 2.5f - 5 * 1 - 0.078125f, 1e-4f);
}

// Ground and raised forms both count: "g" and "G" are gold, "v" and "V" stars. The boss total
// takes in "j" and the pound sign.
TEST_F(World, TotalsCountGoldStarsAndBosses) {
  Map& m = Build({"", " g G v V j £ f"});
  EXPECT_EQ(m.totalGold, 2);
  EXPECT_EQ(m.totalStars, 2);
  EXPECT_EQ(m.totalBoss, 2);
}

// A cell is 5 units wide: x is 5 * 1 + 2.5 and z is 2.5 - 5 * 1. Acty holds the scene's z, not its
// height.
TEST_F(World, PiecesAreTaggedPlacedAndMerged) {
  Map& m = Build({"", " f"});
  MapTile* t = m.GetTile(1, 1);
  ck::GameObject* g = t->go.get();
  EXPECT_EQ(g->tag, "Floor");
  EXPECT_TRUE(g->isStatic);
  EXPECT_FLOAT_EQ(g->transform().localPosition().x, 7.5f);
  EXPECT_FLOAT_EQ(g->transform().localPosition().z, -2.5f);
  EXPECT_FLOAT_EQ(t->Actx, 7.5f);
  EXPECT_FLOAT_EQ(t->Acty, -2.5f);
  // The merged geometry replaces the loose part; the dark lamp is dropped.
  ASSERT_TRUE(t->combinedWallGo);
  EXPECT_EQ(t->combinedWallGo->children().size(), 1u);
  ASSERT_TRUE(t->combinedGo);
  EXPECT_EQ(t->combinedGo->children().size(), 1u);
  EXPECT_EQ(t->_mat.size(), 1u);
  ASSERT_TRUE(t->_miniMap);
  EXPECT_EQ(t->_miniMap->name, "MiniMap");
  // The minimap piece is built together with the tile but starts inactive.
  EXPECT_FALSE(t->_miniMap->activeSelf());
  EXPECT_FLOAT_EQ(t->_miniMap->transform().localPosition().y, -15.0f);
  EXPECT_EQ(g->transform().parent(), &GameScreen::World->transform());
}

// Both parts have to end at the same place, or the visible platform and its collider would not
// match. Unlike a floor piece, the platform is not marked static.
TEST_F(World, RaisedPlatformPartsSinkToTheColliderPlace) {
  Map& m = Build({"", " ^"});
  MapTile* t = m.GetTile(1, 1);
  ASSERT_TRUE(t->goPlat);
  ASSERT_TRUE(t->goPlatColl);
  EXPECT_EQ(t->go->tag, "Platform");
  EXPECT_FALSE(t->go->isStatic);
  EXPECT_EQ(t->goPlat->transform().localPosition(), ck::Vector3(1, -0.5f, 3));
  EXPECT_EQ(t->goPlatColl->transform().localPosition(), ck::Vector3(1, -0.5f, 3));
}

TEST_F(World, ABrokenDoorFallsBackToATileWithoutObjects) {
  // This door has only its "Door" child, so the step that fetches the other parts fails.
  // Registering it under the usual path replaces the complete door for this test.
  ck::Resources::RegisterPrefab("Prefabs/T/NewDoor1", [](ck::GameObject& r) { fixture::Child(r, "Door"); });
  ck::Log::StartCapture();
  Map& m = Build({"", " y"});
  // Capture ends before the first assertion, so a failing test cannot leave it running.
  auto lines = ck::Log::StopCapture();
  MapTile* t = m.GetTile(1, 1);
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->go);
  bool logged = false;
  // One matching entry is enough; other log lines may come before or after it.
  for (auto& l : lines) logged |= l.channel == ck::Log::Channel::Error && l.text == "NewDoor1";
  EXPECT_TRUE(logged);
}

TEST_F(World, ALevelBuildsWithNoResourcesAtAll) {
  // Clearing comes after the fixture's setup and before Build, so every lookup made while building
  // the level finds nothing.
  ck::Resources::Clear();
  Map& m = Build({"", " fFS|-~#g h o p y u e z > ! * ? + : ; = [ ] _ ^ , v $ j \\ / £ X c w"});
  EXPECT_EQ(m.TileCount(), 8100u);
  MapTile* t = m.GetTile(1, 1);
  ASSERT_TRUE(t->go);  // an empty object stands in for the missing piece
  // The shape is still worked out and used as the name: the "F" to the east is the only neighbour,
  // which gives 3.
  EXPECT_EQ(t->go->name, "floor3");
  EXPECT_FALSE(m.GetTile(8, 1)->item);  // and no item
}

}  // namespace

// No level character makes the third kind of key or door, but a grid may hold them: the key
// lies on its plinth like the others, the door is built as a sealed grille, and the level checker
// warns of both.
TEST_F(World, TheThirdKeyLiesOnAPlinthAndTheThirdDoorIsSealed) {
  ck::Resources::RegisterPrefab("Prefabs/key_bronze", [](ck::GameObject& r) { fixture::Item(r); });
  ck::Resources::RegisterPrefab("Prefabs/T/NewDoor3", fixture::Piece);
  // Build starts from text, which cannot express these two codes, so the scene is put together by
  // hand. The codes have to be written after ParseFile, which fills the grid, and before Load,
  // which reads it.
  auto level = std::make_shared<Level>();
  level->ParseFile(fixture::LevelText({"", " fff", " fff"}));
  level->SetValue(2, 1, ToCode(tileType::Key3), 0);
  level->SetValue(2, 2, ToCode(tileType::Door3), 0);
  auto colour = std::make_shared<LevelColour>();
  colour->Load(fixture::LevelText({}));
  // The state must hold the same objects that are passed to Load, so they are set before the map
  // is created and loaded.
  state()._level = level;
  state()._levelColour = colour;
  state()._levelKeys = std::make_shared<LevelKeys>();
  state()._map = std::make_shared<Map>();
  state()._map->LoadContent("Tiles");
  state()._map->Load(level, state()._levelKeys, colour);
  Map& m = *state()._map;
  MapTile* key = m.GetTile(2, 1);
  ASSERT_TRUE(key->go);
  EXPECT_EQ(key->go->name, "Plinth");
  ASSERT_TRUE(key->item) << "the key has its model";
  // The third kind has no number in its resource name, unlike "key_gold_7", and its key list is
  // empty here.
  EXPECT_EQ(key->item->name, "Key0201#key_bronze");
  ASSERT_TRUE(m.GetTile(2, 2)->go);
  EXPECT_EQ(m.GetTile(2, 2)->go->name, "NewDoor3");

  // The findings are checked by position: the key on row 1 comes before the door on row 2. Only
  // part of each message is compared, so the words around it may change.
  const std::vector<LevelFinding> found = CheckThirdKindCells(*level);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].severity, LevelFinding::Severity::Warning);
  EXPECT_NE(found[0].message.find("key of the third kind at cell (2, 1) opens no door"), std::string::npos)
      << found[0].message;
  EXPECT_NE(found[1].message.find("door of the third kind at cell (2, 2) never opens"), std::string::npos)
      << found[1].message;
}
