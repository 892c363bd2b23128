/*
 * Brings a level into the play scene and watches for the wizard's death. Start prepares the world
 * state, sound and loading view and sets a countdown; Update runs it down over a few frames, calls
 * BuildLevel, and later swaps the loading view for the level. BuildLevel turns a table row into
 * light, sky, fog and terrain, has MapState build the world, and lets the game object set up goal
 * and start position. PlatformerGame::_gameMode ties it together: Update works only in Playing and
 * NextLevel, so a death or a failed build stops it by changing the mode.
 */
#include "game/LoadMap.h"

#include <algorithm>
#include <stdexcept>

#include "audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "frontend/Settings.h"
#include "frontend/VirtualJoystickRegion.h"
#include "game/AmbientWorldLink.h"
#include "game/MapState.h"
#include "game/MapView.h"
#include "game/PlatformerGame.h"
#include "game/Wizard.h"
#include "game/WizardController.h"
#include "game/XNATest.h"
#include "world/GameScreen.h"
#include "world/Layers.h"
#include "world/Level.h"
#include "world/Map.h"
#include "world/MapTile.h"

namespace {

// A handle with no object behind it is skipped, so a scene may leave out any of the optional
// views.
void ShowObject(const ck::Handle<ck::GameObject>& g, bool on) {
  if (ck::GameObject* o = g.get()) o->SetActive(on);
}

bool IsShown(const ck::Handle<ck::GameObject>& g) {
  const ck::GameObject* o = g.get();
  return o && o->activeSelf();
}

// Light and object are switched together, so an inactive object cannot keep an enabled light dark.
void SwitchLight(const ck::Handle<ck::Light>& l, bool on) {
  if (ck::Light* light = l.get()) {
    light->SetEnabled(on);
    light->gameObject().SetActive(on);
  }
}

// A level whose colour file is not there cannot be built (its grid file alone may be missing: it
// reads as empty). Say which of its files are missing. The custom map has no files.
void RequireLevelFiles(int L) {
  if (L == 100 || L > 99) return;
  const std::string name = "LEVEL" + std::to_string(L);
  if (ck::Resources::Exists("Content/Levels/" + name + "C")) return;
  if (ck::Resources::Exists("Content/Levels/" + name))
    throw std::runtime_error("its colour file " + name + "C.txt is missing from content/levels");
  throw std::runtime_error("its files " + name + ".txt and " + name + "C.txt are missing from content/levels");
}

const ck::Color kLavaFog{0x58 / 255.0f, 0x16 / 255.0f, 0x00 / 255.0f, 1.0f};

}  // namespace

void LoadMap::ResetStatics() {
  _def.reset();
  loading.reset();
  _start = 0;
  _LeftJ.reset();
  _RightJ.reset();
  _DualJ.reset();
  overview = false;
  levelTypeOverride.clear();
  levelStartTick = 0;
  buildFailure.clear();
  textProblem.clear();
  failureReporter = nullptr;
}

// Accepts one known letter and one to nine digits: "X3" passes, "X" and "X3a" do not. The length
// limit keeps the number within an int, so GetLevelType can parse it.
bool LoadMap::IsLevelType(const std::string& type) {
  if (type.size() < 2 || std::string_view("TSPXNGBW").find(type[0]) == std::string_view::npos) return false;
  if (type.size() > 10) return false;
  for (size_t i = 1; i < type.size(); ++i)
    if (type[i] < '0' || type[i] > '9') return false;
  return true;
}

// Modes 1 to 4 pick a band from the table, so mode 3 fades from 5 to 40. Any other mode switches
// fog off and leaves the distances as they were.
void LoadMap::SetFog(int mode) {
  ck::RenderSettings& rs = ck::SceneManager::ActiveScene().renderSettings;
  struct Band {
    float start, end;
  };
  static const Band kBands[] = {{20, 60}, {10, 50}, {5, 40}, {5, 30}};
  if (mode >= 1 && mode <= 4) {
    rs.fog = true;
    rs.fogStartDistance = kBands[mode - 1].start;
    rs.fogEndDistance = kBands[mode - 1].end;
  } else {
    rs.fog = false;
  }
}

