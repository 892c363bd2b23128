// Tile visibility as the wizard moves (the fog), its pace over the frames, the distance tests,
// and the cell changes of play: fading webs, force fields shot away, keys growing into view.
#include <gtest/gtest.h>

#include "SceneFixture.h"

using fixture::World;

namespace {

// A floor cell at (1, 1), whose piece stands at scene (7.5, -2.5).
constexpr float kCellX = 7.5f, kCellZ = -2.5f;

// One distance in scene units between the wizard and the tile's piece, and the fog state expected
// there.
struct BandCase {
  float distance;
  int16_t state;
};

class FogBandTest : public World, public ::testing::WithParamInterface<BandCase> {};

// The wizard is shifted along x only, so the parameter is the whole distance. The cases sit close
// on both sides of each limit: 30.9 is cut to 30 and stays near, where rounding would give 31 and
// the middle band, and 60.5 is cut to 60 and stays middle.
TEST_P(FogBandTest, TruncatedDistanceChoosesTheBand) {
  Map& m = Build({"", " f"});
  MapTile* t = m.GetTile(1, 1);
  PutWizard(kCellX + GetParam().distance, kCellZ);
  GameScreen::OverDistance(t);
  EXPECT_EQ(t->fogactive, GetParam().state) << GetParam().distance;
}

INSTANTIATE_TEST_SUITE_P(Bands, FogBandTest,
                         ::testing::Values(BandCase{0, MapTile::kNear}, BandCase{30.9f, MapTile::kNear},
                                           BandCase{31, MapTile::kMiddle}, BandCase{60.5f, MapTile::kMiddle},
                                           BandCase{61, MapTile::kFar}));

// Hiding has two stages: setInvisible switches off the main group alone, setInvisible2 the wall
// groups as well, and setVisible brings them back. The minimap marker takes no part in either
// stage.
TEST_F(World, CullingStatesSwitchTheGroups) {
  Map& m = Build({"", " f", "", "", " F"}, {"", "", "", "", " A"});
  MapTile* t = m.GetTile(1, 4);  // a lifted cell: main piece, lower piece and light groups
  ASSERT_TRUE(t->combinedGo && t->combinedWallGo && t->lowercombinedWallGo);
  // A new tile has no state yet, so the first call below counts as a change and is applied.
  EXPECT_EQ(t->fogactive, MapTile::kNotEvaluated);
  t->setInvisible();
  EXPECT_FALSE(t->combinedGo->activeSelf());
  EXPECT_TRUE(t->combinedWallGo->activeSelf());
  EXPECT_TRUE(t->lowercombinedWallGo->activeSelf());
  EXPECT_TRUE(t->_miniMap->activeSelf());
  t->setInvisible2();
  EXPECT_FALSE(t->combinedWallGo->activeSelf());
  EXPECT_FALSE(t->lowercombinedWallGo->activeSelf());
  EXPECT_TRUE(t->_miniMap->activeSelf());  // the explored map stays
  t->setVisible();
  EXPECT_TRUE(t->combinedGo->activeSelf());
  EXPECT_TRUE(t->combinedWallGo->activeSelf());
  // A state is applied only when it changes: a group switched by hand stays as it is.
  t->combinedGo->SetActive(false);
  // The tile is already in the visible state, so this call does nothing and the group hidden by
  // hand stays hidden. Code that switches a group itself can't rely on a repeated call to restore
  // it.
  t->setVisible();
  EXPECT_FALSE(t->combinedGo->activeSelf());
}

// The groups are switched off before destroy, so the last two checks show that a later setVisible
// doesn't switch them on again. Otherwise the fog would bring back a destroyed tile as the wizard
// comes near.
TEST_F(World, TileShotAwayStaysDark) {
  Map& m = Build({"", " f"});
  MapTile* t = m.GetTile(1, 1);
  t->setInvisible2();
  t->destroy();
  EXPECT_FALSE(t->go->activeSelf());
  t->setVisible();
  EXPECT_FALSE(t->combinedGo->activeSelf());
  EXPECT_FALSE(t->combinedWallGo->activeSelf());
}

TEST_F(World, MiniMapMarkerAppearsOnceExplored) {
  Map& m = Build({"", " f"});
  MapTile* t = m.GetTile(1, 1);
  // At 100 the tile's first evaluation gives the far state, which leaves the marker hidden. At 59
  // the tile is in the middle band, and that is near enough to reveal it.
  PutWizard(kCellX + 100, kCellZ);
  GameScreen::OverDistance(t);
  EXPECT_FALSE(t->_miniMap->activeSelf());
  PutWizard(kCellX + 59, kCellZ);
  GameScreen::OverDistance(t);
  EXPECT_TRUE(t->_miniMap->activeSelf());
  PutWizard(kCellX + 500, kCellZ);
  GameScreen::OverDistance(t);
  // Checks that the tile really went back to far, so the marker staying on isn't just a tile that
  // was never evaluated again.
  EXPECT_EQ(t->fogactive, MapTile::kFar);
  EXPECT_TRUE(t->_miniMap->activeSelf());
}

// With three tiles the two halves differ in size, which tells them apart: the fourth call
// evaluates two tiles and the fifth the remaining one.
TEST_F(World, FogEvaluatesHalfTheTilesOnTheFourthAndFifthFrames) {
  Map m;
  for (int i = 0; i < 3; ++i) {
    auto* g = ck::GameObject::Create("piece");
    m.SetTile(i, 0, std::make_shared<MapTile>(g, nullptr, i, 0, ck::Color::White(), nullptr, false));
  }
  PutWizard(1000, 1000);
  // Counts the tiles that have left kNotEvaluated. The count is cumulative, so 3 after the fifth
  // call means that one tile was added to the two of the fourth.
  auto evaluated = [&] {
    int n = 0;
    for (int i = 0; i < 3; ++i) n += m.GetTile(i, 0)->fogactive != MapTile::kNotEvaluated;
    return n;
  };
  for (int frame = 1; frame <= 3; ++frame) {
    m.ApplyFog();
    EXPECT_EQ(evaluated(), 0) << frame;
  }
  m.ApplyFog();
  EXPECT_EQ(evaluated(), 2);  // the first and the third
  m.ApplyFog();
  EXPECT_EQ(evaluated(), 3);
  m.ApplyFog();
  // The sixth call brings the counter back to 0, so a full cycle is six calls long, with the
  // evaluations on the fourth and fifth.
  EXPECT_EQ(m._applyFogCounter, 0);
  // The next cycle starts again with three idle frames.
  for (int i = 0; i < 3; ++i) m.GetTile(i, 0)->fogactive = MapTile::kNotEvaluated;
  m.ApplyFog();
  m.ApplyFog();
  m.ApplyFog();
  EXPECT_EQ(evaluated(), 0);
}

TEST_F(World, BuiltKeyHidesFarAwayButADroppedKeyStaysInView) {
  Map& m = Build({"", " o o"});
  MapTile* built = m.GetTile(1, 1);
  ASSERT_TRUE(built->itemFloor);
  PutWizard(1000, 1000);
  GameScreen::OverDistance(built);
  EXPECT_FALSE(built->itemFloor->activeSelf());

  MapTile* dropped = m.GetTile(3, 1);
  ck::GameObject* key = ck::Resources::Instantiate("Prefabs/key_silver", &GameScreen::World->transform());
  key->name = "Key0101#key_silver";
  // The key built with the level is taken away first, so that the cell is free for the one brought
  // from elsewhere.
  dropped->HideItem();
  dropped->SetItem("Key", key, 3, 1);
  // This tile had no state before, so the call is a real change to far and would hide the key's
  // Floor child if the tile governed it as it does for a built key.
  GameScreen::OverDistance(dropped);
  EXPECT_TRUE(key->FindChild("Floor")->activeSelf());
  EXPECT_EQ(key->name, "Key0301#key_silver");
}

TEST_F(World, SetItemKeepsTheSuffixAfterTheHash) {
  struct Case {
    const char* before;
    const char* after;
  };
  // The new name is the prefix, x and y with two digits each, a hash, and the text between the
  // first and second hash of the old name. So "abc" without a hash ends in a bare hash, and "#def"
  // is dropped.
  const Case cases[] = {{"Key0203#abc", "Key0709#abc"}, {"abc", "Key0709#"}, {"Key0203#abc#def", "Key0709#abc"}};
  MapTile t(nullptr, nullptr, 7, 9, ck::Color::White(), nullptr, false);
  for (const Case& c : cases) {
    ck::GameObject* g = ck::GameObject::Create(c.before);
    t.SetItem("Key", g, 7, 9);
    EXPECT_EQ(g->name, c.after) << c.before;
  }
}

// The first call still draws the item at full alpha and each later one takes off 0.3, giving 1.0,
// 0.7, 0.4 and 0.1. The fifth call returns false, hides the object and empties the tile's item.
TEST_F(World, FadeItemRunsFourStepsThenHides) {
  Map& m = Build({"", " w"});
  MapTile* t = m.GetTile(1, 1);
  ASSERT_EQ(t->_itemRend.size(), 1u);
  const float expected[] = {1.0f, 0.7f, 0.4f, 0.1f};
  for (float a : expected) {
    EXPECT_TRUE(t->FadeItem());
    ck::Color c;
    ASSERT_TRUE(GetDrawableColour(t->_itemRend[0], c));
    EXPECT_NEAR(c.a, a, 1e-5f);
    EXPECT_NEAR(c.r, 1.0f, 1e-6f);  // the item's own colour
  }
  // The pointer is taken before the last step, because the tile lets go of its item there and the
  // object could no longer be reached through it.
  ck::GameObject* web = t->item.get();
  EXPECT_FALSE(t->FadeItem());
  EXPECT_FALSE(web->activeSelf());
  EXPECT_FALSE(t->item);
}

// The cell keeps its Web code during four shots and turns to floor on the fifth, in step with the
// FadeItem calls that return true and the one that returns false. The burning shot still returns
// true; only a shot at a cell without a web returns false.
TEST_F(World, WebBurnsAwayAfterItsFade) {
  Map& m = Build({"", " w"});
  for (int shot = 0; shot < 4; ++shot) {
    EXPECT_TRUE(m.DestroyWeb(16, 16, 1));
    EXPECT_EQ(m.wgetworld(16, 16), ToCode(tileType::Web)) << shot;
  }
  EXPECT_TRUE(m.DestroyWeb(16, 16, 1));
  EXPECT_EQ(m.wgetworld(16, 16), ToCode(tileType::Floor1));
  EXPECT_FALSE(m.DestroyWeb(16, 16, 1));  // nothing left to burn
}

TEST_F(World, ForceFieldsAreShotAway) {
  // World coordinates have 16 units to a cell, so x = 16, 32, 48 and 64 at y = 16 are the cells
  // (1, 1) to (4, 1).
  Map& m = Build({"", " fzZ>"});
  EXPECT_FALSE(m.DestroyForce(16, 16));  // plain floor: nothing changes
  EXPECT_EQ(m.wgetworld(16, 16), ToCode(tileType::Floor1));
  EXPECT_TRUE(m.GetTile(1, 1)->go->activeSelf());

  EXPECT_TRUE(m.DestroyForce(32, 16));  // on the ground: the cell becomes empty
  EXPECT_EQ(m.wgetworld(32, 16), ToCode(tileType::Empty));
  // The tile is marked as destroyed besides being switched off, since the cell code alone wouldn't
  // stop the fog from treating it as a normal tile.
  EXPECT_TRUE(m.GetTile(2, 1)->destroyed);
  EXPECT_FALSE(m.GetTile(2, 1)->go->activeSelf());

  EXPECT_TRUE(m.DestroyForce(48, 16));  // raised: floor on the ground
  EXPECT_EQ(m.wgetworld(48, 16), ToCode(tileType::Floor1));
  EXPECT_EQ(m._level->GetFloorValue(3, 1), 1);

  // DeactiveForce leaves the field in place and turns its drawable opaque red.
  m.DeactiveForce(64, 16);
  ck::Color c;
  ASSERT_TRUE(GetDrawableColour(m.GetTile(4, 1)->_itemRend[0], c));
  EXPECT_EQ(c, ck::Color(1, 0, 0, 1));
}

TEST_F(World, KeyPlacedByUpdateGrowsIntoView) {
  Map& m = Build({"", " f"});
  // Only the level data changes here; the scene gets its key when Update is called for the cell.
  m._level->SetValue2(1, 1, ToCode(tileType::Key1), 0);
  m.Update(16, 16);
  // The repeated call must not queue the key twice, or it would grow at double speed.
  m.Update(16, 16);
  ASSERT_TRUE(m._itemsToUpdate);
  EXPECT_EQ(m._itemsToUpdate->size(), 1u);  // one entry per cell
  ck::GameObject* key = m.GetTile(1, 1)->item.get();
  ASSERT_NE(key, nullptr);
  EXPECT_FLOAT_EQ(key->transform().localScale().x, 0.01f);
  m.UpdateSize();
  EXPECT_FLOAT_EQ(key->transform().localScale().x, 0.02f);
  // From 0.01 in steps of 0.01 the key needs about 99 calls to reach 1.0. The limit of 200 ends
  // the loop even if the list never empties.
  for (int i = 0; i < 200 && !m._itemsToUpdate->empty(); ++i) m.UpdateSize();
  EXPECT_TRUE(m._itemsToUpdate->empty());
  EXPECT_GE(key->transform().localScale().x, 1.0f);
  // Adding 0.01 many times in float may end just short of 1.0 and need one more step, so a final
  // scale slightly above 1.01 is accepted.
  EXPECT_LT(key->transform().localScale().x, 1.011f);
}

TEST_F(World, DroppedKeyTakesThePlaceOfThePickedOne) {
  Map& m = Build({"", " o"});
  MapTile* t = m.GetTile(1, 1);
  // The position is read before the swap, as the tile's item is a different object afterwards.
  ck::Vector3 where = t->item->transform().position();
  ck::GameObject* drop = ck::Resources::Instantiate("Prefabs/key_silver", &GameScreen::World->transform());
  drop->name = "Key4040#key_silver";
  drop->SetActive(false);
  // The swap takes over the inactive key as it is: it gets the cell's name and the old key's
  // position, is switched on, and starts at scale 0.01 to grow through UpdateSize.
  m.UpdatePickUp(16, 16, drop);
  EXPECT_EQ(t->item.get(), drop);
  EXPECT_EQ(drop->name, "Key0101#key_silver");
  EXPECT_TRUE(drop->activeSelf());
  EXPECT_FLOAT_EQ(drop->transform().localScale().y, 0.01f);
  EXPECT_NEAR(glm::length(drop->transform().position() - where), 0.0f, 1e-4f);
  m.UpdateSize();
  EXPECT_FLOAT_EQ(drop->transform().localScale().y, 0.02f);
}

TEST_F(World, GoldPickedUpLeavesTheCellEmpty) {
  Map& m = Build({"", " g"});
  ck::GameObject* gold = m.GetTile(1, 1)->item.get();
  // The cell's code is set to floor before the scene is updated. With no object to drop,
  // UpdatePickUp then hides the gold and leaves the tile without an item.
  m.wputworldblock(16, 16, ToCode(tileType::Floor1));
  m.UpdatePickUp(16, 16, nullptr);
  EXPECT_FALSE(gold->activeSelf());
  EXPECT_FALSE(m.GetTile(1, 1)->item);
}

TEST_F(World, MonsterModelShowsOnlyWhenActiveAndNear) {
  ck::GameObject* model = ck::GameObject::Create("Model");
  PutWizard(0, 0);
  // An inactive monster stays hidden even one unit away; distance matters only when the flag is
  // true.
  GameScreen::OverDistance(ck::Vector2(1, 0), model, false);
  EXPECT_FALSE(model->activeSelf());
  GameScreen::OverDistance(ck::Vector2(50.9f, 0), model, true);
  EXPECT_TRUE(model->activeSelf());
  // Models have a limit of their own, unlike the tile bands: 50.9 is cut to 50 and still shows, 51
  // hides.
  GameScreen::OverDistance(ck::Vector2(51, 0), model, true);
  EXPECT_FALSE(model->activeSelf());
}

TEST_F(World, DistanceTestsTruncate) {
  PutWizard(0, 0);
  EXPECT_FALSE(GameScreen::OverDistanceFromWiz3(ck::Vector2(5.99f, 0)));
  EXPECT_TRUE(GameScreen::OverDistanceFromWiz3(ck::Vector2(6.0f, 0)));
  EXPECT_FALSE(GameScreen::OverDistanceFromWiz2(ck::Vector2(0, 30.99f)));
  EXPECT_TRUE(GameScreen::OverDistanceFromWiz2(ck::Vector2(0, 31)));
  EXPECT_FALSE(GameScreen::OverDistanceFromWiz(ck::Vector2(200.5f, 0)));
  EXPECT_TRUE(GameScreen::OverDistanceFromWiz(ck::Vector2(201, 0)));
  // An infinite distance counts as within every range.
  EXPECT_FALSE(GameScreen::OverDistanceFromWiz3(ck::Vector2(INFINITY, 0)));
  // NaN gets the same answer as infinity. Converting either to an integer has no defined result in
  // C++, so this outcome can't be left to a plain cast.
  EXPECT_FALSE(GameScreen::OverDistanceFromWiz(ck::Vector2(NAN, 0)));
}

TEST_F(World, SwitchLampsFollowOnAndOff) {
  Map& m = Build({"", " ["});
  MapTile* t = m.GetTile(1, 1);
  ck::GameObject* floor = t->item->FindChild("Floor");
  // Switching off comes first so that setItemOn has something to change. The item's first child
  // and "On" follow the switch, while "Off" shows the opposite.
  t->setItemOff();
  EXPECT_FALSE(t->item->children().front()->activeSelf());
  EXPECT_FALSE(floor->FindChild("On")->activeSelf());
  EXPECT_TRUE(floor->FindChild("Off")->activeSelf());
  t->setItemOn();
  EXPECT_TRUE(t->item->children().front()->activeSelf());
  EXPECT_TRUE(floor->FindChild("On")->activeSelf());
  EXPECT_FALSE(floor->FindChild("Off")->activeSelf());
}

}  // namespace
