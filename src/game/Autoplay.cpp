#include "game/Autoplay.h"

#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <set>

#include "audio/Content.h"
#include "engine/input/Input.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Resources.h"
#include "game/GameMode.h"
#include "game/GameScenes.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "mobs/Ball.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"
#include "mobs/MobCommon.h"
#include "mobs/Skulls.h"
#include "mobs/Spiders.h"
#include "world/Level.h"
#include "world/TileType.h"

namespace {

constexpr float kCell = 5.0f;

struct Cell {
  int x = 0, y = 0;
  bool operator<(const Cell& o) const { return x != o.x ? x < o.x : y < o.y; }
  bool operator==(const Cell& o) const = default;
};

Cell CellOf(ck::Vector2 scene) {
  return {static_cast<int>(std::lround((scene.x - 2.5f) / kCell)),
          static_cast<int>(std::lround((2.5f - scene.y) / kCell))};
}
ck::Vector2 CentreOf(Cell c) {
  return {kCell * static_cast<float>(c.x) + 2.5f, 2.5f - kCell * static_cast<float>(c.y)};
}

// Cells the wizard may try to stand on: anything built that is not solid scenery. Doors count
// (a key opens them), so do teleporters and stairs; what turns out to be out of reach is given up.
bool Walkable(Level& level, Cell c) {
  if (!Level::InGrid(c.x, c.y)) return false;
  const int code = level.GetValue(c.x, c.y) % 1000;
  switch (static_cast<tileType>(code)) {
    case tileType::Empty:
    case tileType::Walter:
    case tileType::Barrel:
    case tileType::SmallBox:
    case tileType::LargeBox:
    case tileType::Chest:
    case tileType::Tree:
    case tileType::ForceField:
      return false;
    default:
      return true;
  }
}

class Bot {
 public:
  explicit Bot(uint64_t seed) : rng_(seed) {}

  void NewLevel() {
    visited_.clear();
    unreachable_.clear();
    target_.reset();
    stuckTicks_ = wriggles_ = wriggle_ = 0;
    lastKo_ = tileType::Floor1;
    lastKx_ = lastKy_ = 0;
  }

  // Presses and releases keys for this tick.
  void Step(MapState& state, AutoplayReport& report) {
    Wizard* w = state._wizard.get();
    if (!w || !state._level) return Release();
    const Cell here = CellOf(w->mapPosition);
    if (visited_.insert(here).second) ++report.cellsVisited;

    // Stuck: the same spot for a while backs off sideways (something in the way, a key's plinth
    // or a corner); the third time the target is given up.
    if (wriggle_ > 0) {
      --wriggle_;
      stuckTicks_ = 0;
    } else if (glm::length(w->mapPosition - lastPosition_) < 0.05f) {
      if (++stuckTicks_ > 40 && target_) {
        stuckTicks_ = 0;
        if (++wriggles_ >= 3) {
          unreachable_.insert(*target_);
          target_.reset();
          wriggles_ = 0;
        } else {
          wriggle_ = 30;
          wriggleLeft_ = std::uniform_int_distribution<int>(0, 1)(rng_) == 0;
        }
      }
    } else {
      stuckTicks_ = 0;
    }
    lastPosition_ = w->mapPosition;

    CountKeysAndDoors(*w, report);
    // A carried key sends the bot to its door, unless that door has been given up with this key.
    std::optional<Cell> door = CarriedKeysDoor(*state._level, *w);
    if (door && !unreachable_.count(*door)) {
      if (!target_ || !(*target_ == *door)) NewTarget(door);
    } else if (!target_ || visited_.count(*target_)) {
      NewTarget(NearestUnvisited(*state._level, here));
    }
    if (!target_) {
      // Everything reachable is seen: wander.
      visited_.clear();
      NewTarget(NearestUnvisited(*state._level, here));
    }

    bool left = false, right = false, up = false, back = false;
    if (wriggle_ > 0) {
      back = wriggle_ > 15;
      left = wriggleLeft_;
      right = !wriggleLeft_;
      up = wriggle_ <= 15;
    } else if (target_) {
      const Cell next = FirstStepToward(*state._level, here, *target_);
      const ck::Vector2 to = CentreOf(next) - w->mapPosition;
      if (glm::length(to) > 0.3f) {
        const ck::Vector2 facing(w->direction.x, w->direction.z);
        const float cross = facing.x * to.y - facing.y * to.x;
        const float dot = facing.x * to.x + facing.y * to.y;
        const float angle = std::atan2(cross, dot);  // positive: the target is to the left
        if (angle > 0.25f) left = true;
        if (angle < -0.25f) right = true;
        up = std::fabs(angle) < 0.7f;
      }
    }
    // Fire at a monster in front, and now and then at nothing.
    bool fire = std::uniform_int_distribution<int>(0, 59)(rng_) == 0 || MonsterAhead(state, *w);
    if (fire && !fireHeld_) ++report.shots;
    Set("left", left, leftHeld_);
    Set("right", right, rightHeld_);
    Set("up", up, upHeld_);
    Set("down", back, downHeld_);
    Set("space", fire && !fireHeld_, fireHeld_);
  }