// Narrows the main camera to the loading layers; UnsetLoadingCamera puts back the mask that Start
// saved.
void LoadMap::SetLoadingCamera() {
  if (ck::Camera* c2 = _mainCamera2.get()) c2->SetEnabled(false);
  if (ck::Camera* c = _mainCamera.get()) c->cullingMask = kMaskLoading;
  ShowObject(_loading, true);
  ShowObject(_deadCamera, false);
  ShowObject(mapCanvas, false);
}

void LoadMap::UnsetLoadingCamera() {
  if (ck::Camera* c2 = _mainCamera2.get()) c2->SetEnabled(true);
  if (ck::Camera* c = _mainCamera.get()) c->cullingMask = _cullMask;
  ShowObject(_loading, false);
  ShowObject(mapCanvas, true);
}

void LoadMap::SetDeadCamera() {
  if (ck::Camera* c = _mainCamera.get()) c->cullingMask = kMaskLoading;
  if (ck::Camera* c2 = _mainCamera2.get()) c2->SetEnabled(false);
  ShowObject(_deadCamera, true);
  ShowObject(mapCanvas, false);
}

void LoadMap::Start() {
  _def = _materials.empty() ? nullptr : _materials.front();
  loading = _loading;
  // The mask has to be saved before SetLoadingCamera overwrites it further down, or the level's
  // own layers would never come back.
  if (ck::Camera* c = _mainCamera.get()) _cullMask = c->cullingMask;
  // The movement kit's axes start at rest.
  for (const char* axis : {"Mouse X", "Horizontal", "Vertical"}) ck::VirtualInput::SetAxis(axis, 0);
  MapState& state = MapLoad::GetOrCreate();
  if (!state._wizard) state._wizard = std::make_shared<Wizard>(state);
  _ambient = std::make_unique<AmbientWorldLink>(state);
  // Only the bare pointer is handed over and this object keeps ownership, so OnDestroy has to take
  // it out again.
  AmbientWorld::Install(_ambient.get());
  if (Settings::MusicOn) {
    try {
      MediaPlayer::SetIsRepeating(true);
      MediaPlayer::Play(MediaPlayer::LoadSong("Sounds/Music"));
    } catch (const std::exception&) {
      // Music is a nicety; the level starts without it.
    }
  }
  Settings settings;  // loads the stored settings
  _LeftJ = LeftJ;
  _RightJ = RightJ;
  _DualJ = DualJ;
  state._gameScreen = std::make_shared<GameScreen>();
  state._gameScreen->Init("");
  state._gameScreen->CopyToStatic();
  if (_loading) SetLoadingCamera();
  _start = 3;
  // The level just finished is shown first; no play input is read meanwhile.
  if (LevelCompleteView* view = completeView.get())
    if (view->ShowPending()) PlatformerGame::_gameMode = GameMode::NextLevel;
}

// Clears the link only while it is still this object's own, since another scene may have installed
// its link by now. The destructor calls this again, which then does nothing.
void LoadMap::OnDestroy() {
  if (_ambient && AmbientWorld::Current() == _ambient.get()) AmbientWorld::Install(nullptr);
}

// _ambient dies with this object, so the installed pointer must be gone by then even if OnDestroy
// was never called.
LoadMap::~LoadMap() { OnDestroy(); }

