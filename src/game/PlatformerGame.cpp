#include "game/PlatformerGame.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/Fire.h"
#include "game/FirstPersonController.h"
#include "game/HurtCue.h"
#include "game/LoadMap.h"
#include "game/MapState.h"
#include "game/SettingsScript.h"
#include "game/SimpleBall.h"
#include "game/Wizard.h"
#include "mobs/Ball.h"
#include "mobs/Boss.h"
#include "mobs/Knight.h"
#include "mobs/MobSounds.h"
#include "mobs/MobSteps.h"
#include "mobs/Skulls.h"
#include "mobs/Spiders.h"
#include "world/GameScreen.h"
#include "world/Map.h"

using ck::Input;
using ck::SceneManager;

namespace {
bool IsTutorialOrCustom(int level) { return level == 99 || level == 100; }
}  // namespace

void PlatformerGame::ResetStatics() {
  QuitPanel.reset();
  _Counter = 0;
  prevIndex = -1;
  levelIndex = -1;
  _gameMode = GameMode::Title;
  loadLevel = false;
}

PlatformerGame::PlatformerGame() = default;

void PlatformerGame::Update() { UpdateMain(); }

void PlatformerGame::UpdateMain() {
  try {
    MapState* state = MapLoad::gMapState.get();
    if (_gameMode == GameMode::Playing && state && state->_map) {
      state->TimerUpdate();       // the level timer runs on every playing tick
      state->_map->UpdateSize();  // dropped keys grow into view
      ClearWizardShots();
      UpdateWorldLists();
      MovePlatforms();
    }
    HandleInput();
    Draw();
  } catch (...) {
    // A failure ends this tick; what changed before it stays. The next step starts afresh.
    _failures.CaughtCurrent("PlatformerGame::Update");
  }
}

void PlatformerGame::ClearWizardShots() {
  fc += 1;
  if (fc > 500) {
    fc = 0;
    // The wizard has not fired for 500 ticks: shots 1 to fireq go back to the pool (shot 0 is
    // left alone).
    MapState* state = MapLoad::gMapState.get();
    for (int i = 1; state && i <= fireq && i < static_cast<int>(state->_fire.size()); ++i)
      if (Fire* f = state->_fire[static_cast<size_t>(i)].get()) f->SetWobjectOn(0);
  }
}

namespace {

// The activation step of every monster of a list, then its update while it is active.
template <typename List>
void StepMobs(List& list, MobStep step) {
  for (auto& mob : list)
    if (mob && ActivateMob(*mob, step)) mob->Update();
}

}  // namespace

void PlatformerGame::UpdateWorldLists() {
  MapState& state = *MapLoad::gMapState;
  const float shotSpeed = GameScreen::speed / 3.0f;
  for (auto& f : state._fire)
    if (f && f->wobject_on() != 0) f->Update();
  StepMobs(state._acid, MobStep::NearWizard);
  for (auto& mob : state._KingSkull) {
    if (!mob) continue;
    const bool active = ActivateMob(*mob, MobStep::NearWizard);
    if (mob->DoFire())
      AddSimpleBall(state, mob->mapPosition, ck::Vector2(mob->direction.x, -mob->direction.y), mob->height, shotSpeed,
                    30, 10);
    if (active) mob->Update();
  }
  StepMobs(state._smallskull, MobStep::NearWizard);
  StepMobs(state._spider, MobStep::NearWizardPutFirst);
  StepMobs(state._knight, MobStep::NearWizardPutFirst);
  StepMobs(state._spiderKing, MobStep::NearWizardPutFirst);
  StepMobs(state._Boss, MobStep::NearWizardPutFirst);
  for (auto& mob : state._skull) {
    if (!mob) continue;
    if (ActivateMob(*mob, MobStep::Turret)) mob->Update();
    if (mob->DoFire()) AddSimpleBall(state, mob->mapPosition, mob->direction, mob->height, shotSpeed, 30, 5);
  }
  for (auto& mob : state._Ball) {
    if (!mob) continue;
    if (ActivateMob(*mob, MobStep::Turret)) mob->Update();
    if (mob->DoFire())
      AddSimpleBall(state, mob->mapPosition, mob->direction, mob->height, shotSpeed, mob->ShotRange(), 5);
  }
  for (auto& ball : state._simpleBall) {
    if (!ball) continue;
    if (ball->wobject_on() == 1) ball->Update();
    if (ball->wobject_on() == 2) ball->ForceKill();
    if (ball->wobject_on() == 3) ball->SetWobjectOn(0);
  }
}

