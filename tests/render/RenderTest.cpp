// Offscreen renders of small known scenes, read back by pixels.
#include <epoxy/gl.h>

#include "demo/DemoScene.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Render.h"
#include "engine/ui/UI.h"
#include "render/OffscreenFixture.h"
#include "render/Quality.h"

using namespace ck;
using cktest::Near;
using cktest::Rgb;
using cktest::ToRgb;

namespace {

constexpr Color kFog{0.30f, 0.40f, 0.50f};

struct BoxSpec {
  std::string name;
  Vector3 pos;
  Vector3 size{2, 2, 0.2f};
  Color color = Color::White();
  bool unlit = false;
  int layer = 0;
  bool isStatic = false;
};

GameObject* AddBox(const BoxSpec& b) {
  GameObject* g = GameObject::Create(b.name);
  g->transform().SetPosition(b.pos);
  g->SetLayer(b.layer);
  g->isStatic = b.isStatic;
  auto* r = g->AddComponent<MeshRenderer>();
  r->mesh = MakeBox(b.size);
  r->sharedMaterial = std::make_shared<Material>();
  r->sharedMaterial->color = b.color;
  r->sharedMaterial->unlit = b.unlit;
  return g;
}

Camera* AddCamera(const Vector3& pos = Vector3(0), const Vector3& euler = Vector3(0)) {
  GameObject* g = GameObject::Create("Camera");
  g->transform().SetPosition(pos);
  g->transform().SetEulerAngles(euler);
  auto* c = g->AddComponent<Camera>();
  c->clearFlags = CameraClear::SolidColor;
  c->backgroundColor = Color::Black();
  c->fieldOfView = 60.0f;
  return c;
}

Light* AddLight(LightType type, const Vector3& pos, const Color& color, float intensity, float range = 10.0f) {
  GameObject* g = GameObject::Create("Light");
  g->transform().SetPosition(pos);
  auto* l = g->AddComponent<Light>();
  l->type = type;
  l->color = color;
  l->intensity = intensity;
  l->range = range;
  return l;
}

using cktest::OffscreenTest;

}  // namespace

// One scene, many probes: the fogged far wall, a lit box in the middle, a box on a layer the
// camera does not see, and a box on the camera's right drawn on the right of the picture.
TEST_F(OffscreenTest, FogLightLayersAndHandedness) {
  Load([](Scene& s) {
    s.renderSettings.fog = true;
    s.renderSettings.fogColor = kFog;
    s.renderSettings.fogStartDistance = 10.0f;
    s.renderSettings.fogEndDistance = 50.0f;
    s.renderSettings.ambientLight = Color(0.1f, 0.1f, 0.1f);
    AddBox({"FarWall", {0, 0, 200}, {2000, 2000, 1}});
    AddBox({"Lit", {0, 0, 5}});
    AddBox({"Hidden", {-2.5f, 0, 4}, {1.5f, 1.5f, 0.2f}, Color(1, 0, 0), true, 8});
    AddBox({"Right", {2.5f, 0, 4}, {1.5f, 1.5f, 0.2f}, Color(0, 1, 0), true});
    AddLight(LightType::Directional, Vector3(0), Color(0.8f, 0.6f, 0.4f), 1.0f);  // shines along +z
    AddCamera()->cullingMask = ~(1u << 8);
  });
  Render();
  struct Probe {
    const char* what;
    float x, y;
    Rgb want;
  } probes[] = {
      {"far wall is fog", 0.5f, 0.1f, ToRgb(kFog.r, kFog.g, kFog.b)},
      {"lit box: ambient + light", 0.5f, 0.5f, ToRgb(0.9f, 0.7f, 0.5f)},
      {"masked-out layer is absent", 0.19f, 0.5f, ToRgb(kFog.r, kFog.g, kFog.b)},
      {"+x is on the right", 0.81f, 0.5f, {0, 255, 0}},
      {"nothing green on the left", 0.05f, 0.5f, ToRgb(kFog.r, kFog.g, kFog.b)},
  };
  for (const Probe& p : probes) EXPECT_TRUE(Near(At(p.x, p.y), p.want)) << p.what;
}

