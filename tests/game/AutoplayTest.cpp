// The soak bot over a small level: it walks the level, the same seed plays the same game, a
// key it finds opens its door, and a level it dies in is begun again.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scene/Resources.h"
#include "game/Autoplay.h"
#include "game/GameMode.h"
#include "game/PlayFixture.h"
#include "game/Wizard.h"
#include "world/Level.h"
#include "world/TileType.h"

namespace {

class AutoplayRun : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearReplayState();
    // A room of 8 by 6 cells with the start in one corner and the exit in the far one.
    std::vector<std::string> rows(20, std::string(90, ' '));
    for (int y = 10; y < 16; ++y) rows[static_cast<size_t>(y)].replace(20, 8, "ffffffff");
    rows[10][20] = 'Q';
    rows[15][27] = 'X';
    ck::Resources::RegisterText("Content/Levels/LEVEL1", Grid(rows));
    ck::Resources::RegisterText("Content/Levels/LEVEL1C", "");
  }
  void TearDown() override { ClearReplayState(); }
};

TEST_F(AutoplayRun, WalksTheLevelAndTheSameSeedPlaysTheSameGame) {
  auto play = [](uint64_t seed) {
    ClearReplayState();
    std::vector<std::string> rows(20, std::string(90, ' '));
    for (int y = 10; y < 16; ++y) rows[static_cast<size_t>(y)].replace(20, 8, "ffffffff");
    rows[10][20] = 'Q';
    ck::Resources::RegisterText("Content/Levels/LEVEL1", Grid(rows));
    ck::Resources::RegisterText("Content/Levels/LEVEL1C", "");
    AutoplayOptions o;
    o.seed = seed;
    o.ticks = 1500;
    AutoplayReport r = RunAutoplay(o);
    const Wizard& w = *MapLoad::gMapState->_wizard;
    return std::make_pair(r, w.mapPosition);
  };
  const auto [a, at] = play(3);
  EXPECT_EQ(a.ticks, 1500);
  ASSERT_FALSE(a.levels.empty());
  EXPECT_EQ(a.levels.front(), 1);
  EXPECT_GE(a.cellsVisited, 30);  // most of the room's 48 cells
  EXPECT_GT(a.shots, 0);
  const auto [b, bt] = play(3);
  EXPECT_EQ(b.cellsVisited, a.cellsVisited);
  EXPECT_EQ(b.shots, a.shots);
  EXPECT_EQ(bt, at);
}

TEST_F(AutoplayRun, ALevelItDiesInIsBegunAgain) {
  AutoplayOptions o;
  o.ticks = 1200;
  o.afterTick = [&](int64_t tick) {
    // The wizard dies once, at tick 300.
    if (tick == 300 && MapLoad::gMapState) MapLoad::gMapState->_lv = 0;
  };
  const AutoplayReport r = RunAutoplay(o);
  EXPECT_EQ(r.ticks, 1200);
  EXPECT_EQ(r.restarts, 1);
  EXPECT_EQ(r.levelsStarted, 2);
  EXPECT_EQ(PlatformerGame::_gameMode, GameMode::Playing);
}

TEST_F(AutoplayRun, TakesTheKeyItFindsToItsDoor) {
  // The room with key 1 by its north wall and the door it opens in the east wall, a short
  // corridor behind it.
  ClearReplayState();
  std::vector<std::string> rows(20, std::string(90, ' '));
  for (int y = 10; y < 16; ++y) rows[static_cast<size_t>(y)].replace(20, 8, "ffffffff");
  rows[10][20] = 'Q';
  rows[9][25] = '1';
  rows[10][25] = 'o';
  rows[11][28] = '1';
  rows[12].replace(28, 4, "yfff");
  ck::Resources::RegisterText("Content/Levels/LEVEL1", Grid(rows));
  ck::Resources::RegisterText("Content/Levels/LEVEL1C", "");
  AutoplayOptions o;
  o.seed = 5;
  o.ticks = 1200;
  float furthest = 0;
  o.afterTick = [&](int64_t) {
    if (MapLoad::gMapState && MapLoad::gMapState->_wizard)
      furthest = std::max(furthest, MapLoad::gMapState->_wizard->mapPosition.x);
  };
  const AutoplayReport r = RunAutoplay(o);
  EXPECT_EQ(r.keysTaken, 1);
  EXPECT_EQ(r.doorsOpened, 1);
  EXPECT_EQ(MapLoad::gMapState->_level->GetValue(28, 12) % 1000, static_cast<int>(tileType::Floor1));
  EXPECT_GT(furthest, 29 * 5.0f);  // and went through
  EXPECT_NE(r.Summary().find("1 keys taken, 1 doors opened"), std::string::npos) << r.Summary();
}

}  // namespace
