// Whole fights played headless through the replay on small levels: a spider wandering a corridor
// finds the wizard and bites; a knight of each animation style, shot at, comes for him and
// strikes; a "B" level ends by itself when its boss falls.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/PlayFixture.h"
#include "game/Replay.h"
#include "game/Wizard.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"
#include "mobs/Spiders.h"

namespace {

class MeleeReplay : public ::testing::Test {
 protected:
  void SetUp() override { ClearReplayState(); }
  void TearDown() override { ClearReplayState(); }

  // A closed corridor down column 5 from row 4, past the exit (row 5), to the wizard (row 14),
  // with `cells` set along it (row, text at column 5).
  static std::string Corridor(const std::vector<std::pair<int, std::string>>& cells) {
    std::vector<std::string> rows(16);
    for (int r = 4; r <= 14; ++r) rows[static_cast<size_t>(r)] = "     f";
    rows[5] = "     X";
    rows[14] = "     Q";
    for (const auto& [r, text] : cells) rows[static_cast<size_t>(r)] = "     " + text;
    return Grid(rows);
  }
  // The space bar pressed every `every` ticks from `from` to `to`.
  static std::vector<ReplayEvent> Shots(int64_t from, int64_t to, int64_t every) {
    std::vector<ReplayEvent> e;
    for (int64_t t = from; t < to; t += every) {
      e.push_back({t, true, "space", ""});
      e.push_back({t + 2, false, "space", ""});
    }
    return e;
  }
  static MapState& World() { return *MapLoad::gMapState; }
};

TEST_F(MeleeReplay, ASpiderWanderingTheCorridorFindsTheWizardAndBites) {
  ReplayOptions o;
  o.levelText = Corridor({{8, "i"}});
  o.ticks = 2500;
  o.seed = 5;
  int firstBite = -1;
  o.afterTick = [&](int64_t tick) {
    if (firstBite < 0 && MapLoad::gMapState && MapLoad::gMapState->_lv < 50) firstBite = static_cast<int>(tick);
  };
  RunReplay(o);
  ASSERT_EQ(World()._spider.size(), 1u);
  const Spider& s = *World()._spider[0];
  EXPECT_EQ(s.wobject_on(), 1);
  EXPECT_GT(firstBite, 0) << "the spider never reached the wizard";
  EXPECT_EQ((50 - World()._lv) % 10, 0);  // bites of 10
  // It stays in its corridor.
  EXPECT_NEAR(s.mapPosition.x, 27.5f, 1.5f);
}

TEST_F(MeleeReplay, AKnightOfEachStyleShotAtComesForTheWizardAndStrikes) {
  struct Case {
    const char* digit;  // "" for none
    int life;
  };
  for (const Case c : {Case{"", 5}, Case{"1", 15}, Case{"3", 45}}) {
    SCOPED_TRACE(c.digit);
    ClearReplayState();
    ReplayOptions o;
    std::vector<std::pair<int, std::string>> cells = {{10, "n"}};
    if (*c.digit) cells.push_back({9, c.digit});
    o.levelText = Corridor(cells);
    o.ticks = 2600;
    o.seed = 11;
    o.events = Shots(60, 70, 20);  // one shot while it stands and looks
    int wounded = -1, struck = -1;
    o.afterTick = [&](int64_t tick) {
      MapState* s = MapLoad::gMapState.get();
      if (!s || s->_knight.empty()) return;
      if (tick == 20) s->_lv = 500;  // he stands his ground
      // It keeps a mood as long as the fight lasts: idle until it is shot, then after him.
      if (tick == 20) s->_knight[0]->_AI._moodDistance = 5000;
      if (wounded < 0 && s->_knight[0]->_AI.lv < c.life) wounded = static_cast<int>(tick);
      if (struck < 0 && s->_lv < 500 && tick > 20) struck = static_cast<int>(tick);
    };
    RunReplay(o);
    ASSERT_EQ(World()._knight.size(), 1u);
    EXPECT_GT(wounded, 0) << "the shot never reached the knight";
    EXPECT_GT(struck, wounded) << "the knight never struck";
  }
}

TEST_F(MeleeReplay, ABossLevelEndsByItselfWhenItsBossFalls) {
  ReplayOptions o;
  o.levelText = Corridor({{9, "j"}});
  o.ticks = 3000;
  o.seed = 2;
  o.events = Shots(60, 2800, 12);
  bool ended = false;
  o.afterTick = [&](int64_t tick) {
    MapState* s = MapLoad::gMapState.get();
    if (!s || !XNATest::game) return;
    if (tick == 20) {  // the level has started
      // A boss level (as --level-type B1 plays it), a wizard who outlasts the fight and burns hot.
      XNATest::game->_levelType = "B";
      XNATest::game->_Target = 1;
      s->currentleveltype = "B";
      s->_lv = 5000;
      s->_firef = 4;
    }
    ended = ended || s->_startTime >= MapState::kGoalReached;
  };
  RunReplay(o);
  ASSERT_EQ(World()._Boss.size(), 1u);
  EXPECT_GE(World().bossCount, 200);
  EXPECT_EQ(World().mobCount, 1);
  EXPECT_TRUE(ended) << "boss damage " << World().bossCount;
  EXPECT_EQ(World().starProgress, 3);
}

TEST_F(MeleeReplay, TheArenaHoldsAllNineKindsAndPlays) {
  std::ifstream in(std::string(CK_TEST_DATA) + "/levels/arena.txt");
  ASSERT_TRUE(in) << "no arena fixture";
  std::stringstream text;
  text << in.rdbuf();
  ReplayOptions o;
  o.levelText = text.str();
  o.ticks = 400;
  o.seed = 9;
  RunReplay(o);
  const MapState& s = World();
  EXPECT_EQ(s._acid.size(), 2u);
  EXPECT_EQ(s._Ball.size(), 1u);
  EXPECT_EQ(s._skull.size(), 1u);
  EXPECT_EQ(s._smallskull.size(), 1u);
  EXPECT_EQ(s._knight.size(), 7u);
  EXPECT_EQ(s._spiderKing.size(), 1u);
  EXPECT_EQ(s._KingSkull.size(), 1u);
  EXPECT_EQ(s._spider.size(), 3u);
  EXPECT_EQ(s._Boss.size(), 1u);
  // Every knight variant is there, one on the terrace.
  std::set<int> variants;
  for (const auto& k : s._knight) variants.insert(k->_type);
  EXPECT_EQ(variants, (std::set<int>{0, 1, 2, 3, 4, 7}));
  // Within 40 cells of the wizard they are all awake and about.
  for (const auto& k : s._knight) EXPECT_EQ(k->wobject_on(), 1) << k->name();
  EXPECT_EQ(s._Boss[0]->wobject_on(), 1);
  EXPECT_NE(DumpState().find("\"mode\": \"Playing\""), std::string::npos);
}

}  // namespace