  void Release() {
    Set("left", false, leftHeld_);
    Set("right", false, rightHeld_);
    Set("up", false, upHeld_);
    Set("down", false, downHeld_);
    Set("space", false, fireHeld_);
  }

 private:
  void NewTarget(std::optional<Cell> target) {
    target_ = target;
    stuckTicks_ = wriggles_ = 0;
  }

  static void Set(const char* key, bool down, bool& held) {
    if (down == held) return;
    if (down)
      ck::InputFeed::KeyDown(key);
    else
      ck::InputFeed::KeyUp(key);
    held = down;
  }

  static bool CarriesKey(const Wizard& w) { return w.ko == tileType::Key1 || w.ko == tileType::Key2; }

  // The still shut door the carried key opens.
  static std::optional<Cell> CarriedKeysDoor(Level& level, const Wizard& w) {
    if (!CarriesKey(w) || (w.kx == 0 && w.ky == 0) || !Level::InGrid(w.kx, w.ky)) return std::nullopt;
    const auto code = static_cast<tileType>(level.GetValue(w.kx, w.ky) % 1000);
    if (code != tileType::Door1 && code != tileType::Door2) return std::nullopt;
    return Cell{w.kx, w.ky};
  }

  // A key taken (a new door link in hand) and a door that starts to open, from the carried item.
  void CountKeysAndDoors(const Wizard& w, AutoplayReport& report) {
    const bool door = w.ko == tileType::Door1 || w.ko == tileType::Door2;
    if (CarriesKey(w) && (!HeldKeyLastTick() || w.kx != lastKx_ || w.ky != lastKy_)) {
      ++report.keysTaken;
      // The door given up before may open now.
      unreachable_.erase(Cell{w.kx, w.ky});
    }
    if (door && HeldKeyLastTick()) ++report.doorsOpened;
    lastKo_ = w.ko;
    lastKx_ = w.kx;
    lastKy_ = w.ky;
  }
  bool HeldKeyLastTick() const { return lastKo_ == tileType::Key1 || lastKo_ == tileType::Key2; }

  static bool MonsterAhead(MapState& state, const Wizard& w) {
    const ck::Vector2 facing = glm::normalize(ck::Vector2(w.direction.x, w.direction.z) + ck::Vector2(1e-6f, 0));
    auto ahead = [&](const auto& list) {
      for (const auto& m : list) {
        if (!m || !m->ActiveItem) continue;
        const ck::Vector2 to = m->mapPosition - w.mapPosition;
        const float d = glm::length(to);
        if (d > 1.0f && d < 60.0f && glm::dot(to / d, facing) > 0.95f) return true;
      }
      return false;
    };
    return ahead(state._acid) || ahead(state._spider) || ahead(state._skull) || ahead(state._smallskull) ||
           ahead(state._spiderKing) || ahead(state._knight) || ahead(state._Ball) || ahead(state._KingSkull) ||
           ahead(state._Boss);
  }

  // Breadth first over walkable cells: the nearest one not stood on and not given up.
  std::optional<Cell> NearestUnvisited(Level& level, Cell from) {
    std::set<Cell> seen{from};
    std::deque<Cell> queue{from};
    while (!queue.empty()) {
      Cell c = queue.front();
      queue.pop_front();
      if (!visited_.count(c) && !unreachable_.count(c) && !(c == from)) return c;
      for (Cell n : {Cell{c.x + 1, c.y}, Cell{c.x - 1, c.y}, Cell{c.x, c.y + 1}, Cell{c.x, c.y - 1}})
        if (Walkable(level, n) && !unreachable_.count(n) && seen.insert(n).second) queue.push_back(n);
    }
    return std::nullopt;
  }

