/*
 * Gives the menus their shared look: a 3D dungeon corridor behind the screen and styled widgets in
 * front of it. The corridor is assembled from box meshes and generated stone textures, so no asset
 * files are read. Small behaviours animate it from the game clock, flickering the torches and
 * pulsing the key prompt. The functions in the look namespace create a widget through ck::ui and
 * then set its colours, outline and font, returning it so the caller can adjust it further.
 */
#include "game/menus/MenuLook.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Perlin.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

using ck::Color;
using ck::GameObject;
using ck::Vector3;
namespace ui = ck::ui;

namespace {

// An axis-aligned box of the given size centred on the origin, faces wound outward.
std::shared_ptr<ck::Mesh> BoxMesh(Vector3 size) {
  // Every face gets four vertices of its own, 24 in all with 36 indices, because corners shared
  // between faces could not hold a separate flat normal for each.
  auto m = std::make_shared<ck::Mesh>();
  const Vector3 h = size * 0.5f;
  struct Face {
    Vector3 n, u, v;
  };
  // Each face is its normal and two edge directions with u x v = n. That order makes the corners
  // below run counter-clockwise seen from outside; swapping u and v would turn the face inward.
  const Face faces[] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  for (const Face& f : faces) {
    const auto base = static_cast<uint32_t>(m->positions.size());
    // The products work per component. For size (2, 4, 6), h is (1, 2, 3), and the +x face has its
    // centre at (1, 0, 0) with its first corner at (1, -2, 3).
    const Vector3 c = f.n * h;
    const Vector3 u = f.u * h;
    const Vector3 v = f.v * h;
    const Vector3 corners[4] = {c - u - v, c + u - v, c + u + v, c - u + v};
    const ck::Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
      m->positions.push_back(corners[i]);
      m->normals.push_back(f.n);
      m->uvs.push_back(uvs[i]);
    }
    // Two triangles per face, offset by the vertices already stored: the second face has base 4
    // and adds 4, 5, 6 and 4, 6, 7.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m->indices.push_back(base + i);
  }
  m->RecalculateBounds();
  return m;
}

// Grey stone, seamless: mottled noise, and with courses the mortar lines of laid blocks
// (rows of `courses`, two blocks a row, every other row offset by half a block).
std::shared_ptr<ck::Texture> StoneTexture(int courses, uint64_t seed) {
  constexpr int kSize = 128;
  auto tex = std::make_shared<ck::Texture>();
  tex->width = tex->height = kSize;
  tex->rgba.resize(kSize * kSize * 4);
  const ck::PerlinNoise noise(seed);
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      // The noise coordinates run from 0 to 8 across the 128 texels, and the last argument is that
      // same 8, so the pattern meets itself at the edges.
      float v = 0.78f + 0.22f * noise.Fractal(x / 16.0f, y / 16.0f, 4, 2.0f, 0.5f, kSize / 16);
      // With 0 courses the whole step is skipped, which also avoids dividing by zero. Otherwise
      // courses should be an even divisor of 128, or the rows and their offsets do not line up
      // when the texture repeats.
      if (courses > 0) {
        const int rowH = kSize / courses;
        const int row = y / rowH;
        // With 4 courses a row is 32 texels high and a block 64 wide. Upright joints fall at x = 0
        // and 64 in even rows, and at x = 32 and 96 in odd ones.
        const int bx = (x + (row % 2) * kSize / 4) % (kSize / 2);
        const bool mortar = y % rowH < 2 || bx < 2;
        if (mortar) v *= 0.45f;
      }
      // Clamped first, because converting a float outside the range of a byte is undefined.
      const auto b = static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f);
      uint8_t* px = &tex->rgba[(y * kSize + x) * 4];
      px[0] = px[1] = px[2] = b;
      px[3] = 255;
    }
  }
  return tex;
}

// The position is the box's centre in the parent's space, not its base: a block standing on the
// floor needs y at half its height. Each call makes a new mesh, while a texture may be shared.
GameObject* Block(const std::string& name, Vector3 size, Vector3 position, Color colour, ck::Transform* parent,
                  std::shared_ptr<ck::Texture> texture = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform().SetLocalPosition(position);
  auto* r = go->AddComponent<ck::MeshRenderer>();
  r->mesh = BoxMesh(size);
  r->material().color = colour;
  r->material().texture = std::move(texture);
  return go;
}