// A point light lights what is in its range, by distance; switched off or dimmed, it does not.
TEST_F(OffscreenTest, PointLightsByDistanceAndSwitch) {
  Light* light = nullptr;
  Load([&](Scene& s) {
    s.renderSettings.ambientLight = Color::Black();
    AddBox({"Lit", {0, 0, 5}, {6, 6, 0.2f}});
    light = AddLight(LightType::Point, Vector3(0, 0, 3), Color(1, 1, 1), 1.0f, 10.0f);
    light->gameObject().SetLayer(8);
    AddCamera()->cullingMask = ~(1u << 8);  // a light lights what the camera sees, whatever its own layer
  });
  struct Case {
    bool on;
    float intensity;
    int want;
  } cases[] = {{true, 1.0f, 237}, {true, 0.5f, 118}, {false, 1.0f, 0}};
  for (const Case& c : cases) {
    light->SetEnabled(c.on);
    light->intensity = c.intensity;
    Render();
    // Face at z = 4.9, 1.9 from the light: (1 - 1.9² / 10²)² = 0.929.
    EXPECT_TRUE(Near(At(0.5f, 0.5f), {c.want, c.want, c.want}, 4)) << "on " << c.on << " intensity " << c.intensity;
  }
  // Far from the light nothing is lit.
  light->SetEnabled(true);
  light->intensity = 1.0f;
  light->range = 1.0f;
  Render();
  EXPECT_TRUE(Near(At(0.5f, 0.5f), {0, 0, 0}, 2));
}

// Static pieces go into batches; hiding, recolouring and showing them again shows at once.
TEST_F(OffscreenTest, StaticPiecesFollowVisibilityAndColour) {
  GameObject *left = nullptr, *right = nullptr;
  Load([&](Scene&) {
    for (int i = 0; i < 40; ++i)  // enough pieces to fill several batches
      AddBox({"Back" + std::to_string(i), {-40.0f + i * 2.0f, 0, 30}, {2, 40, 1}, Color(0, 0, 1), true, 0, true});
    left = AddBox({"Left", {-1.2f, 0, 5}, {2, 2, 0.2f}, Color(1, 0, 0), true, 0, true});
    right = AddBox({"Right", {1.2f, 0, 5}, {2, 2, 0.2f}, Color(0, 1, 0), true, 0, true});
    AddCamera();
  });
  Render();
  EXPECT_EQ(renderer->staticPieces(), 42u);
  EXPECT_TRUE(Near(At(0.4f, 0.5f), {255, 0, 0}));
  EXPECT_TRUE(Near(At(0.6f, 0.5f), {0, 255, 0}));
  EXPECT_TRUE(Near(At(0.5f, 0.1f), {0, 0, 255}));

  left->SetActive(false);
  right->GetComponent<MeshRenderer>()->material().color = Color(1, 1, 0);
  Render();
  EXPECT_TRUE(Near(At(0.4f, 0.5f), {0, 0, 255})) << "hidden piece still drawn";
  EXPECT_TRUE(Near(At(0.6f, 0.5f), {255, 255, 0})) << "new colour not shown";
  EXPECT_EQ(renderer->staticPieces(), 41u);

  // A new texture on the same material shows too: yellow tinted by a cyan picture is green.
  auto tex = std::make_shared<Texture>();
  tex->width = tex->height = 1;
  tex->rgba = {0, 255, 255, 255};
  right->GetComponent<MeshRenderer>()->material().texture = tex;
  Render();
  EXPECT_TRUE(Near(At(0.6f, 0.5f), {0, 255, 0})) << "new texture not shown";

  left->SetActive(true);
  left->transform().SetPosition(Vector3(-1.2f, 1.5f, 5));
  Render();
  EXPECT_TRUE(Near(At(0.4f, 0.35f), {255, 0, 0})) << "moved piece not where it went";
  EXPECT_TRUE(Near(At(0.4f, 0.65f), {0, 0, 255}));

  // A fading piece leaves its batch while see-through, and is blended.
  auto& m = left->GetComponent<MeshRenderer>()->material();
  m.color = Color(1, 0, 0, 0.5f);
  Render();
  EXPECT_TRUE(Near(At(0.4f, 0.35f), {128, 0, 128}, 8));
  GameObject::DestroyImmediate(left);
  Render();
  EXPECT_TRUE(Near(At(0.4f, 0.35f), {0, 0, 255}));
}

// The sky's gradient fills what nothing covers; with fog on, its horizon takes the fog colour.
TEST_F(OffscreenTest, SkyGradientAndFoggedHorizon) {
  Camera* cam = nullptr;
  Load([&](Scene& s) {
    auto sky = std::make_shared<Skybox>();
    sky->top = Color(0, 0, 1);
    sky->horizon = Color(1, 0, 0);
    sky->bottom = Color(0, 1, 0);
    s.renderSettings.skybox = sky;
    s.renderSettings.fogColor = kFog;
    cam = AddCamera();
    cam->clearFlags = CameraClear::Skybox;
  });
  struct Case {
    float pitch;
    bool fog;
    Rgb want;
  } cases[] = {{-90, false, {0, 0, 255}},
               {90, false, {0, 255, 0}},
               {0, false, {255, 0, 0}},
               {0, true, ToRgb(kFog.r, kFog.g, kFog.b)}};
  for (const Case& c : cases) {
    SceneManager::ActiveScene().renderSettings.fog = c.fog;
    cam->transform().SetEulerAngles(Vector3(c.pitch, 0, 0));
    Render();
    EXPECT_TRUE(Near(At(0.5f, 0.5f), c.want, 10)) << "pitch " << c.pitch << " fog " << c.fog;
  }
}