  // The first cell of a shortest walk from `from` to `to` (to itself when no walk is known).
  Cell FirstStepToward(Level& level, Cell from, Cell to) {
    std::map<Cell, Cell> parent;
    std::deque<Cell> queue{from};
    parent[from] = from;
    while (!queue.empty()) {
      Cell c = queue.front();
      queue.pop_front();
      if (c == to) break;
      for (Cell n : {Cell{c.x + 1, c.y}, Cell{c.x - 1, c.y}, Cell{c.x, c.y + 1}, Cell{c.x, c.y - 1}})
        if (Walkable(level, n) && !parent.count(n)) {
          parent[n] = c;
          queue.push_back(n);
        }
    }
    if (!parent.count(to)) return to;
    Cell c = to;
    while (!(parent[c] == from) && !(c == from)) c = parent[c];
    return c;
  }

  std::mt19937_64 rng_;
  std::set<Cell> visited_, unreachable_;
  std::optional<Cell> target_;
  ck::Vector2 lastPosition_{0, 0};
  int stuckTicks_ = 0;
  int wriggles_ = 0;  // backing-off turns taken toward this target
  int wriggle_ = 0;   // ticks left of the current one
  bool wriggleLeft_ = false;
  tileType lastKo_ = tileType::Floor1;  // the carried item and its door link a tick ago
  int lastKx_ = 0, lastKy_ = 0;
  bool leftHeld_ = false, rightHeld_ = false, upHeld_ = false, downHeld_ = false, fireHeld_ = false;
};

}  // namespace

std::string AutoplayReport::Summary() const {
  std::string lv;
  for (int l : levels) lv += (lv.empty() ? "" : " ") + std::to_string(l);
  return "autoplay: " + std::to_string(ticks) + " ticks, " + std::to_string(levelsStarted) + " level starts (levels " +
         lv + "), " + std::to_string(restarts) + " restarts after a death, " + std::to_string(cellsVisited) +
         " cells walked, " + std::to_string(keysTaken) + " keys taken, " + std::to_string(doorsOpened) +
         " doors opened, " + std::to_string(shots) + " shots";
}

std::vector<int> ShippedLevels() {
  std::vector<int> out;
  for (int l = 1; l <= 22; ++l)
    if (ck::Resources::Exists(ContentPaths::ResourceName("Content/Levels/LEVEL" + std::to_string(l) + ".txt")))
      out.push_back(l);
  if (ck::Resources::Exists(ContentPaths::ResourceName("Content/Levels/LEVEL99.txt"))) out.push_back(99);
  return out;
}

AutoplayReport RunAutoplay(const AutoplayOptions& o) {
  AutoplayReport report;
  RegisterGameScenes();
  report.levels = ShippedLevels();
  if (report.levels.empty()) return report;
  Bot bot(o.seed);
  size_t next = 0;
  int current = 0;
  int64_t onLevel = 0, away = 0;
  auto start = [&](int level) {
    bot.Release();
    BeginGame(level);
    bot.NewLevel();
    current = level;
    onLevel = away = 0;
    ++report.levelsStarted;
  };
  start(report.levels[next]);
  for (int64_t t = 0; o.ticks == 0 || t < o.ticks; ++t) {
    if (o.stop && o.stop()) break;
    MapState* state = MapLoad::gMapState.get();
    if (PlatformerGame::_gameMode == GameMode::Playing && state) {
      away = 0;
      bot.Step(*state, report);
    } else {
      bot.Release();
      ++away;
    }
    ck::Engine::Get().FrameWithOneTick();
    ++report.ticks;
    ++onLevel;
    if (o.afterTick) o.afterTick(report.ticks);
    const bool died = PlatformerGame::_gameMode == GameMode::Dead || PlatformerGame::_gameMode == GameMode::DeadMenu;
    if (died && away > 100) {
      ++report.restarts;
      start(current);  // the same level again
    } else if (onLevel >= o.ticksPerLevel || away > 600) {
      next = (next + 1) % report.levels.size();
      start(report.levels[next]);
    }
  }
  bot.Release();
  return report;
}
