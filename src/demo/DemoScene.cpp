#include "demo/DemoScene.h"

#include <cmath>
#include <cstdio>
#include <random>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Application.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/FileDialog.h"
#include "engine/ui/UI.h"

namespace ck {

std::shared_ptr<Mesh> MakeBox(const Vector3& size, const Color& color, float uvScale) {
  auto m = std::make_shared<Mesh>();
  Vector3 h = size * 0.5f;
  const Vector3 normals[6] = {{0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};
  const Vector3 tangents[6] = {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}, {1, 0, 0}};
  for (int f = 0; f < 6; ++f) {
    Vector3 n = normals[f], u = tangents[f], v = glm::cross(u, n);
    Vector3 c = n * h;
    Vector3 uh = u * h, vh = v * h;
    float ul = glm::length(uh) * 2.0f * uvScale, vl = glm::length(vh) * 2.0f * uvScale;
    uint32_t base = static_cast<uint32_t>(m->positions.size());
    // Clockwise seen from outside: -u-v, -u+v, +u+v, +u-v.
    m->positions.insert(m->positions.end(), {c - uh - vh, c - uh + vh, c + uh + vh, c + uh - vh});
    m->uvs.insert(m->uvs.end(), {{0, 0}, {0, vl}, {ul, vl}, {ul, 0}});
    for (int k = 0; k < 4; ++k) {
      m->normals.push_back(n);
      m->colors.push_back(color);
    }
    m->indices.insert(m->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<Texture> MakeStoneTexture(int size, uint32_t seed) {
  auto t = std::make_shared<Texture>();
  t->width = t->height = size;
  t->rgba.resize(static_cast<size_t>(size) * size * 4);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> uni(0.0f, 1.0f);
  const int grid = 8;
  std::vector<float> lattice(grid * grid);
  for (float& v : lattice) v = uni(rng);
  auto noise = [&](float x, float y) {
    int xi = static_cast<int>(std::floor(x)), yi = static_cast<int>(std::floor(y));
    float fx = x - xi, fy = y - yi;
    auto L = [&](int a, int b) { return lattice[((a % grid + grid) % grid) * grid + ((b % grid + grid) % grid)]; };
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    return Lerp(Lerp(L(xi, yi), L(xi + 1, yi), sx), Lerp(L(xi, yi + 1), L(xi + 1, yi + 1), sx), sy);
  };
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float u = static_cast<float>(x) / size, v = static_cast<float>(y) / size;
      float n = 0.55f * noise(u * grid, v * grid) + 0.3f * noise(u * grid * 2 + 3, v * grid * 2 + 7) +
                0.15f * noise(u * grid * 4 + 1, v * grid * 4 + 5);
      // Mortar lines between blocks, offset every other row.
      int row = y * 4 / size;
      float bx = std::fmod(u * 2.0f + (row % 2) * 0.5f, 1.0f), by = std::fmod(v * 4.0f, 1.0f);
      bool mortar = bx < 0.03f || by < 0.05f;
      float g = mortar ? 0.45f : 0.75f + 0.3f * n;
      uint8_t* p = &t->rgba[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = static_cast<uint8_t>(std::min(255.0f, g * 235));
      p[1] = static_cast<uint8_t>(std::min(255.0f, g * 225));
      p[2] = static_cast<uint8_t>(std::min(255.0f, g * 210));
      p[3] = 255;
    }
  return t;
}

std::shared_ptr<AudioClip> MakeClickClip() {
  auto c = std::make_shared<AudioClip>();
  c->name = "DemoClick";
  c->sampleRate = 44100;
  c->channels = 1;
  int n = c->sampleRate * 12 / 100;
  c->samples.resize(static_cast<size_t>(n));
  uint32_t noise = 12345;
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / c->sampleRate;
    noise = noise * 1664525u + 1013904223u;
    float white = static_cast<float>(noise >> 9) / static_cast<float>(1u << 23) * 2.0f - 1.0f;
    float tone = std::sin(2 * kPi * 880.0f * t) * 0.6f + std::sin(2 * kPi * 1320.0f * t) * 0.25f;
    float env = std::exp(-t * 38.0f);
    float s = (tone + white * 0.25f * std::exp(-t * 120.0f)) * env;
    c->samples[i] = static_cast<int16_t>(Clamp(s, -1.0f, 1.0f) * 24000.0f);
  }
  return c;
}

std::shared_ptr<AudioClip> MakeDroneClip() {
  auto c = std::make_shared<AudioClip>();
  c->name = "DemoDrone";
  c->sampleRate = 22050;
  c->channels = 1;
  int n = c->sampleRate * 4;  // four seconds, whole periods of every partial so it loops cleanly
  c->samples.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / c->sampleRate;
    float swell = 0.6f + 0.4f * std::sin(2 * kPi * 0.25f * t);
    float s = 0.30f * std::sin(2 * kPi * 55.0f * t) + 0.18f * std::sin(2 * kPi * 82.5f * t) +
              0.10f * std::sin(2 * kPi * 110.0f * t + std::sin(2 * kPi * 0.5f * t));
    c->samples[i] = static_cast<int16_t>(Clamp(s * swell, -1.0f, 1.0f) * 12000.0f);
  }
  return c;
}

namespace {

GameObject* Piece(const std::string& name, const std::shared_ptr<Mesh>& mesh, const std::shared_ptr<Material>& mat,
                  const Vector3& pos, bool isStatic = true) {
  GameObject* g = GameObject::Create(name);
  g->transform().SetPosition(pos);
  g->isStatic = isStatic;
  auto* r = g->AddComponent<MeshRenderer>();
  r->mesh = mesh;
  r->sharedMaterial = mat;
  return g;
}

std::shared_ptr<Material> Mat(const Color& c, std::shared_ptr<Texture> tex = nullptr) {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->texture = std::move(tex);
  return m;
}

// A candle flame's light: a wandering flicker of intensity and a small sway.
class CandleFlicker : public Behaviour {
 public:
  float baseIntensity = 1.6f;
  void Start() override {
    light_ = gameObject().GetComponent<Light>();
    home_ = transform().localPosition();
  }
  void Update() override {
    if (!light_) return;
    float t = static_cast<float>(Time::time);
    float f = 0.85f + 0.08f * std::sin(t * 13.0f) + 0.05f * std::sin(t * 23.7f + 1.3f) + 0.04f * std::sin(t * 41.0f);
    light_->intensity = baseIntensity * f;
    transform().SetLocalPosition(home_ + Vector3(0.03f * std::sin(t * 7.1f), 0.02f * std::sin(t * 11.3f), 0));
  }

 private:
  Light* light_ = nullptr;
  Vector3 home_{0};
};

// Fades its piece in from nothing, then keeps it turning.
class FadeInSpin : public Behaviour {
 public:
  float fadeSeconds = 3.0f;
  void Start() override { renderer_ = gameObject().GetComponent<MeshRenderer>(); }
  void Update() override {
    elapsed_ += Time::deltaTime;
    if (renderer_) {
      Material& m = renderer_->material();
      float a = Clamp01(elapsed_ / fadeSeconds);
      m.color.a = a;
      m.transparent = a < 1.0f;
    }
    transform().Rotate(Vector3(0, 40.0f * Time::deltaTime, 0));
    transform().SetLocalPosition(Vector3(0, 1.3f + 0.15f * std::sin(elapsed_ * 1.7f), 2.0f));
  }

 private:
  MeshRenderer* renderer_ = nullptr;
  float elapsed_ = 0.0f;
};

class Bob : public Behaviour {
 public:
  float phase = 0.0f;
  void Start() override { home_ = transform().localPosition(); }
  void Update() override {
    float t = static_cast<float>(Time::time) + phase;
    transform().SetLocalPosition(home_ + Vector3(0, 0.2f * std::sin(t * 2.0f), 0));
  }

 private:
  Vector3 home_{0};
};

// First-person look: the arrow keys turn and tilt; dragging with the right mouse button (or the
// left one outside the panel) turns with the mouse; "m" locks the pointer for free mouse look.
class DemoCamera : public Behaviour {
 public:
  float yaw = 0.0f, pitch = 8.0f;
  void Update() override {
    float dt = Time::deltaTime;
    yaw += (Input::GetKey("right") - Input::GetKey("left")) * 90.0f * dt;
    pitch += (Input::GetKey("down") - Input::GetKey("up")) * 60.0f * dt;
    if (Input::GetKeyDown("m")) Input::SetCursorLocked(!Input::cursorLocked());
    if (Input::GetKeyDown("escape")) Input::SetCursorLocked(false);
    if (Input::cursorLocked() || Input::GetMouseButton(1)) {
      Vector2 d = Input::mouseDelta();
      yaw += d.x * 0.15f;
      pitch -= d.y * 0.15f;
    }
    pitch = Clamp(pitch, -80.0f, 80.0f);
    transform().SetLocalEulerAngles(Vector3(pitch, yaw, 0));
  }
};

// Plays the click on the space bar and whenever the panel asks.
class ClickSound : public Behaviour {
 public:
  void Update() override {
    if (Input::GetKeyDown("space")) Play();
  }
  void Play(float volume = 1.0f) {
    if (auto* s = gameObject().GetComponent<AudioSource>()) s->PlayOneShot(clip_, volume);
  }
  std::shared_ptr<AudioClip> clip_ = MakeClickClip();
};

// Prints what the engine receives, one line per event, for the end-to-end input tests.
class InputEcho : public Behaviour {
 public:
  void Start() override {
    Input::RequestKeyboard(true);  // typed text too
  }
  void OnApplicationPause(bool paused) override { Print("paused %d", paused ? 1 : 0); }
  void Update() override {
    // The window loop starts text entry after the frame that asked for it; "ready" waits for
    // that, or a key typed at once would come without its text.
    if (framesSeen_ < 3 && ++framesSeen_ == 3) {
      std::printf("ready\n");
      std::fflush(stdout);
    }
    static const char* keys[] = {
        "a",  "b",    "c",    "d",     "e",     "f",      "g",      "h",          "i",         "j",   "k",  "l",
        "m",  "n",    "o",    "p",     "q",     "r",      "s",      "t",          "u",         "v",   "w",  "x",
        "y",  "z",    "0",    "1",     "2",     "3",      "4",      "5",          "6",         "7",   "8",  "9",
        "up", "down", "left", "right", "space", "return", "escape", "left shift", "left ctrl", "tab", "f2", "f3"};
    for (const char* k : keys) {
      if (Input::GetKeyDown(k)) Print("key down %s", k);
      if (Input::GetKeyUp(k)) Print("key up %s", k);
    }
    for (int b = 0; b < 3; ++b) {
      Vector2 p = Input::mousePosition();
      if (Input::GetMouseButtonDown(b))
        Print("mouse down %d %.0f %.0f", b, p.x, static_cast<float>(Input::screenHeight()) - p.y);
      if (Input::GetMouseButtonUp(b))
        Print("mouse up %d %.0f %.0f", b, p.x, static_cast<float>(Input::screenHeight()) - p.y);
    }
    if (!Input::inputString().empty()) Print("text %s", Input::inputString().c_str());
    // F2 and F3: the file dialog's save and open panels; the answer is printed.
    auto answer = [this](const std::string& path) { Print("dialog %s", path.c_str()); };
    if (Input::GetKeyDown("f2")) Application::fileDialog().ShowSave("Level", "lvl", answer);
    if (Input::GetKeyDown("f3")) Application::fileDialog().ShowOpen("lvl", answer);
  }

 private:
  int framesSeen_ = 0;
  template <typename... A>
  void Print(const char* fmt, A... a) {
    std::printf(fmt, a...);
    std::printf("\n");
    std::fflush(stdout);
  }
};

void Sky(Scene& scene) {
  auto sky = std::make_shared<Skybox>();
  sky->name = "Dusk";
  sky->top = Color(0.08f, 0.10f, 0.25f);
  sky->horizon = Color(0.55f, 0.42f, 0.45f);
  sky->bottom = Color(0.05f, 0.04f, 0.05f);
  scene.renderSettings.skybox = sky;
  scene.renderSettings.fog = true;
  scene.renderSettings.fogColor = Color(0.32f, 0.28f, 0.34f);
  scene.renderSettings.ambientLight = Color(0.16f, 0.15f, 0.2f);
}

GameObject* Moon() {
  GameObject* g = GameObject::Create("Moon");
  g->transform().SetEulerAngles(Vector3(50, -30, 0));
  auto* l = g->AddComponent<Light>();
  l->type = LightType::Directional;
  l->color = Color(0.55f, 0.6f, 0.85f);
  l->intensity = 0.5f;
  return g;
}

GameObject* Candle(const Vector3& pos, float intensity, std::shared_ptr<Material> wax, std::shared_ptr<Mesh> waxMesh,
                   std::shared_ptr<Mesh> flameMesh) {
  GameObject* candle = Piece("Candle", waxMesh, wax, pos, false);
  auto flameMat = Mat(Color(1.0f, 0.75f, 0.3f));
  flameMat->unlit = true;
  flameMat->emission = Color(0.4f, 0.25f, 0.05f, 0);
  GameObject* flame = GameObject::Create("Flame", &candle->transform());
  flame->transform().SetLocalPosition(Vector3(0, 0.32f, 0));
  auto* fr = flame->AddComponent<MeshRenderer>();
  fr->mesh = flameMesh;
  fr->sharedMaterial = flameMat;
  auto* l = flame->AddComponent<Light>();
  l->type = LightType::Point;
  l->color = Color(1.0f, 0.72f, 0.4f);
  l->range = 16.0f;
  l->intensity = intensity;
  flame->AddComponent<CandleFlicker>()->baseIntensity = intensity;
  return candle;
}

std::shared_ptr<Sprite> StarSprite() {
  auto tex = std::make_shared<Texture>();
  const int n = 64;
  tex->width = tex->height = n;
  tex->rgba.resize(n * n * 4);
  tex->repeat = false;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      float u = (x + 0.5f) / n * 2 - 1, v = (y + 0.5f) / n * 2 - 1;
      float r = std::sqrt(u * u + v * v), a = std::atan2(v, u);
      float edge = 0.55f + 0.4f * std::cos(5.0f * a);  // five points
      float alpha = Clamp01((edge - r) * 12.0f);
      uint8_t* p = &tex->rgba[(y * n + x) * 4];
      p[0] = 255;
      p[1] = static_cast<uint8_t>(200 + 55 * (1 - r));
      p[2] = static_cast<uint8_t>(60 + 100 * (1 - r));
      p[3] = static_cast<uint8_t>(alpha * 255);
    }
  auto s = std::make_shared<Sprite>();
  s->name = "Star";
  s->texture = tex;
  return s;
}

// The panel of widgets: a button that clicks and counts, a music volume slider, a toggle for
// the fog and a name field whose text the greeting repeats.
void BuildDemoPanel(ClickSound* click, AudioSource* music) {
  using ui::Anchor;
  ui::Canvas* canvas = ui::CreateCanvas("Canvas");
  GameObject* root = &canvas->gameObject();
  ui::Panel* panel =
      ui::AddPanel(root, "Panel", {Anchor::TopLeft, {24, 24}, {340, 330}}, Color(0.06f, 0.05f, 0.09f, 0.72f));
  GameObject* p = &panel->gameObject();
  ui::Text* title = ui::AddText(p, "Title", "Cinderkeep", {Anchor::Top, {0, 14}, {300, 40}}, 30.0f);
  title->color = Color(1.0f, 0.8f, 0.45f);
  title->bold = true;
  ui::Text* greeting = ui::AddText(p, "Greeting", "Welcome, traveller.", {Anchor::Top, {0, 54}, {300, 30}}, 20.0f);
  greeting->color = Color(0.9f, 0.88f, 0.95f);

  ui::Button* ring = ui::AddButton(p, "RingBell", "Ring the bell", {Anchor::Top, {0, 96}, {300, 48}});
  auto rings = std::make_shared<int>(0);
  ring->onClick.AddListener([click, ring, rings] {
    ++*rings;
    if (click) click->Play();
    if (ui::Text* t = ring->label()) t->text = "Rung " + std::to_string(*rings) + (*rings == 1 ? " time" : " times");
  });

  ui::Text* vol = ui::AddText(p, "MusicLabel", "Music", {Anchor::TopLeft, {20, 162}, {90, 32}}, 20.0f);
  vol->color = Color(0.9f, 0.88f, 0.95f);
  vol->alignment = ui::TextAnchor::MiddleLeft;
  ui::Slider* slider = ui::AddSlider(p, "MusicVolume", {Anchor::TopLeft, {110, 162}, {210, 32}}, 0.0f, 1.0f,
                                     music ? music->volume : 0.5f);
  slider->fillColor = Color(0.95f, 0.55f, 0.2f);
  slider->onValueChanged.AddListener([music](float v) {
    if (music) music->SetVolume(v);
  });

  ui::Toggle* fog = ui::AddToggle(p, "Fog", "Fog", {Anchor::TopLeft, {20, 212}, {300, 32}}, true);
  if (auto* label = fog->gameObject().FindChild("Label"))
    label->GetComponent<ui::Text>()->color = Color(0.9f, 0.88f, 0.95f);
  fog->onValueChanged.AddListener([](bool on) { SceneManager::ActiveScene().renderSettings.fog = on; });

  ui::InputField* name = ui::AddInputField(p, "Name", {Anchor::TopLeft, {20, 262}, {300, 44}}, "Your name");
  name->characterLimit = 20;
  name->onValueChanged.AddListener(
      [greeting](const std::string& t) { greeting->text = t.empty() ? "Welcome, traveller." : "Welcome, " + t + "."; });

  ui::Text* help =
      ui::AddText(root, "Help", "Arrows or right-drag: look   M: mouse look   Space: click   F11: full screen",
                  {Anchor::Bottom, {0, -14}, {1100, 28}}, 18.0f);
  help->color = Color(1, 1, 1, 0.75f);
}

}  // namespace

void BuildDemoRoom(Scene& scene) {
  Sky(scene);
  scene.renderSettings.fogStartDistance = 6.0f;
  scene.renderSettings.fogEndDistance = 55.0f;
  auto stone = MakeStoneTexture(128, 7);
  auto floorMat = Mat(Color(0.85f, 0.8f, 0.75f), stone);
  floorMat->textureScale = Vector2(0.25f, 0.25f);
  auto wallMat = Mat(Color(0.75f, 0.7f, 0.8f), stone);
  wallMat->textureScale = Vector2(0.25f, 0.25f);

  // The room: 20 x 20 units, walls 6 high, a doorway in the far wall opening onto a long hall.
  Piece("Floor", MakeBox(Vector3(20, 0.4f, 20)), floorMat, Vector3(0, -0.2f, 0));
  auto side = MakeBox(Vector3(0.6f, 6, 20));
  Piece("WallLeft", side, wallMat, Vector3(-10.3f, 3, 0));
  Piece("WallRight", side, wallMat, Vector3(10.3f, 3, 0));
  Piece("WallBack", MakeBox(Vector3(21.2f, 6, 0.6f)), wallMat, Vector3(0, 3, -10.3f));
  auto farPart = MakeBox(Vector3(8.6f, 6, 0.6f));
  Piece("WallFarLeft", farPart, wallMat, Vector3(-6.3f, 3, 10.3f));
  Piece("WallFarRight", farPart, wallMat, Vector3(6.3f, 3, 10.3f));
  Piece("Lintel", MakeBox(Vector3(4, 1.6f, 0.6f)), wallMat, Vector3(0, 5.2f, 10.3f));
  Piece("Hall", MakeBox(Vector3(4, 0.4f, 90)), floorMat, Vector3(0, -0.2f, 55.0f));
  auto hallWall = MakeBox(Vector3(0.6f, 4, 90));
  Piece("HallLeft", hallWall, wallMat, Vector3(-2.3f, 2, 55.0f));
  Piece("HallRight", hallWall, wallMat, Vector3(2.3f, 2, 55.0f));

  // A pillar with a plinth, and two crates.
  auto pillarMat = Mat(Color(0.9f, 0.85f, 0.7f), stone);
  pillarMat->textureScale = Vector2(0.5f, 0.5f);
  Piece("Plinth", MakeBox(Vector3(1.8f, 0.5f, 1.8f)), pillarMat, Vector3(4.5f, 0.25f, 3.5f));
  Piece("Pillar", MakeBox(Vector3(1.1f, 6, 1.1f), Color(1, 0.95f, 0.9f)), pillarMat, Vector3(4.5f, 3.0f, 3.5f));
  auto woodMat = Mat(Color(0.65f, 0.42f, 0.22f));
  auto crate = MakeBox(Vector3(1.4f, 1.4f, 1.4f));
  Piece("Crate", crate, woodMat, Vector3(-7.5f, 0.7f, -6.5f));
  GameObject* c2 = Piece("Crate2", crate, woodMat, Vector3(-7.3f, 2.1f, -6.8f));
  c2->transform().SetEulerAngles(Vector3(0, 25, 0));

  // Candles on a table and in the hall.
  Piece("Table", MakeBox(Vector3(2.4f, 1.0f, 1.4f)), woodMat, Vector3(-5, 0.5f, 5));
  auto wax = Mat(Color(0.95f, 0.92f, 0.8f));
  auto waxMesh = MakeBox(Vector3(0.16f, 0.45f, 0.16f));
  auto flameMesh = MakeBox(Vector3(0.09f, 0.16f, 0.09f));
  Candle(Vector3(-5, 1.22f, 5), 2.4f, wax, waxMesh, flameMesh);
  Candle(Vector3(7.5f, 0.22f, -7.5f), 1.8f, wax, waxMesh, flameMesh);
  for (int i = 0; i < 4; ++i)
    Candle(Vector3(i % 2 ? 1.7f : -1.7f, 0.22f, 18.0f + i * 14.0f), 1.4f, wax, waxMesh, flameMesh);

  // The cube that fades in, coloured per corner.
  auto cubeMesh = MakeBox(Vector3(1.2f, 1.2f, 1.2f));
  const Color corners[4] = {{1, 0.3f, 0.2f}, {0.2f, 0.8f, 1}, {1, 0.9f, 0.2f}, {0.6f, 0.3f, 1}};
  for (size_t i = 0; i < cubeMesh->colors.size(); ++i) cubeMesh->colors[i] = corners[i % 4];
  GameObject* cube = Piece("FadingCube", cubeMesh, Mat(Color(1, 1, 1, 0)), Vector3(0, 1.3f, 2.0f), false);
  cube->GetComponent<MeshRenderer>()->material().emission = Color(0.08f, 0.05f, 0.1f, 0);
  cube->AddComponent<FadeInSpin>();

  // Stars floating as billboards.
  auto star = StarSprite();
  for (int i = 0; i < 3; ++i) {
    GameObject* s = GameObject::Create("Star" + std::to_string(i));
    s->transform().SetPosition(Vector3(-3.0f + i * 3.0f, 2.6f, 6.5f));
    auto* sr = s->AddComponent<SpriteRenderer>();
    sr->sprite = star;
    sr->sortingLayer = "Items";
    sr->size = Vector2(0.8f, 0.8f);
    s->AddComponent<Bob>()->phase = i * 1.3f;
  }

  Moon();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition(Vector3(0, 1.7f, -7.5f));
  auto* camera = cam->AddComponent<Camera>();
  camera->farClipPlane = 120.0f;
  camera->fieldOfView = 65.0f;
  cam->AddComponent<DemoCamera>();
  auto* src = cam->AddComponent<AudioSource>();
  src->volume = 0.8f;
  cam->AddComponent<ClickSound>();
  GameObject* music = GameObject::Create("Music");
  auto* ms = music->AddComponent<AudioSource>();
  ms->clip = MakeDroneClip();
  ms->isMusic = true;
  ms->loop = true;
  ms->volume = 0.35f;
  ms->Play();
  BuildDemoPanel(cam->GetComponent<ClickSound>(), ms);
}

void BuildDemoMaze(Scene& scene, int side) {
  Sky(scene);
  scene.renderSettings.fogStartDistance = 10.0f;
  scene.renderSettings.fogEndDistance = 60.0f;
  auto stone = MakeStoneTexture(128, 11);
  auto floorMesh = MakeBox(Vector3(5, 0.4f, 5));
  auto wallMesh = MakeBox(Vector3(5, 5, 5));
  std::shared_ptr<Material> floors[3], walls[3];
  const Color tints[3] = {{0.85f, 0.8f, 0.75f}, {0.7f, 0.75f, 0.9f}, {0.9f, 0.7f, 0.65f}};
  for (int i = 0; i < 3; ++i) {
    floors[i] = Mat(tints[i], stone);
    floors[i]->textureScale = Vector2(0.2f, 0.2f);
    walls[i] = Mat(tints[(i + 1) % 3], stone);
    walls[i]->textureScale = Vector2(0.2f, 0.2f);
  }
  auto wax = Mat(Color(0.95f, 0.92f, 0.8f));
  auto waxMesh = MakeBox(Vector3(0.16f, 0.45f, 0.16f));
  auto flameMesh = MakeBox(Vector3(0.09f, 0.16f, 0.09f));
  std::mt19937 rng(1234);
  GameObject* level = GameObject::Create("Level");
  for (int x = 0; x < side; ++x)
    for (int y = 0; y < side; ++y) {
      Vector3 at(5.0f * x + 2.5f, 0, 2.5f - 5.0f * y);
      int tint = static_cast<int>((x / 6 + y / 6) % 3);
      // Walls on the border and along broken lines every fourth row and column.
      bool wall = x == 0 || y == 0 || x == side - 1 || y == side - 1 || (x % 4 == 0 && (y % 7) != 3) ||
                  (y % 4 == 0 && (x % 5) == 1);
      if (x == 1 || y == 1) wall = x == 0 || y == 0;
      GameObject* cell = GameObject::Create("Cell" + std::to_string(x) + "_" + std::to_string(y), &level->transform());
      cell->transform().SetLocalPosition(at);
      cell->isStatic = true;
      GameObject* f = GameObject::Create("Floor", &cell->transform());
      f->transform().SetLocalPosition(Vector3(0, -0.2f, 0));
      f->isStatic = true;
      auto* fr = f->AddComponent<MeshRenderer>();
      fr->mesh = floorMesh;
      fr->sharedMaterial = floors[tint];
      if (wall) {
        GameObject* w = GameObject::Create("Wall", &cell->transform());
        w->transform().SetLocalPosition(Vector3(0, 2.5f, 0));
        w->isStatic = true;
        auto* wr = w->AddComponent<MeshRenderer>();
        wr->mesh = wallMesh;
        wr->sharedMaterial = walls[tint];
      } else if (x % 6 == 3 && y % 6 == 3) {
        GameObject* c = Candle(at + Vector3(0, 0.22f, 0), 1.5f, wax, waxMesh, flameMesh);
        c->transform().SetParent(&cell->transform());
      }
    }
  (void)rng;
  Moon();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition(Vector3(7.5f, 1.7f, -7.5f));
  cam->transform().SetEulerAngles(Vector3(8, 135, 0));
  auto* camera = cam->AddComponent<Camera>();
  camera->farClipPlane = 120.0f;
  camera->fieldOfView = 65.0f;
}

void RegisterDemoScenes() {
  SceneManager::Register("Demo", [](Scene& s) { BuildDemoRoom(s); });
  SceneManager::Register("InputEcho", [](Scene& s) {
    s.renderSettings.ambientLight = Color(0.5f, 0.5f, 0.5f);
    GameObject* cam = GameObject::Create("Main Camera");
    auto* c = cam->AddComponent<Camera>();
    c->clearFlags = CameraClear::SolidColor;
    c->backgroundColor = Color(0.1f, 0.2f, 0.3f);
    cam->AddComponent<InputEcho>();
    ui::Canvas* canvas = ui::CreateCanvas("Canvas");
    ui::Button* b =
        ui::AddButton(&canvas->gameObject(), "Button", "Press", {ui::Anchor::TopLeft, {100, 100}, {200, 80}});
    b->onClick.AddListener([] {
      std::printf("clicked Button\n");
      std::fflush(stdout);
    });
    ui::InputField* f = ui::AddInputField(&canvas->gameObject(), "Field", {ui::Anchor::TopLeft, {100, 300}, {400, 60}});
    f->onEndEdit.AddListener([](const std::string& text) {
      std::printf("entered %s\n", text.c_str());
      std::fflush(stdout);
    });
  });
}

}  // namespace ck
