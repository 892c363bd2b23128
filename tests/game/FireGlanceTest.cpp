// A fireball fired straight down a corridor flies on to the far room, even with the wizard
// pressed against its wall; one turned toward the wall bursts where it meets it, as a ball
// bursts on the first thing it touches. And the aim mark's point is where the ball ends.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "CorridorFixture.h"
#include "PlayFixture.h"
#include "engine/input/Input.h"
#include "game/Fire.h"
#include "game/FirstPersonController.h"
#include "game/Replay.h"
#include "game/ShotLook.h"
#include "game/Wizard.h"
#include "world/GameScreen.h"

namespace {

struct Shot {
  ck::Vector2 from{0, 0}, burst{0, 0};
  int burstTick = -1;
  ck::Vector3 aimedAt{0};
};

// Puts the wizard in the corridor at cell 23 (row `row`, fractional), turned `yaw`, fires once
// and follows the first fireball.
Shot FireFrom(float row, float yaw) {
  ClearReplayState();
  Shot s;
  ReplayOptions o;
  o.levelText = TwoRooms();
  o.ticks = 60 + 200;
  o.seed = 3;
  o.afterTick = [&](int64_t t) {
    if (t < 60 || !MapLoad::gMapState->_wizard || !MapLoad::gMapState->_wizard->_go) return;
    t -= 60;
    Wizard& w = Wiz();
    if (t == 0) PutAt(23, row, 140, yaw);
    if (t == 5) {
      s.from = w.mapPosition;
      const float y = static_cast<float>(w.height - 130) / 100.0f * 2.5f - 2.5f;
      s.aimedAt = ShotEndPoint(ck::Vector3(s.from.x, y, s.from.y), w._go->transform().forward());
      ck::InputFeed::KeyDown("space");
    }
    if (t == 7) ck::InputFeed::KeyUp("space");
    const Fire& f = *MapLoad::gMapState->_fire[0];
    if (s.burstTick < 0 && t > 5 && f.wobject_on() == 3) {
      s.burstTick = static_cast<int>(t);
      s.burst = f.mapPosition;
    }
  };
  RunReplay(o);
  ClearReplayState();
  return s;
}

class FireGlance : public ::testing::Test {
 protected:
  void SetUp() override { ClearReplayState(); }
  void TearDown() override { ClearReplayState(); }
};

TEST_F(FireGlance, AShotDownTheCorridorFliesOnAndOneTurnedIntoTheWallBurstsOnIt) {
  // Rows: the corridor's middle, and pressed against its north wall (centre 0.45 from it).
  // Due east (90) the ball reaches the far room from either; turned toward the north wall it
  // meets the wall's face, the sooner the nearer he stands and the more he is turned.
  struct Case {
    float row, yaw;
    bool flies;
    float burstWithin;  // units flown at most before it bursts
  };
  const Case cases[] = {{13.0f, 90, true, 0},     {12.6f, 90, true, 0},      {12.6f, 86, false, 6.0f},
                        {12.6f, 80, false, 3.0f}, {13.0f, 80, false, 12.0f}, {12.6f, 72, false, 2.0f},
                        {13.0f, 65, false, 6.0f}};
  const float northWall = 2.5f - 5 * 13 + 1.85f;
  for (const Case& c : cases) {
    const Shot s = FireFrom(c.row, c.yaw);
    const float flown = std::hypot(s.burst.x - s.from.x, s.burst.y - s.from.y);
    if (c.flies) {
      EXPECT_GT(s.burst.x, 5.0f * 31) << "row " << c.row << " yaw " << c.yaw << ": burst after " << flown;
      EXPECT_GT(s.aimedAt.x, 5.0f * 31) << "row " << c.row << " yaw " << c.yaw;
    } else {
      EXPECT_GE(s.burstTick, 0) << "row " << c.row << " yaw " << c.yaw;
      EXPECT_LT(flown, c.burstWithin) << "row " << c.row << " yaw " << c.yaw;
      EXPECT_NEAR(s.burst.y, northWall - 0.22f, 0.05f) << "row " << c.row << " yaw " << c.yaw << ": on the wall's face";
      EXPECT_NEAR(s.aimedAt.z, northWall, 0.05f) << "row " << c.row << " yaw " << c.yaw;
    }
  }
}

}  // namespace