// A torch flame whose light breathes and flickers, so the stone around it seems alive.
class TorchFlicker : public ck::Behaviour {
 public:
  float baseIntensity = 1.6f;
  float phase = 0.0f;
  void Update() override {
    // The light is looked up on the behaviour's own object, so both must sit on the same one.
    auto* light = gameObject().GetComponent<ck::Light>();
    if (!light) return;
    const float t = static_cast<float>(ck::Time::time) + phase;
    // The three amplitudes add up to 0.22, so the light stays within 78 to 122 percent of its
    // base: about 1.25 to 1.95 for a base of 1.6.
    const float wobble = 0.10f * std::sin(t * 7.3f) + 0.07f * std::sin(t * 13.1f + 1.7f) + 0.05f * std::sin(t * 23.9f);
    light->intensity = baseIntensity * (1.0f + wobble);
  }
  std::string DebugName() const override { return "TorchFlicker"; }
};

// Bracket, flame and core are placed relative to the torch object, so wallPoint moves them
// together. The phase shifts this torch's flicker in time, so that neighbours do not waver in
// step.
void Torch(Vector3 wallPoint, float phase, ck::Transform* parent) {
  GameObject* torch = GameObject::Create("Torch", parent);
  torch->transform().SetLocalPosition(wallPoint);
  Block("Bracket", {0.12f, 0.5f, 0.12f}, {0, 0, 0}, Color(0.22f, 0.16f, 0.1f), &torch->transform());
  GameObject* flame =
      Block("Flame", {0.14f, 0.22f, 0.14f}, {0, 0.34f, 0}, Color(1.0f, 0.5f, 0.12f), &torch->transform());
  // Unlit, so the flame shows its own full colour instead of being shaded by the lights around it.
  flame->GetComponent<ck::MeshRenderer>()->material().unlit = true;
  Block("Core", {0.07f, 0.12f, 0.07f}, {0, 0.3f, 0.05f}, Color(1.0f, 0.85f, 0.4f), &torch->transform())
      ->GetComponent<ck::MeshRenderer>()
      ->material()
      .unlit = true;
  auto* light = flame->AddComponent<ck::Light>();
  light->type = ck::LightType::Point;
  light->color = Color(1.0f, 0.62f, 0.3f);
  light->range = 9.0f;
  // Holds only until the first flicker update, which computes the intensity from baseIntensity; a
  // lasting change has to be made there.
  light->intensity = 1.6f;
  flame->AddComponent<TorchFlicker>()->phase = phase;
}

// A short dungeon corridor seen from its mouth: flagstones, stone walls with pillars and
// torches, and darkness swallowing the far end.
void BuildDungeonBackdrop(ck::Scene& scene, Color torchTint) {
  scene.renderSettings.fog = true;
  // Fog and camera background share one colour, so stone that fades out merges with the empty
  // space behind it. Change both together, or the end of the corridor shows as an outline.
  scene.renderSettings.fogColor = Color(0.02f, 0.015f, 0.02f);
  scene.renderSettings.fogStartDistance = 6.0f;
  scene.renderSettings.fogEndDistance = 34.0f;
  scene.renderSettings.ambientLight = Color(0.05f, 0.045f, 0.06f);

  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform().SetLocalPosition({0, 1.7f, 3.0f});
  cam->transform().SetLocalEulerAngles({6.0f, 180.0f, 0.0f});  // looking down the corridor (-z)
  auto* camera = cam->AddComponent<ck::Camera>();
  camera->clearFlags = ck::CameraClear::SolidColor;
  camera->backgroundColor = Color(0.02f, 0.015f, 0.02f);
  camera->fieldOfView = 60.0f;
  camera->farClipPlane = 60.0f;

  // Coursed stone is for the walls; the plain mottled one serves floor, ceiling and pillars. Each
  // texture is made once and shared by all its blocks.
  const auto blocks = StoneTexture(4, 7);
  const auto flags = StoneTexture(0, 11);
  GameObject* hall = GameObject::Create("Backdrop");
  ck::Transform* h = &hall->transform();
  const float length = 40.0f;
  const float halfWidth = 3.0f;
  // Flagstones in two shades, so the floor reads as stone and not as a sheet.
  for (int i = 0; i < 16; ++i) {
    for (int side = 0; side < 2; ++side) {
      const float shade = ((i + side) % 2 == 0) ? 0.30f : 0.25f;
      // Slabs are slightly smaller than their spacing, 2.45 on a step of 2.5 and 2.95 on a step of
      // 3, which leaves joints of 0.05. The centre at -0.1 puts their top at y = 0.
      Block("Flagstone", {2.95f, 0.2f, 2.45f}, {side == 0 ? -1.5f : 1.5f, -0.1f, 1.5f - i * 2.5f},
            Color(shade, shade * 0.93f, shade * 0.9f), h, flags);
    }
  }
  // Walls and ceiling in short pieces, each lit by the torches near it.
  for (int i = 0; i < 16; ++i) {
    // Sixteen pieces of 2.5 cover the corridor's 40 units, with centres from z = 1.5 to -36.
    const float z = 1.5f - i * 2.5f;
    Block("Ceiling", {2 * halfWidth, 0.3f, 2.5f}, {0, 4.3f, z}, Color(0.16f, 0.15f, 0.15f), h, flags);
    for (int side = -1; side <= 1; side += 2) {
      const float shade = (i % 3 == 1) ? 0.31f : 0.36f;
      // The extra 0.25 is half the wall's thickness, so its inner face lies exactly at x = 3 or
      // -3. Its top at 4.3 reaches into the ceiling, whose underside is at 4.15, leaving no gap.
      Block("Wall", {0.5f, 4.3f, 2.5f}, {side * (halfWidth + 0.25f), 2.15f, z},
            Color(shade, shade * 0.92f, shade * 0.86f), h, blocks);
    }
  }
  for (int side = -1; side <= 1; side += 2) {
    for (int i = 0; i < 7; ++i) {
      // Pillars stand 5.5 apart from z = -1 to -34. Those with an even index get a torch 2.7
      // further in, about midway to the next pillar: four on each side.
      const float z = -1.0f - i * 5.5f;
      Block("Pillar", {0.6f, 4.2f, 0.6f}, {side * (halfWidth - 0.2f), 2.1f, z}, Color(0.4f, 0.37f, 0.34f), h, flags);
      if (i % 2 == 0)
        Torch({side * (halfWidth - 0.45f), 2.2f, z - 2.7f}, static_cast<float>(i) * 1.3f + (side > 0 ? 0.6f : 0.0f), h);
    }
  }
  // A door far away, lit from below by a warmer glow.
  Block("FarDoor", {2.2f, 3.2f, 0.3f}, {0, 1.6f, -length + 3.2f}, Color(0.28f, 0.17f, 0.09f), h);
  GameObject* glow = GameObject::Create("DoorGlow", h);
  glow->transform().SetLocalPosition({0, 0.5f, -length + 4.2f});
  auto* light = glow->AddComponent<ck::Light>();
  // The caller's tint colours only this glow; the torches keep their own fixed orange.
  light->color = torchTint;
  light->range = 7.0f;
  light->intensity = 1.2f;
}

