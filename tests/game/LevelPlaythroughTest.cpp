// Every built-in level played from the start to the exit through the headless replay. The
// route is the level checker's: a pilot presses the replay's keys after every tick, turning
// the wizard toward the next point of the route and walking there as a player would, leaning
// toward levers and riding their platforms, stepping onto teleporters, waiting for the keys a
// level hands out and for its end (turned toward the nearest monster that comes), and holding
// the fire key so that webs burn and monsters in the way fall. In a boss level he fights each
// boss where the route passes nearest to it, circling it on open floor and backing away from
// it, until it falls; the last to fall ends the level, and from its end point he walks to the
// exit. The level must then be booked (the tutorial sends him back to the level select). Where
// he sticks, the failure names the point of the route and where he stood; CK_PILOT_TRACE=1
// prints the route and where he walks, tick by tick.
// CK_PILOT_SCRIPT=FILE writes the keys he presses as a replay script: the game's --headless
// --level N --input FILE --seed 11 --ticks T --dump-state - then shows where his walk stands at
// tick T (a windowed run of the script drifts from it at the first lever).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/GameStatics.h"
#include "game/LevelTable.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "game/Replay.h"
#include "game/Wizard.h"
#include "mobs/Ball.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"
#include "mobs/Skulls.h"
#include "mobs/Spiders.h"
#include "world/KeyLinks.h"
#include "world/Level.h"
#include "world/LevelColour.h"
#include "world/LevelKeys.h"
#include "world/LevelProof.h"
#include "world/Map.h"
#include "world/TileType.h"

namespace {

constexpr float kPi = 3.14159265f;

// The replay script of the pilot's keys (CK_PILOT_SCRIPT), and the tick they go to.
std::FILE* gScript = nullptr;
int64_t gScriptTick = 0;

ck::Vector2 Scene(float x, float y) { return {5 * x + 2.5f, 2.5f - 5 * y}; }
float CellX(const ck::Vector2& p) { return (p.x - 2.5f) / 5; }
float CellY(const ck::Vector2& p) { return (2.5f - p.y) / 5; }

struct Waypoint {
  float x = 0, y = 0;  // a point in cells (x = column, y = line)
  std::string what;
  float radius = 1.5f;  // scene units from the point that count as there
  int minHeight = 0, maxHeight = 1000;
  // A teleporter: reached when he comes out near this cell.
  bool teleport = false;
  float outX = 0, outY = 0;
  // A web to burn: face it from a cell away and shoot until it is gone.
  bool burn = false;
  // Stand still until this holds (or the time runs out).
  std::function<bool()> waitUntil;
  int64_t waitTicks = 0;
  // Passed over when this holds.
  std::function<bool()> skipIf;
  // While he waits: turned toward the nearest boss that is up, however far (a boss fight).
  bool hunt = false;
};

bool Plain(Level& level, int x, int y, int height);
bool ClearWalk(Level& level, float ax, float ay, float bx, float by, int height);

class Pilot {
 public:
  explicit Pilot(std::vector<Waypoint> route) : route_(std::move(route)) {}
  // Once ended holds (the level has ended by itself and sent him to its end point), the rest of
  // the route gives way to then.
  void WhenEnded(std::function<bool()> ended, std::vector<Waypoint> then) {
    ended_ = std::move(ended), afterEnd_ = std::move(then);
  }

