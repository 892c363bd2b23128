// Construction of the nine monster kinds at their generator cells: the object from the kind's
// template, its name, start position, spawn height and starting values. Waiting monsters are
// hidden until the wizard comes near; skulls and fire generators stay shown.
#include "engine/anim/Animation.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/ui/UI.h"
#include "mobs/Ball.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"
#include "mobs/Skulls.h"
#include "mobs/Spiders.h"
#include "world/GameScreen.h"
#include "world/Map.h"

Skull::Skull(std::shared_ptr<Map> map, std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start, FireList* fire,
             int height, int index)
    : MobCommon(MobKind::Skull, {map, std::move(gameScreen), start, nullptr, fire, height, index}) {
  lv = kLife;
  _type = map ? map->GetTileNumber(static_cast<int>(start.x), static_cast<int>(start.y)) : 0;
  CreateObject(_type == 1 ? GameScreen::Skull2 : GameScreen::Skull);
  SetWobjectOn(2);
  this->height = height;
}

SmallSkull::SmallSkull(std::shared_ptr<Map> map, std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start,
                       std::shared_ptr<Wizard> wizard, FireList* fire, int height, int index)
    : MobCommon(MobKind::SmallSkull,
                {std::move(map), std::move(gameScreen), start, std::move(wizard), fire, height, index}) {
  lv = kLife;
  CreateObject(GameScreen::SmallSkull);
  SetWobjectOn(2);
  Hide();
  this->height = height;
}

KingSkull::KingSkull(std::shared_ptr<Map> map, std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start,
                     std::shared_ptr<Wizard> wizard, FireList* fire, int height, int index)
    : MobCommon(MobKind::KingSkull,
                {std::move(map), std::move(gameScreen), start, std::move(wizard), fire, height, index}) {
  lv = kLife;
  CreateObject(GameScreen::KingSkull);
  _healthBar = SetUpHealthBar(static_cast<float>(kLife));
  SetWobjectOn(2);
  Hide();
  this->height = height;
}

Acid::Acid(std::shared_ptr<Map> map, std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start,
           std::shared_ptr<Wizard> wizard, FireList* fire, int height, int index)
    : MobCommon(MobKind::Acid, {std::move(map), std::move(gameScreen), start, std::move(wizard), fire, height, index}) {
  lv = kLife;
  CreateObject(GameScreen::Acid);
  SetWobjectOn(2);
  Hide();
  this->height = height;
}

Spider::Spider(std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start, FireList* fire, int height, int index)
    : MobCommon(MobKind::Spider, {nullptr, std::move(gameScreen), start, nullptr, fire, height, index}) {
  lv = kLife;
  CreateObject(GameScreen::Spider);
  TakeAnimation();
  if (_anim) _anim->CrossFade(animWalk);
  SetWobjectOn(2);
  Hide();
  SetLayer(kLayerMob);
  this->height = height;
}

SpiderKing::SpiderKing(std::shared_ptr<Map> map, std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start,
                       FireList* fire, int height, int index)
    : MobCommon(MobKind::SpiderKing, {std::move(map), std::move(gameScreen), start, nullptr, fire, height, index}) {
  lv = kLife;
  CreateObject(GameScreen::SpiderKing);
  _healthBar = SetUpHealthBar(static_cast<float>(kLife));
  TakeAnimation();
  if (_anim) _anim->CrossFade("walk");
  SetWobjectOn(2);
  Hide();
  SetLayer(kLayerMob);
  this->height = height;
}

int Knight::LifeOf(int variant) {
  switch (variant) {
    case 0:
      return 5;
    case 1:
      return 15;
    case 2:
      return 30;
    case 3:
      return 45;
    case 4:
      return 80;
    default:
      return 5;
  }
}

int Knight::DamageOf(int variant) {
  switch (variant) {
    case 0:
      return 2;
    case 1:
      return 4;
    case 2:
      return 6;
    case 3:
      return 10;
    case 4:
      return 15;
    default:
      return 1;
  }
}

std::string Knight::ResourceOf(int variant) {
  return variant <= 0 ? std::string("Prefabs/knight") : ck::Format("Prefabs/knight_{0}", variant);
}

Knight::Knight(std::shared_ptr<Map> map, std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start, FireList* fire,
               int height, int index)
    : MobCommon(MobKind::Knight, {map, std::move(gameScreen), start, nullptr, fire, height, index}) {
  ordStartPosition = start;
  _type = map ? map->GetTileNumber(static_cast<int>(start.x), static_cast<int>(start.y)) : 0;
  lv = LifeOf(_type);
  damage = DamageOf(_type);
  CreateObject(ResourceOf(_type));
  GetAnimation();
  SetWobjectOn(2);
  Hide();
  SetLayer(kLayerMob);
  this->height = height;
}

void Knight::GetAnimation() {
  if (!_go || _anim || _animat) return;
  if ((_anim = _go->GetComponentInChildren<ck::Animation>(true))) _aniObj = &_anim->gameObject();
  if ((_animat = _go->GetComponentInChildren<ck::Animator>(true))) _aniObj = &_animat->gameObject();
  // The flames of the fire-breathing variant wait hidden until it strikes.
  if (!_flames) {
    _go->ForEach([this](ck::GameObject& g) {
      if (g.tag == "Flames") _flames = &g;
    });
    if (_flames) _flames->SetActive(false);
  }
}

Boss::Boss(std::shared_ptr<Map> map, std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start, FireList* fire,
           int height, int index)
    : MobCommon(MobKind::Boss, {std::move(map), std::move(gameScreen), start, nullptr, fire, height, index}) {
  lv = kLife;
  CreateObject(GameScreen::Boss);
  _healthBar = SetUpHealthBar(static_cast<float>(kLife));
  _oldState = moodState::None;
  _currentState = moodState::Idle;
  _moodDistance = 50 * ck::GameRandom().Range(10, 20);
  SetWobjectOn(2);
  if (_anim) _anim->playAutomatically = true;
  Hide();
  SetLayer(kLayerMob);
  this->height = height;
}

Ball::Ball(std::shared_ptr<GameScreen> gameScreen, ck::Vector2 start, FireList* fire, int height, int index)
    : MobCommon(MobKind::Ball, {nullptr, std::move(gameScreen), start, nullptr, fire, height, index}) {
  lv = kLife;
  _startx = static_cast<int>(start.x);
  _starty = static_cast<int>(start.y);
  CreateObject(GameScreen::Skull);
  SetWobjectOn(2);
  this->height = height;
}
