#pragma once
// The level's goal told in words: what its type asks of the player (from the level type letter
// and target of the per-level table, and the map's totals), and how far he has come, for the
// level start, the map and the head-up display.
#include <string>

struct GoalCounts {
  int starCount = 0, goldCount = 0, bossCount = 0, mobCount = 0;
  int totalStars = 0, totalGold = 0, totalBoss = 0;
  int lifePoints = 0;
  float seconds = 0;  // the level's clock (10000 once its goal was reached)
};

// "Find the three stars", "Collect all 24 gold within 5 minutes", "Survive 4 minutes" …
std::string GoalText(const std::string& type, int target, const GoalCounts& counts);
// The HUD's progress line: "Stars 1 / 3", "Gold 4 / 24  ·  4:12 left", "Boss 350 / 600" …;
// empty when the type has nothing to count.
std::string GoalProgress(const std::string& type, int target, const GoalCounts& counts);
// "4 minutes", "1 minute 30 seconds", "45 seconds".
std::string DurationInWords(int seconds);
// "4:05".
std::string Clock(float seconds);