  void Tick(int64_t t) {
    if (ended_ && ended_()) {
      ended_ = nullptr;
      route_.resize(next_);
      route_.insert(route_.end(), afterEnd_.begin(), afterEnd_.end());
      lastProgress_ = t, best_ = 1e9f;
      Release();
    }
    if (done() || failed_ || t < 5) return;
    if (lastProgress_ < 0) lastProgress_ = t;
    const Wizard& w = *MapLoad::gMapState->_wizard;
    const Waypoint& goal = route_[next_];
    if (goal.skipIf && goal.skipIf()) return Advance(t);
    if (goal.waitUntil) {
      Set("up", false);
      if (goal.waitUntil()) return Release(), Advance(t);
      if (t - lastProgress_ > goal.waitTicks) return Fail(t, "waited in vain for " + goal.what);
      // While he waits, he turns to face the nearest monster that has come for him.
      FaceNearestMonster(w, goal.hunt);
      return;
    }
    if (goal.teleport) {
      const ck::Vector2 out = Scene(goal.outX, goal.outY);
      if (glm::length(out - w.mapPosition) < 4.0f) return Advance(t);
    }
    const ck::Vector2 target = Scene(goal.x, goal.y);
    const ck::Vector2 d = target - w.mapPosition;
    const float dist = glm::length(d);
    if (goal.burn) {
      const int x = static_cast<int>(std::lround(goal.x)), y = static_cast<int>(std::lround(goal.y));
      if (MapLoad::gMapState->_level && MapLoad::gMapState->_level->GetConvertedValue(x, y) != ToCode(tileType::Web))
        return Advance(t);
      if (t - lastProgress_ > 600) return Fail(t, goal.what);
      float diff = std::atan2(d.y, d.x) - std::atan2(w.direction.z, w.direction.x);
      while (diff > kPi) diff -= 2 * kPi;
      while (diff < -kPi) diff += 2 * kPi;
      Set("left", diff > 3 * kPi / 180);
      Set("right", diff < -3 * kPi / 180);
      Set("up", false);
      return;
    }
    if (dist < goal.radius && (w.height < goal.minHeight || w.height > goal.maxHeight)) {
      Release();
      if (t - lastProgress_ > 400) return Fail(t, goal.what + " at the wrong height");
      return;
    }
    if (dist < goal.radius && !goal.teleport) return Advance(t);
    if (dist < best_ - 0.25f) best_ = dist, lastProgress_ = t;
    if (t - lastProgress_ > 400) return Fail(t, goal.what);
    float diff = std::atan2(d.y, d.x) - std::atan2(w.direction.z, w.direction.x);
    while (diff > kPi) diff -= 2 * kPi;
    while (diff < -kPi) diff += 2 * kPi;
    // Released keys glide back to rest: let go early by as much as they still carry him.
    const float h = std::fabs(ck::Input::GetKeyAxis("Horizontal"));
    const float v = std::fabs(ck::Input::GetKeyAxis("Vertical"));
    const float turnCoast = std::max(0.0f, h - 0.1f) / 3 * 150 * kPi / 180;
    const float walkCoast = std::max(0.0f, v - 0.1f) / 3 * 10;
    const float tolerance = std::max(3 * kPi / 180, turnCoast);
    // Turned right away from the point, he keeps the way he turns (the sign of a half turn flickers).
    if (std::fabs(diff) > 170 * kPi / 180 && (held_.count("left") || held_.count("right")))
      diff = held_.count("left") ? std::fabs(diff) : -std::fabs(diff);
    Set("left", diff > tolerance);
    Set("right", diff < -tolerance);
    Set("up", std::fabs(diff) < 25 * kPi / 180 && dist > walkCoast + goal.radius * 0.5f);
    if (std::getenv("CK_PILOT_TRACE") && t % 10 == 0)
      std::printf("pilot %zu diff %.2f dist %.2f held %zu\n", next_, diff, dist, held_.size());
  }

  void Fire(bool on) { Set("space", on); }
  bool done() const { return next_ >= route_.size(); }
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }

