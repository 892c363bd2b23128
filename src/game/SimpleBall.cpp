#include "game/SimpleBall.h"

#include "game/Fire.h"
#include "game/FloatRules.h"
#include "game/MapState.h"
#include "game/Wizard.h"
#include "world/GameScreen.h"
#include "world/Map.h"
#include "world/TileType.h"

using ck::Vector2;
using FloatRules::RoundHalfEvenToInt;

void SimpleBall::SetWobjectOn(int v) {
  _wobject_on = v;
  ck::GameObject* g = _go.get();
  if (!g) return;
  if (v != 1) {
    g->SetActive(false);
    ActiveItem = false;
    return;
  }
  PointForward();
  g->SetActive(true);
  ActiveItem = true;
}

void SimpleBall::HitWiz() {
  SetWobjectOn(0);
  if (_world._wizard) _world._wizard->Hit(_damage);
}

void SimpleBall::PointForward() {
  ck::GameObject* g = _go.get();
  const ck::Vector3 d(direction.x, 0, direction.y);
  if (g && glm::length(d) > 1e-6f) g->transform().SetRotation(ck::LookRotation(glm::normalize(d)));
}

void SimpleBall::SetMapPositionMiddle(const Vector2& cell) {
  const Vector2 centre(cell.x * 5.0f + 2.5f, 2.5f - cell.y * 5.0f);
  GameScreen::MoveObject4(_go.get(), centre.x, centre.y, static_cast<float>((height - 100) / 100));
}

void SimpleBall::HitSpecial(int x, int y) {
  Map* map = _world._map.get();
  if (!map) return;
  auto nearDir = [](float v) { return static_cast<float>(RoundHalfEvenToInt(v)); };
  switch (static_cast<tileType>(map->wgetworld(x * 16, y * 16))) {
    case tileType::Web:
      if (map->DestroyWeb(x * 16, y * 16, height)) SetWobjectOn(3);
      break;
    case tileType::Force1:
    case tileType::Force2:
    case tileType::Force3:
    case tileType::Force4: {
      static const Vector2 kDirs[4] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
      direction = kDirs[map->wgetworld(x * 16, y * 16) - ToCode(tileType::Force1)];
      _speed = static_cast<float>(GameScreen::tileSize);
      map->DeactiveForce(x * 16, y * 16);
      mapPosition2 = Vector2(static_cast<float>(x), static_cast<float>(y));
      SetWobjectOn(2);
      break;
    }
    case tileType::Special1:
      if (height != 100) break;  // above the ground floor the portal does not take it
      SetMapPositionMiddle(
          Vector2(static_cast<float>(map->keyx(x, y)) + static_cast<float>(static_cast<int>(direction.x)),
                  static_cast<float>(map->keyy(x, y)) + static_cast<float>(static_cast<int>(direction.y))));
      distance += 1;
      break;
    case tileType::Special2:
      direction = Vector2(nearDir(direction.y), -nearDir(direction.x));
      SetMapPositionMiddle(Vector2(static_cast<float>(x), static_cast<float>(y)));
      PointForward();
      distance += 1;
      break;
    case tileType::Special3:
      direction = -direction;
      SetMapPositionMiddle(Vector2(static_cast<float>(x), static_cast<float>(y)));
      PointForward();
      distance += 1;
      break;
    default:
      break;
  }
}
