// The pickups, doors, teleporters and platforms in play: small levels of the game's own
// content, played headless through the replay with the wizard's body, its triggers and the
// physics of the real pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "engine/input/Input.h"
#include "engine/scene/Resources.h"
#include "game/FirstPersonController.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Replay.h"
#include "game/Wizard.h"
#include "world/GameScreen.h"
#include "world/Level.h"
#include "world/Map.h"

namespace {

class PickupsPlay : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() { ClearReplayState(); }
  // Plays the level (a corridor along row 10) for ticks, walking east from tick 5 on.
  static void Play(std::vector<std::string> lines, int64_t ticks, const std::function<void(int64_t)>& watch,
                   const std::string& script = "5 press Up\n", std::vector<std::string> colours = {}) {
    ReplayOptions o;
    o.levelText = Grid(std::move(lines));
    if (!colours.empty()) o.colourText = Grid(std::move(colours));
    o.ticks = ticks;
    o.seed = 3;
    o.afterTick = watch;
    std::string error;
    ASSERT_TRUE(ParseReplayScript(script, o.events, error)) << error;
    RunReplay(o);
  }
  static MapState& S() { return *MapLoad::gMapState; }
  static Wizard& W() { return *S()._wizard; }
  static int Cell(int x, int y) { return S()._map->_level->GetValue(x, y); }
};

const std::vector<std::string> kRow9And10(const std::string& nine, const std::string& ten) {
  std::vector<std::string> l(9);
  l.push_back(nine);
  l.push_back(ten);
  return l;
}

TEST_F(PickupsPlay, WalkingEastTakesTheGoldTheStarAndTheKeyOpensTheDoorAndLeaves) {
  // Gold at 7, a star at 9, key 1 at 11 for the door at 15, the exit at 18.
  const auto level = kRow9And10("           1   1", "     QfgfvfofffyffX");
  int64_t keyTick = -1, doorTick = -1, openTick = -1, exitTick = -1;
  int gold = 0, stars = 0, score = 0;
  // He steps round the key's plinth and back into the middle of the corridor.
  Play(
      level, 520,
      [&](int64_t t) {
        if (exitTick >= 0) return;  // what follows is the next level
        if (S()._currentlevel != 1) {
          exitTick = t;
          return;
        }
        if (!S()._map || !S()._wizard) return;
        gold = S().goldCount;
        stars = S().starCount;
        score = S()._score;
        if (keyTick < 0 && W().ko == tileType::Key1) keyTick = t;
        if (doorTick < 0 && W().ko == tileType::Door1) doorTick = t;
        if (doorTick >= 0 && openTick < 0 && Cell(15, 10) == 1) openTick = t;
      },
      "5 press Up\n140 press E\n170 release E\n180 press Q\n210 release Q\n");
  EXPECT_EQ(gold, 1);
  EXPECT_EQ(stars, 1);
  EXPECT_EQ(score, 7);
  EXPECT_GT(keyTick, 0);
  EXPECT_GT(doorTick, keyTick);
  EXPECT_EQ(openTick - doorTick, 10);  // a plain door swings open in ten ticks
  EXPECT_GT(exitTick, openTick);       // and lets him through to the exit
}

TEST_F(PickupsPlay, AClosedDoorHoldsTheWizardBack) {
  // The key lies behind the door: he cannot reach the exit.
  const auto level = kRow9And10("             1    1", "     QfffffffyffffoX");
  float furthest = 0;
  Play(level, 300, [&](int64_t t) {
    if (t > 10 && S()._wizard) furthest = std::max(furthest, W().mapPosition.x);
  });
  EXPECT_EQ(S()._currentlevel, 1);
  EXPECT_EQ(Cell(13, 10), 22);            // the door is shut
  EXPECT_LT(furthest, 13 * 5.0f + 2.5f);  // and he stopped before its middle
  EXPECT_GT(furthest, 12 * 5.0f);         // right in front of it
}

TEST_F(PickupsPlay, AnOpenedDoorLeavesTheMiddleOfThePassageFree) {
  // The wizard walks down the middle of the corridor carrying the key of the door at 10; a
  // plain door swings its leaves back, a yellow one slides them into the lintel and the floor.
  for (char colour : {'w', 'y'}) {
    SCOPED_TRACE(colour);
    Clean();
    int64_t exitTick = -1;
    float zMin = 1e9f, zMax = -1e9f;
    Play(
        kRow9And10("", "     QffffyffffX"), 400,
        [&](int64_t t) {
          if (exitTick >= 0 || !S()._wizard || !S()._map) return;
          if (S()._currentlevel != 1) {
            exitTick = t;
            return;
          }
          Wizard& w = W();
          if (t == 20) {
            w.ko = tileType::Key1;
            w.kx = 10;
            w.ky = 10;
          }
          if (t > 10) {
            zMin = std::min(zMin, w.mapPosition.y);
            zMax = std::max(zMax, w.mapPosition.y);
          }
        },
        "5 press Up\n", kRow9And10("", std::string(10, ' ') + colour));
    EXPECT_GT(exitTick, 0);
    EXPECT_LT(zMax - zMin, 0.3f);  // straight through, never pushed aside
  }
}