// A line of text that slowly breathes in and out, to invite a key press.
class PulseText : public ck::Behaviour {
 public:
  void Update() override {
    auto* text = gameObject().GetComponent<ck::ui::Text>();
    if (!text) return;
    const float t = static_cast<float>(ck::Time::time);
    // Alpha swings between 0.55 and 1 about every 2.1 seconds, so the text never disappears. It is
    // overwritten each frame, while the other colour channels stay as set.
    text->color.a = 0.55f + 0.45f * (0.5f + 0.5f * std::sin(t * 3.0f));
  }
  std::string DebugName() const override { return "PulseText"; }
};

}  // namespace

namespace look {

// Replaces the scene's fog and ambient settings and creates the main camera, so a screen that uses
// it needs no camera of its own.
void Backdrop(ck::Scene& scene, Color torchTint) { BuildDungeonBackdrop(scene, torchTint); }

ui::Canvas* ScreenCanvas(const std::string& name) {
  ui::Canvas* c = ui::CreateCanvas(name);
  // Lets keys and pad move between the controls. The title and end screens have none to select and
  // create a plain canvas instead.
  c->navigation = true;
  return c;
}

ui::Text* Heading(GameObject* parent, const std::string& name, const std::string& text, float y, float size,
                  Color colour) {
  // The shadow's offset grows with the font but never drops below 2: size 110 gives 4.4, while
  // size 40 would give 1.6 and is raised to 2.
  const float drop = std::max(2.0f, size * 0.04f);
  auto* shadow =
      ui::AddText(parent, name + "Shadow", text, {ui::Anchor::Top, {drop, y + drop}, {1200, size * 1.4f}}, size);
  shadow->color = Color(0, 0, 0, 0.75f);
  shadow->bold = true;
  auto* t = ui::AddText(parent, name, text, {ui::Anchor::Top, {0, y}, {1200, size * 1.4f}}, size);
  t->color = colour;
  t->bold = true;
  // Only the coloured text is returned. The shadow is a separate widget with its own copy of the
  // words, so changing the text later does not change the shadow.
  return t;
}

ui::Text* PressSpace(GameObject* parent) {
  auto* t = ui::AddText(parent, "PressSpace", "Press space", {ui::Anchor::Bottom, {0, -90}, {600, 50}}, 34);
  t->color = kBone;
  // The pulse acts on the text of its own object, so it is added there and not to the parent.
  t->gameObject().AddComponent<PulseText>();
  return t;
}

ui::Text* Words(GameObject* parent, const std::string& name, const std::string& text, const ui::Layout& layout,
                float size, Color colour, ui::TextAnchor align) {
  auto* t = ui::AddText(parent, name, text, layout, size);
  t->color = colour;
  t->alignment = align;
  return t;
}

GameObject* Plate(GameObject* parent, const std::string& name, const ui::Layout& layout) {
  GameObject* g = ui::CreateWidget(name, parent, layout);
  auto* im = g->AddComponent<ui::Image>();
  im->color = kPanelFill;
  im->cornerRadius = 14;
  im->outlineColor = kEdge;
  im->outlineWidth = 1.5f;
  return g;
}

GameObject* DialogBox(GameObject* parent, const std::string& name, const ui::Layout& layout) {
  GameObject* g = Plate(parent, name, layout);
  // Recolours the plate just made; the corner radius of 14 stays as Plate set it.
  if (auto* im = g->GetComponent<ui::Image>()) {
    im->color = Color(0.09f, 0.06f, 0.05f, 0.98f);
    im->outlineColor = kEmber;
    im->outlineWidth = 2.0f;
  }
  return g;
}

void StyleButton(ui::Button& b, float fontSize) {
  // Image and label are each checked, so a button without one of them still gets the rest of the
  // style.
  if (auto* im = b.gameObject().GetComponent<ui::Image>()) {
    im->color = kPlate;
    im->cornerRadius = 9;
    im->outlineColor = kEdge;
    im->outlineWidth = 1.5f;
  }
  // The plate is dark: under the pointer or the keys it warms up, pressed it darkens.
  b.colors.normal = Color(1, 1, 1, 1);
  b.colors.highlighted = Color(2.1f, 1.55f, 1.15f, 1);
  b.colors.pressed = Color(3.2f, 2.1f, 1.2f, 1);
  b.colors.disabled = Color(0.75f, 0.75f, 0.75f, 0.45f);
  if (ui::Text* l = b.label()) {
    l->color = kBone;
    l->bold = true;
    l->fontSize = fontSize;
  }
}

ui::Button* Button(GameObject* parent, const std::string& name, const std::string& label, const ui::Layout& layout,
                   float fontSize) {
  ui::Button* b = ui::AddButton(parent, name, label, layout);
  StyleButton(*b, fontSize);
  return b;
}

ui::Toggle* Check(GameObject* parent, const std::string& name, const std::string& label, const ui::Layout& layout,
                  bool on) {
  ui::Toggle* t = ui::AddToggle(parent, name, label, layout, on);
  // The graphic is held by a general type; the cast gives null for a missing one or another kind,
  // and its styling is then skipped.
  if (auto* bg = dynamic_cast<ui::Image*>(t->targetGraphic.get())) {
    bg->color = kPlate;
    bg->cornerRadius = 6;
    bg->outlineColor = kEdge;
    bg->outlineWidth = 1.5f;
  }
  if (auto* mark = dynamic_cast<ui::Image*>(t->graphic.get())) {
    mark->color = kEmber;
    mark->cornerRadius = 3;
  }
  t->colors.highlighted = Color(2.1f, 1.55f, 1.15f, 1);
  t->colors.pressed = Color(3.0f, 2.0f, 1.2f, 1);
  // The caption is found by its child name, "Label"; under another name it would keep its default
  // colour and size.
  if (GameObject* l = t->gameObject().FindChild("Label"))
    if (auto* txt = l->GetComponent<ui::Text>()) {
      txt->color = kBone;
      txt->fontSize = 24;
    }
  return t;
}

ui::Slider* Slider(GameObject* parent, const std::string& name, const ui::Layout& layout, float min, float max,
                   float value, bool wholeNumbers) {
  ui::Slider* s = ui::AddSlider(parent, name, layout, min, max, value, wholeNumbers);
  s->trackColor = Color(0.2f, 0.14f, 0.12f, 1);
  s->fillColor = kEmber;
  s->handleColor = kBone;
  // Only the highlight is set; the other state colours stay as AddSlider left them.
  s->colors.highlighted = Color(1.15f, 1.1f, 1.0f, 1);
  return s;
}

ui::InputField* Field(GameObject* parent, const std::string& name, const ui::Layout& layout,
                      const std::string& placeholder) {
  ui::InputField* f = ui::AddInputField(parent, name, layout, placeholder);
  f->fontSize = 30;
  // Here the state colour itself carries the parchment tone, unlike the buttons, which keep a
  // white normal state and put the colour in the image. The dark text depends on this light
  // ground.
  f->colors.normal = kParchment;
  f->colors.highlighted = Color(1, 0.97f, 0.9f, 1);
  f->textColor = Color(0.1f, 0.06f, 0.04f, 1);
  return f;
}

}  // namespace look
