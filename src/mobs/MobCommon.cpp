#include "mobs/MobCommon.h"

#include "engine/anim/Animation.h"
#include "engine/physics/Physics.h"
#include "engine/ui/UI.h"
#include "world/GameScreen.h"

ck::Transform* MobWorldRoot() {
  ck::GameObject* world = GameScreen::World.get();
  return world ? &world->transform() : nullptr;
}

MobCommon::MobCommon(MobKind kind, const Spawn& spawn)
    : _map(spawn.map),
      _gameScreen(spawn.gameScreen),
      _wizard(spawn.wizard),
      _fire(spawn.fire),
      _kind(kind),
      _name(std::string("Mob") + MobLetter(kind) + std::to_string(spawn.index)),
      _startCell(spawn.start) {
  const bool skullOffsets = kind == MobKind::Skull || kind == MobKind::Ball;
  mapPosition = GameScreen::MonsterMapPosition(static_cast<int>(spawn.start.x), static_cast<int>(spawn.start.y),
                                               spawn.height, skullOffsets);
  ordMapPosition = mapPosition;
  height = spawn.height;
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
      ck::Vector3(mapPosition.x, static_cast<float>((height - 100) / 100) * 2.5f - 2.5f, mapPosition.y));
  _go = obj;
  _control = obj->GetComponentInChildren<ck::CharacterController>(true);
  _model = nullptr;
  obj->ForEach([this](ck::GameObject& g) {
    if (!_model && g.tag == "Model") _model = &g;
  });
}

void MobCommon::SetWobjectOn(int value) {
  _wobject_on = value;
  if (value <= 0 || value > 6) {
    if (_go) _go->SetActive(false);
    ActiveItem = false;
    return;
  }
  if (!_setupDone) {
    TakeAnimation();
    GatherRenderers();
    _setupDone = true;
  }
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
  if (_go) _anim = _go->GetComponentInChildren<ck::Animation>(true);
}

void MobCommon::GatherRenderers() {
  if (!_go) return;
  _rend.clear();
  for (ck::MeshRenderer* r : _go->GetComponentsInChildren<ck::MeshRenderer>(true)) _rend.emplace_back(r);
  if (ReadsNormalColour() && !_rend.empty() && _rend.front()->sharedMaterial)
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