 private:
  void Advance(int64_t t) {
    ++next_;
    lastProgress_ = t;
    best_ = 1e9f;
    if (done()) Release();
  }
  void Fail(int64_t t, const std::string& what) {
    const Wizard& w = *MapLoad::gMapState->_wizard;
    std::ostringstream s;
    s << "stuck on the way to " << what << " (point " << next_ << " of " << route_.size() << ", " << route_[next_].x
      << ", " << route_[next_].y << ") at cell (" << CellX(w.mapPosition) << ", " << CellY(w.mapPosition)
      << "), height " << w.height << ", life " << MapLoad::gMapState->_lv << ", tick " << t;
    failure_ = s.str();
    failed_ = true;
    Release();
  }
  void Release() {
    Set("up", false), Set("down", false), Set("left", false), Set("right", false), Set("q", false), Set("e", false);
  }
  // Knights walk by their mood machine, which keeps their position.
  static ck::Vector2 Where(const Knight& k) { return k._AI.mapPosition; }
  static ck::Vector2 Where(const MobCommon& m) { return m.mapPosition; }
  void FaceNearestMonster(const Wizard& w, bool boss = false) {
    const MapState& s = *MapLoad::gMapState;
    const MobCommon* nearest = nullptr;
    float best = boss ? 1000.0f : 45.0f;  // scene units: nine cells
    ck::Vector2 at{0, 0};
    auto look = [&](const auto& list) {
      for (const auto& m : list) {
        if (!m || m->wobject_on() != 1) continue;
        const ck::Vector2 p = Where(*m);
        const float d = glm::length(p - w.mapPosition);
        if (d < best) best = d, nearest = m.get(), at = p;
      }
    };
    if (boss) {
      look(s._Boss);
    } else {
      look(s._acid), look(s._spider), look(s._skull), look(s._smallskull), look(s._spiderKing);
      look(s._knight), look(s._KingSkull), look(s._Boss), look(s._Ball);
    }
    if (!nearest) return Set("left", false), Set("right", false), Set("down", false), Set("q", false), Set("e", false);
    ck::Vector2 d = at - w.mapPosition;
    // A boss is fought from afar: he backs away from one that comes close (it is twice as
    // slow), or steps aside where there is no floor behind him.
    bool back = false, left = false, right = false;
    if (boss && best < 25.0f && MapLoad::gMapState->_level) {
      Level& level = *MapLoad::gMapState->_level;
      const ck::Vector2 face = glm::normalize(d);
      const int h = level.GetFloorValue2(static_cast<int>(std::lround(CellX(w.mapPosition))),
                                         static_cast<int>(std::lround(CellY(w.mapPosition))));
      const Waypoint& post = route_[next_];
      auto floorAt = [&](ck::Vector2 dir) {
        for (float r : {4.0f, 6.5f, 9.0f}) {
          const ck::Vector2 p = w.mapPosition + dir * r;
          if (glm::length(p - Scene(post.x, post.y)) > 60.0f) return false;  // he keeps to the arena
          // Open floor only: in a corridor it would corner him.
          const int cx = static_cast<int>(std::lround(CellX(p))), cy = static_cast<int>(std::lround(CellY(p)));
          if (!Plain(level, cx, cy, h) || !Plain(level, cx + 1, cy, h) || !Plain(level, cx - 1, cy, h) ||
              !Plain(level, cx, cy + 1, h) || !Plain(level, cx, cy - 1, h))
            return false;
        }
        return true;
      };
      const ck::Vector2 side{-face.y, face.x};  // his left
      const ck::Vector2 behindLeft = glm::normalize(side - face), behindRight = glm::normalize(-side - face);
      // He circles round it, keeping to one side while there is floor there, and backs away
      // from one at arm's length.
      const ck::Vector2 way = circleLeft_ ? side : -side;
      if (!floorAt(way) && floorAt(-way)) circleLeft_ = !circleLeft_;
      if (floorAt(circleLeft_ ? side : -side)) (circleLeft_ ? left : right) = true;
      if (best < 12.0f) {
        if (floorAt(-face)) {
          back = true;
        } else if (floorAt(behindLeft)) {
          back = left = true, right = false;
        } else if (floorAt(behindRight)) {
          back = right = true, left = false;
        }
      }
    }
    // One that keeps away, across open floor, he walks toward.
    bool toward = false;
    if (boss && best > 28.0f && MapLoad::gMapState->_level) {
      Level& level = *MapLoad::gMapState->_level;
      const float wx = CellX(w.mapPosition), wy = CellY(w.mapPosition);
      const int h = level.GetFloorValue2(static_cast<int>(std::lround(wx)), static_cast<int>(std::lround(wy)));
      const ck::Vector2 stop = w.mapPosition + glm::normalize(d) * (best - 20.0f);
      const Waypoint& post = route_[next_];
      toward =
          glm::length(stop - Scene(post.x, post.y)) < 45.0f && ClearWalk(level, wx, wy, CellX(stop), CellY(stop), h);
      // Out of his sight, he goes back to where he chose to fight.
      const ck::Vector2 home = Scene(post.x, post.y) - w.mapPosition;
      if (!toward && glm::length(home) > 5.0f && ClearWalk(level, std::round(wx), std::round(wy), post.x, post.y, h)) {
        d = home, toward = true;
      }
    }
    // Carried out of the arena (by backing round a boss), he makes for where he chose to fight.
    if (boss && MapLoad::gMapState->_level) {
      Level& level = *MapLoad::gMapState->_level;
      const Waypoint& post = route_[next_];
      const ck::Vector2 home = Scene(post.x, post.y) - w.mapPosition;
      const float wx = CellX(w.mapPosition), wy = CellY(w.mapPosition);
      const int h = level.GetFloorValue2(static_cast<int>(std::lround(wx)), static_cast<int>(std::lround(wy)));
      if (glm::length(home) > 60.0f && ClearWalk(level, std::round(wx), std::round(wy), post.x, post.y, h)) {
        d = home, toward = true, back = left = right = false;
      }
    }
    Set("down", back), Set("q", left), Set("e", right);
    float diff = std::atan2(d.y, d.x) - std::atan2(w.direction.z, w.direction.x);
    while (diff > kPi) diff -= 2 * kPi;
    while (diff < -kPi) diff += 2 * kPi;
    Set("up", toward && std::fabs(diff) < 0.4f);
    const float h = std::fabs(ck::Input::GetKeyAxis("Horizontal"));
    const float tolerance = std::max(4 * kPi / 180, std::max(0.0f, h - 0.1f) / 3 * 150 * kPi / 180);
    Set("left", diff > tolerance);
    Set("right", diff < -tolerance);
  }
  void Set(const std::string& key, bool down) {
    if (down == (held_.count(key) > 0)) return;
    if (gScript) {
      std::string name = key;
      name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
      std::fprintf(gScript, "%lld %s %s\n", static_cast<long long>(gScriptTick), down ? "press" : "release",
                   name.c_str());
    }
    if (down) {
      held_.insert(key);
      ck::InputFeed::KeyDown(key);
    } else {
      held_.erase(key);
      ck::InputFeed::KeyUp(key);
    }
  }

