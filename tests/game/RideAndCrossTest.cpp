// Level 1's snags, walked headless through the replay the way a newcomer would: across the
// bridge at a run, a little off its middle and not quite straight; and the platform from the
// side he arrives on: up to the platform, a step toward the lever in its nook (it answers while
// he is still on the deck), a careless step off the risen deck's open sides (its rails hold
// him), and across to the raised block.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "CorridorFixture.h"
#include "engine/input/Input.h"
#include "game/FirstPersonController.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/Replay.h"
#include "game/Wizard.h"
#include "world/GameScreen.h"

namespace {

constexpr float kRad2Deg = 57.2957795f;

// Cell (x, y) is centred at scene (5x + 2.5, 2.5 - 5y).
float CellX(const ck::Vector2& p) { return (p.x - 2.5f) / 5; }
float CellY(const ck::Vector2& p) { return (2.5f - p.y) / 5; }

void Face(float yaw) {
  if (auto* kit = Wiz()._go->GetComponent<FirstPersonController>()) kit->SetYawPitch(yaw, 0);
}

// The heading from him to a cell, in the kit's degrees (0 north, 90 east).
float HeadingTo(float x, float y) {
  const ck::Vector2 p = Wiz().mapPosition;
  return std::atan2((5 * x + 2.5f) - p.x, (2.5f - 5 * y) - p.y) * kRad2Deg;
}

float DistanceTo(float x, float y) { return std::hypot(CellX(Wiz().mapPosition) - x, CellY(Wiz().mapPosition) - y); }

std::string Where() {
  std::ostringstream s;
  s << "at cell (" << CellX(Wiz().mapPosition) << ", " << CellY(Wiz().mapPosition) << "), height " << Wiz().height;
  return s.str();
}

class RideAndCross : public ::testing::Test {
 protected:
  void SetUp() override { ResetGameStatics(); }
  void TearDown() override { ResetGameStatics(); }
  // Plays level 1; from tick 60 on `step` runs after every tick until it answers false.
  static void Play(int64_t ticks, const std::function<bool(int64_t)>& step) { PlayFromTick60("", ticks, step); }
};

TEST_F(RideAndCross, RunningWestOverTheBridgeNeverSticksOnItsRails) {
  struct Case {
    float offset;  // cells north (-) or south (+) of the bridge's middle line
    float yaw;     // -90 is due west
  };
  const Case cases[] = {{0, -90}, {-0.2f, -90}, {0.2f, -90}, {-0.15f, -84}, {0.15f, -96}, {0, -80}, {0, -100}};
  for (const Case& c : cases) {
    ResetGameStatics();
    int stillFor = 0, longestStill = 0;
    float lastX = 0, endX = 0;
    int endHeight = 0;
    Play(60 + 170, [&](int64_t t) {
      if (t == 0) PutAt(33, 13 + c.offset, 260, c.yaw);
      if (t == 10) {
        ck::InputFeed::KeyDown("up");
        ck::InputFeed::KeyDown("left shift");
      }
      const float x = CellX(Wiz().mapPosition);
      if (t > 20 && x > 29.8f) {
        stillFor = std::fabs(x - lastX) < 0.01f ? stillFor + 1 : 0;
        longestStill = std::max(longestStill, stillFor);
      }
      lastX = x;
      if (t == 75) {  // over a second and a quarter at a run: over the bridge and beyond
        ck::InputFeed::KeyUp("up");
        ck::InputFeed::KeyUp("left shift");
        endX = x;
        endHeight = Wiz().height;
        return false;
      }
      return true;
    });
    EXPECT_LT(longestStill, 5) << "offset " << c.offset << ", heading " << c.yaw;
    EXPECT_LT(endX, 30.0f) << "not over the bridge; offset " << c.offset << ", heading " << c.yaw;
    EXPECT_GT(endHeight, 180) << "fell off; offset " << c.offset << ", heading " << c.yaw;
  }
}

TEST_F(RideAndCross, ANewcomerRidesThePlatformFromTheNorthToTheRaisedBlock) {
  // The legs of his way, each until he is near its cell or a check says he is done.
  enum Leg { ToPlatform, ToMiddle, TowardLever, RidingUp, StepSouth, StepDiagonal, ToBlock, Done };
  Leg leg = ToPlatform;
  int64_t legStart = 0;
  std::string failure;
  float rodeAt = 0;
  auto next = [&](Leg l, int64_t t) {
    leg = l;
    legStart = t;
  };
  auto walk = [&](float x, float y) {
    Face(HeadingTo(x, y));
    ck::InputFeed::KeyDown("up");
  };
  auto stop = [] { ck::InputFeed::KeyUp("up"); };
  Play(60 + 1200, [&](int64_t t) {
    if (t == 0) {
      PutAt(30, 27, 140, 90);  // in from the silver door, at the hall's north side
      return true;
    }
    if (t < 10) return true;
    if (t - legStart > 300) {
      failure = "leg " + std::to_string(leg) + " never ends " + Where();
      stop();
      return false;
    }
    switch (leg) {
      case ToPlatform:
        walk(33, 27.8f);
        if (DistanceTo(33, 27.8f) < 0.3f) next(ToMiddle, t);
        break;
      case ToMiddle:
        walk(33, 29);
        if (DistanceTo(33, 29) < 0.2f) stop(), next(TowardLever, t);
        break;
      case TowardLever:
        Face(-90);  // west, to the lever in its nook
        ck::InputFeed::KeyDown("up");
        if (t - legStart > 6) stop(), next(RidingUp, t);
        break;
      case RidingUp:
        if (Wiz().height > 190 && t - legStart > 40) {
          rodeAt = CellX(Wiz().mapPosition);
          if (std::lround(CellX(Wiz().mapPosition)) != 33 || std::lround(CellY(Wiz().mapPosition)) != 29)
            failure = "the platform rose without him: " + Where();
          next(StepSouth, t);
          if (!failure.empty()) return false;
        }
        break;
      case StepSouth:  // a careless step toward the open ground south of the risen deck
        Face(180);
        ck::InputFeed::KeyDown("up");
        if (t - legStart > 40) {
          stop();
          if (Wiz().height < 190) failure = "walked off the risen deck to the south: " + Where();
          next(StepDiagonal, t);
          if (!failure.empty()) return false;
        }
        break;
      case StepDiagonal:  // toward the block, but aimed low: along the rail and onto it
        Face(120);
        ck::InputFeed::KeyDown("up");
        if (t - legStart > 60) {
          stop();
          if (Wiz().height < 190) failure = "dropped to the ground on the way to the block: " + Where();
          next(ToBlock, t);
          if (!failure.empty()) return false;
        }
        break;
      case ToBlock:
        walk(35.5f, 29.2f);
        if (DistanceTo(35.5f, 29.2f) < 0.4f) stop(), next(Done, t);
        break;
      case Done:
        return false;
    }
    return true;
  });
  ASSERT_TRUE(failure.empty()) << failure;
  EXPECT_EQ(leg, Done) << Where();
  EXPECT_GT(Wiz().height, 190) << "on the raised block " << Where();
  EXPECT_NEAR(rodeAt, 33, 0.5f);
}

}  // namespace
