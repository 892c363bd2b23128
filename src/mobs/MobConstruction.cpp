// Construction of the spiders, knights and the boss at their generator cells: the object from the
// kind's template, its name, start position, spawn height and starting values, hidden until the
// wizard comes near. (The skulls, acid monsters and fire generators are made in their own files.)
#include "engine/anim/Animation.h"
#include "engine/core/Format.h"
#include "engine/core/Random.h"
#include "engine/ui/UI.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"
#include "mobs/LookAtWiz.h"
#include "mobs/Spiders.h"
#include "world/GameScreen.h"
#include "world/Map.h"

namespace {

// The rows of the melee kinds.
MobTraits MeleeTraits(int life, int score, int wait, const char* walk, const char* idle, const char* attack,
                      const char* wounded, const char* death) {
  MobTraits t;
  t.life = life;
  t.divisor = 10;
  t.walk = walk;
  t.idle = idle;
  t.attack = attack;
  t.wounded = wounded;
  t.death = death;
  t.score = score;
  t.deathTicks = GameScreen::stopWait;
  t.sink = 0.1f;
  t.woundedWait = wait;
  return t;
}

}  // namespace

namespace {

// Spiders and spider kings bite for 10; the boss strikes for 10 and always comes back, whatever
// the level's type. A knight's row is filled from its variant.
MobTraits WithBlow(MobTraits t, int damage, bool keepsDeadInW = true) {
  t.meleeDamage = damage;
  t.keepsDeadInW = keepsDeadInW;
  return t;
}

// The health bar's panel turns away from the wizard, so he reads it face on.
void BarFacesTheWizard(ck::ui::Slider* bar, MobWorld& world) {
  ck::GameObject* panel = bar ? bar->gameObject().parentObject() : nullptr;
  if (!panel) return;
  auto* look = panel->GetComponent<LookAtWiz>();
  if (!look) look = panel->AddComponent<LookAtWiz>();
  look->Bind(world);
}

}  // namespace

const MobTraits Spider::kTraits =
    WithBlow(MeleeTraits(Spider::kLife, 2, GameScreen::stopWait, Spider::animWalk, Spider::animIdle, Spider::animAttack,
                         Spider::animHit, Spider::animDeath),
             10);
const MobTraits SpiderKing::kTraits =
    WithBlow(MeleeTraits(SpiderKing::kLife, 2, GameScreen::stopWait, "walk", "idle", "attack1", "hit1", "death1"), 10);
const MobTraits Knight::kTraits = MeleeTraits(5, 2, GameScreen::stopWait, Knight::animWalk, Knight::animIdle,
                                              Knight::animAttack, Knight::animHit, Knight::animDeath);
const MobTraits Boss::kTraits =
    WithBlow(MeleeTraits(Boss::kLife, 10, GameScreen::stopWait, "walk", "idle00", "attack00", "gethit00", "die"),
             Boss::kDamage, false);

Spider::Spider(MobWorld& world, ck::Vector2 start, int height, int index)
    : MobCommon(MobKind::Spider, {world, start, height, index}, kTraits) {
  CreateObject(GameScreen::Spider);
  TakeAnimation();
  if (_anim) _anim->CrossFade(animWalk);
  SetWobjectOn(2);
  Hide();
  SetLayer(kLayerMob);
  this->height = height;
}

SpiderKing::SpiderKing(MobWorld& world, ck::Vector2 start, int height, int index)
    : MobCommon(MobKind::SpiderKing, {world, start, height, index}, kTraits) {
  CreateObject(GameScreen::SpiderKing);
  _healthBar = SetUpHealthBar(static_cast<float>(kLife));
  BarFacesTheWizard(_healthBar.get(), world);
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

Knight::Knight(MobWorld& world, ck::Vector2 start, int height, int index)
    : MobCommon(MobKind::Knight, {world, start, height, index}, kTraits) {
  ordStartPosition = start;
  _type = _map ? _map->GetTileNumber(static_cast<int>(start.x), static_cast<int>(start.y)) : 0;
  lv = LifeOf(_type);
  damage = DamageOf(_type);
  _traits.life = lv;
  _traits.meleeDamage = damage;
  _traits.score = 2 * _type;
  CreateObject(ResourceOf(_type));
  GetAnimation();
  Walk();
  SetWobjectOn(2);
  Hide();
  SetLayer(kLayerMob);
  this->height = height;
  SetUpMind();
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

Boss::Boss(MobWorld& world, ck::Vector2 start, int height, int index)
    : MobCommon(MobKind::Boss, {world, start, height, index}, kTraits) {
  CreateObject(GameScreen::Boss);
  _healthBar = SetUpHealthBar(static_cast<float>(kLife));
  BarFacesTheWizard(_healthBar.get(), world);
  _oldState = moodState::None;
  _currentState = moodState::Idle;
  _moodDistance = 50 * ck::GameRandom().Range(10, 20);
  SetWobjectOn(2);
  if (_anim) _anim->playAutomatically = true;
  Hide();
  SetLayer(kLayerMob);
  this->height = height;
}