  std::vector<Waypoint> route_;
  std::function<bool()> ended_;
  std::vector<Waypoint> afterEnd_;
  bool circleLeft_ = true;
  size_t next_ = 0;
  int64_t lastProgress_ = -1;
  float best_ = 1e9f;
  bool failed_ = false;
  std::string failure_;
  std::set<std::string> held_;
};

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Plan {
  LevelProof proof;
  std::vector<Waypoint> route;
  int64_t ticks = 0;
  bool bossLevel = false;     // the level ends by itself when its bosses fall
  std::vector<Waypoint> end;  // from the end point to the exit
};

// Cells the pilot may cut across between two points of the route: plain floor of one height.
bool Plain(Level& level, int x, int y, int height) {
  if (!Level::InGrid(x, y) || level.GetFloorValue2(x, y) != height) return false;
  switch (static_cast<tileType>(level.GetConvertedValue(x, y))) {
    case tileType::Floor1:
    case tileType::Floor2:
    case tileType::Gold:
    case tileType::Star:
    case tileType::Bottle1:
    case tileType::Bottle2:
    case tileType::Bottle3:
    case tileType::Walter:
    case tileType::Bridge1:
    case tileType::Bridge2:
      return true;
    default:
      return false;
  }
}

// The straight walk from a to b keeps clear of every cell that is not plain (a body's width).
bool ClearWalk(Level& level, float ax, float ay, float bx, float by, int height) {
  const float len = std::hypot(bx - ax, by - ay);
  const int n = std::max(1, static_cast<int>(len * 6));
  for (int i = 0; i <= n; ++i) {
    const float px = ax + (bx - ax) * static_cast<float>(i) / static_cast<float>(n);
    const float py = ay + (by - ay) * static_cast<float>(i) / static_cast<float>(n);
    for (float ox : {-0.45f, 0.45f})
      for (float oy : {-0.45f, 0.45f})
        if (!Plain(level, static_cast<int>(std::lround(px + ox)), static_cast<int>(std::lround(py + oy)), height))
          return false;
  }
  return true;
}

