// The items a cell can hold: gold, potions, keys, stars, teleporters, switches, webs, force
// posts and the monster generators. Each has a "Floor" holder with its models (tagged "Model")
// and the trigger children the wizard's and the fireballs' contact handlers read.
#include <algorithm>
#include <cmath>
#include <functional>

#include "content/Content.h"
#include "content/Pieces.h"
#include "effects/Guides.h"
#include "effects/Props.h"
#include "effects/Surfaces.h"
#include "engine/core/Time.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Resources.h"

namespace content {
namespace {

// Pickups turn slowly and bob, so they read as things to take.
class ItemSpin : public ck::Behaviour {
 public:
  float degreesPerSecond = 90.0f;
  float bob = 0.08f;
  void Start() override {
    base_ = transform().localPosition();
    phase_ = base_.x * 0.7f + base_.z * 1.3f;
  }
  void Update() override {
    float t = static_cast<float>(ck::Time::time);
    transform().SetLocalRotation(ck::Euler(0, std::fmod(t * degreesPerSecond + phase_ * 57.0f, 360.0f), 0));
    transform().SetLocalPosition(base_ + Vector3(0, bob * std::sin(t * 2.2f + phase_), 0));
  }

 private:
  Vector3 base_{0};
  float phase_ = 0;
};

using MeshLazy = std::shared_ptr<Lazy<std::shared_ptr<ck::Mesh>>>;
MeshLazy LazyMesh(std::function<std::shared_ptr<ck::Mesh>()> f) {
  return std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>(std::move(f));
}

constexpr float kF = kItemFloorLocal;  // the floor under an item, in its local units

std::shared_ptr<ck::Material> GlowMat(const Color& c, float alpha = 1.0f) { return MakeGlowMaterial(c, alpha); }

// ---- Meshes ----------------------------------------------------------------------------------

std::shared_ptr<ck::Mesh> CoinsMesh() {
  MeshBuilder b;
  b.color = pal::kGold;
  for (int i = 0; i < 6; ++i) {
    float a = 1.1f * static_cast<float>(i);
    float r = i == 0 ? 0.0f : 0.32f;
    b.color = i % 2 ? pal::kGold : LerpColor(pal::kGold, pal::kGoldDark, 0.4f);
    b.Cylinder({r * std::cos(a), kF + 0.05f + 0.06f * static_cast<float>(i % 3), r * std::sin(a)}, 0.2f, 0.06f, 10);
  }
  // One big coin standing up above the pile.
  b.color = pal::kGold;
  b.SetTransform(Translate({0, 0.1f, 0}) * RotateX(90));
  b.Cylinder({0, -0.05f, 0}, 0.34f, 0.1f, 12);
  b.color = pal::kGoldDark;
  b.Cylinder({0, -0.06f, 0}, 0.2f, 0.12f, 5);
  return b.Build();
}

std::shared_ptr<ck::Mesh> BottleMesh(const Color& liquid) {
  MeshBuilder b;
  b.color = LerpColor(liquid, Color::White(), 0.15f);
  b.SetTransform(Translate({0, -0.2f, 0}) * Scale({1, 1.1f, 1}));
  b.Sphere({0, 0, 0}, 0.3f, 8, 5);
  b.ResetTransform();
  b.color = Color(0.8f, 0.9f, 0.95f, 1);
  b.Cylinder({0, 0.08f, 0}, 0.09f, 0.22f, 6);
  b.Frustum({0, 0.28f, 0}, 0.09f, 0.12f, 0.04f, 6);
  b.color = pal::kWood;
  b.Cylinder({0, 0.31f, 0}, 0.07f, 0.1f, 6);
  b.color = Color::White();
  b.Box({0.12f, -0.2f, 0.2f}, {0.18f, 0.0f, 0.26f});  // a glint
  return b.Build();
}

std::shared_ptr<ck::Mesh> KeyMesh(const Color& metal, bool ornate) {
  MeshBuilder b;
  b.color = metal;
  // The bow: a ring of boxes; the shaft along x; two bits.
  const int n = ornate ? 8 : 6;
  for (int i = 0; i < n; ++i) {
    float a0 = 2.0f * ck::kPi * static_cast<float>(i) / static_cast<float>(n);
    b.SetTransform(Translate({-0.32f + 0.16f * std::cos(a0), 0.16f * std::sin(a0), 0}) * RotateZ(a0 * ck::kRad2Deg));
    b.Box({-0.04f, -0.07f, -0.04f}, {0.04f, 0.07f, 0.04f});
  }
  b.ResetTransform();
  b.Box({-0.16f, -0.035f, -0.035f}, {0.42f, 0.035f, 0.035f});
  b.Box({0.24f, -0.16f, -0.03f}, {0.3f, 0.0f, 0.03f});
  b.Box({0.34f, -0.12f, -0.03f}, {0.41f, 0.0f, 0.03f});
  if (ornate) {
    b.color = Color(0.9f, 0.2f, 0.3f, 1);
    b.Sphere({-0.32f, 0, 0}, 0.07f, 6, 3);
    b.color = metal;
    b.Box({-0.2f, -0.06f, -0.06f}, {-0.14f, 0.06f, 0.06f});
  }
  return b.Build();
}

std::shared_ptr<ck::Mesh> StarMesh() {
  MeshBuilder b;
  b.color = Color(1.0f, 0.9f, 0.3f, 1);
  b.Star({0, 0.05f, 0}, 0.42f, 0.18f, 0.12f);
  return b.Build();
}

std::shared_ptr<ck::Mesh> TeleportBase() {
  MeshBuilder b;
  b.color = Color(0.7f, 0.72f, 0.8f, 1);
  b.Frustum({0, kF, 0}, 1.7f, 1.55f, 0.14f, 12);
  b.color = Color(0.55f, 0.58f, 0.7f, 1);
  for (int i = 0; i < 6; ++i) {
    float a = 2.0f * ck::kPi * static_cast<float>(i) / 6.0f;
    b.SetTransform(Translate({1.45f * std::cos(a), kF + 0.14f, 1.45f * std::sin(a)}) * RotateY(-a * ck::kRad2Deg));
    b.Box({-0.12f, 0, -0.12f}, {0.12f, 0.45f, 0.12f}, 0.05f);
  }
  return b.Build();
}

std::shared_ptr<ck::Mesh> RuneDisc(float r, float y) {
  MeshBuilder b;
  b.color = Color::White();
  b.uvUnit = 2 * r;
  b.Quad({-r, y, r}, {r, y, r}, {r, y, -r}, {-r, y, -r});
  return b.Build();
}

std::shared_ptr<ck::Mesh> Swirl() {
  MeshBuilder b;
  b.color = Color::White();
  for (int i = 0; i < 3; ++i) {
    b.SetTransform(RotateY(40.0f * static_cast<float>(i)));
    b.Frustum({0, kF + 0.15f + 0.5f * static_cast<float>(i), 0}, 1.1f - 0.25f * static_cast<float>(i),
              0.9f - 0.25f * static_cast<float>(i), 0.2f, 8, false);
  }
  return b.Build();
}

// The lever's handle turns about this point of its base.
constexpr float kLeverPivotY = kF + 0.4f;
// How far the handle leans from upright: toward its arrow while the lever is ready to be
// thrown, the other way once it has been.
float LeverLean(bool up, bool ready) { return (up ? -30.0f : 30.0f) * (ready ? 1.0f : -1.0f); }

// The handle of a floor lever, upright from its pivot: a wooden stick with a red knob.
std::shared_ptr<ck::Mesh> LeverHandleMesh() {
  MeshBuilder b;
  b.color = pal::kWoodDark;
  b.Cylinder({0, 0, 0}, 0.05f, 0.75f, 6);
  b.color = Color(0.85f, 0.2f, 0.2f, 1);
  b.Sphere({0, 0.8f, 0}, 0.11f, 6, 4);
  return b.Build();
}

// Swings the handle over when the lever is thrown (its "On" lamp goes dark) and back when it is
// ready again, so a player sees that it did something.
class LeverThrow : public ck::Behaviour {
 public:
  bool up = true;
  ck::Handle<ck::GameObject> handle, lamp;
  void Update() override {
    ck::GameObject* h = handle.get();
    const ck::GameObject* on = lamp.get();
    if (!h || !on) return;
    const float target = LeverLean(up, on->activeSelf());
    if (!started_) {
      angle_ = target;
      started_ = true;
    } else {
      const float step = 420.0f * ck::Time::deltaTime;  // a quick throw, about a seventh of a second
      angle_ += std::clamp(target - angle_, -step, step);
    }
    h->transform().SetLocalRotation(ck::Euler(angle_, 0, 0));
  }
  std::string DebugName() const override { return "LeverThrow"; }

