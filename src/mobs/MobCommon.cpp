/*
 * Carries a monster through its shared life: creation, fade-in, attack, movement, wounds, death
 * and return. _wobject_on holds the activation stage, which Start, Creat, Put and ResetAfterDeath
 * move on. Hit leads to Wound or Die, and these load counters that ColourFlash and DeathStep run
 * down one call at a time; BeginAttack does the same for AttackCountdown. The numbers and clip
 * names come from _traits, so a kind changes its behaviour without new code here.
 */
#include "mobs/MobCommon.h"

#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Particles.h"
#include "engine/ui/UI.h"
#include "mobs/MobController.h"
#include "mobs/MobSounds.h"
#include "world/GameScreen.h"
#include "world/Map.h"
#include "world/TileType.h"

using ck::Color;
using ck::Quaternion;
using ck::Vector2;
using ck::Vector3;

ck::Transform* MobWorldRoot() {
  ck::GameObject* world = GameScreen::World.get();
  return world ? &world->transform() : nullptr;
}

// Makes no scene object. Position, height and name are settled first because CreateObject uses
// them.
MobCommon::MobCommon(MobKind kind, const Spawn& spawn, const MobTraits& traits)
    : _world(spawn.world),
      _map(spawn.world.MobMap()),
      _traits(traits),
      _kind(kind),
      _name(std::string("Mob") + MobLetter(kind) + std::to_string(spawn.index)),
      _startCell(spawn.start) {
  const bool skullOffsets = kind == MobKind::Skull || kind == MobKind::Ball;
  mapPosition = GameScreen::MonsterMapPosition(static_cast<int>(spawn.start.x), static_cast<int>(spawn.start.y),
                                               spawn.height, skullOffsets);
  ordMapPosition = mapPosition;
  height = spawn.height;
  lv = traits.life;
}

MobCommon::~MobCommon() = default;

void MobCommon::CreateObject(const std::string& templatePath) {
  ck::GameObject* obj = GameScreen::CreateSprite2(_startCell.x, _startCell.y, templatePath, static_cast<float>(height));
  // Without a template the monster still gets an (empty) object, so it plays its part unseen.
  if (!obj) obj = ck::GameObject::Create(_name, MobWorldRoot());
  obj->SetActive(true);
  obj->name = _name;
  // Shown or not, the object waits where its start will put it: a level packed with generators
  // would otherwise pile every monster on the template's spot, each one touching all the others.
  obj->transform().SetLocalPosition(
      Vector3(mapPosition.x, static_cast<float>((height - 100) / 100) * 2.5f - 2.5f, mapPosition.y));
  _go = obj;
  // The contacts reach the monster through its object's name.
  auto* contacts = obj->GetComponent<MobController>();
  // A contact behaviour already on the template is kept, so the object does not get two.
  if (!contacts) contacts = obj->AddComponent<MobController>();
  contacts->Bind(_world);
  _control = obj->GetComponentInChildren<ck::CharacterController>(true);
  _model = nullptr;
  obj->ForEach([this](ck::GameObject& g) {
    // The first object tagged "Model" wins; later ones are passed over.
    if (!_model && g.tag == "Model") _model = &g;
  });
}

void MobCommon::CompleteSetup() {
  // A second pass could read a faded or red colour as the normal one.
  if (_setupDone) return;
  TakeAnimation();
  GatherRenderers();
  _setupDone = true;
}

void MobCommon::SetWobjectOn(int value) {
  // The value is stored even when it hides the object, so a countdown such as 400 can run while
  // nothing is shown.
  _wobject_on = value;
  if (value <= 0 || value > 6) {
    if (_go) _go->SetActive(false);
    ActiveItem = false;
    return;
  }
  CompleteSetup();
  if (_go) _go->SetActive(true);
  ActiveItem = true;
}

void MobCommon::Hide() {
  if (_go) _go->SetActive(false);
  ActiveItem = false;
}

void MobCommon::SetLayer(int layer) {
  if (_go) _go->SetLayer(layer);
}

void MobCommon::TakeAnimation() {
  if (_go && !_anim) _anim = _go->GetComponentInChildren<ck::Animation>(true);
}

void MobCommon::GatherRenderers() {
  if (!_go) return;
  _rend.clear();
  for (ck::MeshRenderer* r : _go->GetComponentsInChildren<ck::MeshRenderer>(true)) {
    // Each monster flashes and fades on its own: its renderers get materials of their own.
    if (Recolours() && r->gameObject().layer() != kLayerNeverRecoloured) r->material();
    _rend.emplace_back(r);
  }
  // The normal colour is read from the first renderer alone, and SetColours later gives it to the
  // others too.
  if (Recolours() && !_rend.empty() && _rend.front()->sharedMaterial)
    _orgColour = _rend.front()->sharedMaterial->GetColor("_BaseColor");
}