Plan MakePlan(int n) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(CK_CONTENT_DIR) / "levels";
  Plan plan;
  const std::string text = Read(dir / ("LEVEL" + std::to_string(n) + ".txt"));
  const std::string colourText = Read(dir / ("LEVEL" + std::to_string(n) + "C.txt"));
  const LevelTable table = LevelTable::Parse(Read(dir / "LevelTable.txt"));
  LevelGoal goal = ParseLevelGoal(n == 99 ? "X3" : table.LevelType[static_cast<size_t>(n)]);
  // Where kills open the way, he takes the way that needs none: whether a monster falls to the
  // pilot's fire is the monsters' business, not the level's.
  goal.kills = false;
  auto level = std::make_shared<Level>();
  level->ParseFile(text);
  auto colour = std::make_shared<LevelColour>();
  colour->Load(colourText);
  level->colourLayer = colour.get();
  LevelKeys keys;
  BuildKeyLinks(level->listKey, keys);
  plan.proof = ProveLevel(*level, keys, *colour, goal);
  if (!plan.proof.exitReached) return plan;

  const std::vector<RouteStep>& steps = plan.proof.steps;
  // Points the pilot keeps: everything that is not plain floor, and the cells beside stairs
  // (stairs are climbed straight along their line).
  auto fixed = [&](const RouteStep& s) {
    if (s.kind != RouteStep::Kind::Walk || !Plain(*level, s.x, s.y, s.level)) return true;
    // Where the route turns back, he has gone there for something (a shot at a force post).
    const size_t k = static_cast<size_t>(&s - steps.data());
    if (k > 0 && k + 1 < steps.size() && steps[k - 1].x == steps[k + 1].x && steps[k - 1].y == steps[k + 1].y)
      return true;
    for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      if (level->GetConvertedValue(s.x + dx, s.y + dy) == ToCode(tileType::Stairs)) return true;
    return false;
  };
  int64_t waits = 0;
  struct SunkDoor {
    int x, y;
    size_t back;  // the waypoint back beside it
  };
  std::vector<SunkDoor> sunkDoors;
  float cx = static_cast<float>(steps.front().x), cy = static_cast<float>(steps.front().y);
  for (size_t i = 1; i < steps.size(); ++i) {
    const RouteStep& s = steps[i];
    const std::string at = "(" + std::to_string(s.x) + ", " + std::to_string(s.y) + ")";
    switch (s.kind) {
      case RouteStep::Kind::Walk: {
        // Cut across plain floor: skip the points a straight walk passes anyway.
        size_t j = i;
        if (!fixed(s) && steps[i - 1].level == s.level &&
            Plain(*level, static_cast<int>(cx), static_cast<int>(cy), s.level)) {
          // Legs of at most five cells keep him steering back onto the line.
          while (j + 1 < steps.size() && j + 1 - i < 5 && !fixed(steps[j + 1]) && steps[j + 1].level == s.level &&
                 ClearWalk(*level, cx, cy, static_cast<float>(steps[j + 1].x), static_cast<float>(steps[j + 1].y),
                           s.level))
            ++j;
        }
        const RouteStep& to = steps[j];
        Waypoint w;
        w.x = static_cast<float>(to.x), w.y = static_cast<float>(to.y);
        w.what = "the cell (" + std::to_string(to.x) + ", " + std::to_string(to.y) + ")";
        const int t = level->GetConvertedValue(to.x, to.y);
        if (t == ToCode(tileType::Web)) {
          Waypoint burn;
          burn.x = w.x, burn.y = w.y, burn.burn = true;
          burn.what = "the web at " + w.what.substr(9) + " burning";
          plan.route.push_back(burn);
        }
        if (t == ToCode(tileType::Platform)) {
          w.radius = 0.6f;
          w.minHeight = to.level >= 2 ? 170 : 0;
          w.maxHeight = to.level >= 2 ? 1000 : 140;
        }
        plan.route.push_back(w);
        for (auto it = sunkDoors.begin(); it != sunkDoors.end(); ++it) {
          if (it->x != to.x || it->y != to.y) continue;
          for (size_t k = it->back + 1; k + 1 < plan.route.size(); ++k)
            plan.route[k].skipIf = plan.route[it->back].skipIf;
          sunkDoors.erase(it);
          break;
        }
        cx = w.x, cy = w.y;
        i = j;
        break;
      }
      case RouteStep::Kind::Teleport: {
        Waypoint w;
        w.x = static_cast<float>(s.viaX), w.y = static_cast<float>(s.viaY);
        w.what = "the teleporter at (" + std::to_string(s.viaX) + ", " + std::to_string(s.viaY) + ")";
        w.teleport = true, w.outX = static_cast<float>(s.x), w.outY = static_cast<float>(s.y);
        plan.route.push_back(w);
        cx = w.outX, cy = w.outY;
        break;
      }
      case RouteStep::Kind::Lever: {
        // A lean toward the lever, then stand still while the platform carries him.
        const float dx = static_cast<float>(s.viaX) - cx, dy = static_cast<float>(s.viaY) - cy;
        const bool diagonal = dx != 0 && dy != 0;
        Waypoint lean;
        lean.x = cx + dx * (diagonal ? 0.32f : 0.36f), lean.y = cy + dy * (diagonal ? 0.32f : 0.36f);
        lean.radius = 0.4f;
        lean.what = "a lean toward the lever at (" + std::to_string(s.viaX) + ", " + std::to_string(s.viaY) + ")";
        plan.route.push_back(lean);
        Waypoint ride;
        ride.what = "the ride on the platform to height " + std::to_string(s.level);
        const int want = s.level;
        ride.waitUntil = [want] {
          const int h = MapLoad::gMapState->_wizard->height;
          return want >= 2 ? h >= 185 : h <= 115;
        };
        ride.waitTicks = 300;
        plan.route.push_back(ride);
        Waypoint back;
        back.x = cx, back.y = cy, back.radius = 0.6f;
        back.minHeight = want >= 2 ? 170 : 0, back.maxHeight = want >= 2 ? 1000 : 140;
        back.what = "the middle of the platform after the ride";
        plan.route.push_back(back);
        waits += 300;
        break;
      }
      case RouteStep::Kind::TakeKey: {
        // Up to the plinth, and back to where he stood.
        Waypoint take;
        take.x = static_cast<float>(s.viaX), take.y = static_cast<float>(s.viaY), take.radius = 2.7f;
        take.what = "the key at (" + std::to_string(s.viaX) + ", " + std::to_string(s.viaY) + ")";
        plan.route.push_back(take);
        Waypoint back;
        back.x = cx, back.y = cy;
        back.what = "the cell (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ") beside the key";
        plan.route.push_back(back);
        break;
      }
      case RouteStep::Kind::OpenDoor: {
        // Up to the raised door, which sinks, and back to where he stood.
        Waypoint open;
        open.x = static_cast<float>(s.viaX), open.y = static_cast<float>(s.viaY), open.radius = 2.9f;
        open.what = "the raised door at (" + std::to_string(s.viaX) + ", " + std::to_string(s.viaY) + ")";
        plan.route.push_back(open);
        Waypoint sunk;
        const int dx = s.viaX, dy = s.viaY;
        sunk.what = "the raised door at (" + std::to_string(dx) + ", " + std::to_string(dy) + ") sinking";
        sunk.waitUntil = [dx, dy] {
          return MapLoad::gMapState->_level &&
                 MapLoad::gMapState->_level->GetConvertedValue(dx, dy) == ToCode(tileType::Floor1);
        };
        sunk.waitTicks = 200;
        plan.route.push_back(sunk);
        Waypoint back;
        back.x = cx, back.y = cy, back.radius = 1.0f;
        back.what = "the cell (" + std::to_string(s.x) + ", " + std::to_string(s.y) + ") beside the raised door";
        // Pressed against the door as it sinks, he may go down with it: then the way round to
        // the door from below is passed over.
        const ck::Vector2 door = Scene(static_cast<float>(dx), static_cast<float>(dy));
        back.skipIf = [door] {
          const Wizard& w = *MapLoad::gMapState->_wizard;
          return w.height < 140 && glm::length(door - w.mapPosition) < 3.0f;
        };
        plan.route.push_back(back);
        sunkDoors.push_back({dx, dy, plan.route.size() - 1});
        break;
      }
      case RouteStep::Kind::Handout: {
        // Wait for the level to hand out its next key (the stage of its clock).
        Waypoint w;
        w.what = "the key handed out " + at;
        const int stage = s.viaX;
        w.waitUntil = [stage] { return MapLoad::gMapState->_stage >= stage; };
        w.waitTicks = static_cast<int64_t>(goal.target) * 50 / 4 + 500;
        waits += w.waitTicks;
        plan.route.push_back(w);
        break;
      }
      case RouteStep::Kind::EndPoint: {
        Waypoint w;
        w.what = "the level's end, which sends him to " + at;
        const ck::Vector2 end = Scene(static_cast<float>(s.x), static_cast<float>(s.y));
        w.waitUntil = [end] { return glm::length(end - MapLoad::gMapState->_wizard->mapPosition) < 4.0f; };
        w.waitTicks = static_cast<int64_t>(goal.target) * 50 + 500;
        waits += w.waitTicks;
        plan.route.push_back(w);
        cx = static_cast<float>(s.x), cy = static_cast<float>(s.y);
        break;
      }
    }
  }
  if (goal.type == 'B') {
    // A boss level is won by fighting: where the route passes nearest each boss, he stands and
    // shoots until it falls (it comes for him once wounded); the last to fall ends the level,
    // which sends him to its end point, and from there he walks to the exit.
    std::vector<std::pair<size_t, std::pair<int, int>>> fights;  // route index, boss cell
    for (const SpawnRecord& m : level->spawns) {
      if (m.kind != MobKind::Boss) continue;
      size_t nearest = plan.route.size();
      float best = 15.0f;
      for (size_t k = 0; k < plan.route.size(); ++k) {
        const Waypoint& p = plan.route[k];
        if (p.waitUntil || p.burn || p.teleport) continue;
        // The nearest point with the boss's cell in sight across open floor.
        const float far = std::hypot(p.x - static_cast<float>(m.x), p.y - static_cast<float>(m.y));
        const float ex = static_cast<float>(m.x) + (p.x - static_cast<float>(m.x)) / std::max(far, 1.0f) * 1.5f;
        const float ey = static_cast<float>(m.y) + (p.y - static_cast<float>(m.y)) / std::max(far, 1.0f) * 1.5f;
        const bool seen =
            ClearWalk(*level, p.x, p.y, ex, ey, level->GetFloorValue2(static_cast<int>(p.x), static_cast<int>(p.y)));
        if (!seen) continue;  // he fights a boss he can see from the route
        const float d = far;
        if (d < best) best = d, nearest = k;
      }
      if (nearest < plan.route.size()) fights.push_back({nearest, {m.x, m.y}});
    }
    std::sort(fights.begin(), fights.end());
    int fallen = 0;
    for (size_t f = fights.size(); f-- > 0;) {
      // Inserted from the back, so the earlier indices hold.
      Waypoint fight;
      const int need = 200 * static_cast<int>(f + 1);
      fight.what = "the boss from (" + std::to_string(fights[f].second.first) + ", " +
                   std::to_string(fights[f].second.second) + ") falling";
      fight.waitUntil = [need] { return MapLoad::gMapState->bossCount >= need; };
      fight.waitTicks = 9000;
      fight.hunt = true;
      fight.x = plan.route[fights[f].first].x, fight.y = plan.route[fights[f].first].y;
      waits += fight.waitTicks;
      Waypoint back = plan.route[fights[f].first];
      back.what += " after the fight";
      plan.route.insert(plan.route.begin() + static_cast<std::ptrdiff_t>(fights[f].first) + 1, {fight, back});
      ++fallen;
    }
    int bosses = 0;
    for (const SpawnRecord& m : level->spawns) bosses += m.kind == MobKind::Boss;
    plan.bossLevel = fallen > 0 && fallen == bosses;
    const auto& exit = plan.proof.route.back();
    Waypoint out;
    out.x = static_cast<float>(exit.first), out.y = static_cast<float>(exit.second);
    out.what = "the exit from the level's end point";
    plan.end.push_back(out);
  }
  plan.ticks = 200 + 70 * static_cast<int64_t>(plan.proof.routeLength) + waits;
  return plan;
}

