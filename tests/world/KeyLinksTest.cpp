// Pairing the key annotations into the key-link layer at level start.
#include <gtest/gtest.h>

#include "world/KeyLinks.h"
#include "world/LevelFixture.h"
#include "world/Map.h"

namespace {

// A map over a parsed fixture with its links built.
struct Linked {
  // ParseFile has to run before BuildKeyLinks, which reads the annotations collected in listKey.
  // The colour layer is left blank.
  explicit Linked(const LevelFixture& f) {
    auto level = std::make_shared<Level>();
    level->ParseFile(f.Text());
    auto keys = std::make_shared<LevelKeys>();
    BuildKeyLinks(level->listKey, *keys);
    map.SetLayers(level, keys, std::make_shared<LevelColour>());
  }
  // The link stored for a cell, as (x, y). A cell without a partner reads (0, 0).
  std::pair<int, int> link(int x, int y) const { return {map.keyx(x, y), map.keyy(x, y)}; }
  Map map;
};

using Cell = std::pair<int, int>;

}  // namespace

TEST(KeyLinks, TwoTeleportersLinkToEachOther) {
  // Column writes downwards, so the number is at (10, 10) and the teleporter it belongs to at (10,
  // 11). That is why the links are read one row below the column's start. Both cases of the letter
  // pair with each other.
  Linked l(LevelFixture().Column(10, 10, "1ef").Column(20, 30, "1Ef"));
  EXPECT_EQ(l.link(10, 11), Cell(20, 31));
  EXPECT_EQ(l.link(20, 31), Cell(10, 11));
}

// File order goes by row first, then by column. C therefore comes last despite its small x,
// because its number stands on row 40.
TEST(KeyLinks, ThreeTeleportersOfOneNumberFormARing) {
  // In file order A, B, C: each one found after the current one links back to it.
  Linked l(LevelFixture().Column(10, 10, "1ef").Column(50, 10, "1ef").Column(5, 40, "1ef").Column(60, 60, "2ef"));
  EXPECT_EQ(l.link(50, 11), Cell(10, 11));  // B -> A
  EXPECT_EQ(l.link(5, 41), Cell(50, 11));   // C -> B
  EXPECT_EQ(l.link(10, 11), Cell(5, 41));   // A -> C (wrapping)
  EXPECT_EQ(l.link(60, 61), Cell(0, 0)) << "alone with its number: no partner";
}

// All three cells share the number 3, but the kind must match too, so the teleporter between the
// two portals stays unlinked.
TEST(KeyLinks, PortalsPairAmongThemselvesOnly) {
  Linked l(LevelFixture().Column(10, 10, "3!f").Column(20, 10, "3ef").Column(30, 10, "3!f"));
  EXPECT_EQ(l.link(10, 11), Cell(30, 11));
  EXPECT_EQ(l.link(30, 11), Cell(10, 11));
  EXPECT_EQ(l.link(20, 11), Cell(0, 0));
}

TEST(KeyLinks, DoorsAndKeysOfOneNumberPairInFileOrder) {
  struct Case {
    const char* what;
    LevelFixture fixture;
    // A key cell holds a single link, so a later door overwrites an earlier one. In the wrapping
    // case the doors at x = 30 and 40 take the keys at 10 and 20, then the door at 50 starts over
    // at key 10. That key ends up pointing to 50, and no key points to 30 any more.
    std::vector<std::pair<Cell, Cell>> links;  // key cell -> door cell
  } cases[] = {
      {"door, key, door, key",
       LevelFixture().Column(10, 10, "4yf").Column(20, 10, "4of").Column(10, 20, "4yf").Column(20, 20, "4of"),
       {{{20, 11}, {10, 11}}, {{20, 21}, {10, 21}}}},
      {"keys first",
       LevelFixture().Column(10, 10, "4of").Column(20, 10, "4Of").Column(10, 20, "4Yf").Column(20, 20, "4yf"),
       {{{10, 11}, {10, 21}}, {{20, 11}, {20, 21}}}},
      {"each door takes the next key from its kind's search position",
       LevelFixture().Column(10, 10, "4of").Column(20, 10, "4yf").Column(30, 10, "4of").Column(40, 10, "4yf"),
       {{{30, 11}, {40, 11}}, {{10, 11}, {20, 11}}}},
      {"a third door wraps round to the first key",
       LevelFixture()
           .Column(10, 10, "4of")
           .Column(20, 10, "4of")
           .Column(30, 10, "4yf")
           .Column(40, 10, "4yf")
           .Column(50, 10, "4yf"),
       {{{10, 11}, {50, 11}}, {{20, 11}, {40, 11}}}},
      {"one key, two doors: the later door wins",
       LevelFixture().Column(10, 10, "4yf").Column(20, 10, "4of").Column(30, 10, "4yf"),
       {{{20, 11}, {30, 11}}}},
      {"gold doors take gold keys, silver doors silver ones",
       LevelFixture().Column(10, 10, "4pf").Column(20, 10, "4of").Column(30, 10, "4uf").Column(40, 10, "4Yf"),
       {{{10, 11}, {30, 11}}, {{20, 11}, {40, 11}}}},
  };
  for (const Case& c : cases) {
    Linked l(c.fixture);
    for (const auto& [key, door] : c.links) EXPECT_EQ(l.link(key.first, key.second), door) << c.what;
  }
}

