/*
 * Flies a monster's fireball and settles what its contacts do. StartBall sets the flight's values
 * and enters state 1, after which Update moves the ball a step at a time until a wall or its range
 * ends it. Contacts come in through HitWiz and HitSpecial; the latter may turn the ball, move it,
 * or send it into state 2, where ForceKill clears a force line cell by cell. SetWobjectOn makes
 * the state changes and reuses one scene object for every flight. The flight's direction, height
 * and mapPosition must be set before state 1 is entered, because the object is placed from them.
 */
#include "game/SimpleBall.h"

#include <cstdio>

#include "engine/physics/Physics.h"
#include "frontend/Settings.h"
#include "game/Fire.h"
#include "game/FireController.h"
#include "game/FloatRules.h"
#include "game/HurtCue.h"
#include "game/MapState.h"
#include "game/Wizard.h"
#include "world/GameScreen.h"
#include "world/Map.h"
#include "world/TileType.h"

using ck::Vector2;
using FloatRules::RoundHalfEvenToInt;

// States 0, 2 and 3 all hide the object; they differ only in the number kept for the caller.
// Entering state 1 restarts the step count.
void SimpleBall::SetWobjectOn(int v) {
  _wobject_on = v;
  ck::GameObject* g = _go.get();
  if (g && v != 1) {
    g->SetActive(false);
    ActiveItem = false;
    return;
  }
  if (v != 1) return;
  // Made on the first flight and kept in _go, so later flights skip this block.
  if (!g) {
    g = GameScreen::CreateSprite2(mapPosition.x, mapPosition.y, GameScreen::Ball, static_cast<float>(height));
    // If no sprite could be made, a plain object stands in, so the code below has something to
    // work on.
    if (!g) g = ck::GameObject::Create("Simp", GameScreen::World ? &GameScreen::World->transform() : nullptr);
    char name[24];
    std::snprintf(name, sizeof name, "Simp%02d", index);
    g->name = name;
    // Kept inactive until it has been turned and placed below, so it does not show up in the wrong
    // spot.
    g->SetActive(false);
    // Its contacts reach this ball through the number in its name.
    if (!g->GetComponent<FireController>()) g->AddComponent<FireController>();
    if (Settings::Gfx == 0)
      if (ck::GameObject* light = g->FindDeep("BallLight")) light->SetActive(false);
    _go = g;
  }
  // Update moves along the object's forward, so the old flight's rotation has to be replaced
  // before the first step.
  PointForward();
  SetMapPosition(mapPosition);
  // The object is still inactive here, hence the search that includes inactive parts.
  _control = g->GetComponentInChildren<ck::CharacterController>(true);
  distance = 0;
  g->SetActive(true);
  ActiveItem = true;
}

// The flight begins one dir away from ordMapPosition, which itself stays unchanged for the next
// shot.
void SimpleBall::StartBall(const Vector2& dir, int h, float speed, int range, int damage) {
  direction = dir;
  height = h;
  _speed = speed;
  _damage = damage;
  mapPosition = ordMapPosition + dir;
  SetWobjectOn(1);
  distance = 0;
  // Counted in steps: a range of 75 gives 150, and since Update ends the ball only when the count
  // exceeds this, the 151st step is the last.
  maxdistance = range * 2;
}

void SimpleBall::SetMapPosition(const Vector2& p) {
  // Whole-number division picks the floor level: heights 100 to 199 give 0, and 200 gives 1.
  GameScreen::MoveObject4(_go.get(), p.x, p.y, static_cast<float>((height - 100) / 100));
}

void SimpleBall::Update() {
  ck::GameObject* g = _go.get();
  if (g) {
    // For its first ten steps the ball hangs at the muzzle, so the wizard sees it coming.
    const float speed = distance <= 9 ? 0.002f : _speed;
    // The step follows the object's rotation and not direction, so any change of direction also
    // needs PointForward.
    const ck::Vector3 step = g->transform().forward() * speed;
    ck::CollisionFlags flags = ck::CollisionFlags::None;
    if (ck::CharacterController* c = _control.get())
      flags = c->Move(step);
    else
      g->transform().SetLocalPosition(g->transform().localPosition() + step);
    GameScreen::SetMapPositon(g, mapPosition, height);
    // Only a side contact ends the flight; touching floor or ceiling does not.
    if (ck::HasFlag(flags, ck::CollisionFlags::Sides)) SetWobjectOn(3);
  }
  distance += 1;
  if (distance > maxdistance) SetWobjectOn(3);
}