class LevelPlaythrough : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    ResetGameStatics();
    ck::ResetNullMixer();
  }
};

TEST_P(LevelPlaythrough, ThePilotWalksTheCheckersRouteToTheExitAndTheLevelIsBooked) {
  const int n = GetParam();
  Plan plan = MakePlan(n);
  ASSERT_TRUE(plan.proof.exitReached) << "the checker finds no route through level " << n;
  Pilot pilot(plan.route);
  if (plan.bossLevel)
    pilot.WhenEnded([] { return MapLoad::gMapState->_startTime >= MapState::kGoalReached; }, plan.end);
  const bool trace = std::getenv("CK_PILOT_TRACE") != nullptr;
  if (trace)
    for (const RouteStep& st : plan.proof.steps)
      std::printf("step %d (%d, %d) level %d\n", static_cast<int>(st.kind), st.x, st.y, st.level);
  if (trace)
    for (const Waypoint& w : plan.route) std::printf("waypoint (%.2f, %.2f) %s\n", w.x, w.y, w.what.c_str());
  bool exited = false, booked = false, died = false;
  int bossDamage = 0, bossLife = 0;  // while he is in the level
  ReplayOptions o;
  o.level = n;
  o.ticks = plan.ticks;
  o.seed = 11;
  if (const char* path = std::getenv("CK_PILOT_SCRIPT")) gScript = std::fopen(path, "w");
  o.afterTick = [&](int64_t t) {
    gScriptTick = t;
    MapState& s = *MapLoad::gMapState;
    if (!s._wizard || booked || died) return;
    if (s._lv <= 0) {
      died = true;
      if (trace) std::printf("died at tick %lld in level %d\n", static_cast<long long>(t), s._currentlevel);
      return;
    }
    if (s._currentlevel != n && !exited) exited = true;
    if (!exited && s._map) bossDamage = s.bossCount, bossLife = 200 * s._map->totalBoss;
    if (exited) {
      booked = n == 99 ? PlatformerGame::_gameMode == GameMode::LevelSelect : PlatformerGame::prevIndex == n;
      pilot.Fire(false);
      return;
    }
    pilot.Fire(t > 20);
    pilot.Tick(t);
    if (trace && (t % 10 == 0 || std::getenv("CK_PILOT_EVERY")))
      std::printf("t %lld lv %d ax %.2f %.2f mode %d at (%.2f, %.2f) h %d ko %d dir (%.2f %.2f) boss %d\n",
                  static_cast<long long>(t), s._lv, ck::Input::GetKeyAxis("Horizontal"),
                  ck::Input::GetKeyAxis("Vertical"), static_cast<int>(PlatformerGame::_gameMode),
                  CellX(s._wizard->mapPosition), CellY(s._wizard->mapPosition), s._wizard->height,
                  static_cast<int>(s._wizard->ko), s._wizard->direction.x, s._wizard->direction.z, s.bossCount);
  };
  if (trace) ck::Log::SetTerminal(true);
  RunReplay(o);
  if (gScript) std::fclose(gScript), gScript = nullptr;
  if (trace) ck::Log::SetTerminal(false);
  ASSERT_FALSE(pilot.failed()) << "level " << n << ": " << pilot.failure();
  EXPECT_FALSE(died) << "level " << n << ": the wizard died on the way";
  EXPECT_TRUE(exited) << "level " << n << ": the route ended without the exit";
  EXPECT_TRUE(booked) << "level " << n << " was not booked when he left by the exit";
  if (plan.bossLevel) {
    EXPECT_GE(bossDamage, bossLife) << "level " << n << ": he left before the bosses fell";
  }
}

std::vector<int> ShippedLevels() {
  std::vector<int> out;
  for (int n = 2; n <= 22; ++n)
    if (std::filesystem::exists(std::filesystem::path(CK_CONTENT_DIR) / "levels" /
                                ("LEVEL" + std::to_string(n) + ".txt")))
      out.push_back(n);
  if (std::filesystem::exists(std::filesystem::path(CK_CONTENT_DIR) / "levels" / "LEVEL99.txt")) out.push_back(99);
  return out;
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, LevelPlaythrough, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

}  // namespace