// Sprites: drawing groups in order ("TopItems" over "Items" whatever the distance); a half
// transparent mesh blends with what is behind it.
TEST_F(OffscreenTest, SpritesInDrawingGroupsAndBlending) {
  Load([](Scene&) {
    auto addSprite = [](const char* group, float z, const Color& c, float x) {
      GameObject* g = GameObject::Create(group);
      g->transform().SetPosition(Vector3(x, 0, z));
      auto* s = g->AddComponent<SpriteRenderer>();
      s->sprite = std::make_shared<Sprite>();
      s->color = c;
      s->sortingLayer = group;
      s->size = Vector2(1, 1);
    };
    addSprite("Items", 3, Color(1, 0, 0), -1.0f);
    addSprite("TopItems", 4, Color(0, 0, 1), -1.0f);
    AddBox({"Glass", {1.2f, 0, 4}, {1.2f, 1.2f, 0.2f}, Color(1, 1, 1, 0.5f), true});
    AddCamera();
  });
  Render();
  EXPECT_TRUE(Near(At(0.34f, 0.5f), {0, 0, 255})) << "TopItems not drawn over Items";
  EXPECT_TRUE(Near(At(0.68f, 0.5f), {128, 128, 128}, 8)) << "half transparent glass";
}

// A second camera draws into a render texture (the minimap) from above, orthographically; a
// camera with a viewport rect draws only its part of the window; a disabled camera nothing.
TEST_F(OffscreenTest, RenderTextureViewportAndCameraSwitch) {
  auto rt = std::make_shared<RenderTexture>(64, 64);
  Camera *mini = nullptr, *main = nullptr;
  Load([&](Scene&) {
    AddBox({"Red", {0, 0, 0}, {4, 0.2f, 4}, Color(1, 0, 0), true});
    AddBox({"Ahead", {0, 0, 5}, {20, 20, 0.2f}, Color(0, 1, 0), true});
    mini = AddCamera(Vector3(0, 10, 0), Vector3(90, 0, 0));
    mini->orthographic = true;
    mini->orthographicSize = 1.0f;
    mini->targetTexture = rt;
    mini->backgroundColor = Color(0, 0, 1);
    main = AddCamera(Vector3(0, 0, 0));
    main->viewportRect = Vector4(0, 0, 0.5f, 1);
  });
  Render();
  EXPECT_TRUE(Near(At(0.25f, 0.5f), {0, 255, 0})) << "left half: the main camera";
  EXPECT_TRUE(Near(At(0.75f, 0.5f), {0, 0, 0})) << "right half: outside every viewport";
  std::vector<uint8_t> tex(64 * 64 * 4);
  glBindTexture(GL_TEXTURE_2D, renderer->TextureName(rt.get()));
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, tex.data());
  const uint8_t* c = &tex[(32 * 64 + 32) * 4];
  EXPECT_TRUE(Near({c[0], c[1], c[2]}, {255, 0, 0})) << "the minimap sees the red floor from above";

  main->SetEnabled(false);
  Render();
  EXPECT_TRUE(Near(At(0.25f, 0.5f), {0, 0, 0})) << "disabled camera still drew";
}

// Every quality level renders the room; the presets scale resolution and lights.
TEST_F(OffscreenTest, EveryQualityLevelRendersTheDemoRoom) {
  Load([](Scene& s) { BuildDemoRoom(s); });
  for (int level = 0; level < QualitySettings::kLevels; ++level) {
    QualitySettings::SetQualityLevel(level);
    Render();
    // The floor in the lower middle is lit stone, not the black of an empty frame.
    Rgb floor = At(0.5f, 0.9f);
    EXPECT_GT(floor.r + floor.g + floor.b, 60) << "level " << level;
  }
  // The multisampled path (off on software rasterisers unless asked for).
  renderer->SetMultisampleOnSoftware(true);
  QualitySettings::SetQualityLevel(5);
  Render();
  Rgb floor = At(0.5f, 0.9f);
  EXPECT_GT(floor.r + floor.g + floor.b, 60) << "multisampled";
  QualitySettings::SetQualityLevel(3);
  EXPECT_LT(QualityPresetFor(0).renderScale, QualityPresetFor(5).renderScale);
  EXPECT_LT(QualityPresetFor(0).pointLights, QualityPresetFor(5).pointLights);
}

