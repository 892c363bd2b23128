// Walking into the ends of walls, posts and rails a little off line: the wizard slips round
// them instead of standing flat against them, never goes through a wall, and never walks faster
// than he is allowed to.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "CorridorFixture.h"
#include "PlayFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/FirstPersonController.h"
#include "game/Replay.h"
#include "game/Wizard.h"
#include "world/GameScreen.h"

namespace {

// Cell (x, y) is centred at scene (5x + 2.5, 2.5 - 5y).
float CellX(const ck::Vector2& p) { return (p.x - 2.5f) / 5; }

class CornerSlide : public ::testing::Test {
 protected:
  void SetUp() override { ClearReplayState(); }
  void TearDown() override { ClearReplayState(); }
  static void Play(const std::string& level, int64_t ticks, const std::function<bool(int64_t)>& step) {
    PlayFromTick60(level, ticks, step);
  }
};

TEST_F(CornerSlide, AWalkerBesideACorridorMouthGetsIn) {
  // Offsets of his line from the corridor's middle, in scene units, across the whole row and a
  // little beyond: the opening in the room's wall is the 5-unit row, the corridor between its
  // walls 3.7 units, and anyone whose body overlaps the opening (up to 2.5 + his radius off) is
  // steered in. Straight at the mouth, and a few degrees off it from nearer by.
  struct Case {
    float offset;
    bool run;
    float yaw = 90;
    float fromX = 17;
  };
  std::vector<Case> cases = {{0, false}, {2.4f, true}, {-2.4f, true}, {2.2f, true}, {2.9f, true}, {-2.9f, true}};
  for (float o : {0.5f, 1.0f, 1.4f, 1.8f, 2.0f, 2.2f, 2.4f, 2.5f, 2.6f, 2.75f, 2.9f}) {
    cases.push_back({o, false});
    cases.push_back({-o, false});
  }
  // From 6.4 units before the wall 4 degrees off, he drifts 0.45 on the way there.
  for (float o : {2.0f, -2.0f, 2.4f, -2.4f})
    cases.push_back({o, false, o > 0 ? 86.0f : 94.0f, 19});  // heading out, away from the middle
  for (float o : {2.8f, -2.8f, 3.2f, -3.2f}) cases.push_back({o, false, o > 0 ? 94.0f : 86.0f, 19});  // heading in
  for (const Case& c : cases) {
    ClearReplayState();
    float endX = 0, endY = 0, fastest = 0, lastX = 0, lastY = 0, widest = 0;
    float allowed = 0;
    Play(TwoRooms(), 60 + 200, [&](int64_t t) {
      const ck::Vector2 p = Wiz().mapPosition;
      if (t == 0) {
        PutAt(c.fromX, 13 - c.offset / 5, 140, c.yaw);
        return true;
      }
      if (t == 10) {
        if (auto* kit = Wiz()._go->GetComponent<FirstPersonController>())
          allowed = (c.run ? kit->runSpeed : kit->walkSpeed) * ck::Time::fixedDeltaTime;
        ck::InputFeed::KeyDown("up");
        if (c.run) ck::InputFeed::KeyDown("left shift");
      }
      printf("%.1f %.0f t%ld %.3f %.3f\n", c.offset, c.yaw, (long)t, p.x, p.y);
      if (t > 12) fastest = std::max(fastest, std::hypot(p.x - lastX, p.y - lastY));
      if (p.x > 5 * 21) widest = std::max(widest, std::fabs(p.y - (2.5f - 5 * 13)));  // in the corridor
      lastX = p.x;
      lastY = p.y;
      if (t == 190 || CellX(p) > 23.2f) {
        endX = CellX(p);
        endY = p.y;
        ck::InputFeed::KeyUp("up");
        ck::InputFeed::KeyUp("left shift");
        return false;
      }
      return true;
    });
    const std::string what =
        "offset " + std::to_string(c.offset) + (c.run ? " running" : " walking") + ", heading " + std::to_string(c.yaw);
    EXPECT_GT(endX, 23.0f) << "stuck at the mouth at scene y " << endY << "; " << what;
    EXPECT_LE(fastest, allowed * 1.03f) << what;
    EXPECT_LE(widest, 3.7f / 2 - 0.45f + 0.01f) << "inside the corridor's wall; " << what;
  }
}

TEST_F(CornerSlide, AWalkerFacingTheWallBesideTheMouthStaysOutOfIt) {
  // Clear of the opening (a cell's width north or south of the corridor's line, or far enough
  // off that no part of him is in front of it) he walks straight into the room's wall itself:
  // the steering round ends of walls finds no way on there and he stops at its face.
  for (float offset : {5.0f, 3.6f, -3.6f}) {
    ClearReplayState();
    float endX = 0;
    Play(TwoRooms(), 60 + 150, [&](int64_t t) {
      if (t == 0) PutAt(17, 13 - offset / 5, 140, 90);
      if (t == 10) ck::InputFeed::KeyDown("up");
      if (t == 140) {
        endX = Wiz().mapPosition.x;
        ck::InputFeed::KeyUp("up");
        return false;
      }
      return true;
    });
    EXPECT_LT(endX, 5 * 20 + 5 - 0.65f - 0.44f) << "offset " << offset << ", at " << Wiz().mapPosition.y;
    EXPECT_GT(endX, 5 * 20 + 5 - 0.65f - 1.0f) << "should have walked up to the wall; offset " << offset;
  }
}

}  // namespace