void LoadMap::Update() {
  const GameMode mode = PlatformerGame::_gameMode;
  if (mode != GameMode::Playing && mode != GameMode::NextLevel) return;
  // Returning here freezes the countdown as well, so the build starts only after the player goes
  // on.
  if (LevelCompleteView::Waiting()) return;  // the next level starts when the player goes on

  // Counts 3, 2, 1 over three updates: the first shows the loading camera, the second only counts,
  // the third builds. The build blocks, so the loading view needs those frames to get on screen
  // first.
  if (_start == 3) {
    SetLoadingCamera();
    _start = 2;
  } else if (_start == 1) {
    _start = 0;
    BuildLevel();
  } else if (_start > 0) {
    _start -= 1;
  }

  // BuildLevel sets the counter to 1 and it runs to 3, so the loading view stays for about two
  // seconds of game time after the build. Zero means that no wait is running.
  if (loadingCounter > 0 && loadingCounter < 3) {
    loadingCounter += ck::Time::deltaTime;
    if (loadingCounter >= 3) {
      UnsetLoadingCamera();
      loadingCounter = 0;
      WizardController::Exited = false;
    }
  }

  MapState* state = MapLoad::gMapState.get();
  // Switching the mode to Dead makes the next Update return at the top, so the death sound and the
  // camera change happen once.
  if (state && state->_lv <= 0) {
    SetDeadCamera();
    PlatformerGame::_Counter = 1;
    PlatformerGame::_gameMode = GameMode::Dead;
    if (state->_wizard) state->_wizard->DeadSound();
    WizardController::Exited = false;
  }
}

// Shows the whole level from straight above in place of the play view: every tile visible, fog
// off, brighter light and a camera of its own fitted to the built cells.
void LoadMap::ShowOverview() {
  MapState* state = MapLoad::gMapState.get();
  if (!state || !state->_map || !state->_level) return;
  Map& map = *state->_map;
  // The bounds of the built cells.
  int x0 = Level::Columns, y0 = Level::Rows, x1 = -1, y1 = -1;
  for (int x = 0; x < Level::Columns; ++x)
    for (int y = 0; y < Level::Rows; ++y)
      if (state->_level->GetConvertedValue(x, y) != 0) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
      }
  // With no built cell the bounds are still inside out, so a square as wide as the grid is shown
  // instead.
  if (x1 < 0) x0 = y0 = 0, x1 = y1 = Level::Columns - 1;
  map.fogCulling = false;
  map.ForEachTile([](MapTile& t) { t.setVisible(); });
  // Ends the loading wait. Otherwise Update would call UnsetLoadingCamera later and switch the
  // second camera and the map canvas back on, both of which are turned off below.
  loadingCounter = 0;
  UnsetLoadingCamera();
  ck::RenderSettings& rs = ck::SceneManager::ActiveScene().renderSettings;
  rs.fog = false;
  rs.ambientLight = ck::Color(0.55f, 0.52f, 0.5f, 1);
  SwitchLight(MainLight, true);
  if (ck::Light* l = MainLight.get()) l->intensity = std::max(l->intensity, 0.9f);
  if (ck::Camera* eye = _mainCamera.get()) eye->SetEnabled(false);
  if (ck::Camera* mini = _mainCamera2.get()) mini->SetEnabled(false);

  // Cells are 5 units wide and rows run towards negative z. Columns 2 to 5 span x 10 to 30, so cx
  // is 20; rows 0 to 3 give cz -7.5.
  const float cx = 5.0f * (x0 + x1 + 1) * 0.5f, cz = 2.5f - 5.0f * (y0 + y1) * 0.5f - 2.5f;
  // Half the extent plus a margin of 4 units on each side: four columns give 14.
  const float halfW = 5.0f * (x1 - x0 + 1) * 0.5f + 4, halfH = 5.0f * (y1 - y0 + 1) * 0.5f + 4;
  ck::GameObject* go = ck::GameObject::Create("OverviewCamera");
  go->transform().SetLocalPosition(ck::Vector3(cx, 150, cz));
  go->transform().SetLocalEulerAngles(ck::Vector3(90, 0, 0));
  auto* cam = go->AddComponent<ck::Camera>();
  cam->orthographic = true;
  // A screen height of zero would divide by zero, hence the minimum of 1.
  const float aspect = static_cast<float>(ck::Input::screenWidth()) / std::max(1, ck::Input::screenHeight());
  // The orthographic size is half the visible height, so the width is converted through the
  // aspect: halfW 40 at aspect 2 needs 20, which wins over a halfH of 15.
  cam->orthographicSize = std::max(halfH, halfW / aspect);
  cam->nearClipPlane = 1;
  cam->farClipPlane = 400;
  cam->clearFlags = ck::CameraClear::SolidColor;
  cam->backgroundColor = ck::Color(0.05f, 0.05f, 0.06f, 1);
  cam->cullingMask = ~((1u << kLayerMiniMap) | (1u << kLayerLoading));
  for (const char* canvas : {"MapCanvas", "FPSCanvas"})
    if (ck::GameObject* c = ck::GameObject::Find(canvas)) c->SetActive(false);
}