ck::ui::Slider* MobCommon::SetUpHealthBar(float maximum) {
  if (!_go) return nullptr;
  ck::GameObject* bar = _go->FindChild("Canvas/Slider");
  ck::ui::Slider* slider = bar ? bar->GetComponent<ck::ui::Slider>() : nullptr;
  if (!slider) return nullptr;
  slider->maxValue = maximum;
  slider->SetValue(maximum);
  return slider;
}

// ---------------------------------------------------------------- activation

void MobCommon::Start() {
  ordMapPosition = mapPosition;
  // The floor test reads the grid at the scene-plane values themselves (not a cell): a plain
  // floor there switches the monster off for good.
  if (_map &&
      _map->wgetworld(static_cast<int>(mapPosition.x), static_cast<int>(mapPosition.y)) == ToCode(tileType::Floor1)) {
    SetWobjectOn(-1);
    return;
  }
  _fade = 0;
  // Has to run before the transparent white is applied, because it gathers the renderers to colour
  // and reads the normal colour.
  CompleteSetup();
  SetColours(Color(1, 1, 1, 0));
  PlayClip(_traits.walk);
  SetWobjectOn(6);
  PlaceAtStart();
}

void MobCommon::PlaceAtStart() {
  // The integer division turns the height into a level: 100 gives 0, 200 gives 1 and 250 still
  // gives 1.
  GameScreen::MoveObject4(_go.get(), mapPosition.x, mapPosition.y, static_cast<float>((height - 100) / 100));
}

void MobCommon::Creat() {
  // With a normal alpha of 0.35, four calls show 0, 0.1, 0.2 and 0.3; the fifth finds 0.4,
  // restores the full colour and makes the monster active.
  if (_orgColour.a > _fade) {
    SetColours(Color(_orgColour.r, _orgColour.g, _orgColour.b, _fade));
    SetWobjectOn(6);
    _fade += 0.1f;
  } else {
    _fade = 1;
    SetColours(_orgColour);
    SetWobjectOn(1);
  }
}

void MobCommon::Put() {
  if (_traits.putStoresDirectly)
    _wobject_on = 2;
  else
    SetWobjectOn(2);
  direction = Vector2(1, 0);
  mapPosition = ordMapPosition;
}

void MobCommon::Draw() { GameScreen::OverDistance(mapPosition, _model.get(), ActiveItem); }

// ---------------------------------------------------------------- building blocks

void MobCommon::PlayClip(const char* name) {
  // A kind without this clip has an empty name, and whatever is playing goes on.
  if (!name || !*name) return;
  if (ck::Animation* a = _anim.get()) a->CrossFade(name, 0.2f);
}

void MobCommon::SetColours(const Color& c) {
  if (!Recolours()) return;
  for (auto& h : _rend) {
    ck::MeshRenderer* r = h.get();
    if (!r || r->gameObject().layer() == kLayerNeverRecoloured) continue;
    r->material().SetColor("_BaseColor", c);
  }
}

void MobCommon::ColourFlash() {
  // Wound sets hit to 5, so four calls count down to 1 and the fifth restores the colour.
  if (hit == 1) {
    SetColours(_orgColour);
    hit = 0;
  } else if (hit > 1) {
    hit -= 1;
  }
}

bool MobCommon::AttackCountdown() {
  if (_hit <= 0) return false;
  _hit -= 1;
  // The flags are read at the moment of the blow, so a wizard who has stepped away since
  // BeginAttack is not hurt. The call after this one takes _hit from 1 to 0 and still ends the
  // update.
  if (_hit == 1) {
    if (TouchingWiz && AttackWiz) _world.HurtWizardFrom(_traits.meleeDamage, mapPosition);
    PlayClip(_traits.idle);
    _stop = GameScreen::stopWait;
  }
  return true;
}

bool MobCommon::BeginAttack() {
  if (!(TouchingWiz && AttackWiz)) return false;
  PlayClip(_traits.attack);
  _hit = static_cast<int>(2.0f * static_cast<float>(GameScreen::stopWait));
  MobSounds::Attack(_world, *this);
  return true;
}

float MobCommon::HeadingYaw(const Vector2& d) {
  constexpr float pi = ck::kPi;
  const int x = static_cast<int>(d.x), y = static_cast<int>(d.y);
  // Components that are not whole numbers give 0, as does a direction of (0, 0). A direction of
  // (1, 0) gives pi / 2, a quarter turn.
  if (static_cast<float>(x) != d.x || static_cast<float>(y) != d.y) return 0;
  if (x == 1 && y == -1) return pi / 4;
  if (x == 1 && y == 0) return pi / 2;
  if (x == 1 && y == 1) return 3 * pi / 4;
  if (x == 0 && y == 1) return pi;
  if (x == -1 && y == 1) return 5 * pi / 4;
  if (x == -1 && y == 0) return 3 * pi / 2;
  if (x == -1 && y == -1) return 7 * pi / 4;
  if (x == 0 && y == -1) return 2 * pi;
  return 0;
}

