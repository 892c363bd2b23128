#include "game/MapState.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "game/FloatRules.h"
#include "game/Wizard.h"
#include "world/Map.h"
#include "world/TileType.h"

using FloatRules::RoundHalfEvenToInt;
using FloatRules::TruncToInt;

void AttachRunWorld();  // game/WorldAccess.cpp

namespace {
// The world folder reads the world state through its interface from the start.
[[maybe_unused]] const bool kWorldAttached = (AttachRunWorld(), true);
}  // namespace

MapState& MapLoad::GetOrCreate() {
  if (!gMapState) gMapState = std::make_unique<MapState>();
  return *gMapState;
}

std::function<void()> MapState::WizardThunder() {
  return [this] {
    if (_wizard) _wizard->Thunder();
  };
}

void MapState::WizardPickUpGold() { goldCount += 1; }

void MapState::WizardPickUpStar() {
  starCount += 1;
  // In a race against time every star buys ten seconds.
  if (currentleveltype == "T") {
    _startTime -= 10.0f;
    if (_startTime < 0.0f) _startTime = 0.0f;
  }
}

void MapState::WizardShootBoss(int fire) { bossCount += fire; }

void MapState::WizardKillMob() {
  mobCount += 1;
  if (currentleveltype == "W") {
    // Every kill hands the wizard a key as if picked up at cell (mobCount - 1, 1), and opens
    // the linked door at once.
    if (_wizard) {
      const int x = FloatRules::WrapMul(FloatRules::WrapSub(mobCount, 1), 16);
      _wizard->PickUpKeyItem(ck::Vector2(static_cast<float>(x), 16.0f), tileType::Key1);
      if (_wizard->kx >= 1) _wizard->CloseDoor(true);
    }
  }
}

void MapState::TimerUpdate() {
  _startTime += ck::Time::fixedDeltaTime;  // called once per playing tick
  if (_startTime > kGoalReached) _startTime = kGoalReached;
}

void MapState::TimerUpdateStart(float time) {
  _startTime = time;
  _stage = 0;
}

void MapState::EndLevelAtEndPoint() {
  // The level's end point is the teleport target stored at cell (0, 1); without a link there
  // the wizard stays where he is. The goal counts as reached either way.
  if (_wizard) _wizard->TeleportEnd(ck::Vector2(0.0f, 16.0f));
  _startTime = kGoalReached;
}

namespace {

// near(3 / total * count), single precision.
int32_t NearThirds(int total, int count) {
  return RoundHalfEvenToInt(3.0f / static_cast<float>(total) * static_cast<float>(count));
}

bool IsTimeLimited(const std::string& t) { return t == "P" || t == "S" || t == "G" || t == "B"; }

}  // namespace

void MapState::UpdateStarProgress(const std::string& type, int T) {
  if (T == 0) return;
  if (!_map) throw std::runtime_error("goal evaluation without a map");
  const int totalStars = _map->totalStars;
  const int totalGold = _map->totalGold;
  const int totalBoss = _map->totalBoss;
  const int bossTarget = FloatRules::WrapMul(totalBoss, 200);

  int32_t p = 0;
  if (type == "X") {
    p = NearThirds(T, starCount);
  } else if (type == "N" || type == "G") {
    p = NearThirds(totalGold, goldCount);
  } else if (type == "B") {
    p = TruncToInt(3.0f / static_cast<float>(bossTarget) * static_cast<float>(bossCount));
  } else if (type == "P") {
    p = TruncToInt(3.0f / static_cast<float>(totalStars) *
                   static_cast<float>(FloatRules::WrapAdd(totalStars, starCount)));
  } else if (type == "S") {
    p = FloatRules::WrapSub(_lv, 50) / 17 + 3;
  } else if (type == "T") {
    const int h = T / 2;
    int32_t stage = 0;
    if (!(_startTime < static_cast<float>(h)))
      stage = TruncToInt((_startTime - static_cast<float>(h)) / static_cast<float>(T / 6));
    if (_stage != stage) _stage = stage;
    p = FloatRules::WrapSub(3, stage);
  }
  starProgress = p;

  // End rules, in this order.
  if (type == "B" && bossCount >= bossTarget && _startTime < kGoalReached) EndLevelAtEndPoint();
  if (type == "G" && _startTime < kGoalReached && NearThirds(totalGold, goldCount) == 3) EndLevelAtEndPoint();
  if (IsTimeLimited(type) && static_cast<float>(T) < _startTime && _startTime < kGoalReached) {
    EndLevelAtEndPoint();  // out of time
  } else if (type == "S") {
    // Survival: a key every quarter of the time.
    int32_t stage = TruncToInt(_startTime / static_cast<float>(T / 4));
    if (stage != _stage) {
      _stage = stage;
      // The wizard takes a key as if picked up at cell (stage - 1, 3) and the linked door
      // starts opening.
      if (_wizard) {
        const int x = FloatRules::WrapSub(FloatRules::WrapMul(stage, 16), 16);
        _wizard->PickUpKeyItem(ck::Vector2(static_cast<float>(x), 48.0f), tileType::Key1);
        _wizard->OpenDoor();
      }
    }
  } else if (type == "T") {
    if (static_cast<float>(T) < _startTime && _startTime < kGoalReached) {
      _startTime = kGoalReached;
      // Time is up: a hit of 10000 life points kills the wizard.
      if (_wizard) _wizard->Hit(10000);
    }
  }
}
