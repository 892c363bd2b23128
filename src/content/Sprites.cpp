// Pictures for the head-up display and the menus (star scores, carried keys, the lock) drawn
// procedurally as small anti-aliased textures; and the marker over the door a carried key opens.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "content/Content.h"
#include "content/Pieces.h"
#include "effects/Guides.h"
#include "engine/scene/Resources.h"

namespace content {
namespace {

struct Canvas {
  int w, h;
  std::vector<Color> px;
  Canvas(int w_, int h_) : w(w_), h(h_), px(static_cast<size_t>(w_ * h_), Color::Clear()) {}
  // Paints colour c where the signed distance d(x, y) (pixels, negative inside) is inside.
  void Shape(const std::function<float(float, float)>& d, const Color& c) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float dist = d(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        float a = ck::Clamp01(0.5f - dist) * c.a;
        if (a <= 0) continue;
        Color& p = px[static_cast<size_t>(y * w + x)];
        float outA = a + p.a * (1 - a);
        if (outA <= 0) continue;
        p = Color((c.r * a + p.r * p.a * (1 - a)) / outA, (c.g * a + p.g * p.a * (1 - a)) / outA,
                  (c.b * a + p.b * p.a * (1 - a)) / outA, outA);
      }
  }
  std::shared_ptr<ck::Texture> ToTexture() const {
    auto t = std::make_shared<ck::Texture>();
    t->width = w;
    t->height = h;
    t->repeat = false;
    t->rgba.resize(px.size() * 4);
    // Row 0 of the texture is the top of the picture.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const Color& c = px[static_cast<size_t>((h - 1 - y) * w + x)];
        size_t i = static_cast<size_t>(y * w + x) * 4;
        t->rgba[i] = static_cast<uint8_t>(std::lround(ck::Clamp01(c.r) * 255));
        t->rgba[i + 1] = static_cast<uint8_t>(std::lround(ck::Clamp01(c.g) * 255));
        t->rgba[i + 2] = static_cast<uint8_t>(std::lround(ck::Clamp01(c.b) * 255));
        t->rgba[i + 3] = static_cast<uint8_t>(std::lround(ck::Clamp01(c.a) * 255));
      }
    return t;
  }
};

// Signed distances (pixels). y grows upward in the picture's own coordinates.
float Circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
float Ring(float x, float y, float cx, float cy, float r, float t) { return std::fabs(Circle(x, y, cx, cy, r)) - t; }
float Rect(float x, float y, float x0, float y0, float x1, float y1) {
  float dx = std::max(x0 - x, x - x1), dy = std::max(y0 - y, y - y1);
  return dx > 0 && dy > 0 ? std::hypot(dx, dy) : std::max(dx, dy);
}
float StarDist(float x, float y, float cx, float cy, float R, float r) {
  // Distance to a five-pointed star by its polygon (inside negative).
  float px = x - cx, py = y - cy;
  static const std::array<Vector2, 10> unit = [] {
    std::array<Vector2, 10> u{};
    for (int i = 0; i < 10; ++i) {
      float a = ck::kPi * 0.5f + ck::kPi * static_cast<float>(i) / 5.0f;
      u[static_cast<size_t>(i)] = Vector2(std::cos(a), std::sin(a));
    }
    return u;
  }();
  std::array<Vector2, 10> v{};
  for (size_t i = 0; i < 10; ++i) v[i] = unit[i] * ((i % 2) ? r : R);
  float d = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    Vector2 e = v[j] - v[i], w(px - v[i].x, py - v[i].y);
    float t = ck::Clamp01(glm::dot(w, e) / glm::dot(e, e));
    d = std::min(d, glm::length(w - e * t));
    if (((v[i].y > py) != (v[j].y > py)) && (px < (v[j].x - v[i].x) * (py - v[i].y) / (v[j].y - v[i].y) + v[i].x))
      inside = !inside;
  }
  return inside ? -d : d;
}

std::shared_ptr<ck::Texture> ScorePicture(int filled) {
  Canvas c(192, 64);
  for (int i = 0; i < 3; ++i) {
    float cx = 32.0f + 64.0f * static_cast<float>(i), cy = 31.0f;
    bool on = i < filled;
    c.Shape([&](float x, float y) { return StarDist(x, y, cx, cy, 29, 12.5f); }, Color(0.08f, 0.06f, 0.04f, 0.85f));
    c.Shape([&](float x, float y) { return StarDist(x, y, cx, cy, 25, 10.5f); },
            on ? Color(1.0f, 0.8f, 0.2f, 1) : Color(0.32f, 0.3f, 0.34f, 0.9f));
    if (on)
      c.Shape([&](float x, float y) { return StarDist(x, y, cx - 3, cy + 4, 12, 5); }, Color(1.0f, 0.95f, 0.65f, 0.8f));
  }
  return c.ToTexture();
}