namespace {

TEST_F(CornerSlide, AlongLevel1sWalkwayAndBridgeAtAShallowAngleHeKeepsMoving) {
  // Level 1's raised walkway on row 13 with its bridge on cells 31 and 32, walked both ways a few
  // degrees off its axis, so that he runs along its rails, parapets and posts.
  struct Case {
    float fromX, offset, yaw, toX;  // offset: cells north (-) or south (+) of the middle line
  };
  const Case cases[] = {{27, -0.2f, 86, 36},  {27, 0.2f, 94, 36},   {27, 0, 84, 36},     {38, 0.2f, -86, 29},
                        {38, -0.2f, -94, 29}, {38, 0, -96, 29},     {27, -0.3f, 88, 36}, {27, 0.3f, 92, 36},
                        {27, -0.3f, 80, 36},  {27, 0.3f, 100, 36},  {38, 0.3f, -88, 29}, {38, -0.3f, -92, 29},
                        {38, 0.3f, -80, 29},  {38, -0.3f, -100, 29}};
  for (const Case& c : cases) {
    ClearReplayState();
    int stillFor = 0, longestStill = 0, endHeight = 0;
    float lastX = 0, endX = 0;
    Play("", 60 + 320, [&](int64_t t) {
      if (t == 0) PutAt(c.fromX, 13 + c.offset, 260, c.yaw);
      if (t == 10) ck::InputFeed::KeyDown("up");
      const float x = CellX(Wiz().mapPosition);
      if (t > 20) {
        stillFor = std::fabs(x - lastX) < 0.01f ? stillFor + 1 : 0;
        longestStill = std::max(longestStill, stillFor);
      }
      lastX = x;
      if (t == 300 || (t > 20 && (c.toX > c.fromX ? x > c.toX : x < c.toX))) {
        ck::InputFeed::KeyUp("up");
        endX = x;
        endHeight = Wiz().height;
        return false;
      }
      return true;
    });
    const std::string what = "from " + std::to_string(c.fromX) + ", heading " + std::to_string(c.yaw);
    EXPECT_LT(longestStill, 5) << what;
    EXPECT_TRUE(c.toX > c.fromX ? endX > c.toX : endX < c.toX) << "got only to " << endX << "; " << what;
    EXPECT_GT(endHeight, 180) << "fell off; " << what;
  }
}

TEST_F(CornerSlide, FromLevel1sFirstRoomIntoTheGoldDoorsCorridorOffItsLineAndAFewDegreesOut) {
  // The corridor to the gold door leaves the first room on row 11 at column 15; the walker comes
  // from two cells back, up to a little over half a cell north or south of its line, straight or
  // heading 5 degrees further out (he meets the wall about a cell further out than he set off).
  struct Case {
    float offset, yaw;  // offset: cells north (-) or south (+) of the line
  };
  for (const Case& c : {Case{0.3f, 95}, Case{-0.3f, 85}, Case{0.5f, 90}, Case{-0.5f, 90}, Case{0.55f, 90}}) {
    ClearReplayState();
    float endX = 0;
    Play("", 60 + 160, [&](int64_t t) {
      if (t == 0) PutAt(12, 11 + c.offset, 140, c.yaw);
      if (t == 10) ck::InputFeed::KeyDown("up");
      if (t == 150) {
        ck::InputFeed::KeyUp("up");
        endX = CellX(Wiz().mapPosition);
        return false;
      }
      return true;
    });
    EXPECT_GT(endX, 16.5f) << "offset " << c.offset << ", heading " << c.yaw << ": stopped at the mouth";
  }
}

}  // namespace
