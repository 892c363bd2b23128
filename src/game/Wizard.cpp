/*
 * Ties the wizard's lasting state to his body in the current scene, feeds his movement input to
 * the first-person kit and plays his sounds. At a level start ResetValues finds the body, and
 * SetStart and Draw put it in place. While playing, Update runs once a tick and UpdateMove once a
 * frame; both write the same virtual axes, and KeysMove decides which of them does so. ResetValues
 * must come before anything that uses the raw pointers to the body's parts.
 */
#include "game/Wizard.h"

#include "audio/Sound.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "frontend/Settings.h"
#include "frontend/VirtualJoystickRegion.h"
#include "game/FirstPersonController.h"
#include "game/MapState.h"
#include "game/PlatformerGame.h"
#include "world/GameScreen.h"
#include "world/Map.h"
#if __has_include("engine/physics/Physics.h")
#include "engine/physics/Physics.h"
// Without the physics header the controller lookup in ResetValues is left out and _control stays
// null.
#define CK_HAS_PHYSICS 1
#endif

namespace {
std::shared_ptr<ck::AudioClip> LoadSound(const std::string& asset) { return MediaPlayer::LoadSoundEffect(asset).Clip; }
}  // namespace

// The clips are loaded once and kept with the wizard, who outlives the levels.
Wizard::Wizard(MapState& world) : _world(world) {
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
  _burn = LoadSound("Sounds/BURN");
  _lever = LoadSound("Sounds/LEVER");
}

void Wizard::ResetValues() {
  ko = tileType::Floor1;
  kx = ky = 0;
  // The handle turns empty when the old scene's body is gone; a body that still exists is kept.
  if (!_go) {
    ck::GameObject* g = ck::GameObject::Find("Wizard");
    if (!g) g = ck::SceneManager::ActiveScene().Find("Wizard");
    if (!g) throw ck::MissingObject("GameObject \"Wizard\"");
    _go = g;
  }
  ck::GameObject& g = *_go;
  // The raw pointers are fetched again on every call, because those of an earlier body would
  // dangle.
  _trans = &g.transform();
#ifdef CK_HAS_PHYSICS
  _control = g.GetComponentInChildren<ck::CharacterController>(true);
#endif
  _fps = g.GetComponentInChildren<FirstPersonController>(true);
  ck::AudioSource* src = g.GetComponent<ck::AudioSource>();
  // Added only if the body has none, so repeated level starts do not pile up sources.
  if (!src) src = g.AddComponent<ck::AudioSource>();
  _audio = src;
}

void Wizard::SetStart(const ck::Vector2& start) {
  mapPosition = start;
  // Kept apart from mapPosition, which changes during play, so that a fall can return him here.
  StartMapPosition = start;
}

void Wizard::Draw() { DrawWizard(mapPosition.x, mapPosition.y); }

void Wizard::DrawWizard(float x, float y) { GameScreen::MoveWizard(_go.get(), x, y, static_cast<float>(height)); }

void Wizard::ReachedExit(int x, int y) {
  MapState* state = &_world;
  if (!state->_map) throw ck::MissingObject("the map");
  // The map takes world units, so the cell is multiplied by 16.
  if (state->_map->wgetworld(x * 16, y * 16) != static_cast<int>(tileType::Exit)) return;
  // The comparison makes repeated contacts harmless: in level 7 the first one sets _currentlevel
  // to 8, and the next no longer matches.
  if (state->_currentlevel == PlatformerGame::levelIndex) state->_currentlevel += 1;
}

bool Wizard::KeysMove() {
  using VJ = VirtualJoystickRegion;
  // The exact opposite of the three stick cases in UpdateMove, so the tick and the frame do not
  // both set the axes.
  return !VJ::VJDual && !VJ::VJRight && (VJ::VJFollow || !VJ::VJEnabled);
}

// The order matters: the body's place is read first, so the fall check and the movement work from
// where the kit has really taken him.
void Wizard::Update(const ck::Vector3& move) {
  // Runs before the body check, so the roar's pause goes on even without a body.
  if (_roarCount > 0) _roarCount -= 1;
  ck::GameObject* body = _go.get();
  if (!_trans || !body) return;
  GameScreen::SetMapPositon(body, mapPosition, height);

  // Fallen out of the maze: back to the level's start, within this tick.
  if (_trans->localPosition().y < kFallHeight) {
    height = 125;
    // These are tile units again, as at a level start, until the next tick reads the body's place
    // back.
    mapPosition = StartMapPosition;
    DrawWizard(StartMapPosition.x, StartMapPosition.y);
    if (_fps) _fps->Halt();  // the body exists here
  }

  if (_teleported > 0) _teleported -= 1;
  if (_pickeupkey > 0) _pickeupkey -= 1;

  // The keys drive the kit only when no on-screen stick does (those move it per frame).
  const float speed = ck::Time::deltaTime * 50.0f;
  // In move, -1 means forward, while the kit's forward axis is positive, hence the minus.
  if (KeysMove()) UpdateMovement(move.x, -move.y, move.z, speed);

  direction = _trans->forward();

  // A door that is opening carries on, one step a tick.
  if (ko == tileType::Door2)
    CloseDoor(false, true);
  else if (ko == tileType::Door1)
    CloseDoor(false, false);
}

