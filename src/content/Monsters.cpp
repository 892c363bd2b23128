// The monsters' models: low-poly creatures built from named parts under "Model" (tagged
// "Model"), with their animation clips under the names the monster code plays, a body
// (controller) and a trigger for contacts, and the "Canvas/Slider" health bar where a kind has
// one. Each stands with its feet at the bottom of its capsule, which is centred on its object.
#include <cmath>
#include <functional>
#include <map>

#include "content/Content.h"
#include "content/Pieces.h"
#include "engine/anim/Animation.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UI.h"

namespace content {
namespace {

using ck::AnimationClip;
using ck::WrapMode;
using ClipPtr = std::shared_ptr<AnimationClip>;

struct PartSpec {
  std::string name, parent;  // parent: "" for Model, else a part's name
  Vector3 pos{0};
  bool glow = false;
  std::string tag = "Untagged";
};

struct Design {
  std::map<std::string, std::shared_ptr<ck::Mesh>> meshes;
  std::vector<PartSpec> parts;
  std::vector<ClipPtr> clips;
  std::string defaultClip;
  float radius = 0.5f, height = 1.0f;
  float healthBarY = 0;  // 0: none
  Color glow{1, 0.3f, 0.2f, 1};
  bool animator = false;  // knights of the state-machine kinds
};

std::string PathOf(const Design& d, const std::string& part) {
  for (const PartSpec& p : d.parts)
    if (p.name == part) return (p.parent.empty() ? "Model" : PathOf(d, p.parent)) + "/" + p.name;
  return "Model/" + part;
}

// Keys a loop of `n` samples of a sine swing about an axis (degrees) on a part.
void Swing(AnimationClip& c, const std::string& path, const Vector3& axisDeg, float period, float phase = 0,
           const Vector3& base = Vector3(0)) {
  const int n = 8;
  for (int i = 0; i <= n; ++i) {
    float t = period * static_cast<float>(i) / n;
    float s = std::sin(2.0f * ck::kPi * (static_cast<float>(i) / n) + phase);
    c.RotationEuler(path, t, base + axisDeg * s);
  }
}
void Bob(AnimationClip& c, const std::string& path, const Vector3& rest, float amp, float period, float phase = 0) {
  const int n = 8;
  for (int i = 0; i <= n; ++i) {
    float t = period * static_cast<float>(i) / n;
    c.Position(path, t, rest + Vector3(0, amp * std::sin(2.0f * ck::kPi * static_cast<float>(i) / n + phase), 0));
  }
}
void Squash(AnimationClip& c, const std::string& path, float amp, float period) {
  const int n = 8;
  for (int i = 0; i <= n; ++i) {
    float t = period * static_cast<float>(i) / n;
    float s = amp * std::sin(2.0f * ck::kPi * static_cast<float>(i) / n);
    c.Scale(path, t, Vector3(1 - s * 0.5f, 1 + s, 1 - s * 0.5f));
  }
}
ClipPtr Clip(const std::string& name, WrapMode w) { return std::make_shared<AnimationClip>(name, w); }
// A one-shot pose: rest, then the given rotation at `peak`, back to rest by `length`.
void Strike(AnimationClip& c, const std::string& path, const Vector3& deg, float peak, float length,
            const Vector3& base = Vector3(0)) {
  c.RotationEuler(path, 0, base);
  c.RotationEuler(path, peak, base + deg);
  c.RotationEuler(path, length, base);
}
void Lunge(AnimationClip& c, const std::string& path, const Vector3& rest, const Vector3& offset, float peak,
           float length) {
  c.Position(path, 0, rest);
  c.Position(path, peak, rest + offset);
  c.Position(path, length, rest);
}
// Falls over and stays (death): a turn about x and a drop.
void Topple(AnimationClip& c, const std::string& path, const Vector3& rest, float drop, const Vector3& deg,
            float length) {
  c.Position(path, 0, rest);
  c.Position(path, length, rest - Vector3(0, drop, 0));
  c.RotationEuler(path, 0, Vector3(0));
  c.RotationEuler(path, length * 0.7f, deg);
  c.RotationEuler(path, length, deg);
}

MeshBuilder Mb(const Color& c) {
  MeshBuilder b;
  b.color = c;
  return b;
}

// ---- Skulls -------------------------------------------------------------------------------

void SkullMeshes(Design& d, float s, const Color& bone, bool crown) {
  MeshBuilder b = Mb(bone);
  b.SetTransform(Scale({1.0f * s, 0.92f * s, 1.05f * s}));
  b.Sphere({0, 0.1f, 0}, 0.5f, 8, 6);
  b.Box({-0.3f, -0.35f, 0.05f}, {0.3f, -0.05f, 0.45f}, 0.08f);  // cheekbones and upper teeth
  b.color = Color(0.12f, 0.08f, 0.08f, 1);
  b.Box({-0.3f, 0.02f, 0.38f}, {-0.08f, 0.22f, 0.5f}, 0.04f);  // sockets
  b.Box({0.08f, 0.02f, 0.38f}, {0.3f, 0.22f, 0.5f}, 0.04f);
  b.Prism({{-0.05f, 0.45f}, {0.05f, 0.45f}, {0.0f, 0.52f}}, -0.12f, -0.02f);  // nose
  if (crown) {
    b.color = pal::kGold;
    b.Frustum({0, 0.45f, 0}, 0.42f, 0.46f, 0.18f, 8, false);
    for (int i = 0; i < 5; ++i) {
      float a = 2.0f * ck::kPi * static_cast<float>(i) / 5.0f;
      b.Cone({0.42f * std::cos(a), 0.62f, 0.42f * std::sin(a)}, 0.08f, 0.25f, 4);
    }
    b.color = Color(0.9f, 0.15f, 0.25f, 1);
    b.Sphere({0, 0.56f, 0.45f}, 0.07f, 5, 3);
  }
  d.meshes["Cranium"] = b.Build();
  MeshBuilder j = Mb(bone);
  j.SetTransform(Scale(Vector3(s)));
  j.Box({-0.28f, -0.12f, -0.05f}, {0.28f, 0.0f, 0.42f}, 0.06f);
  j.color = Color(0.95f, 0.93f, 0.85f, 1);
  for (int i = 0; i < 5; ++i)
    j.Box({-0.22f + 0.1f * static_cast<float>(i), 0.0f, 0.34f}, {-0.16f + 0.1f * static_cast<float>(i), 0.07f, 0.4f});
  d.meshes["Jaw"] = j.Build();
  MeshBuilder e = Mb(Color::White());
  e.SetTransform(Scale(Vector3(s)));
  e.Sphere({0, 0, 0}, 0.07f, 5, 3);
  d.meshes["Eye"] = e.Build();
}

void SkullParts(Design& d, float s) {
  d.parts.push_back({"Cranium", "", {0, 0, 0}});
  d.parts.push_back({"Jaw", "Cranium", {0, -0.32f * s, 0.02f * s}});
  d.parts.push_back({"EyeL", "Cranium", {-0.19f * s, 0.12f * s, 0.44f * s}, true});
  d.parts.push_back({"EyeR", "Cranium", {0.19f * s, 0.12f * s, 0.44f * s}, true});
}

Design SkullTurret(bool blue) {
  Design d;
  d.radius = 0.55f;
  d.height = 1.3f;
  d.glow = blue ? Color(0.4f, 0.7f, 1.0f, 1) : Color(1.0f, 0.25f, 0.15f, 1);
  SkullMeshes(d, 1.1f, pal::kBone, false);
  SkullParts(d, 1.1f);
  auto idle = Clip("Idle", WrapMode::Loop);
  Bob(*idle, "Model/Cranium", {0, 0, 0}, 0.08f, 2.4f);
  Swing(*idle, "Model/Cranium/Jaw", {6, 0, 0}, 1.2f, 0, {8, 0, 0});
  d.clips = {idle};
  d.defaultClip = "Idle";
  return d;
}

Design SmallSkull() {
  Design d;
  d.radius = 0.4f;
  d.height = 1.0f;
  d.glow = Color(0.6f, 1.0f, 0.3f, 1);
  SkullMeshes(d, 0.7f, Color(0.88f, 0.86f, 0.78f, 1), false);
  SkullParts(d, 0.7f);
  MeshBuilder w = Mb(Color(0.35f, 0.25f, 0.3f, 1));
  w.Prism({{0, 0}, {0.6f, 0.15f}, {0.75f, -0.05f}, {0.55f, -0.2f}, {0.35f, -0.1f}, {0.15f, -0.25f}}, -0.02f, 0.02f);
  auto wing = w.Build();
  d.meshes["WingR"] = wing;
  MeshBuilder wl = Mb(Color(0.35f, 0.25f, 0.3f, 1));
  wl.SetTransform(Scale({-1, 1, 1}));
  wl.Prism({{0, 0}, {0.6f, 0.15f}, {0.75f, -0.05f}, {0.55f, -0.2f}, {0.35f, -0.1f}, {0.15f, -0.25f}}, -0.02f, 0.02f);
  d.meshes["WingL"] = wl.Build();
  // Wings are laid out in x-z; turn them upright by the part's rest rotation in the clips.
  d.parts.push_back({"WingL", "Cranium", {-0.3f, 0.05f, -0.05f}});
  d.parts.push_back({"WingR", "Cranium", {0.3f, 0.05f, -0.05f}});
  const std::string c = "Model/Cranium", wl_ = c + "/WingL", wr = c + "/WingR", jaw = c + "/Jaw";
  auto run = Clip("run", WrapMode::Loop);
  Swing(*run, wl_, {0, 0, 40}, 0.25f);
  Swing(*run, wr, {0, 0, -40}, 0.25f);
  Bob(*run, c, {0, 0, 0}, 0.1f, 0.5f);
  auto idle = Clip("idle", WrapMode::Loop);
  Swing(*idle, wl_, {0, 0, 25}, 0.6f);
  Swing(*idle, wr, {0, 0, -25}, 0.6f);
  Bob(*idle, c, {0, 0, 0}, 0.06f, 1.2f);
  auto attack = Clip("attack3", WrapMode::Once);
  Lunge(*attack, c, {0, 0, 0}, {0, -0.1f, 0.6f}, 0.18f, 0.5f);
  Strike(*attack, jaw, {35, 0, 0}, 0.18f, 0.5f);
  auto hit = Clip("block_hit", WrapMode::Once);
  Lunge(*hit, c, {0, 0, 0}, {0, 0.1f, -0.4f}, 0.1f, 0.35f);
  Strike(*hit, c, {-25, 15, 0}, 0.1f, 0.35f);
  auto death = Clip("death", WrapMode::ClampForever);
  Topple(*death, c, {0, 0, 0}, 0.3f, {80, 40, 0}, 0.8f);
  d.clips = {run, idle, attack, hit, death};
  d.defaultClip = "idle";
  return d;
}

Design KingSkull() {
  Design d;
  d.radius = 0.9f;
  d.height = 2.2f;
  d.healthBarY = 1.6f;
  d.glow = Color(1.0f, 0.5f, 0.1f, 1);
  SkullMeshes(d, 1.9f, Color(0.92f, 0.88f, 0.75f, 1), true);
  SkullParts(d, 1.9f);
  const std::string c = "Model/Cranium", jaw = c + "/Jaw";
  auto walk = Clip("Walk", WrapMode::Loop);
  Bob(*walk, c, {0, 0, 0}, 0.15f, 1.0f);
  Swing(*walk, c, {0, 0, 6}, 1.0f);
  auto idle = Clip("Idle1", WrapMode::Loop);
  Bob(*idle, c, {0, 0, 0}, 0.08f, 2.0f);
  Swing(*idle, jaw, {5, 0, 0}, 2.0f, 0, {5, 0, 0});
  auto attack = Clip("Attack1h1", WrapMode::Once);
  Lunge(*attack, c, {0, 0, 0}, {0, -0.2f, 0.9f}, 0.25f, 0.7f);
  Strike(*attack, jaw, {40, 0, 0}, 0.2f, 0.7f);
  auto hit = Clip("Hit1", WrapMode::Once);
  Strike(*hit, c, {-20, -20, 10}, 0.12f, 0.45f);
  d.clips = {walk, idle, attack, hit};
  d.defaultClip = "Idle1";
  return d;
}

// ---- Acid ---------------------------------------------------------------------------------

Design Acid() {
  Design d;
  d.radius = 0.8f;
  d.height = 1.4f;
  d.glow = Color(0.9f, 1.0f, 0.3f, 1);
  const float foot = -d.height * 0.5f;
  MeshBuilder b = Mb(Color(0.45f, 0.92f, 0.3f, 1));
  b.SetTransform(Translate({0, foot, 0}) * Scale({1.0f, 0.8f, 1.0f}));
  b.Sphere({0, 0.55f, 0}, 0.8f, 9, 6);
  b.ResetTransform();
  b.color = Color(0.3f, 0.75f, 0.2f, 1);
  for (int i = 0; i < 6; ++i) {  // drips around the foot
    float a = 2.0f * ck::kPi * static_cast<float>(i) / 6.0f + 0.3f;
    b.Sphere({0.72f * std::cos(a), foot + 0.1f, 0.72f * std::sin(a)}, 0.16f, 5, 3);
  }
  b.color = Color(0.7f, 1.0f, 0.55f, 1);
  b.Sphere({-0.3f, foot + 0.95f, -0.2f}, 0.12f, 5, 3);  // bubbles inside the jelly
  b.Sphere({0.25f, foot + 0.7f, -0.35f}, 0.09f, 5, 3);
  d.meshes["Body"] = b.Build();
  MeshBuilder e = Mb(Color::White());
  e.Sphere({0, 0, 0}, 0.14f, 6, 4);
  e.color = Color(0.05f, 0.05f, 0.05f, 1);
  e.Sphere({0, 0, 0.1f}, 0.07f, 5, 3);
  d.meshes["EyeL"] = d.meshes["EyeR"] = e.Build();
  d.parts = {{"Body", "", {0, 0, 0}},
             {"EyeL", "Body", {-0.25f, foot + 0.95f, 0.55f}},
             {"EyeR", "Body", {0.25f, foot + 0.95f, 0.55f}}};
  const std::string body = "Model/Body";
  auto walk = Clip("Walk", WrapMode::Loop);
  Squash(*walk, body, 0.12f, 0.6f);
  auto idle = Clip("Idle1", WrapMode::Loop);
  Squash(*idle, body, 0.05f, 1.6f);
  auto attack = Clip("Attack1h1", WrapMode::Once);
  attack->Scale(body, 0, Vector3(1))
      .Scale(body, 0.15f, {1.25f, 0.7f, 1.25f})
      .Scale(body, 0.3f, {0.85f, 1.35f, 0.85f})
      .Scale(body, 0.6f, Vector3(1));
  Lunge(*attack, body, {0, 0, 0}, {0, 0.2f, 0.5f}, 0.3f, 0.6f);
  auto hit = Clip("Hit1", WrapMode::Once);
  hit->Scale(body, 0, Vector3(1)).Scale(body, 0.1f, {1.35f, 0.55f, 1.35f}).Scale(body, 0.45f, Vector3(1));
  d.clips = {walk, idle, attack, hit};
  d.defaultClip = "Idle1";
  return d;
}

// ---- Spiders ------------------------------------------------------------------------------

Design Spider(bool king) {
  Design d;
  float s = king ? 1.7f : 1.0f;
  d.radius = 0.75f * s;
  d.height = 1.0f * s;
  d.healthBarY = king ? 1.3f : 0;
  d.glow = king ? Color(1.0f, 0.2f, 0.3f, 1) : Color(1.0f, 0.3f, 0.2f, 1);
  const float foot = -d.height * 0.5f;
  Color shell = king ? Color(0.42f, 0.25f, 0.5f, 1) : Color(0.32f, 0.28f, 0.26f, 1);
  Color mark = king ? Color(0.95f, 0.2f, 0.25f, 1) : Color(0.85f, 0.65f, 0.2f, 1);
  MeshBuilder b = Mb(shell);
  b.SetTransform(Scale(Vector3(s)));
  b.SetTransform(Scale(Vector3(s)) * Translate({0, 0.55f, -0.45f}) * Scale({1.0f, 0.8f, 1.2f}));
  b.Sphere({0, 0, 0}, 0.5f, 8, 5);  // abdomen
  b.SetTransform(Scale(Vector3(s)));
  b.color = mark;
  b.Box({-0.12f, 0.88f, -0.75f}, {0.12f, 0.95f, -0.2f}, 0.03f);
  b.Box({-0.3f, 0.85f, -0.5f}, {0.3f, 0.92f, -0.38f}, 0.03f);
  b.color = LerpColor(shell, Color::White(), 0.1f);
  b.Sphere({0, 0.45f, 0.2f}, 0.33f, 7, 4);  // cephalothorax
  b.color = Color(0.15f, 0.12f, 0.12f, 1);
  b.Cone({-0.1f, 0.3f, 0.5f}, 0.05f, 0.2f, 4);  // fangs
  b.Cone({0.1f, 0.3f, 0.5f}, 0.05f, 0.2f, 4);
  if (king) {
    b.color = pal::kGold;
    for (int i = 0; i < 4; ++i) b.Cone({-0.2f + 0.13f * static_cast<float>(i), 0.72f, 0.15f}, 0.05f, 0.22f, 4);
  }
  d.meshes["Body"] = b.Build();
  MeshBuilder e = Mb(Color::White());
  e.SetTransform(Scale(Vector3(s)));
  for (float x : {-0.12f, 0.12f}) e.Sphere({x, 0.56f, 0.48f}, 0.06f, 5, 3);
  for (float x : {-0.2f, 0.2f}) e.Sphere({x, 0.62f, 0.4f}, 0.04f, 4, 2);
  d.meshes["Eyes"] = e.Build();
  // A leg: a thigh up and out, a shin down to the floor; built along +x, mirrored for the left.
  for (int side = 0; side < 2; ++side) {
    MeshBuilder l = Mb(LerpColor(shell, Color::White(), 0.12f));
    float m = side ? -1.0f : 1.0f;
    l.SetTransform(Scale({m * s, s, s}));
    l.SetTransform(Scale({m * s, s, s}) * RotateZ(35));
    l.Box({0, -0.075f, -0.075f}, {0.58f, 0.075f, 0.075f}, 0.02f);
    l.SetTransform(Scale({m * s, s, s}) * Translate({0.45f, 0.31f, 0}) * RotateZ(-70));
    l.Box({0, -0.06f, -0.06f}, {0.8f, 0.06f, 0.06f}, 0.02f);
    l.SetTransform(Scale({m * s, s, s}));
    l.color = mark;
    l.Box({0.42f, 0.27f, -0.05f}, {0.5f, 0.35f, 0.05f});
    d.meshes[side ? "LegL" : "LegR"] = l.Build();
  }
  d.parts.push_back({"Body", "", {0, foot, 0}});
  d.parts.push_back({"Eyes", "Body", {0, 0, 0}, true});
  for (int i = 1; i <= 4; ++i) {
    d.meshes["LegL" + std::to_string(i)] = d.meshes["LegL"];
    d.meshes["LegR" + std::to_string(i)] = d.meshes["LegR"];
  }
  for (int i = 0; i < 4; ++i) {
    float z = (0.32f - 0.16f * static_cast<float>(i)) * s;
    d.parts.push_back({"LegL" + std::to_string(i + 1), "Body", {-0.2f * s, 0.42f * s, z}});
    d.parts.push_back({"LegR" + std::to_string(i + 1), "Body", {0.2f * s, 0.42f * s, z}});
  }
  auto legYaw = [](int i) { return 30.0f - 20.0f * static_cast<float>(i); };
  auto walk = Clip(king ? "walk" : "Walk", WrapMode::Loop);
  auto idle = Clip(king ? "idle" : "Idle", WrapMode::Loop);
  auto attack = Clip(king ? "attack1" : "Attack", WrapMode::Once);
  auto death = Clip(king ? "death1" : "Death", WrapMode::ClampForever);
  for (int i = 0; i < 4; ++i)
    for (int side = 0; side < 2; ++side) {
      std::string p = "Model/Body/Leg" + std::string(side ? "L" : "R") + std::to_string(i + 1);
      float yaw = (side ? -1.0f : 1.0f) * legYaw(i);
      float phase = ((i + side) % 2) ? ck::kPi : 0.0f;
      Swing(*walk, p, {0, 22, 12}, 0.45f, phase, {0, -yaw, 0});
      Swing(*idle, p, {0, 0, 4}, 1.6f, phase, {0, -yaw, 0});
      if (i == 0)
        Strike(*attack, p, {0, 0, side ? 50.0f : -50.0f}, 0.2f, 0.55f, {0, -yaw, 0});
      else
        Strike(*attack, p, {0, 0, 0}, 0.2f, 0.55f, {0, -yaw, 0});
      death->RotationEuler(p, 0, {0, -yaw, 0});
      death->RotationEuler(p, 0.6f, {0, -yaw * 0.5f, side ? -70.0f : 70.0f});
    }
  Lunge(*attack, "Model/Body", {0, foot, 0}, {0, 0.15f * s, 0.45f * s}, 0.2f, 0.55f);
  Topple(*death, "Model/Body", {0, foot, 0}, -0.1f * s, {0, 0, 175}, 0.7f);
  Bob(*walk, "Model/Body", {0, foot, 0}, 0.04f * s, 0.225f);
  d.clips = {walk, idle, attack, death};
  if (king) {
    auto hit = Clip("hit1", WrapMode::Once);
    Lunge(*hit, "Model/Body", {0, foot, 0}, {0, 0.1f * s, -0.35f * s}, 0.12f, 0.4f);
    d.clips.push_back(hit);
  }
  d.defaultClip = king ? "idle" : "Idle";
  return d;
}

// ---- Knights ------------------------------------------------------------------------------

struct KnightLook {
  Color armour, trim, cloth;
  bool wings, flames, skeleton;
};

KnightLook LookFor(int variant) {
  switch (variant) {
    case 0:
      return {{0.72f, 0.74f, 0.8f, 1}, pal::kGoldDark, {0.6f, 0.15f, 0.15f, 1}, false, false, false};
    case 1:
      return {{0.78f, 0.58f, 0.35f, 1}, {0.5f, 0.3f, 0.15f, 1}, {0.2f, 0.35f, 0.6f, 1}, false, false, false};
    case 2:
      return {{0.85f, 0.88f, 0.95f, 1}, pal::kGold, {0.15f, 0.45f, 0.25f, 1}, false, false, false};
    case 3:
      return {{0.3f, 0.3f, 0.36f, 1}, {0.65f, 0.2f, 0.8f, 1}, {0.25f, 0.1f, 0.3f, 1}, true, false, false};
    case 4:
      return {{0.35f, 0.15f, 0.12f, 1}, {1.0f, 0.55f, 0.15f, 1}, {0.5f, 0.1f, 0.05f, 1}, true, true, false};
    default:
      return {{0.9f, 0.88f, 0.8f, 1}, {0.5f, 0.45f, 0.4f, 1}, {0.35f, 0.3f, 0.25f, 1}, false, false, true};
  }
}

Design Knight(int variant) {
  Design d;
  KnightLook k = LookFor(variant);
  float s = variant == 4 ? 1.25f : variant >= 5 ? 0.9f : 1.0f;
  d.radius = 0.7f * s;
  d.height = 3.0f * s;
  d.glow = k.flames ? Color(1.0f, 0.5f, 0.1f, 1) : Color(0.4f, 0.8f, 1.0f, 1);
  d.animator = variant >= 1 && variant <= 4;
  const float foot = -d.height * 0.5f;
  auto part = [&](const std::string& name, std::function<void(MeshBuilder&)> f) {
    MeshBuilder b;
    b.SetTransform(Scale(Vector3(s)));
    f(b);
    d.meshes[name] = b.Build();
  };
  part("Torso", [&](MeshBuilder& b) {
    b.color = k.skeleton ? pal::kBone : k.armour;
    if (k.skeleton) {
      for (int i = 0; i < 4; ++i)
        b.Box({-0.32f, 0.1f + 0.18f * static_cast<float>(i), -0.15f},
              {0.32f, 0.18f + 0.18f * static_cast<float>(i), 0.15f}, 0.04f);
      b.Box({-0.06f, 0.0f, -0.06f}, {0.06f, 0.85f, 0.06f});
    } else {
      b.Frustum({0, 0.0f, 0}, 0.38f, 0.48f, 0.85f, 8);
      b.color = k.trim;
      b.Cylinder({0, 0.0f, 0}, 0.4f, 0.1f, 8);
      b.color = k.cloth;
      b.Box({-0.32f, -0.55f, 0.28f}, {0.32f, 0.05f, 0.34f});  // tabard
    }
  });
  part("Head", [&](MeshBuilder& b) {
    if (k.skeleton) {
      b.color = pal::kBone;
      b.Sphere({0, 0.22f, 0}, 0.24f, 7, 5);
      b.color = Color(0.1f, 0.08f, 0.08f, 1);
      b.Box({-0.15f, 0.2f, 0.18f}, {-0.04f, 0.3f, 0.24f});
      b.Box({0.04f, 0.2f, 0.18f}, {0.15f, 0.3f, 0.24f});
      return;
    }
    b.color = k.armour;
    b.Cylinder({0, 0, 0}, 0.26f, 0.42f, 8);
    b.Frustum({0, 0.42f, 0}, 0.26f, 0.12f, 0.14f, 8);
    b.color = Color(0.08f, 0.08f, 0.1f, 1);
    b.Box({-0.18f, 0.2f, 0.2f}, {0.18f, 0.26f, 0.27f});  // visor slit
    b.color = k.cloth;
    b.SetTransform(Scale(Vector3(s)) * Translate({0, 0.56f, 0}) * RotateX(-20));
    b.Box({-0.04f, 0, -0.3f}, {0.04f, 0.22f, 0.1f});  // plume
    if (k.wings) {
      b.color = k.trim;
      for (float m : {-1.0f, 1.0f}) {
        b.SetTransform(Scale(Vector3(s)) * Translate({0.26f * m, 0.3f, 0}) * RotateZ(m * -30));
        b.Cone({0, 0, 0}, 0.06f, 0.35f, 4);
      }
    }
  });
  for (int side = 0; side < 2; ++side) {
    float m = side ? -1.0f : 1.0f;
    part(side ? "ArmL" : "ArmR", [&](MeshBuilder& b) {
      b.color = k.skeleton ? pal::kBone : k.armour;
      b.Sphere({0, 0, 0}, 0.17f, 6, 4);  // pauldron
      b.Box({-0.09f, -0.75f, -0.09f}, {0.09f, -0.05f, 0.09f}, 0.03f);
      b.color = k.skeleton ? pal::kBone : k.trim;
      b.Box({-0.1f, -0.85f, -0.1f}, {0.1f, -0.7f, 0.1f}, 0.03f);  // gauntlet
      if (side == 0) {                                            // the sword, held forward
        b.color = pal::kSilver;
        b.Box({-0.03f, -0.82f, 0.1f}, {0.03f, -0.75f, 1.25f});
        b.color = k.trim;
        b.Box({-0.18f, -0.84f, 0.05f}, {0.18f, -0.74f, 0.12f});
      } else if (!k.skeleton) {  // the shield
        b.color = k.cloth;
        b.Box({0.1f, -0.8f, -0.3f}, {0.16f, -0.2f, 0.3f}, 0.04f);
        b.color = k.trim;
        b.Box({0.16f, -0.6f, -0.05f}, {0.18f, -0.4f, 0.05f});
      }
      (void)m;
    });
    part(side ? "LegL" : "LegR", [&](MeshBuilder& b) {
      b.color = k.skeleton ? pal::kBone : LerpColor(k.armour, Color::Black(), 0.1f);
      b.Box({-0.11f, -1.05f, -0.11f}, {0.11f, 0, 0.11f}, 0.03f);
      b.color = k.skeleton ? pal::kBone : k.trim;
      b.Box({-0.13f, -1.2f, -0.13f}, {0.13f, -1.02f, 0.22f}, 0.03f);  // sabaton
    });
  }
  if (k.wings) {
    part("Wings", [&](MeshBuilder& b) {
      b.color = variant == 4 ? Color(0.5f, 0.15f, 0.1f, 1) : Color(0.25f, 0.2f, 0.3f, 1);
      for (float m : {-1.0f, 1.0f})
        b.Prism({{0, 0}, {m * 1.1f, 0.6f}, {m * 1.5f, 0.2f}, {m * 1.2f, -0.3f}, {m * 0.6f, -0.1f}}, -0.04f, 0.04f);
    });
  }
  if (k.flames) {
    part("FlameMesh", [&](MeshBuilder& b) {
      b.color = Color(1.0f, 0.6f, 0.15f, 1);
      for (int i = 0; i < 6; ++i) b.Cone({0, -0.8f, 0.2f + 0.17f * static_cast<float>(i)}, 0.09f, 0.35f, 4);
    });
  }
  const float hip = foot + 1.2f * s, shoulder = hip + 0.8f * s;
  d.parts.push_back({"Torso", "", {0, hip, 0}});
  d.parts.push_back({"Head", "Torso", {0, 0.85f * s, 0}});
  d.parts.push_back({"ArmR", "Torso", {0.5f * s, 0.72f * s, 0}});
  d.parts.push_back({"ArmL", "Torso", {-0.5f * s, 0.72f * s, 0}});
  d.parts.push_back({"LegR", "", {0.2f * s, hip, 0}});
  d.parts.push_back({"LegL", "", {-0.2f * s, hip, 0}});
  if (k.wings) d.parts.push_back({"Wings", "Torso", {0, 0.6f * s, -0.3f * s}});
  if (k.flames) d.parts.push_back({"Flames", "ArmR", {0, 0, 0}, true, "Flames"});
  (void)shoulder;
  const std::string T = "Model/Torso", AR = T + "/ArmR", AL = T + "/ArmL", LR = "Model/LegR", LL = "Model/LegL";
  auto gait = [&](const std::string& name, float period, float amp) {
    auto c = Clip(name, WrapMode::Loop);
    Swing(*c, LR, {amp, 0, 0}, period);
    Swing(*c, LL, {amp, 0, 0}, period, ck::kPi);
    Swing(*c, AL, {-amp * 0.6f, 0, 0}, period);
    Swing(*c, AR, {amp * 0.3f, 0, 0}, period, ck::kPi, {-20, 0, 0});
    Bob(*c, T, {0, hip, 0}, 0.05f * s, period * 0.5f);
    return c;
  };
  auto idle = Clip("idle", WrapMode::Loop);
  Bob(*idle, T, {0, hip, 0}, 0.03f * s, 2.0f);
  Swing(*idle, AR, {4, 0, 0}, 2.0f, 0, {-20, 0, 0});
  auto punch = Clip("punch", WrapMode::Once);
  punch->RotationEuler(AR, 0, {-20, 0, 0})
      .RotationEuler(AR, 0.2f, {-150, 0, 0})
      .RotationEuler(AR, 0.35f, {20, 0, 0})
      .RotationEuler(AR, 0.7f, {-20, 0, 0});
  Strike(*punch, T, {10, -15, 0}, 0.35f, 0.7f);
  auto hit = Clip("hit", WrapMode::Once);
  Strike(*hit, T, {-18, 0, 8}, 0.1f, 0.4f);
  auto death = Clip("death", WrapMode::ClampForever);
  Topple(*death, T, {0, hip, 0}, 0.9f * s, {-85, 0, 0}, 0.9f);
  death->RotationEuler(LR, 0, Vector3(0)).RotationEuler(LR, 0.9f, {-80, 0, 0});
  death->RotationEuler(LL, 0, Vector3(0)).RotationEuler(LL, 0.9f, {-75, 0, 10});
  auto walk = gait("walk", 0.9f, 28);
  auto run = gait("run", 0.55f, 42);
  auto flying = Clip("Flying", WrapMode::Loop);
  Bob(*flying, T, {0, hip + 0.6f * s, 0}, 0.25f * s, 1.0f);
  Bob(*flying, LR, {0.2f * s, hip + 0.6f * s, 0}, 0.25f * s, 1.0f);
  Bob(*flying, LL, {-0.2f * s, hip + 0.6f * s, 0}, 0.25f * s, 1.0f);
  if (k.wings) Swing(*flying, T + "/Wings", {0, 30, 0}, 0.5f);
  d.clips = {idle, walk, run, punch, hit, death, flying};
  // The capitalised names the state-machine knights use, as copies.
  for (auto [from, to] : {std::pair{"idle", "Idle"}, std::pair{"run", "Run"}, std::pair{"punch", "Attack"}}) {
    for (const ClipPtr& c : d.clips)
      if (c->name == from) {
        auto copy = std::make_shared<AnimationClip>(*c);
        copy->name = to;
        d.clips.push_back(copy);
        break;
      }
  }
  d.defaultClip = variant >= 5 ? "walk" : "idle";
  return d;
}

// The state machine the knights of variants 1 to 4 drive: an integer "State" (0 idle, 1 walk,
// 2 hurt, 3 attack, 4 death, 5 run) for 1 and 2; switches for 3 and 4.
std::shared_ptr<ck::AnimatorController> KnightController(const Design& d) {
  auto c = std::make_shared<ck::AnimatorController>();
  c->name = "Knight";
  auto clip = [&](const std::string& n) -> ClipPtr {
    for (const ClipPtr& p : d.clips)
      if (p->name == n) return p;
    return nullptr;
  };
  using M = ck::AnimatorCondition::Mode;
  using P = ck::AnimatorParameterType;
  c->Parameter("State", P::Int).Parameter("SubState", P::Int);
  for (const char* b :
       {"Idle02", "Walk", "Run", "Get Hit", "Die", "Basic Attack", "Flame Attack", "Fly Forward", "Take Off", "Land"})
    c->Parameter(b, P::Bool);
  c->State("Idle", clip("idle")).State("Walk", clip("walk")).State("Run", clip("run")).State("Hit", clip("hit"));
  c->State("Attack", clip("punch")).State("Death", clip("death")).State("Flying", clip("Flying"));
  c->defaultState = "Idle";
  const std::pair<int, const char*> byState[] = {{0, "Idle"},   {1, "Walk"},  {2, "Hit"},
                                                 {3, "Attack"}, {4, "Death"}, {5, "Run"}};
  for (auto [v, s] : byState) c->When("", s, "State", M::Equals, static_cast<float>(v), 0.15f);
  const std::pair<const char*, const char*> bySwitch[] = {{"Idle02", "Idle"},
                                                          {"Walk", "Walk"},
                                                          {"Run", "Run"},
                                                          {"Get Hit", "Hit"},
                                                          {"Die", "Death"},
                                                          {"Basic Attack", "Attack"},
                                                          {"Flame Attack", "Attack"},
                                                          {"Fly Forward", "Flying"},
                                                          {"Take Off", "Flying"},
                                                          {"Land", "Idle"}};
  for (auto [b, s] : bySwitch) {
    ck::AnimatorTransition t;
    t.to = s;
    t.conditions = {{b, M::If, 0}};
    t.duration = 0.15f;
    t.resetBools = std::string(b) == "Get Hit" || std::string(b) == "Basic Attack" || std::string(b) == "Flame Attack";
    c->Transition(t);
  }
  return c;
}

// ---- Boss ---------------------------------------------------------------------------------

Design Boss() {
  Design d;
  d.radius = 1.2f;
  d.height = 4.6f;
  d.healthBarY = 2.9f;
  d.glow = Color(0.7f, 0.3f, 1.0f, 1);
  const float foot = -d.height * 0.5f;
  MeshBuilder robe = Mb(Color(0.3f, 0.16f, 0.38f, 1));
  robe.Frustum({0, 0, 0}, 1.1f, 0.55f, 2.4f, 9);
  robe.color = pal::kGoldDark;
  robe.Cylinder({0, 0.02f, 0}, 1.12f, 0.15f, 9, false);
  robe.Cylinder({0, 1.6f, 0}, 0.75f, 0.12f, 9, false);
  robe.color = Color(0.2f, 0.1f, 0.25f, 1);
  robe.Sphere({0, 2.5f, 0}, 0.7f, 8, 5);  // hunched shoulders
  d.meshes["Body"] = robe.Build();
  MeshBuilder head = Mb(Color(0.85f, 0.8f, 0.7f, 1));
  head.Sphere({0, 0.35f, 0}, 0.42f, 8, 6);
  head.color = Color(0.15f, 0.1f, 0.12f, 1);
  for (float m : {-1.0f, 1.0f}) {
    head.SetTransform(Translate({0.32f * m, 0.6f, 0}) * RotateZ(-m * 35) * RotateX(-15));
    head.Cone({0, 0, 0}, 0.13f, 0.8f, 5);  // horns
  }
  head.ResetTransform();
  head.color = Color(0.3f, 0.16f, 0.38f, 1);
  head.Frustum({0, 0.1f, -0.05f}, 0.55f, 0.35f, 0.75f, 8, false);  // hood
  d.meshes["Head"] = head.Build();
  MeshBuilder eyes = Mb(Color::White());
  for (float x : {-0.15f, 0.15f}) eyes.Sphere({x, 0.4f, 0.36f}, 0.07f, 5, 3);
  d.meshes["Eyes"] = eyes.Build();
  for (int side = 0; side < 2; ++side) {
    MeshBuilder a = Mb(Color(0.3f, 0.16f, 0.38f, 1));
    a.Frustum({0, -1.2f, 0}, 0.25f, 0.18f, 1.2f, 6);
    a.color = Color(0.75f, 0.7f, 0.6f, 1);
    for (int f = 0; f < 3; ++f)
      a.Cone({-0.1f + 0.1f * static_cast<float>(f), -1.25f, 0.05f}, 0.04f, -0.35f, 4);  // claws
    if (side == 0) {                                                                    // the staff with its orb
      a.color = Color(0.25f, 0.18f, 0.12f, 1);
      a.Cylinder({0, -2.2f, 0.15f}, 0.06f, 3.0f, 6);
    }
    d.meshes[side ? "ArmL" : "ArmR"] = a.Build();
  }
  MeshBuilder orb = Mb(Color::White());
  orb.Sphere({0, 0, 0}, 0.25f, 8, 5);
  d.meshes["Orb"] = orb.Build();
  d.parts = {{"Body", "", {0, foot, 0}},          {"Head", "Body", {0, 2.85f, 0.1f}},
             {"Eyes", "Head", {0, 0, 0}, true},   {"ArmR", "Body", {0.85f, 2.6f, 0}},
             {"ArmL", "Body", {-0.85f, 2.6f, 0}}, {"Orb", "ArmR", {0, 0.85f, 0.15f}, true}};
  const std::string B = "Model/Body", H = B + "/Head", AR = B + "/ArmR", AL = B + "/ArmL";
  auto walk = Clip("walk", WrapMode::Loop);
  Bob(*walk, B, {0, foot, 0}, 0.12f, 1.2f);
  Swing(*walk, B, {0, 0, 4}, 1.2f);
  Swing(*walk, AL, {20, 0, 0}, 1.2f);
  auto idle0 = Clip("idle00", WrapMode::Loop);
  Bob(*idle0, B, {0, foot, 0}, 0.06f, 2.4f);
  Swing(*idle0, H, {0, 12, 0}, 2.4f);
  auto idle1 = Clip("idle01", WrapMode::Loop);
  Swing(*idle1, AR, {-30, 0, 0}, 1.6f, 0, {-30, 0, 0});
  Swing(*idle1, H, {8, 0, 0}, 1.6f);
  auto die = Clip("die", WrapMode::ClampForever);
  Topple(*die, B, {0, foot, 0}, 1.2f, {-80, 0, 20}, 1.4f);
  auto appear = Clip("appair00", WrapMode::Once);
  appear->Position(B, 0, {0, foot - 3.0f, 0}).Position(B, 1.2f, {0, foot, 0});
  appear->Scale(B, 0, Vector3(0.4f)).Scale(B, 1.2f, Vector3(1));
  d.clips = {walk, idle0, idle1, die, appear};
  for (int i = 0; i < 3; ++i) {
    auto atk = Clip("attack0" + std::to_string(i), WrapMode::Once);
    if (i == 0) Strike(*atk, AR, {-120, 0, 0}, 0.3f, 0.8f);
    if (i == 1) Strike(*atk, AL, {-100, 0, 30}, 0.3f, 0.8f);
    if (i == 2) {
      Strike(*atk, AR, {-90, 0, -20}, 0.35f, 0.9f);
      Strike(*atk, AL, {-90, 0, 20}, 0.35f, 0.9f);
    }
    Lunge(*atk, B, {0, foot, 0}, {0, 0, 0.5f}, 0.3f, 0.8f);
    d.clips.push_back(atk);
    auto hit = Clip("gethit0" + std::to_string(i), WrapMode::Once);
    Strike(*hit, B, {-12.0f - 4.0f * static_cast<float>(i), 8.0f * static_cast<float>(i - 1), 0}, 0.12f, 0.45f);
    d.clips.push_back(hit);
  }
  d.defaultClip = "idle00";
  return d;
}

// ---- Fire generator -----------------------------------------------------------------------

Design Ball() {
  Design d;
  d.radius = 0.7f;
  d.height = 1.8f;
  d.glow = Color(1.0f, 0.55f, 0.15f, 1);
  const float foot = -d.height * 0.5f;
  MeshBuilder b = Mb(Color(0.35f, 0.33f, 0.36f, 1));
  b.Frustum({0, 0, 0}, 0.6f, 0.35f, 0.5f, 8);
  b.Cylinder({0, 0.5f, 0}, 0.18f, 0.6f, 6);
  b.color = Color(0.5f, 0.45f, 0.4f, 1);
  b.Frustum({0, 1.1f, 0}, 0.25f, 0.55f, 0.3f, 8, false);
  b.color = pal::kIron;
  for (int i = 0; i < 6; ++i) {
    float a = 2.0f * ck::kPi * static_cast<float>(i) / 6.0f;
    b.Cone({0.5f * std::cos(a), 1.35f, 0.5f * std::sin(a)}, 0.06f, 0.25f, 4);
  }
  d.meshes["Base"] = b.Build();
  MeshBuilder o = Mb(Color::White());
  o.Sphere({0, 0, 0}, 0.32f, 8, 5);
  o.color = Color(1.0f, 0.8f, 0.4f, 1);
  o.Cone({0, 0, 0.25f}, 0.14f, 0.001f, 4);
  o.SetTransform(RotateX(90));
  o.Cone({0, 0.28f, 0}, 0.12f, 0.3f, 5);  // the muzzle it spits from, facing forward
  d.meshes["Orb"] = o.Build();
  d.parts = {{"Base", "", {0, foot, 0}}, {"Orb", "Base", {0, 1.65f, 0}, true}};
  auto idle = Clip("Idle", WrapMode::Loop);
  Bob(*idle, "Model/Base/Orb", {0, 1.65f, 0}, 0.1f, 1.4f);
  d.clips = {idle};
  d.defaultClip = "Idle";
  return d;
}

// ---- Registration -------------------------------------------------------------------------

void Build(ck::GameObject& root, const Design& d, const std::shared_ptr<ck::Material>& body,
           const std::shared_ptr<ck::Material>& glow, const std::shared_ptr<ck::AnimatorController>& controller) {
  AddController(root, {0, 0, 0}, d.radius, d.height);
  AddBoxCollider(root, {0, 0, 0}, {d.radius * 2.3f, d.height * 1.05f, d.radius * 2.3f}, true);
  ck::GameObject* model = AddChild(root, "Model");
  model->tag = "Model";
  std::map<std::string, ck::GameObject*> made;
  for (const PartSpec& p : d.parts) {
    ck::GameObject* parent = p.parent.empty() ? model : made.at(p.parent);
    auto it = d.meshes.find(p.name == "Flames" ? "FlameMesh" : p.name);
    ck::GameObject* g = it == d.meshes.end() ? AddChild(*parent, p.name)
                                             : AddMeshChild(*parent, p.name, it->second, p.glow ? glow : body);
    g->tag = p.tag;
    g->transform().SetLocalPosition(p.pos);
    made[p.name] = g;
  }
  if (d.animator) {
    auto* a = root.AddComponent<ck::Animator>();
    a->controller = controller;
  } else if (!d.clips.empty()) {
    auto* a = root.AddComponent<ck::Animation>();
    for (const ClipPtr& c : d.clips) a->AddClip(c, c->name);
    for (const ClipPtr& c : d.clips)
      if (c->name == d.defaultClip) a->clip = c;
    a->playAutomatically = true;
  }
  if (d.healthBarY > 0) {
    ck::ui::Canvas* canvas = ck::ui::CreateCanvas("Canvas", &root.transform());
    canvas->renderMode = ck::ui::RenderMode::WorldSpace;
    canvas->worldSize = {1.6f, 0.18f};
    canvas->referenceResolution = {160, 18};
    canvas->gameObject().transform().SetLocalPosition({0, d.healthBarY, 0});
    ck::ui::Slider* s =
        ck::ui::AddSlider(&canvas->gameObject(), "Slider", {ck::ui::Anchor::Stretch, {0, 0}, {0, 0}}, 0, 100, 100);
    s->showHandle = false;
    s->interactable = false;
  }
}

void RegisterCreature(const std::string& path, std::function<Design()> make) {
  auto design = std::make_shared<Lazy<Design>>(std::move(make));
  auto controller = std::make_shared<Lazy<std::shared_ptr<ck::AnimatorController>>>(
      [design] { return design->get().animator ? KnightController(design->get()) : nullptr; });
  auto mats = std::make_shared<Lazy<std::pair<std::shared_ptr<ck::Material>, std::shared_ptr<ck::Material>>>>([design] {
    auto body = MakeMaterial(GetTexture(TextureKind::Metal));
    return std::make_pair(body, MakeGlowMaterial(design->get().glow));
  });
  ck::Resources::RegisterPrefab(path, [design, controller, mats](ck::GameObject& root) {
    const auto& m = mats->get();
    Build(root, design->get(), m.first, m.second, controller->get());
  });
}

}  // namespace

void RegisterMonsters() {
  RegisterCreature("Prefabs/Skull", [] { return SkullTurret(false); });
  RegisterCreature("Prefabs/Skull2", [] { return SkullTurret(true); });
  RegisterCreature("Prefabs/SmallSkull", SmallSkull);
  RegisterCreature("Prefabs/KingSkull", KingSkull);
  RegisterCreature("Prefabs/Acid", Acid);
  RegisterCreature("Prefabs/Spider", [] { return Spider(false); });
  RegisterCreature("Prefabs/KingSpider", [] { return Spider(true); });
  RegisterCreature("Prefabs/Boss", Boss);
  RegisterCreature("Prefabs/Ball", Ball);
  RegisterCreature("Prefabs/knight", [] { return Knight(0); });
  for (int v = 1; v <= 10; ++v) RegisterCreature("Prefabs/knight_" + std::to_string(v), [v] { return Knight(v); });
}

}  // namespace content
