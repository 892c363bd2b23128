// The play scene "Inside": the level-start controller with everything it refers to, the
// wizard's body with his eye, light, hands and staff, the minimap view, and the scene root
// "World" under which every level is built.
#include "game/InsideScene.h"

#include <cstdio>

#include "content/Content.h"
#include "engine/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/scene/Render.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "game/AmbientScene.h"
#include "game/FirstPersonController.h"
#include "game/GoalView.h"
#include "game/Hud.h"
#include "game/LevelComplete.h"
#include "game/LoadMap.h"
#include "game/Loading.h"
#include "game/MapState.h"
#include "game/MapView.h"
#include "game/PlatformerGame.h"
#include "game/SceneMeshes.h"
#include "game/ShotLook.h"
#include "game/Wizard.h"
#include "game/WizardController.h"
#include "game/WizardView.h"
#include "game/menus/MenuLook.h"
#include "game/menus/QuitScript.h"
#include "world/Layers.h"
#include "world/MiniMap.h"
#if __has_include("engine/physics/Physics.h")
#include "engine/physics/Physics.h"
#define CK_HAS_PHYSICS 1
#endif

using ck::Color;
using ck::GameObject;
using ck::Vector3;

namespace {

const Color kEmber{1.0f, 0.62f, 0.25f, 1.0f};
const Color kBone{0.93f, 0.88f, 0.78f, 1.0f};
const Color kDungeonFog{0.035f, 0.03f, 0.045f, 1.0f};
// The wizard's capsule: 2 tall, this wide, its centre 0.625 below his object, so the centre of
// its top half-sphere is 0.075 below the object.
constexpr float kWizardRadius = 0.45f;
// How far aside he is steered round the end of a wall, post or rail he walks into. Anyone whose
// body overlaps a corridor's opening (his line up to half a cell and his radius off the
// corridor's) gets in: its walls stand 1.85 from the line, so from 2.95 off he must come 1.55.
constexpr float kCornerSteer = 1.6f;
constexpr float kCapsuleTopCentre = -0.625f + 1.0f - kWizardRadius;

// The frame-rate display: smoothed frames per second.
class FrameRateText : public ck::Behaviour {
 public:
  ck::Handle<ck::ui::Text> text;
  void Update() override {
    ck::ui::Text* t = text.get();
    if (!t || ck::Time::smoothDeltaTime <= 0) return;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f FPS", 1.0 / ck::Time::smoothDeltaTime);
    t->text = buf;
  }
  std::string DebugName() const override { return "FrameRateText"; }
};

// Keeps the minimap camera over the wizard, so the picture shows the explored cells around him.
class FollowWizard : public ck::Behaviour {
 public:
  void LateUpdate() override {
    MapState* state = MapLoad::gMapState.get();
    if (!state || !state->_wizard) return;
    ck::GameObject* body = state->_wizard->_go.get();
    if (!body) return;
    const Vector3 p = body->transform().position();
    transform().SetLocalPosition(Vector3(p.x, transform().localPosition().y, p.z));
  }
  std::string DebugName() const override { return "FollowWizard"; }
};

// The four skies of the per-level table (night, ember dusk, storm, open sky), each with the fog
// colour of its horizon.
std::vector<std::shared_ptr<ck::Skybox>> Skyboxes() {
  auto sky = [](const char* name, Color top, Color horizon, Color bottom) {
    auto s = std::make_shared<ck::Skybox>();
    s->name = name;
    s->top = top;
    s->horizon = horizon;
    s->bottom = bottom;
    s->fog = horizon;
    return s;
  };
  // A clear night: stars and a moon over the battlements.
  auto night = sky("Night", {0.01f, 0.015f, 0.05f, 1}, {0.06f, 0.07f, 0.13f, 1}, {0.02f, 0.02f, 0.03f, 1});
  night->stars = 1.0f;
  night->moonSize = 2.2f;
  night->moonDirection = Vector3(-0.45f, 0.42f, 0.78f);
  night->moonColor = Color(0.92f, 0.92f, 0.85f, 1);
  night->fog = Color(0.05f, 0.055f, 0.1f, 1);
  // Ember dusk: a sun gone down in red, a few thin clouds, the first stars.
  auto dusk = sky("EmberDusk", {0.1f, 0.04f, 0.1f, 1}, {0.45f, 0.17f, 0.07f, 1}, {0.06f, 0.02f, 0.02f, 1});
  dusk->glowColor = Color(0.9f, 0.38f, 0.1f, 1);
  dusk->glowDirection = Vector3(0.6f, 0.04f, 0.8f);
  dusk->stars = 0.25f;
  dusk->clouds = 0.35f;
  dusk->cloudColor = Color(0.3f, 0.1f, 0.08f, 1);
  dusk->fog = Color(0.22f, 0.08f, 0.05f, 1);
  // Storm: low, heavy, fast clouds.
  auto storm = sky("Storm", {0.08f, 0.09f, 0.12f, 1}, {0.2f, 0.21f, 0.25f, 1}, {0.04f, 0.04f, 0.05f, 1});
  storm->clouds = 0.85f;
  storm->cloudColor = Color(0.16f, 0.17f, 0.2f, 1);
  storm->cloudSpeed = 0.05f;
  storm->fog = Color(0.14f, 0.15f, 0.18f, 1);
  // Open sky: blue with white clouds and a bright sun high up.
  auto open = sky("OpenSky", {0.22f, 0.42f, 0.78f, 1}, {0.72f, 0.8f, 0.88f, 1}, {0.25f, 0.25f, 0.22f, 1});
  open->clouds = 0.45f;
  open->cloudColor = Color(0.97f, 0.97f, 0.99f, 1);
  open->glowColor = Color(0.5f, 0.45f, 0.3f, 1);
  open->glowDirection = Vector3(-0.3f, 0.6f, 0.7f);
  return {night, dusk, storm, open};
}

// The wizard's body: a capsule the kit moves, the eye camera with his hands and staff in view,
// and the lamp of his staff.
GameObject* BuildWizard(ck::Camera*& eyeCamera, ck::Light*& carried) {
  GameObject* wiz = GameObject::Create("Wizard");
  wiz->tag = "Player";
#ifdef CK_HAS_PHYSICS
  auto* body = wiz->AddComponent<ck::CharacterController>();
  body->height = 2.0f;
  body->radius = kWizardRadius;
  body->cornerSteer = kCornerSteer;
  // The capsule hangs low on the object so the object stands 1.625 above the floor, where the
  // game's height value reads 100 on the ground and 200 one floor up.
  body->center = Vector3(0, -0.625f, 0);
#endif
  wiz->AddComponent<FirstPersonController>();
  wiz->AddComponent<WizardController>();
  wiz->AddComponent<ck::AudioSource>();

  GameObject* eye = GameObject::Create("Eye", &wiz->transform());
  eye->transform().SetLocalPosition(Vector3(0, 0.2f, 0));  // 1.825 above the feet, near the capsule's top
  eyeCamera = eye->AddComponent<ck::Camera>();
  eyeCamera->fieldOfView = 62;
  // Inside the capsule at any pitch, bobbing included, on screens up to 21:9.
  eyeCamera->nearClipPlane = EyeNearPlane(kWizardRadius, 0.2f + 0.045f - kCapsuleTopCentre, 62, 21.0f / 9.0f);
  eyeCamera->farClipPlane = 200;
  eyeCamera->clearFlags = ck::CameraClear::Skybox;  // the level's sky above the walls
  eyeCamera->backgroundColor = kDungeonFog;
  eyeCamera->cullingMask = ~((1u << kLayerMiniMap) | (1u << kLayerLoading) | (1u << kLayerHands));

  GameObject* light = GameObject::Create("WizardLight", &eye->transform());
  light->transform().SetLocalPosition(Vector3(0.42f, 0.06f, 1.0f));  // by the staff's crystal
  carried = light->AddComponent<ck::Light>();
  carried->type = ck::LightType::Point;
  carried->color = Color(1.0f, 0.78f, 0.5f, 1);
  carried->intensity = 1.6f;
  carried->range = 24;

  // Hands and staff, seen from the eye, drawn by a camera of their own after it.
  GameObject* view = BuildHandsAndStaff(eye);
  view->SetLayerRecursively(kLayerHands);
  GameObject* handsEye = GameObject::Create("HandsCamera", &eye->transform());
  auto* hands = handsEye->AddComponent<ck::Camera>();
  hands->fieldOfView = eyeCamera->fieldOfView;
  hands->nearClipPlane = 0.02f;
  hands->farClipPlane = 4;
  hands->clearFlags = ck::CameraClear::DepthOnly;
  hands->cullingMask = 1u << kLayerHands;
  hands->depth = 0.5f;  // after the eye, before the map camera's overlays
  handsEye->AddComponent<HandsCamera>()->eye = eyeCamera;
  return wiz;
}

GameObject* Overlay(const std::string& name, const std::string& line, const Color& colour, float size) {
  ck::ui::Canvas* canvas = ck::ui::CreateCanvas(name);
  canvas->sortingOrder = 50;
  GameObject* c = &canvas->gameObject();
  ck::ui::AddPanel(c, "Shade", {ck::ui::Anchor::Stretch, {0, 0}, {0, 0}}, Color(0.02f, 0.015f, 0.02f, 1));
  auto* t = ck::ui::AddText(c, name + "Text", line, {ck::ui::Anchor::Center, {0, 0}, {1000, size * 1.5f}}, size);
  t->color = colour;
  t->bold = true;
  c->SetActive(false);
  return c;
}

void BuildInside(ck::Scene& scene) {
  scene.renderSettings.fogColor = kDungeonFog;
  scene.renderSettings.ambientLight = Color(0.3f, 0.28f, 0.32f, 1);

  GameObject::Create("World");

  ck::Camera* eye = nullptr;
  ck::Light* carried = nullptr;
  AddKeyArrow(*BuildWizard(eye, carried));

  GameObject* sun = GameObject::Create("MainLight");
  sun->transform().SetLocalEulerAngles(Vector3(55, -35, 0));
  auto* main = sun->AddComponent<ck::Light>();
  main->type = ck::LightType::Directional;
  main->color = Color(0.75f, 0.72f, 0.85f, 1);
  main->intensity = 0.55f;

  // The minimap: a camera just above the markers (15 below the level, so the level itself is
  // behind it, and near enough that the fog does not reach them) draws into the picture.
  GameObject* mapCam = GameObject::Create("MiniMapCamera");
  mapCam->transform().SetLocalPosition(Vector3(225, -11, -222.5f));
  mapCam->transform().SetLocalEulerAngles(Vector3(90, 0, 0));
  auto* mini = mapCam->AddComponent<ck::Camera>();
  mini->orthographic = true;
  mini->orthographicSize = 70;
  mapCam->AddComponent<FollowWizard>();
  mini->cullingMask = 1u << kLayerMiniMap;
  mini->clearFlags = ck::CameraClear::SolidColor;
  mini->backgroundColor = Color(0, 0, 0, 0.6f);
  mini->depth = 1;
  mini->nearClipPlane = 0.5f;
  mini->farClipPlane = 20;
  mini->targetTexture = std::make_shared<ck::RenderTexture>(256, 256);
  mini->useFog = false;  // the markers are seen from above; the level's fog is for the eye

  GameObject* bigMap = GameObject::Create("MapCamera");
  bigMap->transform().SetLocalPosition(Vector3(225, -11, -222.5f));
  bigMap->transform().SetLocalEulerAngles(Vector3(90, 0, 0));
  auto* full = bigMap->AddComponent<ck::Camera>();
  full->orthographic = true;
  full->orthographicSize = 228;
  full->cullingMask = 1u << kLayerMiniMap;
  full->clearFlags = ck::CameraClear::SolidColor;
  full->backgroundColor = Color(0.07f, 0.075f, 0.1f, 1);
  full->nearClipPlane = 0.5f;
  full->farClipPlane = 20;
  full->useFog = false;
  full->SetEnabled(false);

  // The wizard's arrow on the map layer, at the minimap's centre and on the big map.
  GameObject* arrow = GameObject::Create("MapArrow");
  {
    GameObject* rim =
        scenemesh::Part(arrow, "Rim", MapArrowMesh(), Color(0.05f, 0.04f, 0.04f, 1), Vector3(0, -0.03f, 0));
    rim->transform().SetLocalScale(Vector3(1.3f));
    scenemesh::Part(arrow, "Fill", MapArrowMesh(), MapMarkColour(MapMark::Wizard), Vector3(0));
    for (auto* r : arrow->GetComponentsInChildren<ck::MeshRenderer>()) {
      r->sharedMaterial->unlit = true;
      r->sharedMaterial->doubleSided = true;
    }
    arrow->SetLayerRecursively(kLayerMiniMap);
  }
  GameObject* legend = BuildMapLegend();

  ck::ui::Canvas* hud = ck::ui::CreateCanvas("MapCanvas");
  GameObject* hudObj = &hud->gameObject();
  ck::ui::Button* picture =
      ck::ui::AddButton(hudObj, "MiniMapImage", "", {ck::ui::Anchor::TopRight, {-16, 16}, {180, 180}});
  if (auto* img = picture->gameObject().GetComponent<ck::ui::Image>()) {
    img->texture = mini->targetTexture;
    img->outlineColor = look::kEdge;  // framed in ember like the HUD's plates
    img->outlineWidth = 1.5f;
  }
  auto* resizer = picture->gameObject().AddComponent<MiniMapResizer>();
  picture->onClick.AddListener([r = ck::Handle<MiniMapResizer>(resizer)] {
    if (MiniMapResizer* m = r.get()) m->Click();
  });
  ck::ui::Button* mapButton =
      ck::ui::AddButton(hudObj, "ShowMap", "Map", {ck::ui::Anchor::TopRight, {-16, 204}, {90, 36}});
  look::StyleButton(*mapButton, 20);  // a plate of the menus' kind, not a bare white box
  auto* show = mapButton->gameObject().AddComponent<ShowMap>();
  show->MainCamera = eye;
  show->MapCamera = full;
  mapButton->onClick.AddListener([s = ck::Handle<ShowMap>(show)] {
    if (ShowMap* m = s.get()) m->OnClick();
  });
  auto* view = bigMap->AddComponent<MapView>();
  view->MapCamera = full;
  view->Legend = legend;
  view->HiddenWhileOpen = &picture->gameObject();
  view->Arrow = arrow;

  // Open terrain and lava around the maze, both below the ground floor.
  GameObject* terrain = scenemesh::Part(nullptr, "Terrain", scenemesh::Plane(3000, 200), Color(0.22f, 0.3f, 0.16f, 1),
                                        Vector3(225, -4.6f, -222.5f));
  terrain->SetActive(false);
  GameObject* lava = scenemesh::Part(nullptr, "Lava", scenemesh::Plane(1400, 90), Color(0.9f, 0.28f, 0.05f, 1),
                                     Vector3(225, -6.5f, -222.5f));
  if (auto* r = lava->GetComponent<ck::MeshRenderer>()) r->sharedMaterial->emission = Color(0.8f, 0.22f, 0.02f, 1);
  MakeLavaFlow(*lava);
  lava->SetActive(false);
  // Where a level has neither, the maze stands on a plain of dark bedrock a storey below its
  // floor, so a look over the outer walls from a raised floor meets ground fading into the fog.
  GameObject* bedrock = scenemesh::Part(nullptr, "Bedrock", scenemesh::Plane(3000, 400), Color(0.2f, 0.19f, 0.18f, 1),
                                        Vector3(225, -4.7f, -222.5f));
  if (auto* r = bedrock->GetComponent<ck::MeshRenderer>())
    r->sharedMaterial->texture = content::GetTexture(content::TextureKind::Rock);
  bedrock->SetActive(false);
  GameObject* storm = BuildStorm();

  // Life, score, the carried key and the level's stars, with the goal's progress under them.
  GameObject* hudRoot = BuildHud();
  AddGoalProgress(hudRoot);
  BuildAimMark(hudRoot, eye);

  GameObject* loadingView = Overlay("LoadingView", "Loading...", kBone, 44);
  // The level's name above the loading line (the level start writes it).
  auto* levelName =
      ck::ui::AddText(loadingView, "LoadingViewLevel", "", {ck::ui::Anchor::Center, {0, -80}, {1000, 90}}, 64);
  levelName->color = kEmber;
  levelName->bold = true;
  // And the level's goal under it.
  auto* goalLine =
      ck::ui::AddText(loadingView, "LoadingViewGoal", "", {ck::ui::Anchor::Center, {0, 70}, {1000, 44}}, 28);
  goalLine->color = kBone;
  loadingView->SetLayerRecursively(kLayerLoading);
  GameObject* deadView = Overlay("DeadView", "You have fallen", kEmber, 64);
  deadView->SetLayerRecursively(kLayerLoading);

  ck::ui::Canvas* fps = ck::ui::CreateCanvas("FPSCanvas");
  auto* fpsText = ck::ui::AddText(&fps->gameObject(), "FPSText", "", {ck::ui::Anchor::TopLeft, {12, 8}, {160, 28}}, 20);
  fpsText->color = kBone;
  fps->gameObject().AddComponent<FrameRateText>()->text = fpsText;
  fps->gameObject().SetActive(false);

  // The three on-screen joystick layouts with their fire buttons; the level start shows the
  // one of the joystick mode.
  ck::ui::Canvas* controls = ck::ui::CreateCanvas("Controls");
  controls->sortingOrder = 5;
  const JoystickLayouts sticks = BuildJoystickLayouts(&controls->gameObject());
  GameObject* leftJ = sticks.LeftJ;
  GameObject* rightJ = sticks.RightJ;
  GameObject* dualJ = sticks.DualJ;

  GameObject* controller = GameObject::Create("LevelStart");
  controller->AddComponent<LoadNextLevelQuick>();
  auto* start = controller->AddComponent<LoadMap>();
  start->_skyboxes = Skyboxes();
  // The default material first, then the tile sets' stone: all take the level's colour.
  start->_materials = {std::make_shared<ck::Material>()};
  for (const auto& m : content::LevelMaterials()) start->_materials.push_back(m);
  start->table = LevelTable::LoadDefault();
  start->_mainCamera = eye;
  start->_mainCamera2 = mini;
  start->_loading = loadingView;
  start->_deadCamera = deadView;
  start->MainLight = main;
  start->WizardLight = carried;
  start->LeftJ = leftJ;
  start->RightJ = rightJ;
  start->DualJ = dualJ;
  start->terrian = terrain;
  start->lava = lava;
  start->bedrock = bedrock;
  start->storm = storm;
  start->mapCanvas = hudObj;
  start->FPSCanvas = &fps->gameObject();
  start->completeView = BuildLevelCompleteView();
  LevelBanner* banner = BuildLevelBanner();
  banner->loadingView = loadingView;
  start->banner = banner;
  start->mapView = view;
  banner->mapCamera = full;

  // Escape or the background pauses on the quit panel.
  BuildQuitPanel();
}

}  // namespace

void RegisterInsideScene() { ck::SceneManager::Register("Inside", BuildInside); }
