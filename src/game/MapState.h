#pragma once
// The world state of a run: score, life points, the level number, the counters that decide
// how many stars a level earns, the lists of every monster and shot, and the level's map,
// layers and wizard. One instance exists per process (MapLoad::gMapState); it survives scene
// loads and level changes, so score, life points and the wizard carry over between levels.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RunReset.h"
#include "mobs/MobWorld.h"

class GameScreen;
class Acid;
class Spider;
class Fire;
class Skull;
class SmallSkull;
class SpiderKing;
class Knight;
class SimpleBall;
class Ball;
class KingSkull;
class Boss;
class Map;
class Wizard;
class Level;
class LevelColour;
class LevelKeys;
struct platformMove;

class MapState final : public MobWorld {
 public:
  // The value of _startTime that marks a level whose goal was reached; the timer never
  // runs past it.
  static constexpr float kGoalReached = 10000.0f;

  int _score = 0;
  int _firef = 0;          // fire power of the wizard's shots (a shot's damage is this, 1..4)
  int _lv = 0;             // life points; the wizard dies at 0 or below
  int _currentlevel = -1;  // the level being played; -1 none, 99 tutorial, 100 custom map
  int starCount = 0;       // stars picked up in this level
  int starProgress = 0;    // stars earned so far by the level type's rule (not limited here)
  int goldCount = 0;
  int bossCount = 0;             // damage dealt to bosses in this level
  int mobCount = 0;              // monsters killed in this level
  int totalbossCount = 0;        // cleared with the counters above on the title and end screens
  std::string levelTiles;        // tile-set folder of the level's scene pieces
  std::string currentleveltype;  // type letter of the running level
  std::shared_ptr<GameScreen> _gameScreen;
  std::vector<std::shared_ptr<Acid>> _acid;
  std::vector<std::shared_ptr<Spider>> _spider;
  std::vector<std::shared_ptr<Fire>> _fire;  // the wizard's shot pool (21 at level start)
  std::vector<std::shared_ptr<Skull>> _skull;
  std::vector<std::shared_ptr<SmallSkull>> _smallskull;
  std::vector<std::shared_ptr<SpiderKing>> _spiderKing;
  std::vector<std::shared_ptr<Knight>> _knight;
  std::vector<std::shared_ptr<SimpleBall>> _simpleBall;  // monster shot pool
  std::vector<std::shared_ptr<Ball>> _Ball;              // fire generators
  std::vector<std::shared_ptr<KingSkull>> _KingSkull;
  std::vector<std::shared_ptr<Boss>> _Boss;
  std::shared_ptr<Map> _map;
  std::shared_ptr<Wizard> _wizard;
  std::shared_ptr<Level> _level;
  std::shared_ptr<LevelColour> _levelColour;
  std::shared_ptr<LevelKeys> _levelKeys;
  float _startTime = 0.0f;  // level timer in seconds, capped at kGoalReached
  int _stage = 0;           // last time stage seen by the timed rules

  // Pickups and hits reported by the wizard and the monsters.
  void WizardPickUpGold();
  void WizardPickUpStar();
  void WizardShootBoss(int fire) override;
  void WizardKillMob() override;

  // What the monsters read and tell (MobWorld).
  bool WizardPosition(ck::Vector2& out) const override;
  ck::GameObject* WizardBody() const override;
  void HurtWizard(int damage) override;
  void HurtWizardFrom(int damage, const ck::Vector2& from) override;
  void WizardRoar() override;
  void AddScore(int points) override { _score += points; }
  const std::string& LevelType() const override { return currentleveltype; }
  Map* MobMap() const override { return _map.get(); }
  IMob* FindMob(char letter, int index) const override;
  // The monster shots in flight (states 1 and 2).
  int ShotsInFlight() const;

  // The level's goal evaluation, once per playing tick from the display step: computes
  // starProgress by the type letter and target, and ends the level when its rule says so.
  // Does nothing when target is 0. Needs the map (its totals).
  void UpdateStarProgress(const std::string& levelType, int target);

  // The level timer. The level start sets it to 0 (TimerUpdateStart(0)) and every playing
  // tick advances it by the fixed step (TimerUpdate), so the timed rules of the types "T" and
  // "S" and the time limits of "P", "S", "G" and "B" run.
  void TimerUpdate();
  void TimerUpdateStart(float time);

  // Builds the level into this state: the wizard reset, the colour layer from its file (a
  // failure there is thrown), the grid parsed from the level file or the custom map (a failure
  // there is dropped), the key links, the map and its scene.
  void BuildNew(int levelIndex, std::shared_ptr<Wizard> wiz);

  // The parsed level's wizard start (when it has one) and one monster per generator cell,
  // appended to its kind's list in reading order.
  void Populate(const Level& level);

  // The thunder as the wizard of this world state hears it (nothing while there is none); what
  // the sky's RoarSound calls when it rolls.
  std::function<void()> WizardThunder();

  // Queues a platform's movement on the map (a switch calls it for every platform of its
  // chain). A request for a cell that already waits with the same target is dropped; one with
  // the other target replaces every queued request of that cell, at the end of the queue.
  void AddPlatform(const platformMove& request);

 private:
  // The level ends by itself: the wizard goes to the level's end point and the goal is marked
  // as reached.
  void EndLevelAtEndPoint();
};

// Holder of the one world state.
class MapLoad {
 public:
  // None until someone needs it; then it lives for the whole process.
  static inline std::unique_ptr<MapState> gMapState;
  // The world state, created on first use.
  static MapState& GetOrCreate();
  static void ResetStatics() { gMapState.reset(); }
  static inline ck::RunReset runReset_{"MapLoad", &MapLoad::ResetStatics};
};