std::shared_ptr<ck::Texture> KeyPicture(const Color& metal, const Color& backing, bool ornate) {
  Canvas c(64, 64);
  if (backing.a > 0) c.Shape([](float x, float y) { return Circle(x, y, 32, 32, 30); }, backing);
  Color dark = metal * 0.55f;
  dark.a = 1;
  auto key = [&](float grow, const Color& col) {
    c.Shape([&](float x, float y) { return Ring(x, y, 19, 40, 10, 4.0f + grow); }, col);
    c.Shape([&](float x, float y) { return Rect(x, y, 26 - grow, 37 - grow, 56 + grow, 43 + grow); }, col);
    c.Shape([&](float x, float y) { return Rect(x, y, 44 - grow, 28 - grow, 49 + grow, 40 + grow); }, col);
    c.Shape([&](float x, float y) { return Rect(x, y, 51 - grow, 30 - grow, 56 + grow, 40 + grow); }, col);
  };
  key(1.8f, dark);
  key(0.0f, metal);
  if (ornate) {
    c.Shape([](float x, float y) { return Circle(x, y, 19, 40, 4.5f); }, Color(0.9f, 0.15f, 0.25f, 1));
    c.Shape([](float x, float y) { return Circle(x, y, 17.5f, 41.5f, 1.5f); }, Color(1, 0.8f, 0.8f, 1));
  }
  c.Shape([](float x, float y) { return Rect(x, y, 28, 41, 54, 42); }, Color(1, 1, 1, 0.45f));  // shine
  return c.ToTexture();
}

std::shared_ptr<ck::Texture> LockPicture() {
  Canvas c(64, 64);
  // Drawn with y counted up from the bottom edge: the shackle on top, the keyhole's slot under
  // its round.
  auto up = [&c](const std::function<float(float, float)>& d, const Color& col) {
    c.Shape([&d](float x, float y) { return d(x, 64.0f - y); }, col);
  };
  up([](float x, float y) { return std::max(Ring(x, y, 32, 38, 12, 3.5f), 38.0f - y); }, Color(0.75f, 0.76f, 0.8f, 1));
  up([](float x, float y) { return Rect(x, y, 14, 8, 50, 38) - 3; }, Color(0.55f, 0.4f, 0.15f, 1));
  up([](float x, float y) { return Rect(x, y, 16, 10, 48, 36) - 2; }, Color(0.85f, 0.65f, 0.25f, 1));
  up([](float x, float y) { return std::min(Circle(x, y, 32, 26, 4), Rect(x, y, 30.5f, 15, 33.5f, 25)); },
     Color(0.15f, 0.1f, 0.05f, 1));
  return c.ToTexture();
}

// The game's icon: the gold score star in a fireball's glow on a dark stone tile. Drawn on a
// 64-unit grid scaled to `size` pixels, so every size is sharp.
std::shared_ptr<ck::Texture> DrawIcon(int size) {
  Canvas c(size, size);
  const float k = static_cast<float>(size) / 64.0f;
  auto shape = [&](const std::function<float(float, float)>& d, const Color& col) {
    c.Shape([&](float x, float y) { return d(x / k, y / k) * k; }, col);
  };
  shape([](float x, float y) { return Rect(x, y, 9, 9, 55, 55) - 7; }, Color(0.45f, 0.3f, 0.12f, 1));
  shape([](float x, float y) { return Rect(x, y, 10.5f, 10.5f, 53.5f, 53.5f) - 6; }, Color(0.11f, 0.08f, 0.07f, 1));
  // The glow: a fireball's halo fading out from its core.
  const Color halo(1.0f, 0.35f, 0.08f, 1), core(1.0f, 0.62f, 0.2f, 1);
  for (int i = 0; i < 12; ++i) {
    float t = static_cast<float>(i) / 11.0f;
    Color g = LerpColor(halo, core, t);
    g.a = 0.09f + 0.04f * t;
    shape([i](float x, float y) { return Circle(x, y, 32, 31, 26.0f - 1.6f * static_cast<float>(i)); }, g);
  }
  const float cx = 32.0f, cy = 31.0f;
  shape([&](float x, float y) { return StarDist(x, y, cx, cy, 24.4f, 10.5f); }, Color(0.08f, 0.06f, 0.04f, 0.85f));
  shape([&](float x, float y) { return StarDist(x, y, cx, cy, 21.0f, 8.8f); }, Color(1.0f, 0.8f, 0.2f, 1));
  shape([&](float x, float y) { return StarDist(x, y, cx - 2.5f, cy + 3.4f, 10.0f, 4.2f); },
        Color(1.0f, 0.95f, 0.65f, 0.8f));
  return c.ToTexture();
}

