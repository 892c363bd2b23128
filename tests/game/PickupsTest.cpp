// The wizard and the map: items, the key swap, doors and their opening styles, teleporters,
// switches, moving platforms and the level types that hand out keys or end the level. Small
// levels built into a real scene (tile set "T" of the scene fixture).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "frontend/Settings.h"
#include "game/GameStatics.h"
#include "game/PlatformerGame.h"
#include "game/WizardController.h"
#include "world/KeyLinks.h"
#include "world/SceneFixture.h"
#include "world/TileType.h"

namespace {

using ck::GameObject;
using ck::Vector2;
using ck::Vector3;
using T = tileType;

Vector2 At(int x, int y) { return Vector2(static_cast<float>(x * 16), static_cast<float>(y * 16)); }

class Pickups : public fixture::World {
 protected:
  void SetUp() override {
    fixture::World::SetUp();
    for (const char* s : {"HIT", "DOOR", "FIRE", "STAR", "PICK", "TELE", "WIND", "PLAT", "THUNDER", "ROAR"}) {
      auto clip = std::make_shared<ck::AudioClip>();
      clip->name = s;
      clip->samples.assign(441, 1000);
      ck::Resources::RegisterAsset(std::string("Content/Sounds/") + s, clip);
    }
    // A door piece without leaves (it sinks into the floor), and the marker over a key's door.
    ck::Resources::RegisterPrefab("Prefabs/T/NewDoor2", [](GameObject& r) {
      fixture::Piece(r);
      fixture::Child(r, "DoorOpen");
    });
    ck::Resources::RegisterPrefab("Prefabs/MapIndicator", [](GameObject& r) { fixture::Mesh(r); });
    ck::Resources::RegisterPrefab("Prefabs/key_gold_2", [](GameObject& r) { fixture::Item(r); });
    game = std::make_unique<PlatformerGame>();
    body = GameObject::Create("Wizard");
    state()._wizard = std::make_shared<Wizard>(state());
    state()._wizard->ResetValues();
    state()._lv = 50;
    state()._firef = 1;
    Settings::Soundfx = true;
    ck::ResetNullMixer();
  }
  void TearDown() override {
    game.reset();
    fixture::World::TearDown();
    Settings::Soundfx = true;
  }
  // A fresh world for the next case of a table.
  void Fresh() {
    TearDown();
    SetUp();
  }

