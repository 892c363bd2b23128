// Level 1 played from the start to the exit by a steering pilot: it presses the replay's keys
// after every tick, turning the wizard toward the next cell of a route and walking there, as a
// player would. The route takes gold, the gold key and its door, climbs the stairs for the
// silver key, opens the silver door, rides the platform up to the star and down again, takes
// the teleporter and leaves by the exit. A leg the wizard cannot finish (a seam he sticks on, a
// door that stays shut, a platform that sinks under him) fails with where he stood.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/scene/Resources.h"
#include "game/GameStatics.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Replay.h"
#include "game/Wizard.h"
#include "world/Level.h"
#include "world/TileType.h"

namespace {

constexpr float kPi = 3.14159265f;

struct Waypoint {
  float x, y;            // the cell (fractions allowed), x = column, y = line of the level file
  const char* what;      // for the failure message
  int minHeight = 0;     // reached only once he stands this high (waits there, riding a platform)
  float radius = 1.5f;   // scene units from the point that count as there
  int maxHeight = 1000;  // and no higher than this (riding a platform down)
};

// Cell (x, y) is centred at scene (5x + 2.5, 2.5 - 5y); north (up the file) is +z.
ck::Vector2 Scene(float x, float y) { return {5 * x + 2.5f, 2.5f - 5 * y}; }
float CellX(const ck::Vector2& p) { return (p.x - 2.5f) / 5; }
float CellY(const ck::Vector2& p) { return (2.5f - p.y) / 5; }

// Steers the wizard along the waypoints with Up, Left and Right, one decision per tick.
class Pilot {
 public:
  explicit Pilot(std::vector<Waypoint> route) : route_(std::move(route)) {}

  void Tick(int64_t t) {
    if (done() || failed_ || t < 5) return;
    if (lastProgress_ < 0) lastProgress_ = t;
    const Wizard& w = *MapLoad::gMapState->_wizard;
    const Waypoint& goal = route_[next_];
    const ck::Vector2 target = Scene(goal.x, goal.y);
    const ck::Vector2 d{target.x - w.mapPosition.x, target.y - w.mapPosition.y};
    const float dist = std::sqrt(d.x * d.x + d.y * d.y);
    if (dist < goal.radius && (w.height < goal.minHeight || w.height > goal.maxHeight)) {
      Set("up", false), Set("left", false), Set("right", false);
      if (t - lastProgress_ <= 250) return;
    } else if (dist < goal.radius) {
      ++next_;
      lastProgress_ = t;
      best_ = 1e9f;
      if (done()) Set("up", false), Set("left", false), Set("right", false);
      return;
    }
    if (dist >= goal.radius && dist < best_ - 0.25f) best_ = dist, lastProgress_ = t;
    if (t - lastProgress_ > 250) {
      std::ostringstream s;
      s << "stuck on the way to " << goal.what << " (" << goal.x << ", " << goal.y << ") at cell ("
        << CellX(w.mapPosition) << ", " << CellY(w.mapPosition) << "), height " << w.height << ", tick " << t;
      failure_ = s.str();
      failed_ = true;
      Set("up", false), Set("left", false), Set("right", false);
      return;
    }
    float diff = std::atan2(d.y, d.x) - std::atan2(w.direction.z, w.direction.x);
    while (diff > kPi) diff -= 2 * kPi;
    while (diff < -kPi) diff += 2 * kPi;
    // The key axes glide back to rest at 3 a second and keep counting as held above 0.1, so a
    // released key goes on turning (150 degrees a second) or walking (10 units a second) for a
    // while: let go early by that much, as a player soon learns to.
    const float h = std::fabs(ck::Input::GetKeyAxis("Horizontal"));
    const float v = std::fabs(ck::Input::GetKeyAxis("Vertical"));
    const float turnCoast = std::max(0.0f, h - 0.1f) / 3 * 150 * kPi / 180;
    const float walkCoast = std::max(0.0f, v - 0.1f) / 3 * 10;
    const float tolerance = std::max(5 * kPi / 180, turnCoast);
    Set("left", diff > tolerance);
    Set("right", diff < -tolerance);
    Set("up", std::fabs(diff) < 25 * kPi / 180 && dist > walkCoast + goal.radius * 0.5f);
  }

  bool done() const { return next_ >= route_.size(); }
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }
  size_t reached() const { return next_; }

 private:
  void Set(const std::string& key, bool down) {
    if (down == (held_.count(key) > 0)) return;
    if (down) {
      held_.insert(key);
      ck::InputFeed::KeyDown(key);
    } else {
      held_.erase(key);
      ck::InputFeed::KeyUp(key);
    }
  }

  std::vector<Waypoint> route_;
  size_t next_ = 0;
  int64_t lastProgress_ = -1;
  float best_ = 1e9f;
  bool failed_ = false;
  std::string failure_;
  std::set<std::string> held_;
};

class Level1Playthrough : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    ResetGameStatics();
    ck::ResetNullMixer();
  }
};

