#pragma once
// The level checker's proof: a search over everything the wizard can change while he walks a
// level (where he stands and how high, the key he carries and where the others lie, the doors
// he opened, the force fields and webs he burned, where each platform stands, the keys the
// level hands out for kills or over time) that finds a way from the start to the exit, and,
// per level type, whether the level's three stars can be earned on the way.
//
// The walking rules are the game's own, read through the level's cell queries: rock and solid
// pieces stop him; he walks between cells of the same floor height (the colour lifts count);
// stairs join a floor to the one above; a platform is ground or upper floor as it stands and
// carries him when it moves; a switch answers from its own cell and from the cells around it
// on its floor; a key rests on a plinth, taken by stepping up to it (he never crosses its
// cell) and swapped for the one he carries; a door opens for its linked key from its own floor
// and is ground floor once open (a raised door sinks into a pit: he steps down into it from
// the floor it stood on, and leaves it on the ground); a teleporter sends him to its partner.
// What the search does not assume: that he can drop off a ledge anywhere else (raised floors
// have an edge he cannot step over), squeeze between diagonal corners, or cross a monster's
// generator cell, a candle light or a box. Water he wades through. A level it proves is so a
// fortiori.
#include <string>
#include <vector>

#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/LevelKeys.h"

struct LevelGoal {
  char type = 'X';  // X N G B P S T W
  int target = 3;
  // Whether kills hand out keys in "W" levels; off, the search finds the way that needs none.
  bool kills = true;
};

// The type text of the per-level table ("X3", "G300", "B") as the level start reads it.
LevelGoal ParseLevelGoal(const std::string& text);

// One step of the route as a player makes it.
struct RouteStep {
  enum class Kind {
    Walk,      // walk onto (x, y), which stands at floor height level
    Teleport,  // walk onto the teleporter at (viaX, viaY) and come out at (x, y)
    Lever,     // work the lever at (viaX, viaY) from where he stands, (x, y)
    TakeKey,   // step up to the key at (viaX, viaY) from (x, y) and take it
    OpenDoor,  // open the raised door at (viaX, viaY) from beside it, (x, y): it sinks to the ground
    Handout,   // wait where he stands for the viaX-th key handed out (for time or for a kill)
    EndPoint,  // wait for the level to end by itself and send him to its end point (x, y)
  };
  Kind kind = Kind::Walk;
  int x = 0, y = 0;
  int level = 1;  // floor height after the step (1 ground, 2 upper, ...)
  int viaX = 0, viaY = 0;
};

struct LevelProof {
  bool exitReached = false;
  std::vector<std::pair<int, int>> route;  // the cells from the start to the exit, start first
  int routeLength = 0;                     // moves along the route (cells walked)
  std::vector<RouteStep> steps;            // the route step by step, from the start
  int stars = 0;                           // the level's stars (0..3) that can be earned
  std::vector<std::string> errors;         // an unreachable exit, stars that cannot be earned
  std::vector<std::string> found;          // what the search found, one line each
  size_t states = 0;                       // states searched
};

// Proves the level parsed into level (links in keys, colours in colour: the level's colour
// layer must be set as level.colourLayer). The level is not changed.
LevelProof ProveLevel(Level& level, LevelKeys& keys, LevelColour& colour, const LevelGoal& goal);

// Seconds a route of the given length takes at walking speed (two cells a second), with room
// for the turns a player makes.
double RouteSeconds(int cells);