void PlatformerGame::AddSimpleBall(MapState& state, const ck::Vector2& position, const ck::Vector2& direction,
                                   int height, float speed, int range, int damage) {
  SimpleBall* ball = nullptr;
  for (auto& b : state._simpleBall)
    if (b && b->wobject_on() == 0) {
      ball = b.get();
      break;
    }
  if (ball) {
    ball->ordMapPosition = position;
  } else {
    // Every ball flies: the pool grows by one.
    auto made = std::make_shared<SimpleBall>(state, position);
    made->index = static_cast<int>(state._simpleBall.size());
    state._simpleBall.push_back(made);
    ball = made.get();
  }
  ball->StartBall(direction, height, speed, range, damage);
  MobSounds::Spit(state, position.x, position.y);
}

void PlatformerGame::HandleInput() {
  if (_gameMode == GameMode::NextLevel) return;  // no input is read while a level loads
  _control.GetState(_gameMode == GameMode::Playing);
  switch (_gameMode) {
    case GameMode::Title:
    case GameMode::Dead:
    case GameMode::End:
    case GameMode::DeadMenu:
      TitleDeadOrEndStep();
      break;
    case GameMode::LevelSelect: {
      _gameMode = GameMode::Nothing;
      // A custom map played from the editor leads back to the editor.
      const bool backToEditor = SettingsScript::playedFromEditor && SceneManager::IsRegistered("CustomMap");
      SettingsScript::playedFromEditor = false;
      SceneManager::LoadScene(backToEditor ? "CustomMap" : "Menu");
      prevIndex = -1;
      MapLoad::GetOrCreate().starCount = 0;
      break;
    }
    case GameMode::NewHighScore:
      NewHighScoreStep();
      break;
    case GameMode::Playing:
      PlayingStep();
      break;
    case GameMode::Settings:
    case GameMode::HighScore:
    case GameMode::Paused:
    case GameMode::Nothing:
    case GameMode::NextLevel:
      break;
  }
}

void PlatformerGame::TitleDeadOrEndStep() {
  MapState& state = MapLoad::GetOrCreate();
  state.starCount = 0;
  state.goldCount = 0;
  state.bossCount = 0;
  state.mobCount = 0;
  state.totalbossCount = 0;

  if (Map::MaxLevel < state._currentlevel && _Counter <= 1) {
    _Counter = 2;
    SceneManager::LoadScene("Completed");
  } else if (_Counter == 0) {
    _Counter = 1;
    SceneManager::LoadScene("Title");
  }
  _Counter += 1;
  if (!Input::GetKeyUpTick("space") && _Counter <= 150 && _gameMode != GameMode::DeadMenu) return;

  _Counter = 0;
  if (IsTutorialOrCustom(state._currentlevel)) {
    _gameMode = GameMode::LevelSelect;
  } else if (_gameMode == GameMode::Dead || _gameMode == GameMode::DeadMenu) {
    if (_highScore.IsNewHighScore(state._score, 0)) {
      _gameMode = GameMode::NewHighScore;
      SceneManager::LoadScene("NewHighScore");
      _newHighScore.SelectedItem = 1;
      _newHighScore.needEndtry = true;
    } else {
      levelIndex = 1;
      _gameMode = GameMode::LevelSelect;
    }
  } else {
    levelIndex = 1;
    _gameMode = GameMode::LevelSelect;
  }
}

void PlatformerGame::NewHighScoreStep() {
  MapState& state = MapLoad::GetOrCreate();
  if (Input::GetKeyUpTick("return") || _newHighScore.SelectedItem == 2) {
    _newHighScore.AddScore(_newHighScore._name, state._score, 0);
    _highScore.Refresh();
    levelIndex = 0;
    state._score = 0;
    _gameMode = GameMode::LevelSelect;
    _newHighScore.SelectedItem = 1;
  } else if (Input::GetButtonUpTick("Fire1") && _newHighScore.SelectedItem == 1) {
    _newHighScore.needEndtry = true;
    _newHighScore.SelectedItem = 1;
  }
}

