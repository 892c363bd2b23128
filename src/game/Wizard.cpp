#include "game/Wizard.h"

#include "audio/Sound.h"
#include "engine/scene/Scene.h"
#include "frontend/Settings.h"
#include "game/FirstPersonController.h"
#include "game/MapState.h"
#include "world/GameScreen.h"
#if __has_include("engine/physics/Physics.h")
#include "engine/physics/Physics.h"
#define CK_HAS_PHYSICS 1
#endif

namespace {
std::shared_ptr<ck::AudioClip> LoadSound(const std::string& asset) { return MediaPlayer::LoadSoundEffect(asset).Clip; }
}  // namespace

Wizard::Wizard() {
  _hit = LoadSound("Sounds/HIT");
  _door = LoadSound("Sounds/DOOR");
  _fire = LoadSound("Sounds/FIRE");
  _star = LoadSound("Sounds/STAR");
  _pickup = LoadSound("Sounds/PICK");
  _tele = LoadSound("Sounds/TELE");
  _dead = LoadSound("Sounds/WIND");
  _plat = LoadSound("Sounds/PLAT");
  _thunder = LoadSound("Sounds/THUNDER");
  _roar = LoadSound("Sounds/ROAR");
}

void Wizard::ResetValues() {
  ko = tileType::Floor1;
  kx = ky = 0;
  if (!_go) {
    ck::GameObject* g = ck::GameObject::Find("Wizard");
    if (!g) g = ck::SceneManager::ActiveScene().Find("Wizard");
    if (!g) throw ck::MissingObject("GameObject \"Wizard\"");
    _go = g;
  }
  ck::GameObject& g = *_go;
  _trans = &g.transform();
#ifdef CK_HAS_PHYSICS
  _control = g.GetComponentInChildren<ck::CharacterController>(true);
#endif
  _fps = g.GetComponentInChildren<FirstPersonController>(true);
  ck::AudioSource* src = g.GetComponent<ck::AudioSource>();
  if (!src) src = g.AddComponent<ck::AudioSource>();
  _audio = src;
}

void Wizard::SetStart(const ck::Vector2& start) {
  mapPosition = start;
  StartMapPosition = start;
}

void Wizard::Draw() { DrawWizard(mapPosition.x, mapPosition.y); }

void Wizard::DrawWizard(float x, float y) {
  GameScreen::MoveWizard(_go.get(), x, y, static_cast<float>(height));
}

void Wizard::PlayOnce(const std::shared_ptr<ck::AudioClip>& clip, float volume) {
  if (!Settings::Soundfx || !clip) return;
  if (ck::AudioSource* src = _audio.get()) src->PlayOneShot(clip, volume);
}

void Wizard::Hit(int pain) {
  if (MapLoad::gMapState) MapLoad::gMapState->_lv -= pain;
  PlayOnce(_hit);
}
void Wizard::CloseDoorSound() { PlayOnce(_door); }
void Wizard::FireSound() { PlayOnce(_fire); }
void Wizard::StarSound() { PlayOnce(_star); }
void Wizard::PickupSound() { PlayOnce(_pickup); }
void Wizard::TeleportSound() { PlayOnce(_tele); }
void Wizard::DeadSound() { PlayOnce(_dead); }
void Wizard::PlatformSound() { PlayOnce(_plat); }
void Wizard::Thunder() { PlayOnce(_thunder, 0.5f); }
void Wizard::Roar() {
  if (_roarCount > 0) return;
  PlayOnce(_roar, 0.5f);
  _roarCount = 100;
}
