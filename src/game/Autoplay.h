#pragma once
// The soak bot: plays the shipped levels headless, one after another, with key presses of its
// own, for as long as it is asked to. Seeded, so a run can be repeated. It walks toward the
// nearest cell it has not stood on, turns to face it, fires now and then and whenever a
// monster is in front of it, picks up the keys on its way and then heads for the door the
// carried key opens, walking into it; it gives up on a cell it cannot reach, restarts a level
// it dies in and moves on to the next level after a while (or when the level is finished).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct AutoplayOptions {
  uint64_t seed = 0;
  int64_t ticks = 0;                 // 0: until stop() answers true
  int64_t ticksPerLevel = 50 * 120;  // two minutes of game time on a level, then the next
  std::function<bool()> stop;        // asked every tick
  std::function<void(int64_t)> afterTick;
};

struct AutoplayReport {
  int64_t ticks = 0;
  int levelsStarted = 0;
  int restarts = 0;      // levels begun again after a death
  int cellsVisited = 0;  // over all levels
  int keysTaken = 0;     // keys picked up (a swap counts as one)
  int doorsOpened = 0;   // doors a carried key began to open
  int shots = 0;
  std::vector<int> levels;  // the shipped levels it played in turn
  std::string Summary() const;
};

// The levels whose text ships with the game (1 to 22, then the tutorial 99), in play order.
std::vector<int> ShippedLevels();

// Plays; the store, the seed of the game and the data folder are the caller's to set up.
AutoplayReport RunAutoplay(const AutoplayOptions& options);