// The names mislead a little: horizontalAxisName carries the turn and horizontalAxisName2 the
// sideways step.
void Wizard::UpdateMovement(float x, float y, float z, float speed) {
  ck::VirtualInput::SetAxis(horizontalAxisName, x * speed);
  ck::VirtualInput::SetAxis(verticalAxisName, y * speed);
  ck::VirtualInput::SetAxis(horizontalAxisName2, z * speed);
}

namespace {
// Both ends count as within: a stick at exactly half deflection still walks.
bool WithinHalf(float v) { return v >= -0.5f && v <= 0.5f; }
}  // namespace

void Wizard::UpdateMove() {
  using VJ = VirtualJoystickRegion;
  using ck::OnScreenControls;
  // The sticks give a deflection of -1..1 that the kit reads as a rate, so the frame time is
  // already in the kit's step: the speed is one whatever the frame rate.
  const float speed = 1.0f;
  // Null once the body is gone; the axes are set all the same, only the walk flag is skipped.
  FirstPersonController* kit = Kit();
  if (VJ::VJDual) {
    const ck::Vector2 j1 = OnScreenControls::StickPosition("Joy1");
    const ck::Vector2 j2 = OnScreenControls::StickPosition("Joy2");
    // Joy1 moves him and Joy2 turns him. He walks only while both of Joy1's directions are within
    // half; beyond that in either one he runs.
    if (kit) kit->walk = WithinHalf(j1.x) && WithinHalf(j1.y);
    // Turning gets a tenth more, so full deflection gives 1.1. The stick's y already points
    // forward and is not negated as the keys' is.
    UpdateMovement(j2.x * 1.1f, j1.y, j1.x, speed);
  } else if (VJ::VJRight) {
    const ck::Vector2 r = OnScreenControls::StickPosition("RJoy1");
    // A single stick turns and moves forward or back; there is no sideways step in this mode or
    // the next.
    UpdateMovement(r.x * 1.1f, r.y, 0, speed);
    if (kit) kit->walk = WithinHalf(r.y);
  } else if (VJ::VJEnabled && !VJ::VJFollow) {
    const ck::Vector2 l = OnScreenControls::StickPosition("LJoy1");
    if (kit) kit->walk = WithinHalf(l.y);
    UpdateMovement(l.x * 1.1f, l.y, 0, speed);
  }
  // Otherwise the keys and axes move the wizard in the tick.
}

void Wizard::PlayOnce(const std::shared_ptr<ck::AudioClip>& clip, float volume) {
  // Sound switched off, a clip that did not load or a body without a source all end in silence,
  // not an error.
  if (!Settings::Soundfx || !clip) return;
  if (ck::AudioSource* src = _audio.get()) src->PlayOneShot(clip, volume);
}

void Wizard::Hit(int pain) {
  // Nothing stops the life points at zero here, so they can go negative and readers must allow for
  // that.
  _world._lv -= pain;
  PlayOnce(_hit);
}
void Wizard::CloseDoorSound() { PlayOnce(_door); }
void Wizard::FireSound() { PlayOnce(_fire); }
void Wizard::StarSound() { PlayOnce(_star); }
void Wizard::PickupSound() { PlayOnce(_pickup); }
void Wizard::TeleportSound() { PlayOnce(_tele); }
void Wizard::DeadSound() { PlayOnce(_dead); }
void Wizard::PlatformSound() { PlayOnce(_plat); }
void Wizard::BurnSound() { PlayOnce(_burn, 0.8f); }
void Wizard::LeverSound() { PlayOnce(_lever, 0.9f); }
void Wizard::Thunder() { PlayOnce(_thunder, 0.5f); }
void Wizard::Roar() {
  // At most one roar per 100 ticks: the count set below falls by one in each Update, and calls
  // made before it reaches zero are dropped.
  if (_roarCount > 0) return;
  PlayOnce(_roar, 0.5f);
  _roarCount = 100;
}
