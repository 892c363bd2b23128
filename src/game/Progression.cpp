// Level progression: booking an ended level's stars, the stored progress ("MaxLevel", "Stars")
// and the order of the levels: 1 to 20, then 21 for a player with 50 stars, then 22.
#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/store/Store.h"
#include "game/LevelComplete.h"
#include "game/LoadMap.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "world/Map.h"

namespace {

constexpr int kStarsNeededForLevel21 = 50;
constexpr int kCompletionBonus = 50;

// The star digit at a position of the star string; a space (or anything but a digit) is 0.
int StarDigit(const std::string& stars, size_t position) {
  if (position >= stars.size()) return 0;
  const char c = stars[position];
  return c >= '0' && c <= '9' ? c - '0' : 0;
}

}  // namespace

namespace {
bool keepProgress = true;
}  // namespace

void PlatformerGame::KeepProgress(bool keep) { keepProgress = keep; }

int PlatformerGame::SetMaxLevel(int Level, const std::string& Stars) {
  ck::KeyValueStore& store = ck::PlayerPrefs();
  const int stored = store.HasKey("MaxLevel") ? store.GetInt("MaxLevel", 1) : 1;
  if (!keepProgress) return stored;
  if (Level < 0) Level = 1;
  if (Level > stored) store.SetInt("MaxLevel", Level);
  store.SetString("Stars", Stars);
  return stored;
}

int PlatformerGame::TotalStarCount(const std::string& stars) {
  int total = 0;
  for (int n = 1; n <= Map::MaxLevel; ++n) total += StarDigit(stars, static_cast<size_t>(n));
  return total;
}

std::string PlatformerGame::GetStars() {
  const std::string stars = ck::PlayerPrefs().GetString("Stars", "");
  return stars.empty() ? std::string(200, ' ') : stars;
}

void PlatformerGame::BookLevelAndMoveOn() {
  MapState& state = MapLoad::GetOrCreate();
  const int li = levelIndex;
  prevIndex = li;

  // A level's stored result only rises.
  if (state.starProgress >= 1 && li >= 0) {
    const size_t length = std::max<size_t>(100, static_cast<size_t>(li) + 1);
    if (collectedStars.size() < length) collectedStars.resize(length, ' ');
    const int old = StarDigit(collectedStars, static_cast<size_t>(li));
    if (state.starProgress > old) {
      if (state.starProgress > 3) state.starProgress = 3;
      collectedStars[static_cast<size_t>(li)] = static_cast<char>('0' + state.starProgress);
    }
  }
  // What the level-complete view shows before the next level.
  LevelResult& r = LevelCompleteView::result;
  r.level = li;
  r.stars = std::clamp(state.starProgress, 0, 3);
  r.best = std::max(r.stars, StarDigit(collectedStars, static_cast<size_t>(std::max(li, 0))));
  r.score = state._score;
  r.gold = state.goldCount;
  r.seconds = static_cast<float>(ck::Time::tickCount - LoadMap::levelStartTick) * ck::Time::fixedDeltaTime;
  state.starCount = 0;
  SetMaxLevel(li + 1, collectedStars);

  levelIndex = state._currentlevel = li + 1;
  if (li + 1 > Map::MaxLevel) {
    // Level 21 is for players with enough stars from the first twenty levels.
    if (TotalStarCount(collectedStars) < kStarsNeededForLevel21) state._currentlevel += 1;
    levelIndex = state._currentlevel;
  }

  if (levelIndex <= Map::MaxLevel + 2) {
    r.pending = true;  // the next level's play scene shows it before its level start
    ck::SceneManager::LoadScene("Inside");
  } else {
    state._score += kCompletionBonus;
    _gameMode = GameMode::Dead;
  }
}