// A world-space canvas (a monster's health bar) is drawn in the scene, facing the camera, with
// its slider filled to the value; walls in front of it hide it.
TEST_F(OffscreenTest, WorldSpaceHealthBarFillsToItsValue) {
  ui::Slider* bar = nullptr;
  GameObject* wall = nullptr;
  GameObject* holder = nullptr;
  Load([&](Scene&) {
    holder = GameObject::Create("Monster");
    holder->transform().SetPosition(Vector3(0, 0, 5));
    holder->transform().SetEulerAngles(Vector3(0, 70, 0));  // turned away: the bar still faces us
    ui::Canvas* canvas = ui::CreateCanvas("Canvas", &holder->transform());
    canvas->renderMode = ui::RenderMode::WorldSpace;
    canvas->referenceResolution = Vector2(200, 50);
    canvas->worldSize = Vector2(4, 1);
    bar = ui::AddSlider(&canvas->gameObject(), "Slider", {ui::Anchor::Stretch, {0, 0}, {0, 0}}, 0, 80, 40);
    bar->trackColor = Color(0, 0, 1);
    bar->fillColor = Color(1, 0, 0);
    bar->showHandle = false;
    wall = AddBox({"Wall", {0, 0, 3}, {20, 20, 0.2f}, Color(0, 1, 0), true});
    wall->SetActive(false);
    AddCamera();
  });
  Render();
  // The bar spans x in -2..2 at z = 5: a third of the picture's width either side of the middle.
  EXPECT_TRUE(Near(At(0.40f, 0.5f), {255, 0, 0})) << "filled half";
  EXPECT_TRUE(Near(At(0.60f, 0.5f), {0, 0, 255})) << "empty half";
  EXPECT_TRUE(Near(At(0.5f, 0.3f), {0, 0, 0})) << "above the bar";
  bar->SetValue(80);
  Render();
  EXPECT_TRUE(Near(At(0.60f, 0.5f), {255, 0, 0})) << "full bar";
  wall->SetActive(true);
  Render();
  EXPECT_TRUE(Near(At(0.45f, 0.5f), {0, 255, 0})) << "a wall in front hides the bar";
  // At arm's length from the eye it fades, and closer still it is not drawn over the view.
  wall->SetActive(false);
  holder->transform().SetPosition(Vector3(0, 0, 3));
  Render();
  const Rgb faded = At(0.45f, 0.5f);  // the filled half
  EXPECT_GT(faded.r, 40);
  EXPECT_LT(faded.r, 215) << "partly faded at 3 units";
  holder->transform().SetPosition(Vector3(0, 0, 1.2f));
  Render();
  EXPECT_TRUE(Near(At(0.5f, 0.5f), {0, 0, 0})) << "gone at 1.2 units";
}

// The editor's grid overlay: lines between the cells, where the cells' edges are; switched off,
// nothing.
TEST_F(OffscreenTest, GridOverlayDrawsCellEdges) {
  GridOverlay* grid = nullptr;
  Load([&](Scene&) {
    GameObject* g = GameObject::Create("Grid");
    g->transform().SetPosition(Vector3(0, 0, 5));
    grid = g->AddComponent<GridOverlay>();
    grid->width = 1;
    grid->height = 1;
    grid->cellSize = 4.0f;  // one cell centred on the view: edges at x, y = ±2
    grid->color = Color(1, 1, 1, 1);
    AddCamera();
  });
  // Bright pixels along the middle row: the left and right edges, nothing between them.
  auto litColumns = [&] {
    std::vector<int> cols;
    for (int x = 0; x < kW; ++x) {
      Rgb p = At((x + 0.5f) / kW, 0.5f);
      if (p.r > 128) cols.push_back(x);
    }
    return cols;
  };
  Render();
  std::vector<int> cols = litColumns();
  // x = ±2 at z = 5: ndc ±2 / (5 · tan 30° · 16/9) = ±0.39, columns 97.6 and 222.4.
  ASSERT_FALSE(cols.empty());
  EXPECT_NEAR(cols.front(), 97.5, 2.0);
  EXPECT_NEAR(cols.back(), 222.5, 2.0);
  for (int c : cols) EXPECT_TRUE(std::abs(c - 97.5) <= 2.0 || std::abs(c - 222.5) <= 2.0) << c;
  grid->SetEnabled(false);
  Render();
  EXPECT_TRUE(litColumns().empty());
}
