/*
 * Turns a level's type, target and counters into goal sentences and short HUD lines, working only
 * from its arguments. GoalText and GoalProgress both switch on the first character of the type, so
 * an empty type counts as 'X' and an unlisted letter falls to the default. The target is a number
 * of stars for 'X' and of seconds for the timed types; 'N' and 'W' leave it out of their text.
 */
#include "game/GoalText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr float kGoalReached = 10000.0f;

std::string NumberWord(int n) {
  static const char* kWords[] = {"no", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"};
  // The range check guards the eleven-entry table: 10 gives "ten", while 11 and -1 come out as
  // digits.
  return n >= 0 && n <= 10 ? kWords[n] : std::to_string(n);
}

std::string Plural(int n, const std::string& one, const std::string& many) { return n == 1 ? one : many; }

char Letter(const std::string& type) { return type.empty() ? 'X' : type[0]; }

// Seconds left of a limit of `target` seconds on the level's clock, or -1 once the goal was reached.
float Left(int target, float seconds) {
  // Tested first, since a reached goal would otherwise look like 0 seconds left; callers drop the
  // clock on -1 but still show 0:00 on 0.
  if (seconds >= kGoalReached) return -1;
  return std::max(0.0f, static_cast<float>(target) - seconds);
}

// "every minute", "every 2 minutes", "every 75 seconds": how often something comes.
std::string EveryInWords(int seconds) {
  // GoalText passes target / 4, which is 0 for a target below 4; unclamped, that would read "0
  // minutes".
  seconds = std::max(seconds, 1);
  if (seconds == 60) return "minute";
  if (seconds % 60 == 0) return std::to_string(seconds / 60) + " minutes";
  return std::to_string(seconds) + Plural(seconds, " second", " seconds");
}

}  // namespace

std::string DurationInWords(int seconds) {
  seconds = std::max(seconds, 0);
  const int m = seconds / 60, s = seconds % 60;
  std::string out;
  if (m > 0) out = std::to_string(m) + Plural(m, " minute", " minutes");
  // Zero seconds are dropped after minutes but kept when alone: 120 gives "2 minutes", 0 gives "0
  // seconds".
  if (s > 0 || m == 0) out += (out.empty() ? "" : " ") + std::to_string(s) + Plural(s, " second", " seconds");
  return out;
}

std::string Clock(float seconds) {
  // Rounded up, so 0:00 appears only when no time is left: 244.2 becomes 245, printed as 4:05.
  const int total = static_cast<int>(std::ceil(std::max(seconds, 0.0f)));
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d:%02d", total / 60, total % 60);
  return buf;
}

std::string GoalText(const std::string& type, int target, const GoalCounts& c) {
  const std::string limit = DurationInWords(target);
  switch (Letter(type)) {
    case 'X':
      if (c.totalStars == 0) return "Find the exit";  // a custom map may hold no stars at all
      return target == 1 ? "Find the star" : "Find the " + NumberWord(target) + " stars";
    case 'N':
      return "Collect the gold: " + std::to_string(c.totalGold) + " pieces lie in this level";
    case 'G':
      return "Collect all " + std::to_string(c.totalGold) + " gold within " + limit;
    case 'B':
      return (c.totalBoss <= 1 ? std::string("Defeat the boss") : "Defeat the " + NumberWord(c.totalBoss) + " bosses") +
             " within " + limit;
    case 'P':
      return "Reach the exit within " + limit + ": finishing earns all three stars";
    case 'S':
      return "Survive " + limit + ": a key comes every " + EveryInWords(target / 4);
    case 'T':
      return "Race the clock: reach the exit within " + limit;
    case 'W':
      return "Defeat the monsters: each one leaves a key";
    default:
      return "Find the exit";
  }
}

std::string GoalProgress(const std::string& type, int target, const GoalCounts& c) {
  const float left = Left(target, c.seconds);
  const std::string clock = left >= 0 ? "   " + Clock(left) + " left" : "";
  switch (Letter(type)) {
    case 'X':
      if (c.totalStars == 0) return "";
      // Stars beyond the target are not shown: 4 found with a target of 3 reads 3 / 3.
      return "Stars " + std::to_string(std::min(c.starCount, std::max(target, 0))) + " / " + std::to_string(target);
    case 'N':
      return "Gold " + std::to_string(c.goldCount) + " / " + std::to_string(c.totalGold);
    case 'G':
      return "Gold " + std::to_string(c.goldCount) + " / " + std::to_string(c.totalGold) + clock;
    case 'B': {
      // Each boss adds 200 to the total, and the line shows the total minus bossCount: three
      // bosses and a bossCount of 250 read 350 / 600.
      const int life = c.totalBoss * 200;
      return "Boss " + std::to_string(std::max(0, life - c.bossCount)) + " / " + std::to_string(life) + clock;
    }
    case 'P':
      return left >= 0 ? Clock(left) + " left" : "";
    case 'S':
      return left >= 0 ? "Survive " + Clock(left) : "";
    case 'T':
      return left >= 0 ? Clock(left) + " left" : "";
    case 'W':
      return "Monsters defeated " + std::to_string(c.mobCount);
    default:
      return "";
  }
}