std::shared_ptr<ck::Sprite> MakeSprite(const std::string& name, std::shared_ptr<ck::Texture> tex) {
  auto s = std::make_shared<ck::Sprite>();
  s->name = name;
  s->texture = std::move(tex);
  return s;
}

// A picture is a Sprite asset and a prefab whose root carries a sprite renderer showing it.
void RegisterPicture(const std::string& path, std::function<std::shared_ptr<ck::Texture>()> draw) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  // Drawn the first time it is asked for.
  auto sprite = std::make_shared<Lazy<std::shared_ptr<ck::Sprite>>>([name, draw] { return MakeSprite(name, draw()); });
  ck::Resources::RegisterLazyAsset(path, [sprite] { return sprite->get(); });
  ck::Resources::RegisterPrefab(path, [sprite](ck::GameObject& root) {
    auto* r = root.AddComponent<ck::SpriteRenderer>();
    r->sprite = sprite->get();
    r->billboard = false;
    r->sortingLayer = "UI";
  });
}

std::shared_ptr<ck::Mesh> IndicatorMesh() {
  MeshBuilder b;
  b.color = Color::White();
  // A downward arrow turning above the door, and a ring on the floor.
  b.SetTransform(Translate({0, 3.0f, 0}));
  b.Cylinder({0, 0.35f, 0}, 0.16f, 0.6f, 6);
  b.SetTransform(Translate({0, 3.35f, 0}) * RotateX(180));
  b.Cone({0, 0, 0}, 0.42f, 0.6f, 6);
  b.ResetTransform();
  for (int i = 0; i < 10; ++i) {
    float a = 2.0f * ck::kPi * static_cast<float>(i) / 10.0f;
    b.SetTransform(Translate({1.6f * std::cos(a), 0.3f, 1.6f * std::sin(a)}) * RotateY(-a * ck::kRad2Deg));
    b.Box({-0.06f, 0, -0.4f}, {0.06f, 0.06f, 0.4f});
  }
  return b.Build();
}

}  // namespace

std::shared_ptr<ck::Texture> IconPicture(int size) { return DrawIcon(size); }

void RegisterSprites() {
  for (int i = 0; i <= 3; ++i) RegisterPicture("Prefabs/Score" + std::to_string(i), [i] { return ScorePicture(i); });
  RegisterPicture("Prefabs/Locked", LockPicture);

  // The key carried, by the key's own look ...
  RegisterPicture("Prefabs/Tiles2/Inv_key_gold_1", [] { return KeyPicture(pal::kGold, Color::Clear(), false); });
  RegisterPicture("Prefabs/Tiles2/Inv_key_gold_2", [] { return KeyPicture(pal::kGold, Color::Clear(), true); });
  RegisterPicture("Prefabs/Tiles2/Inv_key_silver_1", [] { return KeyPicture(pal::kSilver, Color::Clear(), false); });
  RegisterPicture("Prefabs/Tiles2/Inv_key_silver_2", [] { return KeyPicture(pal::kSilver, Color::Clear(), true); });
  // ... or by its kind and the colour of the cell it came from.
  const Color metals[3] = {pal::kGold, pal::kSilver, Color(0.85f, 0.55f, 0.3f, 1)};
  struct Backing {
    std::string folder;
    Color colour;
  };
  const Backing backings[] = {{"", Color::Clear()},
                              {"yellow/", Color(1.0f, 0.92f, 0.1f, 0.55f)},
                              {"gray/", Color(0.5f, 0.5f, 0.5f, 0.6f)},
                              {"darkred/", Color(0.5f, 0.0f, 0.0f, 0.6f)}};
  for (const Backing& b : backings)
    for (int k = 1; k <= 3; ++k) {
      Color m = metals[k - 1], back = b.colour;
      RegisterPicture("Prefabs/" + b.folder + "Key" + std::to_string(k),
                      [m, back] { return KeyPicture(m, back, false); });
    }

  auto indicator = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>(IndicatorMesh);
  auto mat = MakeGlowMaterial(Color(1.0f, 0.85f, 0.3f, 1), 0.85f);
  ck::Resources::RegisterPrefab("Prefabs/MapIndicator", [indicator, mat](ck::GameObject& root) {
    ck::GameObject* m = AddMeshChild(root, "Marker", indicator->get(), mat, "Model");
    AddPointLight(root, "MarkerLight", {0, 2.5f, 0}, Color(1.0f, 0.85f, 0.4f, 1), 1.2f, 7.0f);
    // The marker turns blue once the wizard has reached its door (and gold again for the next).
    ck::GameObject* helper = AddChild(root, "ArrowHelper");
    AddBoxCollider(*helper, {0, 0, 0}, {5.0f, 12.0f, 5.0f}, true);
    helper->AddComponent<ArrorHelperCollider>()->arror = m;
  });
}

}  // namespace content
