// The level checker's proof on tiny levels: the search follows keys, doors, platforms,
// teleporters and the time limits as the game does, and names what stands in the way.
#include <gtest/gtest.h>

#include <string>

#include "world/KeyLinks.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/LevelFixture.h"
#include "world/LevelKeys.h"
#include "world/LevelProof.h"

namespace {

LevelProof Prove(const LevelFixture& f, const std::string& type = "X3", const std::string& colour = "") {
  Level level;
  level.ParseFile(f.Text());
  LevelColour c;
  if (!colour.empty()) c.Load(colour);
  level.colourLayer = &c;
  LevelKeys keys;
  BuildKeyLinks(level.listKey, keys);
  return ProveLevel(level, keys, c, ParseLevelGoal(type));
}

bool Mentions(const LevelProof& p, const std::string& part) {
  for (const auto& e : p.errors)
    if (e.find(part) != std::string::npos) return true;
  return false;
}

// A corridor along row 10 from x = 10 to x = 10 + n - 1.
LevelFixture Corridor(int n) {
  LevelFixture f;
  f.Set(10, 10, std::string(static_cast<size_t>(n), 'f'));
  return f;
}

TEST(LevelProof, TheRouteIsTheShortestWalkAndCountsItsCells) {
  LevelFixture f = Corridor(12);
  f.Set(10, 10, "Q").Set(21, 10, "X").Set(12, 10, "vvv");
  const LevelProof p = Prove(f);
  EXPECT_TRUE(p.exitReached);
  EXPECT_TRUE(p.errors.empty()) << p.errors.front();
  EXPECT_EQ(p.routeLength, 11);
  ASSERT_EQ(p.route.size(), 12u);
  EXPECT_EQ(p.route.front(), std::make_pair(10, 10));
  EXPECT_EQ(p.route.back(), std::make_pair(21, 10));
  EXPECT_EQ(p.stars, 3);
}

TEST(LevelProof, AKeyBehindItsOwnDoorLocksTheLevel) {
  // The only key for the door lies beyond it.
  LevelFixture locked = Corridor(12);
  locked.Set(10, 10, "Q").Set(21, 10, "X").Set(12, 10, "vvv").Column(15, 9, "1y").Column(18, 10, "1of");
  LevelProof p = Prove(locked);
  EXPECT_FALSE(p.exitReached);
  EXPECT_TRUE(Mentions(p, "the exit at (21, 10) cannot be reached from the start at (10, 10)"));
  EXPECT_TRUE(Mentions(p, "the way stops at (14, 10)"));

  // The same door with its key in front of it opens; a second key on the way is swapped in and
  // out (the carried key lies where the new one was), and the route still goes through.
  LevelFixture open = Corridor(12);
  // (A key rests on a plinth beside the way: he steps up to it and never crosses its cell.)
  open.Set(10, 10, "Q").Set(21, 10, "X").Set(17, 10, "vvv").Column(12, 10, "1of").Column(15, 9, "1y");
  open.Set(10, 13, "fff").Column(11, 11, "f2p").Set(13, 11, "f").Set(13, 12, "f");
  p = Prove(open);
  EXPECT_TRUE(p.exitReached);
  EXPECT_TRUE(p.errors.empty());
}

TEST(LevelProof, ThePlatformCarriesHimUpToTheLedge) {
  // Ground hall (x 10..14), a platform at (15, 10) and a raised ledge east of it with the exit
  // beyond its stairs. The up lever stands south-west of the platform: he steps on the
  // platform and leans toward it, and rides up.
  auto hall = [] {
    LevelFixture f;
    f.Set(10, 10, "Qffff_FFFSfX").Set(15, 9, "1");
    f.Set(10, 11, "ffff").Set(10, 12, "fffff");
    return f;
  };
  LevelFixture f = hall();
  f.Set(14, 10, "1").Set(14, 11, "]");
  LevelProof p = Prove(f, "X0");
  EXPECT_TRUE(p.exitReached);
  EXPECT_EQ(p.routeLength, 11);

  // Without the lever, the ledge is a wall.
  p = Prove(hall(), "X0");
  EXPECT_FALSE(p.exitReached);
}

TEST(LevelProof, TeleportersFormALoopAndTheWayOutIsFound) {
  // Three teleporters numbered 1 form a ring: start room -> second room -> third room -> start.
  // Only the third room has the exit.
  LevelFixture f;
  f.Set(10, 10, "Qfe").Set(12, 9, "1");
  f.Set(30, 10, "efff").Set(30, 9, "1");
  f.Set(50, 10, "efX").Set(50, 9, "1");
  LevelProof p = Prove(f, "X0");
  EXPECT_TRUE(p.exitReached);
  EXPECT_EQ(p.route.back(), std::make_pair(52, 10));

  // A loop of two that never reaches the exit room.
  LevelFixture loop;
  loop.Set(10, 10, "Qfe").Set(12, 9, "1").Set(30, 10, "efff").Set(30, 9, "1").Set(50, 10, "ffX");
  p = Prove(loop, "X0");
  EXPECT_FALSE(p.exitReached);
}

TEST(LevelProof, ARaisedDoorSinksIntoAPitHeStepsDownInto) {
  // Up the stairs onto a raised walk that ends at a raised silver door; its key lies on the
  // walk. Opened from the walk, the door sinks to the ground: he steps down into it and walks
  // on to the exit on the ground beyond.
  auto walk = [](bool key) {
    LevelFixture f;
    f.Set(10, 10, "QfSFFUfX").Column(15, 9, "1").Set(15, 11, " ");
    if (key) f.Column(14, 8, "1P");
    return f;
  };
  LevelProof p = Prove(walk(true), "X0");
  ASSERT_TRUE(p.exitReached) << (p.errors.empty() ? "" : p.errors.front());
  bool opened = false, down = false;
  for (const RouteStep& s : p.steps) {
    if (s.kind == RouteStep::Kind::OpenDoor) opened = s.viaX == 15 && s.viaY == 10 && s.x == 14 && s.level == 2;
    if (s.kind == RouteStep::Kind::Walk && s.x == 15 && s.y == 10) down = s.level == 1;
  }
  EXPECT_TRUE(opened);
  EXPECT_TRUE(down);

  // Without its key the door stays shut and the walk ends there.
  p = Prove(walk(false), "X0");
  EXPECT_FALSE(p.exitReached);
}

TEST(LevelProof, StarsOutOfReachAreNamed) {
  // A star on a raised block with no stairs up.
  LevelFixture f = Corridor(12);
  f.Set(10, 10, "Q").Set(21, 10, "X").Set(12, 10, "vv").Set(15, 11, "FV");
  LevelProof p = Prove(f);
  EXPECT_TRUE(p.exitReached);
  EXPECT_EQ(p.stars, 2);
  EXPECT_TRUE(
      Mentions(p, "type X3 wants 3 stars, but only 2 can be taken on a way to the exit (not the stars at (16, 11))"));

  // With stairs (climbed along their line, from the west) it can be had; a star behind a web
  // is had by burning the web.
  f.Set(13, 11, "fS");
  f.Set(11, 11, "w").Set(11, 12, "v");
  p = Prove(f, "X4");
  EXPECT_TRUE(p.errors.empty()) << p.errors.front();
}

TEST(LevelProof, TimeLimitsMustAllowTheShortestRoute) {
  LevelFixture f = Corridor(61);
  f.Set(10, 10, "Q").Set(70, 10, "X");
  // 60 cells take about 39.5 s; a race of 54 s gives 3 stars only until 36 s.
  EXPECT_TRUE(Mentions(Prove(f, "T54"), "the time limit of T54 is too short: the shortest route of 60 cells"));
  EXPECT_TRUE(Prove(f, "T90").errors.empty());

  // Gold levels end after their time: the gold must be taken before it runs out.
  f.Set(12, 10, "g").Set(68, 10, "g");
  EXPECT_TRUE(Mentions(Prove(f, "G30"), "the time limit of 30 s is too short: taking 2 gold"));
  EXPECT_TRUE(Prove(f, "G60").errors.empty());

  // The nearer gold lies beyond a raised door that drops him into the exit room, from which the
  // other gold cannot be had again: the gold walk takes the far one first.
  LevelFixture drop;
  drop.Set(10, 10, "gffffffQSFUgfX").Column(19, 8, "1P").Set(20, 9, "1").Set(20, 11, " ");
  const LevelProof p = Prove(drop, "G300");
  EXPECT_TRUE(p.errors.empty()) << (p.errors.empty() ? "" : p.errors.front());
  EXPECT_EQ(p.stars, 3);
}

TEST(LevelProof, LevelTypesWithoutWhatTheyCount) {
  LevelFixture f = Corridor(5);
  f.Set(10, 10, "Q").Set(14, 10, "X");
  EXPECT_TRUE(Mentions(Prove(f, "N3"), "counts gold, but the level has none"));
  EXPECT_TRUE(Mentions(Prove(f, "P60"), "the level has none"));
  EXPECT_TRUE(Mentions(Prove(f, "B600"), "has no boss"));
  EXPECT_TRUE(Prove(f, "W1").errors.empty());
  EXPECT_EQ(Prove(f, "S60").stars, 3);
}

TEST(LevelProof, LevelsThatEndByThemselvesLeaveFromTheEndPoint) {
  // The exit room is closed off; the end point (the partner of the teleporter at (0, 1)) is in
  // it. A "P" level reaches it when its time runs out; an "X" level never does.
  LevelFixture f;
  f.Set(0, 0, "1").Set(0, 1, "e").Set(1, 1, "f");
  f.Set(10, 10, "Qffv").Set(30, 10, "effX").Set(30, 9, "1");
  EXPECT_TRUE(Prove(f, "P60").exitReached);
  EXPECT_FALSE(Prove(f, "X1").exitReached);
}

TEST(LevelProof, ParsesTheTypeTextAsTheLevelStartDoes) {
  EXPECT_EQ(ParseLevelGoal("G300").type, 'G');
  EXPECT_EQ(ParseLevelGoal("G300").target, 300);
  EXPECT_EQ(ParseLevelGoal("G").target, 0);
  EXPECT_EQ(ParseLevelGoal("Q7").type, 'X');
  EXPECT_EQ(ParseLevelGoal("Q7").target, 3);
}

}  // namespace
