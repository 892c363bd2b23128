#include "game/Fire.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/Audio.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Render.h"
#include "frontend/Settings.h"
#include "game/FireController.h"
#include "game/FloatRules.h"
#include "game/MapState.h"
#include "game/ShotLook.h"
#include "game/Wizard.h"
#include "mobs/FireBurst.h"
#include "world/GameScreen.h"
#include "world/Level.h"
#include "world/Map.h"
#include "world/TileType.h"

using ck::GameObject;
using ck::Vector2;
using ck::Vector3;
using FloatRules::RoundHalfEvenToInt;

namespace {

const GameScreen::Template& TemplateFor(int power) {
  switch (power) {
    case 2:
      return GameScreen::Fire2;
    case 3:
      return GameScreen::Fire3;
    case 4:
      return GameScreen::Fire4;
    default:
      return GameScreen::Fire1;
  }
}

}  // namespace

Fire::Fire(MapState& world, std::shared_ptr<GameScreen> gameScreen, Vector2 start)
    : mapPosition(start), _world(world), _gameScreen(std::move(gameScreen)) {}

void Fire::MakePool(MapState& world) {
  std::vector<std::shared_ptr<Fire>>& pool = world._fire;
  const std::shared_ptr<GameScreen>& gameScreen = world._gameScreen;
  pool.clear();
  pool.reserve(kPoolSize);
  for (int i = 0; i < kPoolSize; ++i) {
    auto f = std::make_shared<Fire>(world, gameScreen, Vector2(0, 0));
    f->index = i;
    f->SetWobjectOn(0);
    pool.push_back(std::move(f));
  }
}

bool Fire::Launch(std::vector<std::shared_ptr<Fire>>& pool, int quota, const Vector2& from, int wizardHeight,
                  const Vector3& facing) {
  // The first idle shot, counting the busy ones from the front.
  size_t n = 0;
  while (n < pool.size() && pool[n] && pool[n]->wobject_on() != 0) ++n;
  if (static_cast<int>(n) >= std::min(quota, kMaxShots) || n >= pool.size() || !pool[n]) return false;
  Fire& shot = *pool[n];
  const float step = static_cast<float>(GameScreen::tileSize / 4);
  shot.index = static_cast<int>(n);
  shot.height = wizardHeight - 30;
  shot.direction = facing;
  shot._speed = GameScreen::speed * 2.0f;
  shot.SetWobjectOn(1);
  shot.SetMapPosition(from.x, from.y);
  shot.Update(step);  // it leaves two steps ahead of the wizard
  shot.Update(step);
  if (shot._wobject_on == 1) LookLeaveFromStaff(shot);  // seen leaving the staff's crystal
  return true;
}

// ---------------------------------------------------------------- state

void Fire::SetWobjectOn(int v) {
  _wobject_on = v;
  if (!_go) {
    if (v == 1) CreateFireSprite();
    return;
  }
  if (v == 1) {
    CreateFireSprite();
  } else if (v == 3) {
    CreateBangSprite();
  } else {
    ActiveItem = false;
    _go->SetActive(false);
  }
}

void Fire::CreateFireSprite() {
  damage = std::clamp(_world._firef, 1, 4);
  if (damage != oldDamage) {
    // Stronger (or weaker) fire has a body of its own; the old one goes.
    if (GameObject* old = _fire1.get()) {
      if (_go.get() == old) {
        _go.reset();
        _trans = nullptr;
      }
      GameObject::Destroy(old);
    }
    _fire1.reset();
  }
  oldDamage = damage;

  if (!_fire1) {
    GameObject* obj =
        GameScreen::CreateSprite2(mapPosition.x, mapPosition.y, TemplateFor(damage), static_cast<float>(height));
    if (obj) {
      char name[16];
      std::snprintf(name, sizeof name, "%s%02d", "Fire", index);
      obj->name = name;
      obj->SetActive(false);
      // Its contacts reach this fireball through the number in its name.
      if (!obj->GetComponent<FireController>()) obj->AddComponent<FireController>();
      _fire1 = obj;
      _model = nullptr;
      obj->ForEach([this](GameObject& g) {
        if (!_model && g.tag == "Model") _model = &g;
      });
      _control = obj->GetComponentInChildren<ck::CharacterController>(true);
    }
  }

  if (GameObject* built = _fire1.get()) {
    if (GameObject* shown = _go.get(); shown && shown != built) shown->SetActive(false);
    _go = built;
    _trans = &built->transform();
    PointForward();
    ActiveItem = true;
    built->SetActive(true);
    _health = 20;
  }

  distance = 0;
  if (GameObject* g = _go.get()) {
    // The fireball's own light costs a light slot; the lowest quality goes without it.
    if (GameObject* light = g->FindDeep("BallLight")) light->SetActive(Settings::Gfx != 0);
  }
}

void Fire::CreateBangSprite() {
  _health = 3;
  GameObject* g = _go.get();
  if (!g) return;
  // The flash stays where it burst; the ball itself waits out of sight until it is free.
  if (!_burst) _burst = FireBurst::Create(index);
  if (FireBurst* b = _burst ? _burst->GetComponent<FireBurst>() : nullptr) b->Play(g->transform().position(), damage);
  BurstSound();
  g->transform().SetLocalPosition(kOutOfSight);
}

