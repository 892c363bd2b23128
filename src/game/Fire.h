#pragma once
// The wizard's fireball. The world state keeps a pool of 21 (each fireball holds a reference to
// that world state: its fire power, map, grid and the wizard who hears it burst); the player's shot takes the first
// idle one and sets it flying. A flying fireball moves straight on, bursts against walls,
// monsters and anything solid (or when it has flown its range), burns webs, and reacts to force
// posts and the three special cells: it follows a force post's line clearing the field cell by
// cell, jumps between linked portals, turns a quarter on a turning cell and comes back from a
// mirror.
//
// States (wobject_on): 0 idle in the pool, hidden; 1 flying; 2 hidden, walking a force line one
// cell per tick; 3 burst, out of sight for four ticks before it returns to the pool.
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace ck {
class CharacterController;
}
class GameScreen;
class FireBurst;
class MapState;

class Fire {
 public:
  // Ticks a fireball flies before it bursts in the open (counted from the tick it was shown).
  static constexpr int kRange = 151;
  // Distance per flight step, along the fireball's forward axis.
  static constexpr float kStep = 0.5f;
  // The monster shots' speed after a force line (the shots are tuned against it).
  static constexpr float Speed = 8.0f;
  // Where a bursting fireball waits out of sight.
  static inline const ck::Vector3 kOutOfSight{-100.0f, -252.5f, -100.0f};

  Fire(MapState& world, std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start);
  Fire(const Fire&) = delete;
  Fire& operator=(const Fire&) = delete;

  ck::Vector2 mapPosition{0, 0};   // scene plane (scene x, scene z), read back after every move
  ck::Vector2 mapPosition2{0, 0};  // the cell (column, row) of the force line being cleared
  ck::Vector3 direction{0, 0, 0};  // flight direction in the scene plane (y is 0)
  ck::Handle<ck::GameObject> _go;
  ck::Transform* _trans = nullptr;  // of _go, while it exists
  ck::Handle<ck::GameObject> _model;
  int height = 100;
  int distance = 0;     // ticks flown since it was shown
  int damage = 1;       // fire power 1..4, the damage dealt to a monster
  int index = 0;        // place in the pool; the object is named "Fire" + two digits
  int oldDamage = 1;    // the power of the object built now
  float _speed = 0.0f;  // set by the launcher; the flight step does not use it
  ck::Handle<ck::CharacterController> _control;
  ck::Handle<ck::GameObject> _fire1;  // the object built for the current power
  bool ActiveItem = false;
  int _health = 0;  // burst countdown

  // What the last flight step touched, told by the contact behaviour: whether any of it was a
  // body (a monster, the wizard, a platform), and the side of level geometry met most head-on.
  struct StepContact {
    bool body = false;
    bool wall = false;
    ck::Vector3 wallNormal{0};
    // The solid heart of a web (met when fired from right in front of it, inside its trigger).
    bool web = false;
    int webX = 0, webY = 0;
  };
  StepContact stepContact;

  int wobject_on() const { return _wobject_on; }
  // 1 builds (if needed) and shows the fireball; 3 bursts it; anything else hides it.
  void SetWobjectOn(int v);
  int _wobject_on = 0;

  // One tick of the game.
  void Update();
  // One flight step without counting (the launcher's steps ahead of the wizard).
  void Update(float speed);
  // Places the object at scene-plane (x, y) at the fireball's height.
  void SetMapPosition(float x, float y);
  // The fireball entered the trigger of a special cell (force post, web, portal, turn, mirror).
  void HitSpecial(int x, int y);

  // The player's shot: the first idle fireball of the pool, when it lies within the quota
  // (min(quota, 19)), flies from the wizard's centre two steps ahead of him, at his height less
  // 30, along his facing. Answers whether a shot was fired.
  static bool Launch(std::vector<std::shared_ptr<Fire>>& pool, int quota, const ck::Vector2& from, int wizardHeight,
                     const ck::Vector3& facing);
  // The pool of a new level in the world state (_fire): 21 idle fireballs, indices 0 to 20, on
  // its screen.
  static void MakePool(MapState& world);
  static constexpr int kPoolSize = 21;
  static constexpr int kMaxShots = 19;

 private:
  void CreateFireSprite();
  void CreateBangSprite();
  void FireMove();
  void ForceKill();
  void CentreOn(int x, int y);
  void PointForward();
  // The burst as the wizard hears it (with sound effects on).
  void BurstSound() const;

  MapState& _world;
  std::shared_ptr<GameScreen> _gameScreen;
  ck::Handle<ck::GameObject> _burst;  // the flash left where it burst
};
