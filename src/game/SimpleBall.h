#pragma once
// A monster's fireball, pooled in the world state (_simpleBall) and reused: parked (0), flying
// (1), running along a force line (2) or ending (3). Its scene object is named "Simp" + its
// pool index written with at least two digits; the projectile contact behaviour finds it by
// that number. Here: what contacts do to it (the wizard touched, a special cell entered).
#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"

namespace ck {
class CharacterController;
}
class MapState;

class SimpleBall {
 public:
  // world: the world state whose pool it is (its map and the wizard it hits).
  SimpleBall(MapState& world, ck::Vector2 start) : mapPosition(start), ordMapPosition(start), _world(world) {}
  SimpleBall(const SimpleBall&) = delete;
  SimpleBall& operator=(const SimpleBall&) = delete;

  ck::Vector2 mapPosition{0, 0};
  ck::Vector2 mapPosition2{0, 0};
  ck::Vector2 ordMapPosition{0, 0};
  ck::Vector2 direction{0, 0};  // x along scene x, y along scene z
  float _speed = 3.0f;
  int index = 0;
  int _damage = 4;
  ck::Handle<ck::CharacterController> _control;
  ck::Handle<ck::GameObject> _go;
  int distance = 0;
  int maxdistance = 150;
  int height = 100;
  bool ActiveItem = false;

  int wobject_on() const { return _wobject_on; }
  // Any state but 1 hides the ball; 1 shows it, making its object the first time ("Simp" + the
  // index with at least two digits, from the fireball template; no light at the lowest
  // graphics level) and pointing it along the flight direction.
  void SetWobjectOn(int v);
  int _wobject_on = 0;

  // Sets the ball flying from ordMapPosition + direction: maxdistance is twice the range.
  void StartBall(const ck::Vector2& dir, int h, float speed, int range, int damage);
  // One flying step (state 1): it hangs at the muzzle for its first ten steps, then flies
  // straight on; a wall (a side contact) or the end of its range ends it (state 3).
  void Update();
  // One step along a force field hit at its emitter (state 2): the next cell of the line is
  // cleared, or the ball is parked when that cell holds none.
  void ForceKill();
  // The object at ground-plane p, at the ball's height level.
  void SetMapPosition(const ck::Vector2& p);

  // The ball touched the wizard: it ends at once and he takes its damage.
  void HitWiz();
  // A force post, web or special cell at (x, y) was entered.
  void HitSpecial(int x, int y);
  // The ball at the centre of a cell, at its height level.
  void SetMapPositionMiddle(const ck::Vector2& cell);
  // Points the object's forward along the flight direction.
  void PointForward();

 private:
  MapState& _world;
};