void MobCommon::TurnModelToward(const Quaternion& target) {
  ck::GameObject* model = _model.get();
  if (!model) return;
  const Quaternion q = model->transform().localRotation();
  const float dot = q.w * target.w + q.x * target.x + q.y * target.y + q.z * target.z;
  // For unit quaternions a dot product this close to 1 means the model already faces the target.
  if (dot > 0.999999f) return;
  // Covers a share of the remaining angle: at 0.02 seconds a frame it is 8 percent, so the turn
  // slows as it nears the target.
  model->transform().SetLocalRotation(ck::Slerp(q, target, 4.0f * ck::Time::deltaTime));
}

void MobCommon::TurnModel() { TurnModelToward(ck::AngleAxis(HeadingYaw(direction) * ck::kRad2Deg, Vector3(0, 1, 0))); }

bool MobCommon::MoveStep(int divisor) {
  ck::GameObject* g = _go.get();
  if (!g) return false;
  const float k = static_cast<float>(divisor);
  // The y of direction runs against scene z: with a divisor of 10, (1, -1) moves by 0.1 in x and
  // 0.1 in z.
  Vector3 move(direction.x / k, 0, -direction.y / k);
  ck::CharacterController* c = _control.get();
  // The fall is 3 units a second and needs a controller; an object without one stays at its
  // height.
  if (c && !c->isGrounded()) move += g->transform().rotation() * Vector3(0, -3.0f * ck::Time::deltaTime, 0);
  const Vector3 before = g->transform().localPosition();
  if (c)
    c->Move(move);
  else
    g->transform().SetLocalPosition(before + move);
  // The position is taken from the object after the move, so a step cut short by an obstacle is
  // not counted in full.
  GameScreen::SetMapPositon(g, mapPosition, height);
  const Vector3 after = g->transform().localPosition();
  // Height is left out, so a monster that merely falls counts as not having moved.
  return after.x != before.x || after.z != before.z;
}

void MobCommon::DirectionTowardWizard() {
  // Cleared first, so without a wizard the monster has no heading.
  direction = Vector2(0, 0);
  Vector2 w;
  if (!_world.WizardPosition(w)) return;
  const Vector2 p = mapPosition;
  if (std::fabs(p.x - w.x) > 1) direction.x = w.x < p.x ? -1.0f : 1.0f;
  // The sign is reversed to match MoveStep: with the monster at y 10 and the wizard at 20 this
  // gives -1, which MoveStep turns into a move toward larger z.
  if (std::fabs(p.y - w.y) > 1) direction.y = p.y < w.y ? -1.0f : 1.0f;
}

bool MobCommon::DeathStep() {
  // With the default traits this branch runs 20 times at 0.1 each, sinking the monster 2 units.
  if (_death > 0) {
    ck::CharacterController* c = _control.get();
    if (c && !_traits.sinksObject)
      c->Move(Vector3(0, -_traits.sink, 0));
    else if (_go)
      _go->transform().SetLocalPosition(_go->transform().localPosition() - Vector3(0, _traits.sink, 0));
    _death -= 1;
    return true;
  }
  if (lv > 0) return false;
  // lv stays at 0 or below here, so later updates end at this line too and the body remains.
  if (_traits.keepsDeadInW && _world.LevelType() == "W") return true;
  ResetAfterDeath();
  return true;
}

void MobCommon::Die() {
  PlayClip(_traits.death);
  _death = _traits.deathTicks;
  _world.AddScore(_traits.score);
  if (_traits.dyingLayer) SetLayer(kLayerDyingMob);
  if (_traits.countsKill) _world.WizardKillMob();
  MobSounds::Death(_world, *this);
  // A puff of dark embers where it falls.
  if (ck::GameObject* body = _go.get()) ck::Particles::Burst(body->transform().position(), "MonsterDeath");
}

void MobCommon::Wound() {
  PlayClip(_traits.wounded);
  SetColours(Color(1, 0, 0, 1));
  hit = 5;
  _stop = _traits.woundedWait;
  MobSounds::Wounded(_world, *this);
}

void MobCommon::Hit(int damage) {
  lv -= damage;
  // Damage equal to the remaining life kills: 2 life and a hit of 2 leave 0.
  if (lv <= 0)
    Die();
  else
    Wound();
}

void MobCommon::ResetAfterDeath() {
  TouchingWiz = AttackWiz = false;
  direction = Vector2(0, 0);
  // Refilled before ShowHealth, so a health bar shows the full value again.
  lv = _traits.life;
  mapPosition = ordMapPosition;
  _fade = 0;
  PlayClip(_traits.walk);
  Hide();
  if (_traits.dyingLayer) SetLayer(kLayerMob);
  // Alpha 0 keeps the monster from showing in full colour when the next fade-in begins.
  SetColours(Color(_orgColour.r, _orgColour.g, _orgColour.b, 0));
  ShowHealth();
  // Comes last and sets the stage to the respawn value; the default of 400 also keeps the object
  // hidden.
  SetWobjectOn(_traits.respawn);
}

void ConfigureMobLayers() {
  // The loop includes the dying layer itself, so dying monsters do not block one another either.
  for (int layer = 0; layer < 32; ++layer) ck::Physics::IgnoreLayerCollision(kLayerDyingMob, layer, true);
}