 private:
  bool started_ = false;
  float angle_ = 0;
};

// The lever's base (the handle is a part of its own).
std::shared_ptr<ck::Mesh> SwitchMesh(bool up) {
  MeshBuilder b;
  b.color = Color(0.6f, 0.62f, 0.68f, 1);
  b.Box({-0.5f, kF, -0.35f}, {0.5f, kF + 0.35f, 0.35f}, 0.08f);
  b.color = pal::kIron;
  b.Box({-0.08f, kF + 0.35f, -0.2f}, {0.08f, kF + 0.42f, 0.2f});
  // An arrow on the base: up or down.
  b.color = Color(0.95f, 0.9f, 0.75f, 1);
  float s = up ? 1.0f : -1.0f;
  b.Prism({{-0.12f, 0.37f}, {0.12f, 0.37f}, {0.0f, 0.37f + 0.2f * s}}, kF + 0.05f, kF + 0.3f);
  return b.Build();
}

std::shared_ptr<ck::Mesh> Gem(float r) {
  MeshBuilder b;
  b.color = Color::White();
  b.SetTransform(Scale({1, 1.3f, 1}));
  b.Sphere({0, 0, 0}, r, 4, 2);
  return b.Build();
}

std::shared_ptr<ck::Mesh> WebMesh() {
  MeshBuilder b;
  b.color = Color(0.95f, 0.95f, 1.0f, 1);
  const float r = 2.1f, cy = kF + 1.8f, t = 0.03f;
  for (int plane = 0; plane < 2; ++plane) {
    ck::Matrix4 base = RotateY(plane ? 90.0f : 0.0f) * Translate({0, cy, 0});
    for (int i = 0; i < 8; ++i) {  // spokes
      float a = ck::kPi * 2.0f * static_cast<float>(i) / 8.0f + 0.2f;
      b.SetTransform(base * RotateZ(a * ck::kRad2Deg));
      b.Box({0, -t, -t}, {r * (i % 2 ? 0.95f : 1.0f), t, t});
    }
    for (int ring = 1; ring <= 4; ++ring) {  // spiral rings
      float rr = r * static_cast<float>(ring) / 4.6f;
      for (int i = 0; i < 8; ++i) {
        float a0 = ck::kPi * 2.0f * static_cast<float>(i) / 8.0f + 0.2f, a1 = a0 + ck::kPi / 4.0f;
        Vector3 p0(rr * std::cos(a0), rr * std::sin(a0), 0), p1(rr * std::cos(a1), rr * std::sin(a1), 0);
        Vector3 d = p1 - p0;
        float len = glm::length(d), ang = std::atan2(d.y, d.x) * ck::kRad2Deg;
        b.SetTransform(base * Translate(p0) * RotateZ(ang));
        b.Box({0, -t, -t}, {len, t, t});
      }
    }
  }
  return b.Build();
}

std::shared_ptr<ck::Mesh> ForcePost(int dir) {
  MeshBuilder b;
  b.color = Color(0.55f, 0.55f, 0.65f, 1);
  b.Box({-0.45f, kF, -0.45f}, {0.45f, kF + 0.5f, 0.45f}, 0.08f);
  b.Frustum({0, kF + 0.5f, 0}, 0.32f, 0.22f, 1.1f, 4);
  b.color = Color(0.8f, 0.8f, 0.9f, 1);
  b.Frustum({0, kF + 1.6f, 0}, 0.3f, 0.36f, 0.12f, 4);
  // The arrow shows where a fireball that hits the post will go.
  static const float yaw[5] = {0, 0, 180, 270, 90};  // east, west, north, south (from +x)
  b.SetTransform(RotateY(yaw[dir]));
  b.color = Color(1.0f, 0.95f, 0.8f, 1);
  b.Prism({{0.46f, -0.14f},
           {0.62f, -0.14f},
           {0.62f, -0.26f},
           {0.85f, 0.0f},
           {0.62f, 0.26f},
           {0.62f, 0.14f},
           {0.46f, 0.14f}},
          kF + 0.02f, kF + 0.06f);
  return b.Build();
}

std::shared_ptr<ck::Mesh> Crystal() {
  MeshBuilder b;
  b.color = Color::White();
  b.Frustum({0, 0, 0}, 0.22f, 0.0f, 0.45f, 5);
  b.SetTransform(RotateX(180));
  b.Frustum({0, 0, 0}, 0.22f, 0.0f, 0.3f, 5);
  return b.Build();
}

std::shared_ptr<ck::Mesh> Cauldron() {
  MeshBuilder b;
  b.color = Color(0.35f, 0.35f, 0.38f, 1);
  for (int i = 0; i < 3; ++i) {
    float a = 2.0f * ck::kPi * static_cast<float>(i) / 3.0f;
    b.Box({0.55f * std::cos(a) - 0.07f, kF, 0.55f * std::sin(a) - 0.07f},
          {0.55f * std::cos(a) + 0.07f, kF + 0.3f, 0.55f * std::sin(a) + 0.07f});
  }
  b.Frustum({0, kF + 0.2f, 0}, 0.5f, 0.8f, 0.45f, 10, false);
  b.Frustum({0, kF + 0.65f, 0}, 0.8f, 0.72f, 0.3f, 10, false);
  b.Cylinder({0, kF + 0.18f, 0}, 0.5f, 0.04f, 10);
  b.color = Color(0.5f, 0.3f, 0.2f, 1);
  for (int i = 0; i < 5; ++i) {  // embers and logs under it
    float a = 1.3f * static_cast<float>(i);
    b.SetTransform(Translate({0.2f * std::cos(a), kF + 0.05f, 0.2f * std::sin(a)}) * RotateY(a * 50.0f));
    b.Box({-0.35f, 0, -0.05f}, {0.35f, 0.1f, 0.05f});
  }
  return b.Build();
}

std::shared_ptr<ck::Mesh> Slime(float r, float y) {
  MeshBuilder b;
  b.color = Color::White();
  b.Cylinder({0, y, 0}, r, 0.03f, 10);
  for (int i = 0; i < 4; ++i) {
    float a = 1.7f * static_cast<float>(i);
    b.Sphere({0.4f * r * std::cos(a), y + 0.05f, 0.4f * r * std::sin(a)}, 0.08f + 0.03f * static_cast<float>(i), 5, 3);
  }
  return b.Build();
}

std::shared_ptr<ck::Mesh> EggSac() {
  MeshBuilder b;
  b.color = Color(0.82f, 0.8f, 0.72f, 1);
  for (int i = 0; i < 7; ++i) {
    float a = 0.9f * static_cast<float>(i);
    float r = i == 0 ? 0.0f : 0.45f;
    b.SetTransform(Translate({r * std::cos(a), kF + 0.25f + (i == 0 ? 0.2f : 0.0f), r * std::sin(a)}) *
                   Scale({1, 1.3f, 1}));
    b.Sphere({0, 0, 0}, i == 0 ? 0.35f : 0.22f, 6, 4);
  }
  b.ResetTransform();
  b.color = Color(0.9f, 0.9f, 0.95f, 1);
  for (int i = 0; i < 6; ++i) {  // silk strands to the floor
    float a = 1.05f * static_cast<float>(i);
    b.SetTransform(Translate({0, kF + 0.55f, 0}) * RotateY(a * ck::kRad2Deg) * RotateZ(-50));
    b.Box({0, -0.015f, -0.015f}, {1.0f, 0.015f, 0.015f});
  }
  return b.Build();
}

std::shared_ptr<ck::Mesh> BonePile() {
  MeshBuilder b;
  b.color = pal::kBone;
  for (int i = 0; i < 8; ++i) {
    float a = 0.8f * static_cast<float>(i);
    b.SetTransform(
        Translate({0.45f * std::cos(a), kF + 0.06f + 0.05f * static_cast<float>(i % 3), 0.45f * std::sin(a)}) *
        RotateY(a * 70.0f) * RotateZ(8.0f * static_cast<float>(i % 4)));
    b.Box({-0.35f, -0.04f, -0.04f}, {0.35f, 0.04f, 0.04f});
    b.Sphere({-0.36f, 0, 0}, 0.07f, 4, 2);
    b.Sphere({0.36f, 0, 0}, 0.07f, 4, 2);
  }
  b.ResetTransform();
  // A skull on top.
  b.color = LerpColor(pal::kBone, Color::White(), 0.3f);
  b.Sphere({0, kF + 0.42f, 0}, 0.26f, 7, 5);
  b.Box({-0.15f, kF + 0.2f, 0.05f}, {0.15f, kF + 0.32f, 0.24f}, 0.04f);
  b.color = Color(0.1f, 0.08f, 0.08f, 1);
  b.Box({-0.14f, kF + 0.4f, 0.2f}, {-0.04f, kF + 0.5f, 0.27f});
  b.Box({0.04f, kF + 0.4f, 0.2f}, {0.14f, kF + 0.5f, 0.27f});
  return b.Build();
}

std::shared_ptr<ck::Mesh> Tomb() {
  MeshBuilder b;
  b.color = Color(0.62f, 0.62f, 0.66f, 1);
  b.Box({-0.55f, kF, -0.95f}, {0.55f, kF + 0.6f, 0.95f}, 0.06f);
  b.color = Color(0.75f, 0.75f, 0.78f, 1);
  b.Box({-0.6f, kF + 0.6f, -1.0f}, {0.6f, kF + 0.72f, 1.0f}, 0.05f);
  // A sword laid on the lid.
  b.color = pal::kSilver;
  b.Box({-0.05f, kF + 0.72f, -0.7f}, {0.05f, kF + 0.76f, 0.5f});
  b.color = pal::kGoldDark;
  b.Box({-0.22f, kF + 0.72f, 0.45f}, {0.22f, kF + 0.78f, 0.52f});
  b.Box({-0.04f, kF + 0.72f, 0.52f}, {0.04f, kF + 0.78f, 0.75f});
  return b.Build();
}

std::shared_ptr<ck::Mesh> Dais(float r) {
  MeshBuilder b;
  b.color = Color(0.72f, 0.72f, 0.76f, 1);
  b.Frustum({0, kF, 0}, r, r * 0.9f, 0.08f, 10);
  return b.Build();
}

// ---- Prefab assembly -------------------------------------------------------------------------

struct Part {
  std::string name;
  MeshLazy mesh;
  std::shared_ptr<ck::Material> mat;
  std::string tag = "Untagged";
  Vector3 pos{0};
  bool spin = false;
};

ck::GameObject* Holder(ck::GameObject& root, const std::vector<Part>& parts) {
  ck::GameObject* floor = AddChild(root, "Floor");
  for (const Part& p : parts) {
    ck::GameObject* g = AddMeshChild(*floor, p.name, p.mesh->get(), p.mat, p.tag);
    g->transform().SetLocalPosition(p.pos);
    if (p.spin) g->AddComponent<ItemSpin>();
  }
  return floor;
}

void Trigger(ck::GameObject& root, const std::string& name, const Vector3& centre, const Vector3& size) {
  ck::GameObject* t = AddChild(root, name);
  AddBoxCollider(*t, centre, size, true);
}

void Pickup(const std::string& path, const std::string& trigger, std::vector<Part> parts, float glowRange = 0,
            Color glow = {}, Vector3 triggerSize = {1.8f, 2.4f, 1.8f},
            std::function<void(ck::GameObject& root)> extra = nullptr) {
  ck::Resources::RegisterPrefab(path, [trigger, parts, glowRange, glow, triggerSize, extra](ck::GameObject& root) {
    ck::GameObject* floor = Holder(root, parts);
    if (glowRange > 0) AddPointLight(*floor, "Glow", {0, 0.3f, 0}, glow, 0.8f, glowRange);
    Trigger(root, trigger, {0, 0.0f, 0}, triggerSize);
    if (extra) extra(root);
  });
}

// A key stands out from its plinth by a line of its own metal, lightened, around it.
void OutlineKey(ck::GameObject& root, const Color& metal) {
  ck::GameObject* model = root.FindChild("Floor/Key");
  auto* r = model ? model->GetComponent<ck::MeshRenderer>() : nullptr;
  if (!r) return;
  auto* outline = root.AddComponent<OutlineController>();
  outline->outliners.push_back({r, LerpColor(metal, Color::White(), 0.55f), ck::OutlineDepth::Tested});
}

// A teleporter lives: a column of light grows out of the pad again and again, a crystal over it
// cycles its colours (upright, whatever the swirl it hangs from does), and motes rise.
void TeleporterLife(ck::GameObject& floor, std::shared_ptr<ck::Mesh> column, std::shared_ptr<ck::Mesh> gem) {
  ck::GameObject* c = AddMeshChild(floor, "Column", std::move(column), MakeGlowMaterial(Color::White(), 0.3f));
  auto* grow = c->AddComponent<Resize>();
  grow->Color1 = Color(0.45f, 0.85f, 1.0f, 0.45f);
  grow->Color2 = Color(0.8f, 0.95f, 1.0f, 0.0f);
  ck::GameObject* swirl = floor.FindChild("Swirl");
  ck::GameObject* g = AddMeshChild(swirl ? *swirl : floor, "Crystal", std::move(gem), MakeGlowMaterial(Color::White()));
  g->transform().SetLocalPosition({0, kF + 2.6f, 0});
  g->AddComponent<RainBow>();
  g->AddComponent<NoRotate>();
  ck::Particles::Attach(floor, "TeleportSparkle", {0, kF + 0.2f, 0});
}

}  // namespace

void RegisterItems() {
  auto item = ItemMaterial();
  auto coins = LazyMesh(CoinsMesh);
  Pickup("Prefabs/gold_coins", "Coin", {{"Coins", coins, item, "Model", {0, 0, 0}, true}});

  const Color liquids[3] = {{0.95f, 0.2f, 0.25f, 1}, {0.25f, 0.45f, 1.0f, 1}, {1.0f, 0.55f, 0.1f, 1}};
  for (int i = 0; i < 3; ++i) {
    Color c = liquids[i];
    auto m = LazyMesh([c] { return BottleMesh(c); });
    auto glow = LazyMesh([] { return Gem(0.12f); });
    Pickup("Prefabs/Bottle" + std::to_string(i + 1), "Bottle",
           {{"Bottle", m, item, "Model", {0, 0, 0}, true},
            {"Sparkle", glow, GlowMat(LerpColor(c, Color::White(), 0.3f)), "Untagged", {0, -0.2f, 0}}});
  }

  // Keys: gold and silver, plain (_1) and ornate (_2); the unnumbered ones are plain too.
  struct KeyKind {
    std::string name;
    Color metal;
    bool ornate;
  };
  const Color bronze(0.85f, 0.55f, 0.3f, 1);
  const KeyKind keys[] = {
      {"key_gold", pal::kGold, false},     {"key_gold_1", pal::kGold, false},     {"key_gold_2", pal::kGold, true},
      {"key_silver", pal::kSilver, false}, {"key_silver_1", pal::kSilver, false}, {"key_silver_2", pal::kSilver, true},
      {"key_bronze", bronze, false},       {"key_bronze_1", bronze, false},       {"key_bronze_2", bronze, true}};
  for (const KeyKind& k : keys) {
    auto m = LazyMesh([k] { return KeyMesh(k.metal, k.ornate); });
    // A key rests on a plinth 1.6 wide that the wizard cannot walk into: its trigger reaches
    // past the plinth's sides so he takes it by stepping up to the plinth.
    Pickup("Prefabs/" + k.name, "Key", {{"Key", m, item, "Model", {0, 0.05f, 0}, true}}, 4.0f,
           LerpColor(k.metal, Color::White(), 0.3f), {3.4f, 2.4f, 3.4f},
           [metal = k.metal](ck::GameObject& root) { OutlineKey(root, metal); });
  }

  auto star = LazyMesh(StarMesh);
  Pickup("Prefabs/Star", "Star", {{"Star", star, GlowMat(Color(1.0f, 0.82f, 0.25f, 1)), "Model", {0, 0, 0}, true}},
         5.0f, Color(1.0f, 0.85f, 0.4f, 1));

  // The teleporter: a dais with a rune circle and a swirl of light; "Tele" marks it, the
  // "TeleCollider" is its trigger.
  auto tbase = LazyMesh(TeleportBase);
  auto trune = LazyMesh([] { return RuneDisc(1.4f, kF + 0.15f); });
  auto tswirl = LazyMesh(Swirl);
  auto runeMat = MakeGlowMaterial(Color(0.35f, 0.75f, 1.0f, 1), 0.95f);
  runeMat->texture = GetTexture(TextureKind::Rune);
  auto swirlMat = MakeGlowMaterial(Color(0.3f, 0.6f, 1.0f, 1), 0.35f);
  auto tcolumn = LazyMesh([] {
    MeshBuilder b;
    b.color = Color::White();
    b.Cylinder({0, kF + 0.15f, 0}, 1.0f, 3.2f, 12, false);
    return b.Build();
  });
  auto tgem = LazyMesh([] {
    MeshBuilder b;
    b.color = Color::White();
    b.SetTransform(Scale({0.8f, 1.5f, 0.8f}));
    b.Sphere({0, 0, 0}, 0.22f, 4, 2);
    return b.Build();
  });
  ck::Resources::RegisterPrefab(
      "Prefabs/Teleport", [tbase, trune, tswirl, runeMat, swirlMat, item, tcolumn, tgem](ck::GameObject& root) {
        ck::GameObject* floor = Holder(root, {{"Pad", tbase, item, "Model"},
                                              {"Runes", trune, runeMat},
                                              {"Swirl", tswirl, swirlMat, "Untagged", {0, 0, 0}, true}});
        AddChild(*floor, "Tele");
        AddPointLight(*floor, "TeleLight", {0, 0.8f, 0}, Color(0.4f, 0.7f, 1.0f, 1), 1.4f, 9.0f);
        TeleporterLife(*floor, tcolumn->get(), tgem->get());
        // Wide enough to hold the spot a teleport sets the wizard down on (a little off the middle),
        // so he arrives inside the partner's trigger and goes back only after stepping off and on.
        Trigger(root, "TeleCollider", {0, 0.2f, 0}, {4.2f, 1.8f, 4.2f});
      });

  // Switches: the lamp first (switched with the switch), the lever, the "On"/"Off" gems.
  for (int up = 0; up <= 1; ++up) {
    std::string name = up ? "Up" : "Down";
    auto lever = LazyMesh([up] { return SwitchMesh(up != 0); });
    auto gem = LazyMesh([] { return Gem(0.1f); });
    auto onMat = GlowMat(Color(0.3f, 1.0f, 0.4f, 1));
    auto offMat = MakeMaterial(nullptr, Color(0.35f, 0.12f, 0.1f, 1));
    auto handleMesh = LazyMesh(LeverHandleMesh);
    ck::Resources::RegisterPrefab(
        "Prefabs/" + name, [name, lever, handleMesh, up, gem, onMat, offMat, item](ck::GameObject& root) {
          AddPointLight(root, "Lamp", {0, 0.2f, 0}, Color(0.4f, 1.0f, 0.5f, 1), 1.0f, 5.0f);
          ck::GameObject* floor = Holder(root, {{"Lever", lever, item, "Model"}});
          AddChild(*floor, name);
          ck::GameObject* on = AddMeshChild(*floor, "On", gem->get(), onMat);
          on->transform().SetLocalPosition({0.32f, kF + 0.45f, 0.2f});
          ck::GameObject* handle = AddMeshChild(*floor->FindChild("Lever"), "Handle", handleMesh->get(), item);
          handle->transform().SetLocalPosition({0, kLeverPivotY, 0});
          handle->transform().SetLocalRotation(ck::Euler(LeverLean(up != 0, true), 0, 0));
          auto* swing = floor->AddComponent<LeverThrow>();
          swing->up = up != 0;
          swing->handle = handle;
          swing->lamp = on;
          ck::GameObject* off = AddMeshChild(*floor, "Off", gem->get(), offMat);
          off->transform().SetLocalPosition({0.32f, kF + 0.45f, 0.2f});
          off->SetActive(false);
          // The lever answers anywhere in its cell and a step beyond, so a wizard standing on the
          // platform beside it works it by stepping toward it and rides the platform along.
          Trigger(root, name + "Collider", {0, 0.2f, 0}, {7.0f, 1.8f, 7.0f});
          ck::GameObject* solid = AddChild(root, "Base");
          AddBoxCollider(*solid, {0, kF + 0.18f, 0}, {1.0f, 0.36f, 0.7f}, false);
        });
  }

  // The web: "WebW" marks it; the fireball trigger "WebCollider" is larger than the solid
  // blocker so a fireball meets the web before it bursts on it.
  auto web = LazyMesh(WebMesh);
  auto webMat = std::make_shared<ck::Material>();
  webMat->color = Color(1, 1, 1, 0.9f);
  webMat->transparent = true;
  webMat->doubleSided = true;
  ck::Resources::RegisterPrefab("Prefabs/Web", [web, webMat](ck::GameObject& root) {
    ck::GameObject* floor = Holder(root, {{"WebModel", web, webMat, "Model"}});
    AddChild(*floor, "WebW");
    Trigger(root, "WebCollider", {0, kF + 1.7f, 0}, {5.0f, 3.4f, 5.0f});
    ck::GameObject* block = AddChild(root, "WebBlock");
    AddBoxCollider(*block, {0, kF + 1.7f, 0}, {3.8f, 3.4f, 3.8f}, false);
  });

  // Force posts: "Collider" holds the two fireball triggers.
  auto crystal = LazyMesh(Crystal);
  for (int k = 1; k <= 4; ++k) {
    auto post = LazyMesh([k] { return ForcePost(k); });
    auto mat = GlowMat(Color(0.55f, 0.7f, 1.0f, 1));
    ck::Resources::RegisterPrefab(
        "Prefabs/Force" + std::to_string(k), [post, crystal, mat, item](ck::GameObject& root) {
          ck::GameObject* floor = Holder(
              root, {{"Post", post, item, "Model"}, {"Crystal", crystal, mat, "Untagged", {0, kF + 2.05f, 0}, true}});
          AddPointLight(*floor, "PostLight", {0, kF + 2.0f, 0}, Color(0.5f, 0.7f, 1.0f, 1), 1.0f, 6.0f);
          // Neighbours wall a post off, so its triggers reach a unit past every face of
          // the cell: a fireball that meets the wall in front of the post has met the post.
          ck::GameObject* col = AddChild(root, "Collider");
          Trigger(*col, "Force_collider1", {0, kF + 1.0f, 0}, {7.0f, 2.0f, 7.0f});
          Trigger(*col, "Force_collider2", {0, kF + 3.0f, 0}, {7.0f, 2.0f, 7.0f});
          ck::GameObject* solid = AddChild(root, "PostBody");
          AddBoxCollider(*solid, {0, kF + 0.9f, 0}, {0.9f, 1.8f, 0.9f}, false);
        });
  }

  // Generators (no triggers: the monsters they wake are the danger).
  auto cauldron = LazyMesh(Cauldron);
  auto acid = LazyMesh([] { return Slime(0.7f, kF + 0.82f); });
  ck::Resources::RegisterPrefab("Prefabs/AcidGen", [cauldron, acid, item](ck::GameObject& root) {
    ck::GameObject* floor =
        Holder(root, {{"Cauldron", cauldron, item, "Model"}, {"Acid", acid, GlowMat(Color(0.45f, 1.0f, 0.25f, 1))}});
    AddPointLight(*floor, "AcidGlow", {0, kF + 1.3f, 0}, Color(0.5f, 1.0f, 0.3f, 1), 1.2f, 7.0f);
  });
  auto sac = LazyMesh(EggSac);
  ck::Resources::RegisterPrefab("Prefabs/SpiderGen", [sac, item](ck::GameObject& root) {
    Holder(root, {{"EggSac", sac, item, "Model"}});
  });
  auto bones = LazyMesh(BonePile);
  auto skullDais = LazyMesh([] { return Dais(0.9f); });
  ck::Resources::RegisterPrefab("Prefabs/skull_gen", [bones, skullDais, item](ck::GameObject& root) {
    Holder(root, {{"Dais", skullDais, item}, {"Bones", bones, item, "Model"}});
  });
  auto tomb = LazyMesh(Tomb);
  ck::Resources::RegisterPrefab("Prefabs/knight_gen", [tomb, item](ck::GameObject& root) {
    Holder(root, {{"Tomb", tomb, item, "Model"}});
  });
}

}  // namespace content