TEST_F(PickupsPlay, ATeleporterSendsTheWizardToItsPartner) {
  // Teleporter 1 at (9, 10) in the corridor to the exit; its partner at (30, 20) in a room of
  // its own.
  std::vector<std::string> level = kRow9And10("         1", "     QfffefffX");
  level.resize(22, "");
  level[19] = std::string(30, ' ') + "1";
  level[20] = std::string(28, ' ') + "ffeff";
  level[21] = std::string(28, ' ') + "fffff";
  int64_t teleTick = -1;
  Play(level, 250, [&](int64_t t) {
    if (!S()._wizard || teleTick >= 0) return;
    if (W()._teleported > 0) teleTick = t;
  });
  ASSERT_GT(teleTick, 0);
  const ck::Vector2 p = W().mapPosition;
  EXPECT_GT(p.x, 28 * 5.0f);  // in the room of the partner
  EXPECT_LT(p.x, 33 * 5.0f);
  EXPECT_LT(p.y, 2.5f - 5 * 19.0f);
  EXPECT_GT(p.y, 2.5f - 5 * 22.0f);
}

TEST_F(PickupsPlay, TheWizardRidesAPlatformUp) {
  // A lowered platform 1 at (8, 10) beside a raised floor; the up switch far away at (20, 12).
  std::vector<std::string> level = kRow9And10("        1", "     QfF_FFFF");
  level.push_back("");
  level.push_back(std::string(20, ' ') + "]");
  level[11] = std::string(20, ' ') + "1";
  int heightBefore = 0, heightOn = 0;
  int64_t arrived = -1;
  Play(
      level, 160,
      [&](int64_t t) {
        if (!S()._wizard || !S()._map) return;
        Wizard& w = W();
        // Stand him on the platform, let him settle, then work its switch.
        if (t == 15) GameScreen::MoveWizard(w._go.get(), 8 * 32 + 8, 10 * 32 + 16, 100);
        if (t == 40) {
          heightBefore = w.height;
          w.SetPlatforms(8, 10, 2);
        }
        if (arrived < 0 && t > 40 && S()._map->platformToMove.empty()) arrived = t;
        if (t == 100) heightOn = w.height;
      },
      "");
  EXPECT_EQ(Cell(8, 10), 1042);  // up: the upper level
  EXPECT_GT(arrived, 40);
  EXPECT_LT(heightBefore, 150);
  EXPECT_GT(heightOn, 180);  // he came up with it
  EXPECT_GT(W().mapPosition.x, 8 * 5.0f);
  EXPECT_LT(W().mapPosition.x, 9 * 5.0f);
}

TEST_F(PickupsPlay, LeaningAgainstTheLeverBesideAPlatformRidesItUp) {
  // The lowered platform 1 at (7, 10), its up switch at (8, 10): the wizard stands in the
  // middle of the platform and takes a short step toward the lever.
  const auto level = kRow9And10("       11", "     Qf_]ffX");
  int heightBefore = 0;
  Play(
      level, 120,
      [&](int64_t t) {
        if (!S()._wizard || !S()._map) return;
        if (t == 15) GameScreen::MoveWizard(W()._go.get(), 230.0f, 326.0f, 100);  // the middle
        if (t == 29) heightBefore = W().height;
      },
      "30 press Up\n38 release Up\n");
  EXPECT_LT(heightBefore, 150);
  EXPECT_EQ(Cell(7, 10), 1042);         // up
  EXPECT_GT(W().height, 180);           // and he with it
  EXPECT_LT(W().mapPosition.x, 39.5f);  // still on the deck
  EXPECT_GT(W().mapPosition.x, 37.5f);
}

TEST_F(PickupsPlay, LevelOnesPlatformRidesUpAndDownByItsLevers) {
  // The platform at (33, 29): its up lever on the ground to the west, its down lever on the
  // raised floor at its north-east corner (straight east is the way onto that floor). The
  // wizard stands in its middle, steps to the up lever, rides up, turns to the corner and
  // steps toward the down lever.
  int upAt = 0, downAt = 0;
  auto turn = [](float dx, float dz = 0) {
    Wizard& w = W();
    ck::Transform& t = w._go->transform();
    t.LookAt(t.position() + ck::Vector3(dx, 0, dz));
    if (FirstPersonController* kit = w.Kit()) kit->TakeOverRotation();
  };
  ReplayOptions o;
  o.ticks = 200;
  o.seed = 3;
  o.afterTick = [&](int64_t t) {
    if (!S()._wizard || !S()._map || S()._currentlevel != 1) return;
    if (t == 15) {
      GameScreen::MoveWizard(W()._go.get(), 1062.0f, 934.0f, 100);
      turn(-1);
    }
    if (t == 80) upAt = W().height;
    if (t == 100) turn(1, 1);  // north is +z
    if (t == 180) downAt = W().height;
  };
  std::string error;
  ASSERT_TRUE(ParseReplayScript("30 press Up\n40 release Up\n120 press Up\n142 release Up\n", o.events, error));
  RunReplay(o);
  EXPECT_GT(upAt, 180);
  EXPECT_LT(downAt, 130);
  EXPECT_GT(downAt, 90);        // on the deck, down on the ground
  EXPECT_EQ(Cell(33, 29), 42);  // back on the ground
}

}  // namespace