// mapPosition2 counts cells here, not scene units. It moves on before clearing, so a line entered
// at emitter (10, 4) with direction (1, 0) clears (11, 4) first.
void SimpleBall::ForceKill() {
  mapPosition2 +=
      Vector2(static_cast<float>(RoundHalfEvenToInt(direction.x)), static_cast<float>(RoundHalfEvenToInt(direction.y)));
  Map* map = _world._map.get();
  // The map is addressed in world units, 16 to a cell.
  const int px = RoundHalfEvenToInt(mapPosition2.x) * 16, py = RoundHalfEvenToInt(mapPosition2.y) * 16;
  if (map && map->DestroyForce(px, py)) return;  // the next step clears the next cell
  // HitSpecial had put the tile size in _speed for the run along the line.
  _speed = Fire::Speed;
  SetWobjectOn(0);
}

void SimpleBall::HitWiz() {
  // Parked before anything else, so the ball is gone even when there is no wizard to hurt.
  SetWobjectOn(0);
  if (!_world._wizard) return;
  // The shot came along its flight: its source lies back along the direction.
  const float len = glm::length(direction);
  // Dividing by the length places the source exactly 5 units back whatever the size of direction;
  // a zero direction has no source to report and would divide by zero.
  if (len > 1e-6f) hurtcue::NoteBlowFrom(_world._wizard->mapPosition - direction * (5.0f / len));
  _world._wizard->Hit(_damage);
}

void SimpleBall::PointForward() {
  ck::GameObject* g = _go.get();
  const ck::Vector3 d(direction.x, 0, direction.y);
  // With no direction the object keeps its rotation, as a zero vector cannot be normalised.
  if (g && glm::length(d) > 1e-6f) g->transform().SetRotation(ck::LookRotation(glm::normalize(d)));
}

void SimpleBall::SetMapPositionMiddle(const Vector2& cell) {
  // Cells are 5 units wide and their y runs against scene z: cell (3, 2) has its centre at (17.5,
  // -7.5).
  const Vector2 centre(cell.x * 5.0f + 2.5f, 2.5f - cell.y * 5.0f);
  GameScreen::MoveObject4(_go.get(), centre.x, centre.y, static_cast<float>((height - 100) / 100));
}

// x and y are cell coordinates. The cell's kind in the map decides; other kinds leave the ball
// alone.
void SimpleBall::HitSpecial(int x, int y) {
  Map* map = _world._map.get();
  if (!map) return;
  auto nearDir = [](float v) { return static_cast<float>(RoundHalfEvenToInt(v)); };
  switch (static_cast<tileType>(map->wgetworld(x * 16, y * 16))) {
    case tileType::Web:
      // The ball burns up only if the web was really destroyed; otherwise it flies on.
      if (map->DestroyWeb(x * 16, y * 16, height)) SetWobjectOn(3);
      break;
    case tileType::Force1:
    case tileType::Force2:
    case tileType::Force3:
    case tileType::Force4: {
      static const Vector2 kDirs[4] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
      // The four force codes must be consecutive and in the table's order, since their distance
      // from Force1 is the index.
      direction = kDirs[map->wgetworld(x * 16, y * 16) - ToCode(tileType::Force1)];
      _speed = static_cast<float>(GameScreen::tileSize);
      map->DeactiveForce(x * 16, y * 16);
      // The emitter's own cell is the starting point from which ForceKill advances.
      mapPosition2 = Vector2(static_cast<float>(x), static_cast<float>(y));
      SetWobjectOn(2);
      break;
    }
    case tileType::Special1:
      if (height != 100) break;  // above the ground floor the portal does not take it
      // The ball comes out one cell beyond the linked cell along its flight. The casts drop
      // fractions, so only a component of full size 1 shifts it: link (12, 5) with direction (1,
      // 0) gives (13, 5).
      SetMapPositionMiddle(
          Vector2(static_cast<float>(map->keyx(x, y)) + static_cast<float>(static_cast<int>(direction.x)),
                  static_cast<float>(map->keyy(x, y)) + static_cast<float>(static_cast<int>(direction.y))));
      // Each special cell uses up one extra step of the range, so a ball sent round a loop still
      // ends.
      distance += 1;
      break;
    case tileType::Special2:
      // A quarter turn, rounded to whole axes: (1, 0) becomes (0, -1), and the next such cell
      // makes it (-1, 0).
      direction = Vector2(nearDir(direction.y), -nearDir(direction.x));
      // Starting again from the cell's centre keeps the ball in the middle of its new path.
      SetMapPositionMiddle(Vector2(static_cast<float>(x), static_cast<float>(y)));
      PointForward();
      distance += 1;
      break;
    case tileType::Special3:
      // Sent straight back the way it came, without rounding, so a slanted flight stays slanted.
      direction = -direction;
      SetMapPositionMiddle(Vector2(static_cast<float>(x), static_cast<float>(y)));
      PointForward();
      distance += 1;
      break;
    default:
      break;
  }
}