// For these cells the link holds the annotation's number in x and 0 in y, so (2, 0) must not be
// read as a target cell. The sign @ counts as 10.
TEST(KeyLinks, ExitsAndFireGeneratorsKeepTheirNumber) {
  Linked l(LevelFixture().Column(10, 10, "2Xf").Column(20, 10, "5,f").Column(30, 10, "@xf"));
  EXPECT_EQ(l.link(10, 11), Cell(2, 0));
  EXPECT_EQ(l.link(20, 11), Cell(5, 0));
  EXPECT_EQ(l.link(30, 11), Cell(10, 0));
}

TEST(KeyLinks, ChainsOfPlatformsStarsAndCandleLights) {
  // The linking cells (switches, ghosts, candles) end at the last target of their number, and
  // every target points at the one before it.
  struct Case {
    const char* what;
    // The two spellings of each kind are mixed in one chain, which shows that they are treated
    // alike.
    const char* linking[2];
    const char* target[2];
  } cases[] = {
      {"switches and platforms", {"3[f", "3}f"}, {"3_f", "3^f"}},
      {"ghosts and stars", {"3jf", "3Jf"}, {"3vf", "3Vf"}},
      {"candles and candle lights", {"3\\f", "3/f"}, {"3cf", "3Cf"}},
  };
  for (const Case& c : cases) {
    // One linking cell comes before the targets in the file and one after them, so the result
    // can't depend on which is read first. The last column has the number 4 and must stay out of
    // the chain.
    Linked l(LevelFixture()
                 .Column(10, 10, c.linking[0])
                 .Column(20, 10, c.target[0])
                 .Column(30, 10, c.target[1])
                 .Column(40, 10, c.linking[1])
                 .Column(50, 10, "4_f"));
    EXPECT_EQ(l.link(10, 11), Cell(30, 11)) << c.what;
    EXPECT_EQ(l.link(40, 11), Cell(30, 11)) << c.what;
    EXPECT_EQ(l.link(30, 11), Cell(20, 11)) << c.what;
    // The first target has none before it, and its (0, 0) marks the end. A walk from the switch at
    // x = 10 thus visits 30, then 20, then stops.
    EXPECT_EQ(l.link(20, 11), Cell(0, 0)) << c.what;
    EXPECT_EQ(l.link(50, 11), Cell(0, 0)) << c.what;
  }
}

// The chain is followed from the switch, and the value is returned only if all its platforms
// agree: 1 for two low ones, 2 for two raised ones, -1 for a mixture.
TEST(KeyLinks, PlatformChainFloorValue) {
  struct Case {
    const char* first;
    const char* second;
    int expected;
  } cases[] = {
      {"1_f", "1_f", 1},
      {"1^f", "1^f", 2},
      {"1_f", "1^f", -1},
  };
  for (const Case& c : cases) {
    Linked l(LevelFixture().Column(10, 10, "1[f").Column(20, 10, c.first).Column(30, 10, c.second));
    EXPECT_EQ(l.map.GetPlatformFloorValue(10, 11), c.expected) << c.first << c.second;
  }
  // A raised platform on its way up stands on floor value 3: the chain no longer agrees.
  Linked moving(LevelFixture().Column(10, 10, "1[f").Column(20, 10, "1^f").Column(30, 10, "1^f"));
  moving.map._level->SetValue(20, 11, 42, 2);
  EXPECT_EQ(moving.map.GetPlatformFloorValue(10, 11), -1);
  // After the first change the chain held the values 3 and 2, hence -1. Now both platforms have 3
  // and agree again. The links needn't be rebuilt, since they name cells and not their contents.
  moving.map._level->SetValue(30, 11, 42, 2);
  EXPECT_EQ(moving.map.GetPlatformFloorValue(10, 11), 3);
}