TEST_F(Level1Playthrough, ThePilotTakesEverythingRidesThePlatformTeleportsAndLeavesByTheExit) {
  // Level 1 (content/levels/LEVEL1.txt): the start hall with the gold key, the corridor with
  // the gold door, the great hall with its raised walkway (stairs at its west end, a star on it,
  // the silver key at its east end), the corridor south with the silver door, the platform hall (the platform rides
  // up to a raised floor with a star and back down, each by a lever beside it) with the
  // teleporter, and the exit hall it leads to.
  Pilot pilot({
      {9, 11, "the gold key's hall"},
      {9, 8, "the gold key"},
      {13, 11, "the corridor east"},
      {18, 11, "the gold door"},
      {22, 11, "the great hall"},
      {23.5f, 13, "the foot of the stairs"},
      {25, 13, "the stairs"},
      {27, 13, "the walkway"},
      {33, 13, "along the walkway, over its star"},
      {40, 13, "the silver key at the walkway's end"},
      {33, 13, "back along the walkway"},
      {26, 13, "back to the stairs"},
      {23.5f, 13, "the foot of the stairs"},
      {24, 16, "the hall's south half"},
      {30, 20, "the corridor south"},
      {30, 24, "the silver door"},
      {30, 27, "the platform hall"},
      {33, 27.5f, "north of the platform"},
      {33, 29, "the middle of the platform", 0, 0.6f},
      // A short step toward the up lever, which answers a little beyond its own cell.
      {32.64f, 29, "a lean toward the up lever, riding up", 190, 0.4f},
      {33, 29.25f, "the middle of the risen platform", 190, 0.6f},
      {35, 29.25f, "the raised floor, straight east", 190},
      {37, 29, "the star", 190},
      {38, 28, "the gold behind it", 190},
      {36, 30, "the gold beside it", 190},
      {34.6f, 29.1f, "back toward the platform", 190},
      {33, 29.25f, "the middle of the risen platform", 190, 0.6f},
      // A step toward the down lever at the platform's north-east corner, and down with it.
      {33.3f, 28.7f, "a lean toward the down lever, riding down", 0, 0.4f, 110},
      {33, 30.6f, "off the platform to the south"},
      // Round the nook of the up lever, which opens only onto the platform.
      {33, 31.6f, "south of the lever's nook"},
      {28, 29, "the teleporter's side"},
      {24, 30, "the teleporter"},
  });
  bool keyTaken = false, silverTaken = false, teleported = false, rodeUp = false, rodeDown = false, starTaken = false;
  int starCell = 0;
  // He comes out still walking west, away from the exit; around the pad, not across it, or it
  // sends him back.
  Pilot last({{48.9f, 31.3f, "round the teleporter"}, {52, 31.5f, "the exit hall"}, {56, 31, "the exit"}});
  int64_t exitTick = -1;
  bool booked = false;
  int scoreAtExit = 0, goldAtExit = 0;
  ReplayOptions o;
  o.ticks = 6000;
  o.seed = 7;
  o.afterTick = [&](int64_t t) {
    MapState& s = *MapLoad::gMapState;
    if (!s._wizard) return;
    const Wizard& w = *s._wizard;
    if (w.ko == tileType::Key1) keyTaken = true;
    if (w.ko == tileType::Key2) silverTaken = true;
    const float cx = CellX(w.mapPosition);
    if (keyTaken && silverTaken && cx > 45) teleported = true;
    if (exitTick < 0) {
      const bool onPlatform = std::lround(CellX(w.mapPosition)) == 33 && std::lround(CellY(w.mapPosition)) == 29;
      if (onPlatform && w.height > 180) rodeUp = true;
      if (onPlatform && rodeUp && w.height < 120) rodeDown = true;
      if (s._level && t == 10) starCell = s._level->GetValue(37, 29);
      if (s._level && t > 10 && s._level->GetValue(37, 29) != starCell) starTaken = true;  // no star there now
    }
    if (exitTick < 0 && s._currentlevel == 2) exitTick = t, scoreAtExit = s._score, goldAtExit = s.goldCount;
    if (exitTick >= 0) {
      // (Level 2 is not drawn yet: its build fails and the game goes back to level 1.)
      if (PlatformerGame::prevIndex == 1 && PlatformerGame::levelIndex == 2) booked = true;
    } else if (teleported) {
      // Out of the teleporter in the exit hall: walk on to the exit.
      last.Tick(t);
    } else {
      pilot.Tick(t);
    }
  };
  RunReplay(o);
  const std::string dump = DumpState();
  // The teleporter takes him away before he reaches its centre.
  ASSERT_FALSE(pilot.failed()) << pilot.failure() << "\n" << dump.substr(0, 400);
  ASSERT_FALSE(last.failed()) << last.failure() << "\n" << dump.substr(0, 400);
  EXPECT_TRUE(keyTaken);
  EXPECT_TRUE(silverTaken);
  EXPECT_TRUE(rodeUp);
  EXPECT_TRUE(starTaken);
  EXPECT_TRUE(rodeDown);
  EXPECT_TRUE(teleported) << dump.substr(0, 400);
  EXPECT_GT(exitTick, 0) << dump.substr(0, 400);
  EXPECT_TRUE(booked) << "level 1 was not booked when he left by the exit";
  // And it sounded: the gold and keys, both doors, the star, the platform, the teleporter.
  const ck::NullMixer* mixer = ck::GetNullMixer();
  ASSERT_NE(mixer, nullptr);
  EXPECT_GE(mixer->CountPlayed("PICK"), 6u);
  EXPECT_GE(mixer->CountPlayed("DOOR"), 2u);
  EXPECT_GE(mixer->CountPlayed("STAR"), 1u);
  EXPECT_GE(mixer->CountPlayed("PLAT"), 2u);
  EXPECT_GE(mixer->CountPlayed("LEVER"), 2u);  // the lever clacks each time it is thrown
  EXPECT_GE(mixer->CountPlayed("TELE"), 1u);
  // The gold along the way (two in the corridor, two by the great hall's door, two on the
  // raised floor) and the star.
  EXPECT_GE(goldAtExit, 6);
  EXPECT_GE(scoreAtExit, 6 * 2 + 5);
}

}  // namespace