void Fire::BurstSound() const {
  Wizard* wiz = _world._wizard.get();
  if (!Settings::Soundfx || !wiz || !wiz->_hit) return;
  ck::AudioSource* source = wiz->_audio.get();
  if (!source) return;
  // Heard from where it burst: full near the wizard, faint across the hall.
  const float d = glm::length(mapPosition - wiz->mapPosition);
  const float near = std::clamp(1.0f - d / 60.0f, 0.15f, 1.0f);
  source->PlayOneShot(wiz->_hit, 0.5f * near);
}

// ---------------------------------------------------------------- ticks

void Fire::Update() {
  switch (_wobject_on) {
    case 0:
      break;
    case 3:
      if (_health <= 0)
        SetWobjectOn(0);  // back in the pool
      else
        _health -= 1;
      break;
    case 1:
      FireMove();
      distance += 1;
      break;
    default:
      ForceKill();
      break;
  }
}

void Fire::Update(float /*speed*/) {
  // The launcher's steps: the flight step without counting; a ball that already burst on
  // the first stays where it waits.
  if (_wobject_on == 1) FireMove();
}

void Fire::FireMove() {
  GameObject* g = _go.get();
  if (!g) {
    if (distance >= kRange) SetWobjectOn(3);
    return;
  }
  ck::CollisionFlags flags = ck::CollisionFlags::None;
  const Vector3 heading = g->transform().forward();
  stepContact = StepContact();
  if (ck::CharacterController* c = _control.get()) flags = c->Move(heading * kStep);
  GameScreen::SetMapPositon(g, mapPosition, height);
  if (ck::HasFlag(flags, ck::CollisionFlags::Sides) && stepContact.web) {
    // Fired from inside a web's reach it meets the web's core, not its edge: the web burns as if
    // the ball had flown into it.
    HitSpecial(stepContact.webX, stepContact.webY);
    if (_wobject_on == 1) SetWobjectOn(3);
  } else if (ck::HasFlag(flags, ck::CollisionFlags::Sides)) {
    SetWobjectOn(3);  // a wall, a monster or anything else at the sides: it bursts there
  }
  if (distance >= kRange) SetWobjectOn(3);
}

void Fire::ForceKill() {
  mapPosition2 +=
      Vector2(static_cast<float>(RoundHalfEvenToInt(direction.x)), static_cast<float>(RoundHalfEvenToInt(direction.z)));
  Map* map = _world._map.get();
  const bool cleared =
      map && map->DestroyForce(static_cast<int>(mapPosition2.x) * 16, static_cast<int>(mapPosition2.y) * 16);
  if (!cleared) SetWobjectOn(0);  // the line ends; otherwise the next tick takes the next cell
}

void Fire::SetMapPosition(float x, float y) {
  if (GameObject* g = _go.get())
    g->transform().SetLocalPosition(Vector3(x, static_cast<float>(height - 100) / 100.0f * 2.5f - 2.5f, y));
}

void Fire::PointForward() {
  GameObject* g = _go.get();
  if (!g) return;
  const Vector3 d(direction.x, 0.0f, direction.z);
  if (glm::length(d) > 1e-6f) g->transform().SetRotation(ck::LookRotation(glm::normalize(d), Vector3(0, 1, 0)));
}

// ---------------------------------------------------------------- special cells

void Fire::CentreOn(int x, int y) {
  const int f = _world._level ? _world._level->GetFloorValue(x, y) : 1;
  const float ts = static_cast<float>(GameScreen::tileSize);
  GameScreen::MoveObject2(_go.get(), static_cast<float>(x) * ts + 6.5f, static_cast<float>(y) * ts + 6.5f,
                          f == 1 ? 0.3f : -0.3f);
}

void Fire::HitSpecial(int x, int y) {
  Map* map = _world._map.get();
  if (!map) return;
  const int t = map->wgetworld(x * 16, y * 16);
  if (t == ToCode(tileType::Web) && map->DestroyWeb(x * 16, y * 16, height)) {
    if (Wizard* wiz = _world._wizard.get()) wiz->BurnSound();  // each hit tells
    SetWobjectOn(3);
    return;
  }
  auto force = [&](Vector3 d) {
    direction = d;
    map->DeactiveForce(x * 16, y * 16);
    mapPosition2 = Vector2(static_cast<float>(x), static_cast<float>(y));
    SetWobjectOn(2);  // hidden; the line is cleared one cell per tick from here
  };
  switch (static_cast<tileType>(t)) {
    case tileType::Force1:
      force(Vector3(1, 0, 0));
      break;
    case tileType::Force2:
      force(Vector3(-1, 0, 0));
      break;
    case tileType::Force3:
      force(Vector3(0, 0, -1));
      break;
    case tileType::Force4:
      force(Vector3(0, 0, 1));
      break;
    case tileType::Special1:
      CentreOn(map->keyx(x, y), map->keyy(x, y));
      distance += 1;
      break;
    case tileType::Special2: {
      const float rx = static_cast<float>(RoundHalfEvenToInt(direction.x));
      const float rz = static_cast<float>(RoundHalfEvenToInt(direction.z));
      direction = Vector3(rz, 0, -rx);
      CentreOn(x, y);
      PointForward();
      distance += 1;
      break;
    }
    case tileType::Special3:
      direction = Vector3(-direction.x, direction.y, -direction.z);
      CentreOn(x, y);
      PointForward();
      distance += 1;
      break;
    default:
      break;
  }
}