void PlatformerGame::PlayingStep() {
  MapState* state = MapLoad::gMapState.get();
  if (!state || !state->_wizard) return;
  if (state->_currentlevel == -1) state->_currentlevel = levelIndex;
  if (state->_currentlevel == levelIndex) {
    UpdateInput();
    return;
  }
  // The level has ended: the wizard reached the exit.
  if (IsTutorialOrCustom(state->_currentlevel) || IsTutorialOrCustom(levelIndex)) {
    _gameMode = GameMode::LevelSelect;
  } else if (levelIndex == prevIndex) {
    UpdateInput();
  } else {
    BookLevelAndMoveOn();
  }
}

void PlatformerGame::UpdateInput() {
  MapState* state = MapLoad::gMapState.get();
  if (!state || !state->_wizard) return;
  Wizard& wizard = *state->_wizard;
  const GameControl c = _control;  // the flags as this tick saw them

  // The shot: at most one every 31 ticks.
  if (c.Space && fc > 30) {
    // The first idle shot within the quota (min(fireq, 19)) flies from two steps ahead of him.
    if (Fire::Launch(state->_fire, fireq, wizard.mapCenterPosition(), wizard.height, wizard.direction)) {
      fc = 0;
      wizard.FireSound();
    }
  }

  // The move: turn, forward-back (the wizard negates it, so Up walks forward), sideways.
  const float turn = c.Left ? -c.TurnAmount : c.Right ? c.TurnAmount : 0.0f;
  const float forward = c.Up ? -c.ForwardAmount : c.Down ? c.ForwardAmount : 0.0f;
  const float side = c.StepLeft ? -c.SideAmount : c.StepRight ? c.SideAmount : 0.0f;
  if (FirstPersonController* kit = wizard.Kit(); kit && Wizard::KeysMove()) kit->walk = !c.Run;
  wizard.Update(ck::Vector3(turn, forward, side));
}

void PlatformerGame::UpdateFPS() {
  MapState* state = MapLoad::gMapState.get();
  if (_gameMode != GameMode::Playing || !state || !state->_map) return;
  // Per rendered frame while playing, in this order: the wizard's joystick movement, the
  // frame-rate governor (UpdateQuality), then the fog culling of the cells (Map::ApplyFog).
  if (state->_wizard) state->_wizard->UpdateMove();
  UpdateQuality();
  state->_map->ApplyFog();
}

void PlatformerGame::Draw() {
  MapState* state = MapLoad::gMapState.get();
  if (_gameMode != GameMode::Playing || !state || !state->_gameScreen || !state->_wizard) return;
  Wizard& wizard = *state->_wizard;
  const ck::GameObject* carried = wizard._pickUpItem.get();
  const std::string invName = carried ? carried->name : std::string();
  // The goal evaluation runs here and nowhere else: once per playing tick.
  state->UpdateStarProgress(_levelType, _Target);
  state->_gameScreen->Draw(state->_lv, state->_score, ToCode(wizard.ko), state->starProgress, wizard.ko_colour,
                           invName);
  if (wizard._trans) {
    const ck::Vector3 f = wizard._trans->forward();
    hurtcue::Step(wizard.mapPosition, ck::Vector2(f.x, f.z));
  }
  // Each monster shows or hides its model (an order of its own, not the update's).
  auto show = [](auto& list) {
    for (auto& mob : list)
      if (mob) mob->Draw();
  };
  show(state->_acid);
  show(state->_smallskull);
  show(state->_Ball);
  show(state->_knight);
  show(state->_skull);
  show(state->_spider);
  show(state->_spiderKing);
  show(state->_KingSkull);
  show(state->_Boss);
}

void PlatformerGame::LoadLevel(const std::string& /*sceneName*/) {
  // In the play scene the loading view covers the change of level, without the joysticks.
  if (ck::GameObject* view = LoadMap::loading.get()) {
    view->SetActive(true);
    for (auto* layout : {LoadMap::_DualJ.get(), LoadMap::_LeftJ.get(), LoadMap::_RightJ.get()})
      if (layout) layout->SetActive(false);
  }
  _gameMode = GameMode::NextLevel;
  loadLevel = true;
}