  // Builds the level and links its keys, doors, teleporters, switches and platforms.
  Map& Level(std::vector<std::string> lines, std::vector<std::string> colours = {}) {
    Map& m = Build(std::move(lines), std::move(colours));
    BuildKeyLinks(m._level->listKey, *m._keys);
    return m;
  }
  Wizard& wiz() { return *state()._wizard; }
  int Tile(int x, int y) { return map()._level->GetConvertedValue(x, y); }
  static std::vector<std::string> Played() {
    std::vector<std::string> out;
    for (auto& r : ck::GetNullMixer()->played()) out.push_back(r.clip);
    return out;
  }
  // One tick of the wizard: his cool-downs and the door that opens.
  void Tick() { wiz().Update(Vector3(0)); }
  GameObject* body = nullptr;
  std::unique_ptr<PlatformerGame> game;
};

// ---------------------------------------------------------------- items

TEST_F(Pickups, EachItemHasItsEffectAndLeavesFloor) {
  struct Case {
    const char* what;
    char cell;
    const char* type;
    bool taken;
    int score, lv, firef, gold, stars;
    const char* sound;
  };
  const Case cases[] = {
      {"gold", 'g', "X", true, 2, 50, 1, 1, 0, "PICK"},
      {"star", 'v', "X", true, 5, 50, 1, 0, 1, "STAR"},
      {"healing flask", 'h', "X", true, 0, 65, 1, 0, 0, "PICK"},
      {"fire flask", 'm', "X", true, 0, 50, 2, 0, 0, "PICK"},
      {"empty flask", 'd', "X", false, 0, 50, 1, 0, 0, nullptr},
      {"star where stars stay", 'v', "P", false, 0, 50, 1, 0, 0, nullptr},
      {"plain floor", 'f', "X", false, 0, 50, 1, 0, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    state().currentleveltype = c.type;
    Level({"", "", "", "", "", std::string("    f") + c.cell + "f"});
    const int before = Tile(5, 5);
    GameObject* item = map().GetTile(5, 5)->item.get();
    wiz().PickUpItem(At(5, 5));
    EXPECT_EQ(state()._score, c.score);
    EXPECT_EQ(state()._lv, c.lv);
    EXPECT_EQ(state()._firef, c.firef);
    EXPECT_EQ(state().goldCount, c.gold);
    EXPECT_EQ(state().starCount, c.stars);
    if (c.taken) {
      EXPECT_EQ(Tile(5, 5), ToCode(T::Floor1));
      EXPECT_FALSE(map().GetTile(5, 5)->item);
      ASSERT_NE(item, nullptr);
      EXPECT_FALSE(item->activeSelf());
      EXPECT_EQ(Played(), std::vector<std::string>{c.sound});
    } else {
      EXPECT_EQ(Tile(5, 5), before);
      EXPECT_TRUE(Played().empty());
    }
  }
}

TEST_F(Pickups, ItemsAreTakenSilentlyWithSoundEffectsOff) {
  Level({"", "", "", "", "", "    fgf"});
  Settings::Soundfx = false;
  wiz().PickUpItem(At(5, 5));
  EXPECT_EQ(state()._score, 2);
  EXPECT_TRUE(Played().empty());
}

// ---------------------------------------------------------------- keys

// Gold key 1 at (5, 6) for the door at (10, 6); silver key 2 at (7, 6) for the door at (12, 6).
const std::vector<std::string> kKeys = {"", "", "", "", "", "     1 2  1 2", "    fofpffyfuf", "    ffffffffff"};
const std::vector<std::string> kKeyColours = {"", "", "", "", "", "", "     r b"};

TEST_F(Pickups, TakingAKeyCarriesItsKindColourObjectAndDoor) {
  Level(kKeys, kKeyColours);
  GameObject* key = map().GetTile(5, 6)->item.get();
  ASSERT_NE(key, nullptr);
  wiz().PickUpKey(At(5, 6));
  EXPECT_EQ(wiz().ko, T::Key1);
  EXPECT_EQ(wiz().kx, 10);
  EXPECT_EQ(wiz().ky, 6);
  EXPECT_EQ(wiz().ko_colour, ck::Color(1, 0, 0, 1));
  EXPECT_EQ(wiz()._pickUpItem.get(), key);
  EXPECT_FALSE(key->activeSelf());
  EXPECT_EQ(Tile(5, 6), ToCode(T::Floor1));
  EXPECT_EQ(map().CellColour(5, 6), ck::Color::White());  // the carried colour was white
  EXPECT_EQ(map().keyx(5, 6), 0);
  EXPECT_EQ(wiz()._pickeupkey, 10);
  EXPECT_EQ(Played(), std::vector<std::string>{"PICK"});
  // The marker stands over the door.
  GameObject* marker = wiz().m_DestPrefab.get();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->activeSelf());
  const Vector3 p = marker->transform().localPosition();
  EXPECT_NEAR(p.x, 5 * 10 + 2.5f, 0.1f);
  EXPECT_NEAR(p.z, 2.5f - 5 * 6, 0.1f);
}

TEST_F(Pickups, SwappingKeysExchangesThemAndTakingBackRestores) {
  Level(kKeys, kKeyColours);
  GameObject* gold = map().GetTile(5, 6)->item.get();
  GameObject* silver = map().GetTile(7, 6)->item.get();
  wiz().PickUpKey(At(5, 6));
  for (int i = 0; i < 10; ++i) Tick();
  wiz().PickUpKey(At(7, 6));
  // Now carrying the silver key to door (12, 6); the gold key lies where the silver one was.
  EXPECT_EQ(wiz().ko, T::Key2);
  EXPECT_EQ(wiz().kx, 12);
  EXPECT_EQ(wiz()._pickUpItem.get(), silver);
  EXPECT_EQ(wiz().ko_colour, ck::Color(0, 0, 1, 1));
  EXPECT_EQ(Tile(7, 6), ToCode(T::Key1));
  EXPECT_EQ(map().CellColour(7, 6), ck::Color(1, 0, 0, 1));
  EXPECT_EQ(map().keyx(7, 6), 10);
  EXPECT_EQ(map().keyy(7, 6), 6);
  EXPECT_EQ(map().GetTile(7, 6)->item.get(), gold);
  EXPECT_TRUE(gold->activeSelf());
  EXPECT_FLOAT_EQ(gold->transform().localScale().x, 0.01f);  // it grows into place

  // While it grows, and within the cool-down, the gold key cannot be taken back.
  for (int i = 0; i < 10; ++i) Tick();
  wiz().PickUpKey(At(7, 6));
  EXPECT_EQ(wiz().ko, T::Key2);
  while (map()._itemsToUpdate && !map()._itemsToUpdate->empty()) map().UpdateSize();
  wiz().PickUpKey(At(7, 6));
  EXPECT_EQ(wiz().ko, T::Key1);
  EXPECT_EQ(wiz().kx, 10);
  EXPECT_EQ(wiz().ky, 6);
  EXPECT_EQ(wiz()._pickUpItem.get(), gold);
  EXPECT_EQ(wiz().ko_colour, ck::Color(1, 0, 0, 1));
  EXPECT_EQ(Tile(7, 6), ToCode(T::Key2));
  EXPECT_EQ(map().CellColour(7, 6), ck::Color(0, 0, 1, 1));
  EXPECT_EQ(map().keyx(7, 6), 12);
  EXPECT_EQ(map().GetTile(7, 6)->item.get(), silver);
}

TEST_F(Pickups, NoKeyIsTakenWhileADoorOpens) {
  Level(kKeys, kKeyColours);
  wiz().ko = T::Door1;
  wiz().kx = 10;
  wiz().ky = 6;
  wiz().PickUpKey(At(5, 6));
  EXPECT_EQ(wiz().ko, T::Door1);
  EXPECT_EQ(Tile(5, 6), ToCode(T::Key1));
}

// ---------------------------------------------------------------- doors

TEST_F(Pickups, ADoorOpensOnlyForItsKeyFromItsOwnFloor) {
  // Door 1 on the ground at (10, 6); door 2 raised ("U") at (12, 6).
  const std::vector<std::string> lines = {"", "", "", "", "", "     1 2  1 2", "    fofpffyfUF", "    ffffffffFF"};
  struct Case {
    const char* what;
    T ko;
    int kx, ky, height, doorX;
    bool opens;
  };
  const Case cases[] = {
      {"its key on the ground", T::Key1, 10, 6, 100, 10, true},
      {"another door's key", T::Key1, 12, 6, 100, 10, false},
      {"its key from above", T::Key1, 10, 6, 170, 10, false},
      {"a third kind of key", T::Key3, 10, 6, 100, 10, false},
      {"nothing carried", T::Floor1, 10, 6, 100, 10, false},
      {"raised door from its floor", T::Key2, 12, 6, 170, 12, true},
      {"raised door from just below", T::Key2, 12, 6, 169, 12, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Level(lines);
    wiz().ko = c.ko;
    wiz().kx = c.kx;
    wiz().ky = c.ky;
    wiz().height = c.height;
    wiz().OpenDoor(At(c.doorX, 6));
    EXPECT_EQ(wiz().ko == T::Door1, c.opens);
    EXPECT_EQ(Played().size(), c.opens ? 1u : 0u);
  }
}

TEST_F(Pickups, TheThreeDoorStylesOpenOverTheirTicks) {
  // Doors at (10, 6): "y" has leaves, "u" (here) none. Colours pick sliding or swinging.
  struct Case {
    const char* what;
    char door;
    char colour;
    const char* keyName;
    int ticks;  // the tick on which the door is open and the cell is floor
  };
  const Case cases[] = {
      {"yellow slides", 'y', 'y', "Key#key_gold", 11},   {"grey slides", 'y', 'e', "Key#key_gold", 11},
      {"dark red slides", 'y', 'R', "Key#key_gold", 11}, {"the second gold key slides", 'y', 'w', "Key#key_gold_2", 11},
      {"others swing", 'y', 'w', "Key#key_gold", 10},    {"no leaves: it sinks", 'u', 'w', "Key#key_gold", 25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Level({"", "", "", "", "", "", std::string("    ffffff") + c.door + "f"},
          {"", "", "", "", "", "", std::string(10, ' ') + c.colour});
    GameObject key(c.keyName);
    wiz()._pickUpItem = &key;
    wiz().ko = c.door == 'y' ? T::Key1 : T::Key2;
    wiz().kx = 10;
    wiz().ky = 6;
    wiz().CreateDest(10, 6);
    wiz().OpenDoor(At(10, 6));
    ASSERT_NE(wiz().ko, T::Key1);
    MapTile* tile = map().GetTile(10, 6);
    int ticks = 0;
    while (wiz().ko != T::Floor1 && ticks < 100) {
      Tick();
      ++ticks;
      if (ticks == 1) {
        EXPECT_FALSE(wiz().m_DestPrefab->activeSelf());  // the marker goes at once
      }
    }
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_EQ(Tile(10, 6), ToCode(T::Floor1));
    EXPECT_EQ(wiz().kx, 0);
    EXPECT_EQ(wiz().ky, 0);
    if (tile->door1) {
      const ck::Transform& l1 = tile->door1->transform();
      const ck::Transform& l2 = tile->door2->transform();
      if (c.ticks == 11) {
        EXPECT_NEAR(l1.localPosition().z, 1.0f, 1e-5f);
        EXPECT_NEAR(l2.localPosition().z, -1.0f, 1e-5f);
      } else {
        EXPECT_GT(l1.localRotation().z, 0.7f);
        EXPECT_NEAR(std::abs(l2.localRotation().z), std::abs(l1.localRotation().z), 1e-6f);
      }
    } else {
      EXPECT_LE(tile->go->transform().localScale().z, 0.05f);
    }
    wiz()._pickUpItem.reset();
  }
}

TEST_F(Pickups, ADoorOpenedAtOnceIsOpenInOneStep) {
  for (char colour : {'y', 'w'}) {
    SCOPED_TRACE(colour);
    Fresh();
    Level({"", "", "", "", "", "", "    ffffffyf"}, {"", "", "", "", "", "", std::string(10, ' ') + colour});
    wiz().ko = T::Key1;
    wiz().kx = 10;
    wiz().ky = 6;
    wiz().CloseDoor(true);
    EXPECT_EQ(wiz().ko, T::Floor1);
    EXPECT_EQ(Tile(10, 6), ToCode(T::Floor1));
    MapTile* tile = map().GetTile(10, 6);
    if (colour == 'y') {
      EXPECT_FLOAT_EQ(tile->door1->transform().localPosition().z, 1.0f);
      EXPECT_FLOAT_EQ(tile->door2->transform().localPosition().z, -1.0f);
    } else {
      EXPECT_NEAR(tile->door1->transform().localRotation().z, std::sqrt(0.5f), 1e-5f);
    }
  }
}

TEST_F(Pickups, AFireTriggerOpensItsDoorAndTheCarriedKeyIsLost) {
  Level(kKeys, kKeyColours);
  map().setkeyx(3, 3, 10);
  map().setkeyy(3, 3, 6);
  wiz().ko = T::Key2;
  wiz().PickUpKey2(At(3, 3));
  EXPECT_EQ(wiz().ko, T::Door1);
  EXPECT_EQ(wiz().kx, 10);
  EXPECT_EQ(Played(), std::vector<std::string>{"DOOR"});
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(wiz().ko, T::Floor1);
}

// ---------------------------------------------------------------- teleporters

TEST_F(Pickups, ATeleporterSendsTheWizardToItsPartnerOnceIn20Ticks) {
  // Teleporters 1 at (5, 6) and (20, 8), the second on the raised level; one without a partner.
  Level({"", "", "", "", "", "     1    2", "    fefffefff", "    fffffffff", "                 1",
         "                fEF", "                FFF"});
  wiz().Teleport(At(5, 6));
  EXPECT_EQ(wiz()._teleported, 20);
  EXPECT_EQ(Played(), std::vector<std::string>{"TELE"});
  // He is set down on the raised partner's floor (the move itself would lift him only 0.6 units,
  // into the block under it), one floor above where the move puts a wizard on the ground there.
  GameObject probe("Probe");
  GameScreen::MoveWizard(&probe, 17 * 32, 9 * 32, 100);
  EXPECT_FLOAT_EQ(body->transform().localPosition().x, probe.transform().localPosition().x);
  EXPECT_FLOAT_EQ(body->transform().localPosition().z, probe.transform().localPosition().z);
  EXPECT_NEAR(body->transform().localPosition().y, probe.transform().localPosition().y + 2.25f, 1e-4f);

  // Back from the partner: not within 20 ticks.
  body->transform().SetLocalPosition(Vector3(0));
  for (int i = 0; i < 19; ++i) {
    Tick();
    wiz().Teleport(At(17, 9));
  }
  EXPECT_EQ(Played().size(), 1u);
  Tick();
  EXPECT_EQ(wiz()._teleported, 0);
  wiz().Teleport(At(17, 9));
  EXPECT_EQ(Played().size(), 2u);
  GameScreen::MoveWizard(&probe, 5 * 32, 6 * 32, 100);
  EXPECT_EQ(body->transform().localPosition(), probe.transform().localPosition());

  // The lone teleporter at (10, 6) does nothing.
  for (int i = 0; i < 20; ++i) Tick();
  wiz().Teleport(At(10, 6));
  EXPECT_EQ(wiz()._teleported, 0);
  EXPECT_EQ(Played().size(), 2u);
}

// Set down on a partner in a dead end that opens to the west, a wizard who came facing north
// turns west to look out of it; one already looking out, or set down in a room, keeps his way.
TEST_F(Pickups, ATeleportedWizardLooksOutOfThePartnersCell) {
  struct Case {
    float yaw;       // degrees, 0 = north (+z), 90 = east
    int from;        // the teleporter he steps on: 1 to the dead end, 2 to the room
    Vector3 facing;  // where he looks afterwards
  };
  const Case cases[] = {{0, 1, Vector3(-1, 0, 0)},   {90, 1, Vector3(-1, 0, 0)},
                        {180, 1, Vector3(-1, 0, 0)}, {270, 1, Vector3(-1, 0, 0)},
                        {0, 2, Vector3(0, 0, 1)},    {135, 2, Vector3(0.7071f, 0, -0.7071f)}};
  for (const Case& c : cases) {
    Fresh();
    // Teleporter 1 at (5, 6) leads to the dead end (20, 8); teleporter 2 at (7, 6) to the middle
    // of the room at (11, 11).
    Level({"", "", "", "", "", "     1 2", "    fefef", "    fffff", "                   f1", "                  ffe",
           "          2", "         fff", "         fef", "         fff"});
    body->transform().SetRotation(ck::Euler(0, c.yaw, 0));
    wiz().Teleport(At(c.from == 1 ? 5 : 7, 6));
    const Vector3 f = body->transform().forward();
    EXPECT_NEAR(f.x, c.facing.x, 1e-3f) << "yaw " << c.yaw << " to " << c.from;
    EXPECT_NEAR(f.z, c.facing.z, 1e-3f) << "yaw " << c.yaw << " to " << c.from;
  }
}

// ---------------------------------------------------------------- switches and platforms

// A down switch 1 at (5, 6), an up switch 1 at (7, 6) and the raised platform 1 at (10, 6).
const std::vector<std::string> kSwitch = {"", "", "", "", "", "     1 1  1", "    f[f]ff^f", "    ffffffff"};

TEST_F(Pickups, ASwitchQueuesItsPlatformAndLightsTheOtherSwitch) {
  Level(kSwitch);
  MapTile* down = map().GetTile(5, 6);
  MapTile* up = map().GetTile(7, 6);
  wiz().PickUpKey(At(5, 6));
  ASSERT_EQ(map().platformToMove.size(), 1u);
  const platformMove& r = map().platformToMove.front();
  EXPECT_EQ(r.item, map().GetTile(10, 6));
  EXPECT_EQ(r.newHeight, 50);
  EXPECT_EQ(r.currentHeight, 5);
  EXPECT_FALSE(r.playSound);
  EXPECT_EQ(wiz()._pickeupkey, 10);
  EXPECT_TRUE(down->item->FindChild("Floor")->FindChild("Off")->activeSelf());
  EXPECT_FALSE(down->item->FindChild("Floor")->FindChild("On")->activeSelf());
  EXPECT_TRUE(up->item->FindChild("Floor")->FindChild("On")->activeSelf());
}

TEST_F(Pickups, ASwitchWorksAgainAfter10TicksAndOnlyWhenNoPlatformMoves) {
  Level(kSwitch);
  wiz().PickUpKey(At(5, 6));
  map().platformToMove.clear();
  for (int i = 0; i < 9; ++i) Tick();
  wiz().PickUpKey(At(7, 6));
  EXPECT_TRUE(map().platformToMove.empty());  // still cooling down
  Tick();
  map().platformToMove.push_back(platformMove{map().GetTile(10, 6), 50, 5, true});
  wiz().PickUpKey(At(7, 6));
  EXPECT_EQ(map().platformToMove.front().newHeight, 50);  // a platform moves: ignored
  EXPECT_EQ(wiz()._pickeupkey, 0);
  map().platformToMove.clear();
  wiz().PickUpKey(At(7, 6));
  ASSERT_EQ(map().platformToMove.size(), 1u);
  EXPECT_EQ(map().platformToMove.front().newHeight, 5);
}

TEST_F(Pickups, APlatformGoesDownIn12StepsAndTheRequestEndsOnThe13thTick) {
  Level(kSwitch);
  MapTile* plat = map().GetTile(10, 6);
  ASSERT_FLOAT_EQ(plat->goPlat->transform().localPosition().y, -0.5f);
  wiz().PickUpKey(At(5, 6));
  const int heights[] = {9, 13, 17, 21, 25, 29, 33, 37, 41, 45, 49, 50};
  for (int step = 0; step < 12; ++step) {
    SCOPED_TRACE(step);
    game->MovePlatforms();
    EXPECT_FLOAT_EQ(plat->goPlat->transform().localPosition().y, static_cast<float>(heights[step]) / -10.0f);
    EXPECT_FLOAT_EQ(plat->goPlatColl->transform().localPosition().y, static_cast<float>(heights[step]) / -10.0f);
    EXPECT_EQ(plat->goPlatColl->transform().localPosition().x, 1.0f);  // only the height changes
    // Moving meanwhile; the step that arrives makes it ground at once.
    EXPECT_EQ(map()._level->GetValue(10, 6), step < 11 ? 2042 : 42);
    ASSERT_EQ(map().platformToMove.size(), 1u);
  }
  EXPECT_EQ(Played(), std::vector<std::string>{"PLAT"});  // on the first tick only
  game->MovePlatforms();
  EXPECT_TRUE(map().platformToMove.empty());
  EXPECT_EQ(map()._level->GetValue(10, 6), 42);
}

TEST_F(Pickups, RaisingAPlatformAlreadyUpOnlySetsItsCell) {
  Level(kSwitch);
  MapTile* plat = map().GetTile(10, 6);
  map()._level->SetValue(10, 6, 42, 2);
  wiz().PickUpKey(At(7, 6));
  game->MovePlatforms();
  EXPECT_TRUE(map().platformToMove.empty());
  EXPECT_EQ(map()._level->GetValue(10, 6), 1042);
  EXPECT_FLOAT_EQ(plat->goPlat->transform().localPosition().y, -0.5f);
  EXPECT_EQ(Played(), std::vector<std::string>{"PLAT"});
}

TEST_F(Pickups, PlatformPartsOutsideTheTravelReadAsItsEnds) {
  Level(kSwitch);
  MapTile* plat = map().GetTile(10, 6);
  struct Case {
    float y;
    int target, expectAfter;
  };
  // Below -5 reads as 50 (already down); above -0.5 reads as 5 and takes a step from there.
  const Case cases[] = {{-7.0f, 50, 50}, {0.0f, 50, 9}, {0.2f, 5, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    plat->goPlat->transform().SetLocalPosition(Vector3(0, c.y, 0));
    map().platformToMove.assign(1, platformMove{plat, c.target, 0, true});
    game->MovePlatforms();
    if (c.expectAfter == c.target) {
      EXPECT_TRUE(map().platformToMove.empty());
      EXPECT_EQ(map()._level->GetValue(10, 6), c.target == 50 ? 42 : 1042);
    } else {
      EXPECT_FLOAT_EQ(plat->goPlat->transform().localPosition().y, c.expectAfter / -10.0f);
    }
  }
  // Every written height reads back as itself: the travel never drifts.
  for (int h = 0; h < 60; ++h) {
    PlatformerGame::SetPlatformHeight(static_cast<float>(h), plat);
    const float y = plat->goPlat->transform().localPosition().y;
    EXPECT_EQ(static_cast<int>(y * -10.0f), h) << h;
  }
}

TEST_F(Pickups, AChainOfThreeMovesOneAtATimeIn39Ticks) {
  // Platforms 1 at (10, 6), (12, 6) and (14, 6); the switch links to the last one.
  Level({"", "", "", "", "", "     1    1 1 1", "    f[ffff^f^f^f", "    ffffffffffff"});
  wiz().PickUpKey(At(5, 6));
  ASSERT_EQ(map().platformToMove.size(), 3u);
  EXPECT_EQ(map().platformToMove[0].item, map().GetTile(14, 6));
  EXPECT_EQ(map().platformToMove[1].item, map().GetTile(12, 6));
  EXPECT_EQ(map().platformToMove[2].item, map().GetTile(10, 6));
  int ticks = 0;
  std::vector<int> order;
  while (!map().platformToMove.empty() && ticks < 100) {
    int moving = 0;
    for (int x : {10, 12, 14})
      if (map()._level->GetValue(x, 6) == 2042) {
        ++moving;
        if (order.empty() || order.back() != x) order.push_back(x);
      }
    EXPECT_LE(moving, 1);
    game->MovePlatforms();
    ++ticks;
  }
  EXPECT_EQ(ticks, 39);
  EXPECT_EQ(order, (std::vector<int>{14, 12, 10}));
  for (int x : {10, 12, 14}) EXPECT_EQ(map()._level->GetValue(x, 6), 42) << x;
  EXPECT_EQ(Played(), (std::vector<std::string>{"PLAT", "PLAT", "PLAT"}));
}

TEST_F(Pickups, QueuingKeepsOneRequestPerCell) {
  Level({"", "", "", "", "", "     1    1 1", "    f[ffff^f^f", "    ffffffffff"});
  MapTile* a = map().GetTile(10, 6);
  MapTile* b = map().GetTile(12, 6);
  state().AddPlatform({a, 50, 5, false});
  state().AddPlatform({b, 50, 5, false});
  state().AddPlatform({a, 50, 5, false});  // the same target again: nothing changes
  ASSERT_EQ(map().platformToMove.size(), 2u);
  EXPECT_EQ(map().platformToMove[0].item, a);
  state().AddPlatform({a, 5, 50, false});  // the other target replaces it, at the end
  ASSERT_EQ(map().platformToMove.size(), 2u);
  EXPECT_EQ(map().platformToMove[0].item, b);
  EXPECT_EQ(map().platformToMove[1].item, a);
  EXPECT_EQ(map().platformToMove[1].newHeight, 5);
  EXPECT_TRUE(PlatformerGame::IsPlatformInList(10, 6));
  EXPECT_FALSE(PlatformerGame::IsPlatformInList(12, 6));  // the first one does not count
  // A waiting request keeps a platform's end state from being written.
  PlatformerGame::SetPFFloorHeight(50, 10, 6);
  EXPECT_EQ(map()._level->GetValue(10, 6), 1042);
  PlatformerGame::SetPFFloorHeight(50, 12, 6);
  EXPECT_EQ(map()._level->GetValue(12, 6), 42);
}

TEST_F(Pickups, ASwitchChainThatLoopsIsWalkedOnce) {
  Level(kSwitch);
  map().setkeyx(10, 6, 10);  // the platform links to itself
  map().setkeyy(10, 6, 6);
  wiz().PickUpKey(At(5, 6));
  EXPECT_EQ(map().platformToMove.size(), 1u);
}

// ---------------------------------------------------------------- level types

TEST_F(Pickups, EveryKillHandsOutTheNextKeyAndOpensItsDoorInAWLevel) {
  // Keys in the control strip at (0, 1) and (1, 1) for the doors at (10, 6) and (12, 6).
  Level({"12", "oo", "ff", "", "", "          1 2", "    ffffffyfyf", "    ffffffffff"});
  // Both keys are gold: each pairs with the next gold door of its number.
  state().currentleveltype = "W";
  state().WizardKillMob();
  EXPECT_EQ(state().mobCount, 1);
  EXPECT_EQ(Tile(10, 6), ToCode(T::Floor1));  // open at once
  EXPECT_EQ(wiz().ko, T::Floor1);
  EXPECT_EQ(Tile(0, 1), ToCode(T::Floor1));
  state().WizardKillMob();
  EXPECT_EQ(Tile(12, 6), ToCode(T::Floor1));
}

TEST_F(Pickups, ASurvivalLevelHandsOutAKeyEveryQuarterAndTheDoorStartsOpening) {
  Level({"", "", "1", "o", "f", "", "          1", "    ffffffyf", "    ffffffff"});
  state().currentleveltype = "S";
  state()._startTime = 9.5f;  // T = 40: a key every 10 seconds
  state().UpdateStarProgress("S", 40);
  EXPECT_EQ(wiz().ko, T::Floor1);  // stage 0 is the start: nothing handed out yet
  state()._startTime = 10.0f;
  state().UpdateStarProgress("S", 40);
  EXPECT_EQ(wiz().ko, T::Door1);
  EXPECT_EQ(wiz().kx, 10);
  EXPECT_EQ(state()._stage, 1);
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(Tile(10, 6), ToCode(T::Floor1));
}

TEST_F(Pickups, ALevelThatEndsByItselfSendsTheWizardToItsEndPoint) {
  // The end point: the teleporter at (0, 1) numbered from (0, 0), partner (10, 6) by the exit.
  Level({"1", "e", "f", "", "", "          1", "    ffffffefX", "    ffffffffff"});
  map().totalGold = 2;
  state().goldCount = 2;
  state().UpdateStarProgress("G", 100);
  EXPECT_EQ(state()._startTime, MapState::kGoalReached);
  GameObject probe("Probe");
  GameScreen::MoveWizard(&probe, 10 * 32, 6 * 32, 100);
  EXPECT_EQ(body->transform().localPosition(), probe.transform().localPosition());
  EXPECT_EQ(Played(), std::vector<std::string>{"TELE"});
}

}  // namespace