// Gives an empty name for a level outside the table, and for every level when the table could not
// be read.
std::string LoadMap::NameInTable(int L) const {
  return L >= 0 && static_cast<size_t>(L) < table.LevelName.size() ? table.LevelName[static_cast<size_t>(L)] : "";
}

// The level's name and goal: on the loading view, in the banner once the level shows, and in
// the map's title.
void LoadMap::TellTheGoal(int L) {
  // BuildLevel calls this after InitLevel, when the level's type and target are settled; earlier
  // the goal could still be that of the level before.
  const std::string title = LevelTitle(L, NameInTable(L));
  const std::string goal = CurrentGoalText();
  if (ck::GameObject* view = _loading.get()) {
    if (ck::GameObject* g = view->FindDeep("LoadingViewLevel"))
      if (auto* text = g->GetComponent<ck::ui::Text>()) text->text = title;
    if (ck::GameObject* g = view->FindDeep("LoadingViewGoal"))
      if (auto* text = g->GetComponent<ck::ui::Text>()) text->text = goal;
  }
  if (LevelBanner* b = banner.get()) b->Show(title, goal);
  if (MapView* m = mapView.get()) m->Tell(title, goal);
}

// Builds the current level in one go. On success the mode becomes Playing; any exception on the
// way ends in the catch below, which reports it and returns to the level select, so a half-built
// level is never played.
bool LoadMap::BuildLevel() {
  MapState& state = MapLoad::GetOrCreate();
  const int L = state._currentlevel;
  levelToLoad = L;
  try {
    loadingCounter = 1;
    if (ck::GameObject* view = _loading.get()) {
      if (ck::GameObject* name = view->FindChild("LoadingViewLevel"))
        if (auto* text = name->GetComponent<ck::ui::Text>()) text->text = LevelTitle(L, NameInTable(L));
      // Clears the old goal; TellTheGoal fills in the new one once the type is known.
      if (ck::GameObject* goal = view->FindChild("LoadingViewGoal"))
        if (auto* text = goal->GetComponent<ck::ui::Text>()) text->text.clear();
    }
    if (state._gameScreen) state._gameScreen->ResetMap();
    RequireLevelFiles(L);
    const bool special = L == 99 || L == 100;
    // Levels 99 and 100 borrow row 0 for colour, sky, fog and light, so the table needs a row 0
    // for them.
    const int row = special ? 0 : L;
    // This check also guards the indexing below: a row that is present has an entry in each of the
    // table's vectors.
    if (!table.Has(row)) throw std::runtime_error("the per-level table has no row for level " + std::to_string(row));

    // One of the two lights is on at a time: the wizard's own if the row asks for it, otherwise
    // the main light.
    const bool wizardLight = !special && table.mapWizLight[row] == 1;
    SwitchLight(MainLight, !wizardLight);
    SwitchLight(WizardLight, wizardLight);

    GameScreen::LevelColor = table.mapColours.at(0);
    const ck::Color colour = table.mapColours[row];
    for (auto& m : _materials)
      if (m) m->color = colour;
    GameScreen::LevelColor = colour;
    ck::RenderSettings& rs = ck::SceneManager::ActiveScene().renderSettings;
    rs.ambientLight = ck::Color(colour.r * 0.32f, colour.g * 0.3f, colour.b * 0.34f, 1);

    SetLoadingCamera();

    const int sky = table.mapSkyBox[row];
    // The number comes straight from the table text, so it is checked before it indexes the
    // scene's skyboxes.
    if (sky < 0 || static_cast<size_t>(sky) >= _skyboxes.size())
      throw std::runtime_error("level " + std::to_string(L) + " names skybox " + std::to_string(sky) +
                               ", which the scene does not have");
    rs.skybox = _skyboxes[static_cast<size_t>(sky)];
    ShowObject(storm, rs.skybox && rs.skybox->name == "Storm");
    // Walls fade into the colour of the sky's horizon (lava levels set their own below).
    if (rs.skybox) rs.fogColor = rs.skybox->fog;
    SetFog(table.mapFog[row]);

    ShowObject(FPSCanvas, Settings::GfxFPS);

    // The terrain column counts only below level 30. From there on the lava is hidden, and the
    // open terrain and far plane stay as they are.
    if (L >= 30) {
      ShowObject(lava, false);
    } else if (table.mapTerrain[row] == 1 && Settings::Gfx >= 1) {
      ShowObject(lava, false);
      ShowObject(terrian, true);
      if (ck::Camera* c = _mainCamera.get()) c->farClipPlane = 10000;
    } else {
      ShowObject(terrian, false);
      if (ck::Camera* c = _mainCamera.get()) c->farClipPlane = 200;
      if (table.mapTerrain[row] == 2) {
        ShowObject(lava, true);
        rs.fogColor = kLavaFog;
      } else {
        ShowObject(lava, false);
      }
    }
    // Has to follow the choice above, since it fills in when neither terrain nor lava is shown, as
    // for an open-terrain row with Gfx at 0.
    ShowObject(bedrock, !IsShown(terrian) && !IsShown(lava));
    // The camera clears to the fog colour, so what lies beyond the fog is fog.
    if (ck::Camera* c = _mainCamera.get()) c->backgroundColor = rs.fogColor;

    // The test for L > 98 comes first because the list ends at entry 99, so level 100 must not
    // index it.
    state.levelTiles = L > 98 || table.LevelTiles[static_cast<size_t>(L)].empty()
                           ? "Tiles1"
                           : table.LevelTiles[static_cast<size_t>(L)];
    state.BuildNew(L, state._wizard);
    if (state._map) MapMarkers::Build(*state._map, GameScreen::World.get());
    // BuildNew makes a new Map, so the type can only be set after it; and InitLevel reads the
    // type, so it must be set before that call. An override replaces the table's type.
    state._map->levelType =
        L > 98 || table.LevelType[static_cast<size_t>(L)].empty() ? "X3" : table.LevelType[static_cast<size_t>(L)];
    if (!levelTypeOverride.empty()) state._map->levelType = levelTypeOverride;
    if (!XNATest::game) throw ck::MissingObject("the game object of the host");
    XNATest::game->InitLevel();

    // At most one stick layout is shown: dual wins over right, and right over left. The left one
    // also needs the joystick enabled and not in follow mode; otherwise all three are hidden.
    if (DualJ) {
      const bool dual = VirtualJoystickRegion::VJDual;
      const bool right = !dual && VirtualJoystickRegion::VJRight;
      const bool left = !dual && !right && VirtualJoystickRegion::VJEnabled && !VirtualJoystickRegion::VJFollow;
      ShowObject(DualJ, dual);
      ShowObject(RightJ, right);
      ShowObject(LeftJ, left);
    }
    state._wizard->Draw();
    state.TimerUpdateStart(0);  // every level's clock starts at zero; each playing tick advances it
    levelStartTick = ck::Time::tickCount;
    TellTheGoal(L);
    // Comes after the loading counter was set at the top of the build, because the overview sets
    // it back to zero.
    if (overview) ShowOverview();
    // Set last, so play begins only when every step above has succeeded.
    PlatformerGame::_gameMode = GameMode::Playing;
    return true;
  } catch (const std::exception& e) {
    // A level that cannot be built would leave the game waiting for it for good: back to the
    // level select instead, with a word on screen that stays over the next scene a while.
    buildFailure = e.what();
    if (failureReporter)
      failureReporter(buildFailure);
    else
      ck::Log::Error("Level " + std::to_string(L) + " cannot be built: " + e.what());
    ShowNotice("Level " + std::to_string(L) + " cannot be played", e.what());
    PlatformerGame::_gameMode = GameMode::LevelSelect;
    return false;
  }
}
