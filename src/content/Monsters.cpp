// The monsters' models: low-poly creatures built from named parts under "Model" (tagged
// "Model"), with their animation clips under the names the monster code plays, a body
// (controller) and a trigger for contacts, and the "Canvas/Slider" health bar where a kind has
// one. The object's origin stands 1.625 above the floor, like the wizard's (where the game reads a
// height of 100 on the ground): each creature's capsule, trigger and model hang below it so its
// feet touch the floor. The turret skull floats with its capsule centred on its origin, a tall
// column from the floor up past the wizard's eyes. Glowing parts (eyes, orbs) are on layer 13,
// which the monsters never recolour: the eyes light up first when one fades in.
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "content/Content.h"
#include "content/Pieces.h"
#include "engine/anim/Animation.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Resources.h"
#include "engine/ui/UI.h"

namespace content {
namespace {

using ck::AnimationClip;
using ck::WrapMode;
using ClipPtr = std::shared_ptr<AnimationClip>;

// One node of a creature. The name does three jobs: it finds the mesh in Design::meshes, it lets
// later parts name this one as parent, and it forms a step of the paths the clips use.
struct PartSpec {
  std::string name, parent;  // parent: "" for Model, else a part's name
  Vector3 pos{0};
  bool glow = false;
  std::string tag = "Untagged";
  Vector3 rotDeg{0};  // rest rotation
};

// Height of the object's origin above the floor (the wizard's eye line, height value 100).
constexpr float kOriginAboveFloor = 1.625f;
constexpr int kLayerGlow = 13;  // never recoloured by the monsters

// All that Build needs to make one kind of creature. The functions below fill it in, and
// RegisterCreature ties it to a prefab path.
struct Design {
  std::map<std::string, std::shared_ptr<ck::Mesh>> meshes;
  // A parent must come before its children, because Build creates the parts in this order and
  // looks up each parent among those already made.
  std::vector<PartSpec> parts;
  std::vector<ClipPtr> clips;
  // Has to match the name of one of the clips exactly, or no clip is chosen to play at the start.
  std::string defaultClip;
  // Height also places the model: the middle of this height is the model's origin, so half of it
  // below is the floor.
  float radius = 0.5f, height = 1.0f;
  // Measured from the model's origin, not from the object's. The king skull's model lies at 1.2 -
  // 1.625 = -0.425, so its 1.75 puts the bar 1.325 above the object's origin and 2.95 above the
  // floor.
  float healthBarY = 0;  // 0: none
  Color glow{1, 0.3f, 0.2f, 1};
  bool animator = false;            // knights of the state-machine kinds
  int variant = -1;                 // the knight variant
  float bodyAlpha = 1.0f;           // below 1: see-through (the ghostly boss)
  Color bodyGlow = Color::Clear();  // a light of its own (the boss stands out in dark halls)
  bool turret = false;              // floats: capsule centred on the origin instead of standing on the floor
  // The body's radius when it is not the model's: a chaser stops once it is within a unit of the
  // wizard on both axes, so its body must reach him there (with his 0.45) or it never strikes.
  float reach = 0;
  Vector3 modelRotDeg{0};  // rest rotation of "Model"
};

// Keys a loop of `n` samples of a sine swing about an axis (degrees) on a part.
void Swing(AnimationClip& c, const std::string& path, const Vector3& axisDeg, float period, float phase = 0,
           const Vector3& base = Vector3(0)) {
  // Nine keys over one period, the ninth equal to the first, so the loop closes without a jump.
  // The swing goes to both sides of `base`: with no phase it is at +axisDeg after a quarter and at
  // -axisDeg after three quarters.
  const int n = 8;
  for (int i = 0; i <= n; ++i) {
    float t = period * static_cast<float>(i) / n;
    float s = std::sin(2.0f * ck::kPi * (static_cast<float>(i) / n) + phase);
    c.RotationEuler(path, t, base + axisDeg * s);
  }
}
// The keys replace the part's local position, so `rest` must be the position the part was given,
// or the part jumps when the clip starts.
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
  // `peak` has to lie between 0 and `length`. `base` should be the pose the part holds in the
  // other clips, as the strike both starts and ends there.
  c.RotationEuler(path, 0, base);
  c.RotationEuler(path, peak, base + deg);
  c.RotationEuler(path, length, base);
}
// The same three keys as Strike, but for position. The two use different channels, so a clip can
// run both on one part.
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
  // The turn is complete at 70 per cent of the time while the drop goes on to the end. A negative
  // `drop` lifts the part instead.
  c.Position(path, length, rest - Vector3(0, drop, 0));
  c.RotationEuler(path, 0, Vector3(0));
  c.RotationEuler(path, length * 0.7f, deg);
  c.RotationEuler(path, length, deg);
}

// Every clip keys the rest pose of the parts it leaves alone, so a clip after a death (or any
// other) never keeps a toppled part.
void KeyRest(AnimationClip& c, const std::vector<std::pair<std::string, Vector3>>& parts) {
  for (const auto& [path, rest] : parts) {
    // Only channels without keys are filled, so this must run after all other keys of the clip are
    // set. The resting rotation given here is zero; a part that rests at an angle needs its own
    // rotation keys.
    ck::TransformTrack& t = c.Track(path);
    if (t.position.empty()) c.Position(path, 0, rest);
    if (t.rotation.empty()) c.RotationEuler(path, 0, Vector3(0));
    if (t.scale.empty()) c.Scale(path, 0, Vector3(1));
  }
}

// Starts a builder with its first colour. Colours are kept per vertex, so a mesh of many colours
// is made by changing `color` between shapes.
MeshBuilder Mb(const Color& c) {
  MeshBuilder b;
  b.color = c;
  return b;
}

// ---- Skulls -------------------------------------------------------------------------------

void SkullMeshes(Design& d, float s, const Color& bone, bool crown) {
  MeshBuilder b = Mb(bone);
  // `s` is built into the vertices instead of being set as a scale on the object. SkullParts must
  // therefore be given the same `s`, or jaw and eyes end up in the wrong place.
  b.SetTransform(Scale({1.0f * s, 0.92f * s, 1.05f * s}));
  b.Sphere({0, 0.1f, 0}, 0.5f, 8, 6);
  b.Box({-0.3f, -0.35f, 0.05f}, {0.3f, -0.05f, 0.45f}, 0.08f);  // cheekbones and upper teeth
  b.color = Color(0.12f, 0.08f, 0.08f, 1);
  b.Box({-0.3f, 0.02f, 0.38f}, {-0.08f, 0.22f, 0.5f}, 0.04f);  // sockets
  b.Box({0.08f, 0.02f, 0.38f}, {0.3f, 0.22f, 0.5f}, 0.04f);
  // Prism takes its outline in x and z, so this is a three-cornered slab from y -0.12 to -0.02
  // with its tip towards +z.
  b.Prism({{-0.05f, 0.45f}, {0.05f, 0.45f}, {0.0f, 0.52f}}, -0.12f, -0.02f);  // nose
  if (crown) {
    b.color = pal::kGold;
    // An open band, without caps, that widens slightly towards the top.
    b.Frustum({0, 0.45f, 0}, 0.42f, 0.46f, 0.18f, 8, false);
    for (int i = 0; i < 5; ++i) {
      float a = 2.0f * ck::kPi * static_cast<float>(i) / 5.0f;
      // The points start at 0.62, just under the band's upper edge at 0.63, so no gap opens
      // between them.
      b.Cone({0.42f * std::cos(a), 0.62f, 0.42f * std::sin(a)}, 0.08f, 0.25f, 4);
    }
    b.color = Color(0.9f, 0.15f, 0.25f, 1);
    b.Sphere({0, 0.56f, 0.45f}, 0.07f, 5, 3);
  }
  d.meshes["Cranium"] = b.Build();
  // A mesh of its own, because the clips turn the jaw. Its origin is at the upper edge near the
  // back, which makes that the hinge.
  MeshBuilder j = Mb(bone);
  j.SetTransform(Scale(Vector3(s)));
  j.Box({-0.28f, -0.12f, -0.05f}, {0.28f, 0.0f, 0.42f}, 0.06f);
  j.color = Color(0.95f, 0.93f, 0.85f, 1);
  // Five teeth 0.06 wide at steps of 0.1, covering -0.22 to 0.24.
  for (int i = 0; i < 5; ++i)
    j.Box({-0.22f + 0.1f * static_cast<float>(i), 0.0f, 0.34f}, {-0.16f + 0.1f * static_cast<float>(i), 0.07f, 0.4f});
  d.meshes["Jaw"] = j.Build();
  MeshBuilder e = Mb(Color::White());
  e.SetTransform(Scale(Vector3(s)));
  e.Sphere({0, 0, 0}, 0.07f, 5, 3);
  // Both eyes share one mesh centred on its own origin; their parts put them in place.
  d.meshes["EyeL"] = d.meshes["EyeR"] = e.Build();
}

// The jaw and the eyes hang from the cranium, so a clip that moves the cranium carries the whole
// face with it.
void SkullParts(Design& d, float s) {
  d.parts.push_back({"Cranium", "", {0, 0, 0}});
  d.parts.push_back({"Jaw", "Cranium", {0, -0.32f * s, 0.02f * s}});
  d.parts.push_back({"EyeL", "Cranium", {-0.19f * s, 0.12f * s, 0.44f * s}, true});
  d.parts.push_back({"EyeR", "Cranium", {0.19f * s, 0.12f * s, 0.44f * s}, true});
}

// The flag changes only the colours; shape, size and clip are the same for both skulls.
Design SkullTurret(bool blue) {
  Design d;
  // A floating skull at the wizard's eye line; its body is a column from the floor up, so a
  // fireball flying low still meets it. The game turns the whole object to look away from the
  // wizard, upside down: the model is built turned over, so it faces him the right way up.
  d.turret = true;
  // With the capsule centred on the origin, 3.2 of height reaches from 1.6 below to 1.6 above,
  // which ends just over the floor at -1.625.
  d.radius = 0.6f;
  d.height = 3.2f;
  d.modelRotDeg = Vector3(180, 0, 0);
  d.glow = blue ? Color(0.4f, 0.75f, 1.0f, 1) : Color(1.0f, 0.3f, 0.12f, 1);
  SkullMeshes(d, 1.15f, blue ? Color(0.78f, 0.86f, 0.95f, 1) : pal::kBone, false);
  SkullParts(d, 1.15f);
  // A halo of cinders circles the skull: it burns.
  MeshBuilder h = Mb(Color::White());
  // Seven beads on a circle of radius 0.8. The factor 3 in the height gives three waves round the
  // ring, and the sizes alternate between 0.06 and 0.08.
  for (int i = 0; i < 7; ++i) {
    const float a = 2.0f * ck::kPi * static_cast<float>(i) / 7.0f;
    h.Sphere({0.8f * std::cos(a), 0.15f * std::sin(3 * a), 0.8f * std::sin(a)}, 0.06f + 0.02f * (i % 2), 4, 2);
  }
  d.meshes["Cinders"] = h.Build();
  // Hung from the cranium, so the ring bobs along with the skull.
  d.parts.push_back({"Cinders", "Cranium", {0, 0.05f, -0.1f}, true});
  const std::string c = "Model/Cranium", jaw = c + "/Jaw";
  auto idle = Clip("Idle", WrapMode::Loop);
  Bob(*idle, c, {0, 0, 0}, 0.12f, 2.4f);
  // Base and swing are both 10 degrees, so the jaw moves between 0 and 20 and never passes its
  // closed position.
  Swing(*idle, jaw, {10, 0, 0}, 0.8f, 0, {10, 0, 0});  // the jaw chatters
  Swing(*idle, c + "/Cinders", {0, 180, 0}, 3.0f);
  d.clips = {idle};
  d.defaultClip = "Idle";
  return d;
}

// The body is wider than the model: `reach` gives a radius of 1.0 where the skull itself has 0.4.
// Build then also raises the body's height, from 1.0 to 2.0.
Design SmallSkull() {
  Design d;
  d.radius = 0.4f;
  d.reach = 1.0f;
  d.height = 1.0f;
  d.glow = Color(0.6f, 1.0f, 0.3f, 1);
  SkullMeshes(d, 0.7f, Color(0.88f, 0.86f, 0.78f, 1), false);
  SkullParts(d, 0.7f);
  // Four bony legs, two a side, that scuttle it along the floor.
  for (int side = 0; side < 2; ++side) {
    MeshBuilder l = Mb(Color(0.8f, 0.77f, 0.68f, 1));
    const float m = side ? -1.0f : 1.0f;
    l.SetTransform(Scale({m, 1, 1}) * RotateZ(25));
    // The upper bone is 0.34 long and raised by 25 degrees, so it ends near (0.31, 0.14). The
    // lower bone starts at (0.3, 0.14), which makes the two meet at the knee.
    l.Box({0, -0.035f, -0.035f}, {0.34f, 0.035f, 0.035f}, 0.01f);
    l.SetTransform(Scale({m, 1, 1}) * Translate({0.3f, 0.14f, 0}) * RotateZ(-75));
    l.Box({0, -0.03f, -0.03f}, {0.42f, 0.03f, 0.03f}, 0.01f);
    d.meshes[side ? "LegL1" : "LegR1"] = l.Build();
  }
  // Front and back legs share the mesh. The extra names are needed because Build finds a mesh by
  // the name of its part.
  d.meshes["LegL2"] = d.meshes["LegL1"];
  d.meshes["LegR2"] = d.meshes["LegR1"];
  for (int i = 1; i <= 2; ++i) {
    const float z = i == 1 ? 0.12f : -0.14f;
    d.parts.push_back({"LegL" + std::to_string(i), "Cranium", {-0.18f, -0.12f, z}});
    d.parts.push_back({"LegR" + std::to_string(i), "Cranium", {0.18f, -0.12f, z}});
  }
  const std::string c = "Model/Cranium", jaw = c + "/Jaw";
  const float lift = 0.05f;  // the cranium rides just above its legs
  auto run = Clip("run", WrapMode::Loop);
  auto idle = Clip("idle", WrapMode::Loop);
  for (int i = 1; i <= 2; ++i)
    for (int side = 0; side < 2; ++side) {
      const std::string leg = c + "/Leg" + std::string(side ? "L" : "R") + std::to_string(i);
      // Legs at opposite corners move together: right 1 and left 2 get half a turn of phase, left
      // 1 and right 2 none.
      const float phase = ((i + side) % 2) ? ck::kPi : 0.0f;
      Swing(*run, leg, {0, 35, 15}, 0.22f, phase);
      Swing(*idle, leg, {0, 4, 6}, 1.4f, phase);
    }
  // Half the legs' period of 0.22, so the body bounces twice in each full stride.
  Bob(*run, c, {0, lift, 0}, 0.05f, 0.11f);
  Swing(*run, jaw, {12, 0, 0}, 0.22f, 0, {12, 0, 0});
  Bob(*idle, c, {0, lift, 0}, 0.03f, 1.4f);
  auto attack = Clip("attack3", WrapMode::Once);
  // The leap and the opening jaw both peak at 0.18, so the bite falls at the farthest point of the
  // leap.
  Lunge(*attack, c, {0, lift, 0}, {0, 0.25f, 0.6f}, 0.18f, 0.5f);
  Strike(*attack, jaw, {45, 0, 0}, 0.18f, 0.5f);
  auto hit = Clip("block_hit", WrapMode::Once);
  Lunge(*hit, c, {0, lift, 0}, {0, 0.1f, -0.4f}, 0.1f, 0.35f);
  Strike(*hit, c, {-25, 15, 0}, 0.1f, 0.35f);
  auto death = Clip("death", WrapMode::ClampForever);
  Topple(*death, c, {0, lift, 0}, 0.25f, {80, 40, 0}, 0.8f);
  d.clips = {run, idle, attack, hit, death};
  // Only the cranium is listed: the death clip moves nothing else, and the other parts hang from
  // it. Its rest position includes the lift, which the part itself does not have.
  std::vector<std::pair<std::string, Vector3>> rest = {{c, {0, lift, 0}}};
  for (const ClipPtr& clip : d.clips) KeyRest(*clip, rest);
  d.defaultClip = "idle";
  return d;
}

// A larger, crowned skull with arms and a trailing spine. Its radius of 0.9 gives way to a reach
// of 1.0 for the body, while the height of 2.4 is enough to stay as it is.
Design KingSkull() {
  Design d;
  d.radius = 0.9f;
  d.reach = 1.0f;
  d.height = 2.4f;
  d.healthBarY = 1.75f;
  d.glow = Color(1.0f, 0.5f, 0.1f, 1);
  SkullMeshes(d, 1.9f, Color(0.92f, 0.88f, 0.75f, 1), true);
  SkullParts(d, 1.9f);
  // Two bony arms with claws, and a spine it drags along.
  for (int side = 0; side < 2; ++side) {
    MeshBuilder a = Mb(Color(0.86f, 0.82f, 0.7f, 1));
    const float m = side ? -1.0f : 1.0f;
    a.Box({-0.08f, -0.9f, -0.08f}, {0.08f, 0, 0.08f}, 0.03f);
    // The forearm starts at the lower end of the upper arm, at y -0.9, and is bent there. The
    // claws that follow use the same transform, so they sit at the end of the bent forearm.
    a.SetTransform(Translate({0, -0.9f, 0}) * RotateX(-40));
    a.Box({-0.07f, -0.75f, -0.07f}, {0.07f, 0, 0.07f}, 0.03f);
    a.color = Color(0.3f, 0.25f, 0.2f, 1);
    for (int f = 0; f < 3; ++f) a.Cone({(-0.08f + 0.08f * static_cast<float>(f)) * m, -0.75f, 0.05f}, 0.035f, -0.3f, 4);
    d.meshes[side ? "ArmL" : "ArmR"] = a.Build();
  }
  // Each of the five vertebrae lies 0.2 lower and 0.18 further back than the one before and is
  // 0.03 narrower, going from 0.24 down to 0.12.
  MeshBuilder sp = Mb(Color(0.85f, 0.8f, 0.68f, 1));
  for (int i = 0; i < 5; ++i)
    sp.Box({-0.12f + 0.015f * i, -0.2f * i - 0.15f, -0.1f - 0.18f * i},
           {0.12f - 0.015f * i, -0.2f * i, 0.1f - 0.18f * i}, 0.03f);
  d.meshes["Spine"] = sp.Build();
  // Raises the skull above the model's origin. It is not in the part's position, so each clip has
  // to supply it, by Bob, by Lunge or through KeyRest.
  const float lift = 0.25f;
  d.parts.push_back({"ArmR", "Cranium", {1.0f, -0.35f, 0.2f}});
  d.parts.push_back({"ArmL", "Cranium", {-1.0f, -0.35f, 0.2f}});
  d.parts.push_back({"Spine", "Cranium", {0, -0.7f, -0.5f}});
  const std::string c = "Model/Cranium", jaw = c + "/Jaw", ar = c + "/ArmR", al = c + "/ArmL";
  auto walk = Clip("Walk", WrapMode::Loop);
  Bob(*walk, c, {0, lift, 0}, 0.15f, 0.5f);
  Swing(*walk, c, {0, 0, 5}, 1.0f);
  Swing(*walk, ar, {35, 0, 0}, 1.0f);
  // Half a turn of phase makes the arms swing against each other.
  Swing(*walk, al, {35, 0, 0}, 1.0f, ck::kPi);
  auto idle = Clip("Idle1", WrapMode::Loop);
  Bob(*idle, c, {0, lift, 0}, 0.08f, 2.0f);
  Swing(*idle, jaw, {6, 0, 0}, 2.0f, 0, {6, 0, 0});
  Swing(*idle, ar, {6, 0, 4}, 2.0f);
  Swing(*idle, al, {6, 0, -4}, 2.0f, ck::kPi);
  auto attack = Clip("Attack1h1", WrapMode::Once);
  Lunge(*attack, c, {0, lift, 0}, {0, -0.2f, 0.9f}, 0.25f, 0.7f);
  Strike(*attack, jaw, {40, 0, 0}, 0.2f, 0.7f);
  Strike(*attack, ar, {-110, 0, -20}, 0.25f, 0.7f);
  // The left arm peaks at 0.3, a little after the right at 0.25, so the claws fall one after the
  // other; both are back at 0.7.
  Strike(*attack, al, {-110, 0, 20}, 0.3f, 0.7f);
  auto hit = Clip("Hit1", WrapMode::Once);
  Strike(*hit, c, {-20, -20, 10}, 0.12f, 0.45f);
  Strike(*hit, ar, {40, 0, 30}, 0.12f, 0.45f);
  Strike(*hit, al, {40, 0, -30}, 0.12f, 0.45f);
  d.clips = {walk, idle, attack, hit};
  std::vector<std::pair<std::string, Vector3>> rest = {{c, {0, lift, 0}}};
  // The hit clip, for one, only turns the cranium. KeyRest adds its position with the lift of
  // 0.25, without which the clip would say nothing about the height.
  for (const ClipPtr& clip : d.clips) KeyRest(*clip, rest);
  d.defaultClip = "Idle1";
  return d;
}

// ---- Acid ---------------------------------------------------------------------------------

Design Acid() {
  // A jelly with no limbs, so its movement comes mainly from scaling the body. The eyes are
  // children of the body and are squashed together with it.
  Design d;
  d.radius = 0.8f;
  d.reach = 1.0f;
  d.height = 1.4f;
  d.glow = Color(0.9f, 1.0f, 0.3f, 1);
  // The model's origin is the middle of the body, so the floor lies half the height below, here at
  // -0.7.
  const float foot = -d.height * 0.5f;
  MeshBuilder b = Mb(Color(0.45f, 0.92f, 0.3f, 1));
  // The scale acts first: the sphere's centre comes to 0.55 * 0.8 = 0.44 above the foot and its
  // half height to 0.64. Its lowest 0.2 is under the floor, so the jelly meets the ground in a
  // broad circle.
  b.SetTransform(Translate({0, foot, 0}) * Scale({1.0f, 0.8f, 1.0f}));
  b.Sphere({0, 0.55f, 0}, 0.8f, 9, 6);
  b.ResetTransform();
  b.color = Color(0.3f, 0.75f, 0.2f, 1);
  // Six drops 60 degrees apart; the 0.3 radians turn the ring so that none lies exactly on the x
  // axis.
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
  // The pupil's centre is 0.1 forward and its radius 0.07, so it stands out 0.03 from the
  // eyeball's 0.14.
  e.Sphere({0, 0, 0.1f}, 0.07f, 5, 3);
  d.meshes["EyeL"] = d.meshes["EyeR"] = e.Build();
  d.parts = {{"Body", "", {0, 0, 0}},
             {"EyeL", "Body", {-0.25f, foot + 0.95f, 0.55f}, true},
             {"EyeR", "Body", {0.25f, foot + 0.95f, 0.55f}, true}};
  const std::string body = "Model/Body";
  auto walk = Clip("Walk", WrapMode::Loop);
  Squash(*walk, body, 0.12f, 0.6f);
  auto idle = Clip("Idle1", WrapMode::Loop);
  Squash(*idle, body, 0.05f, 1.6f);
  auto attack = Clip("Attack1h1", WrapMode::Once);
  // Crouches flat, shoots up tall and settles. The leap below peaks at 0.3 as well, in step with
  // the tallest shape.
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
  // One builder for both kinds: the king is 1.7 times as large and adds a crown, a health bar and
  // a hit clip. Sizes and positions are multiplied by s.
  Design d;
  float s = king ? 1.7f : 1.0f;
  d.radius = 0.75f * s;
  // The plain spider is 1.0 high but 1.5 wide, so Build raises its capsule to 1.5; the king's goes
  // from 1.7 to 2.55.
  d.height = 1.0f * s;
  d.healthBarY = king ? 1.3f : 0;
  d.glow = king ? Color(1.0f, 0.2f, 0.3f, 1) : Color(1.0f, 0.3f, 0.2f, 1);
  const float foot = -d.height * 0.5f;
  Color shell = king ? Color(0.42f, 0.25f, 0.5f, 1) : Color(0.32f, 0.28f, 0.26f, 1);
  Color mark = king ? Color(0.95f, 0.2f, 0.25f, 1) : Color(0.85f, 0.65f, 0.2f, 1);
  MeshBuilder b = Mb(shell);
  b.SetTransform(Scale(Vector3(s)));
  // Read from right to left: the sphere is flattened and lengthened, moved up and back, and at
  // last brought to the spider's size.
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
  // A large pair in front and a smaller, wider pair above it. They are one mesh in the body's
  // coordinates, so the part that holds them stays at zero.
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
    // The thigh ends near (0.475, 0.333), so the shin starts just inside it. The shin drops 0.8 *
    // sin 70 = 0.75 to -0.44 below the hip; with the hip 0.42 up, the tip just touches the floor.
    l.SetTransform(Scale({m * s, s, s}) * Translate({0.45f, 0.31f, 0}) * RotateZ(-70));
    l.Box({0, -0.06f, -0.06f}, {0.8f, 0.06f, 0.06f}, 0.02f);
    l.SetTransform(Scale({m * s, s, s}));
    l.color = mark;
    l.Box({0.42f, 0.27f, -0.05f}, {0.5f, 0.35f, 0.05f});
    d.meshes[side ? "LegL" : "LegR"] = l.Build();
  }
  // The body part is placed on the floor, which lets the meshes above count y from 0 at the
  // ground.
  d.parts.push_back({"Body", "", {0, foot, 0}});
  d.parts.push_back({"Eyes", "Body", {0, 0, 0}, true});
  for (int i = 1; i <= 4; ++i) {
    // Eight names for two meshes: the pointers are copied, not the geometry. The plain names serve
    // only as a source, as no part is called that.
    d.meshes["LegL" + std::to_string(i)] = d.meshes["LegL"];
    d.meshes["LegR" + std::to_string(i)] = d.meshes["LegR"];
  }
  for (int i = 0; i < 4; ++i) {
    // The hips lie at 0.32, 0.16, 0 and -0.16 from front to back, times s.
    float z = (0.32f - 0.16f * static_cast<float>(i)) * s;
    d.parts.push_back({"LegL" + std::to_string(i + 1), "Body", {-0.2f * s, 0.42f * s, z}});
    d.parts.push_back({"LegR" + std::to_string(i + 1), "Body", {0.2f * s, 0.42f * s, z}});
  }
  // Spreads the legs like a fan: 30, 10, -10 and -30 degrees from the front pair to the back pair,
  // mirrored for the left side.
  auto legYaw = [](int i) { return 30.0f - 20.0f * static_cast<float>(i); };
  // The two kinds use different spellings for the same movements, and clips are found by exact
  // name, so the capitals matter.
  auto walk = Clip(king ? "walk" : "Walk", WrapMode::Loop);
  auto idle = Clip(king ? "idle" : "Idle", WrapMode::Loop);
  auto attack = Clip(king ? "attack1" : "Attack", WrapMode::Once);
  auto death = Clip(king ? "death1" : "Death", WrapMode::ClampForever);
  for (int i = 0; i < 4; ++i)
    for (int side = 0; side < 2; ++side) {
      std::string p = "Model/Body/Leg" + std::string(side ? "L" : "R") + std::to_string(i + 1);
      float yaw = (side ? -1.0f : 1.0f) * legYaw(i);
      // Neighbouring legs on a side, and the two legs of a pair, are half a period apart.
      float phase = ((i + side) % 2) ? ck::kPi : 0.0f;
      // The spread is given as the base of the swing. It is not part of the leg's rest rotation,
      // so each clip must key it, or the legs would lose their fan.
      Swing(*walk, p, {0, 22, 12}, 0.45f, phase, {0, -yaw, 0});
      Swing(*idle, p, {0, 0, 4}, 1.6f, phase, {0, -yaw, 0});
      // Only the front pair is thrown up. The others get a strike of zero degrees, which holds
      // them at their spread during the attack.
      if (i == 0)
        Strike(*attack, p, {0, 0, side ? 50.0f : -50.0f}, 0.2f, 0.55f, {0, -yaw, 0});
      else
        Strike(*attack, p, {0, 0, 0}, 0.2f, 0.55f, {0, -yaw, 0});
      death->RotationEuler(p, 0, {0, -yaw, 0});
      // Halves the spread and folds the legs by 70 degrees, to opposite sides on the left and
      // right.
      death->RotationEuler(p, 0.6f, {0, -yaw * 0.5f, side ? -70.0f : 70.0f});
    }
  Lunge(*attack, "Model/Body", {0, foot, 0}, {0, 0.15f * s, 0.45f * s}, 0.2f, 0.55f);
  // The negative drop lifts the body by 0.1 * s while it rolls almost fully onto its back.
  Topple(*death, "Model/Body", {0, foot, 0}, -0.1f * s, {0, 0, 175}, 0.7f);
  Bob(*walk, "Model/Body", {0, foot, 0}, 0.04f * s, 0.225f);
  d.clips = {walk, idle, attack, death};
  if (king) {
    auto hit = Clip("hit1", WrapMode::Once);
    Lunge(*hit, "Model/Body", {0, foot, 0}, {0, 0.1f * s, -0.35f * s}, 0.12f, 0.4f);
    Strike(*hit, "Model/Body", {-15, 0, 8}, 0.12f, 0.4f);
    d.clips.push_back(hit);
  }
  // Puts the body back at foot height in each clip. Without a position key, a clip following the
  // death would have nothing to undo the raised, overturned body.
  for (const ClipPtr& c : d.clips) KeyRest(*c, {{"Model/Body", {0, foot, 0}}});
  d.defaultClip = king ? "idle" : "Idle";
  return d;
}

// ---- Knights ------------------------------------------------------------------------------

struct KnightLook {
  Color armour, trim, cloth;
  // Multiplies the meshes, the part positions and the body's height: a knight is 3.0 * size high,
  // from 2.55 for the skeleton to 4.05 for the dragon knight.
  float size;
  // `skeleton` swaps the armour for bones and leaves out tabard, cape and shield. `flames` adds
  // the breath with its clip, and `wings` adds two parts and their keys in the clips.
  bool wings, flames, skeleton, horns, crest;
};

// Told apart at a glance: the plain steel footman, the bronze man-at-arms, the tall silver
// champion with a gold crest, the black winged knight, the huge crimson dragon knight with horns
// and wings who breathes fire, and the small skeleton of the numbers above.
KnightLook LookFor(int variant) {
  // The values are filled in by position, so they must follow the order of the fields: three
  // colours, the size, then wings, flames, skeleton, horns and crest.
  switch (variant) {
    case 0:
      return {{0.62f, 0.64f, 0.7f, 1},
              {0.45f, 0.45f, 0.5f, 1},
              {0.6f, 0.15f, 0.15f, 1},
              0.9f,
              false,
              false,
              false,
              false,
              false};
    case 1:
      return {{0.8f, 0.55f, 0.28f, 1},
              {0.5f, 0.3f, 0.15f, 1},
              {0.2f, 0.35f, 0.6f, 1},
              1.0f,
              false,
              false,
              false,
              true,
              false};
    case 2:
      return {{0.88f, 0.9f, 0.98f, 1}, pal::kGold, {0.15f, 0.45f, 0.25f, 1}, 1.12f, false, false, false, false, true};
    case 3:
      return {{0.22f, 0.22f, 0.28f, 1},
              {0.7f, 0.25f, 0.9f, 1},
              {0.3f, 0.1f, 0.38f, 1},
              1.15f,
              true,
              false,
              false,
              false,
              true};
    case 4:
      return {{0.45f, 0.1f, 0.08f, 1},
              {1.0f, 0.6f, 0.15f, 1},
              {0.2f, 0.05f, 0.05f, 1},
              1.35f,
              true,
              true,
              false,
              true,
              false};
    // Every other number ends here, so the knights 5 to 10 are all the same skeleton.
    default:
      return {{0.9f, 0.88f, 0.8f, 1},
              {0.5f, 0.45f, 0.4f, 1},
              {0.35f, 0.3f, 0.25f, 1},
              0.85f,
              false,
              false,
              true,
              false,
              false};
  }
}

// Builds every knight from one skeleton of parts. The look decides on the meshes and on extra
// parts, and the clips then key those parts by path, so a renamed part needs its path changed too.
Design Knight(int variant) {
  Design d;
  KnightLook k = LookFor(variant);
  const float s = k.size;
  // Wide enough that a knight closing in on the wizard runs into him before it stops within one
  // unit of him on both axes (0.45 + 1.0 is more than the square's corner, 1.42).
  d.radius = std::max(1.0f, 0.75f * s);
  d.height = 3.0f * s;
  d.glow = k.flames ? Color(1.0f, 0.5f, 0.1f, 1) : k.wings ? Color(0.8f, 0.4f, 1.0f, 1) : Color(0.4f, 0.8f, 1.0f, 1);
  // Variants 1 to 4 are run by a state machine. Variant 0 and the skeletons play their clips
  // directly.
  d.animator = variant >= 1 && variant <= 4;
  d.variant = variant;
  const float foot = -d.height * 0.5f;
  // Gives each shape function a builder already scaled by s, so the numbers inside are for a
  // knight of size 1. A function that sets its own transform must start it with the same scale, as
  // crest and horns do.
  auto part = [&](const std::string& name, std::function<void(MeshBuilder&)> f) {
    MeshBuilder b;
    b.SetTransform(Scale(Vector3(s)));
    f(b);
    d.meshes[name] = b.Build();
  };
  part("Torso", [&](MeshBuilder& b) {
    b.color = k.skeleton ? pal::kBone : k.armour;
    // The skeleton's torso is four ribs and a backbone, and the early return skips everything worn
    // over it.
    if (k.skeleton) {
      for (int i = 0; i < 4; ++i)
        b.Box({-0.32f, 0.1f + 0.18f * static_cast<float>(i), -0.15f},
              {0.32f, 0.18f + 0.18f * static_cast<float>(i), 0.15f}, 0.04f);
      b.Box({-0.06f, 0.0f, -0.06f}, {0.06f, 0.85f, 0.06f});
      return;
    }
    b.Frustum({0, 0.0f, 0}, 0.38f, 0.5f, 0.85f, 8);  // breastplate
    b.color = k.trim;
    b.Cylinder({0, 0.0f, 0}, 0.41f, 0.1f, 8);            // belt
    b.Box({-0.05f, 0.2f, 0.4f}, {0.05f, 0.75f, 0.46f});  // the ridge of the breastplate
    b.color = k.cloth;
    b.Box({-0.32f, -0.6f, 0.3f}, {0.32f, 0.05f, 0.36f});    // tabard
    b.Box({-0.45f, -0.9f, -0.42f}, {0.45f, 0.8f, -0.36f});  // cape
    b.color = k.trim;
    for (float m : {-1.0f, 1.0f}) b.Sphere({0.5f * m, 0.72f, 0}, 0.22f, 6, 4);  // pauldrons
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
    b.Cylinder({0, 0, 0}, 0.26f, 0.42f, 8);  // great helm
    b.Frustum({0, 0.42f, 0}, 0.26f, 0.12f, 0.14f, 8);
    b.color = Color(0.05f, 0.05f, 0.07f, 1);
    b.Box({-0.18f, 0.2f, 0.2f}, {0.18f, 0.26f, 0.27f});  // visor slit
    b.color = k.trim;
    b.Box({-0.03f, 0.05f, 0.24f}, {0.03f, 0.36f, 0.28f});
    if (k.crest) {
      // Winged knights have the crest in their trim colour, the others in gold.
      b.color = k.wings ? k.trim : pal::kGold;
      b.SetTransform(Scale(Vector3(s)) * Translate({0, 0.5f, 0}) * RotateX(-15));
      b.Box({-0.04f, 0, -0.35f}, {0.04f, 0.3f, 0.2f});  // crest
    }
    if (k.horns) {
      b.color = variant == 4 ? Color(0.15f, 0.12f, 0.1f, 1) : Color(0.9f, 0.85f, 0.7f, 1);
      for (float m : {-1.0f, 1.0f}) {
        // The horn is tilted outward by 55 degrees and then moved to the side of the helm; m picks
        // the side.
        b.SetTransform(Scale(Vector3(s)) * Translate({0.24f * m, 0.32f, 0}) * RotateZ(m * -55));
        b.Cone({0, 0, 0}, 0.08f, 0.45f, 5);
      }
    }
  });
  for (int side = 0; side < 2; ++side) {
    part(side ? "ArmL" : "ArmR", [&](MeshBuilder& b) {
      b.color = k.skeleton ? pal::kBone : k.armour;
      // The arm hangs down from its origin at the shoulder, so turning the part swings it from
      // there. Sword and shield belong to the arm's mesh and follow it.
      b.Box({-0.1f, -0.75f, -0.1f}, {0.1f, -0.05f, 0.1f}, 0.03f);
      b.color = k.skeleton ? pal::kBone : k.trim;
      b.Box({-0.11f, -0.87f, -0.11f}, {0.11f, -0.7f, 0.11f}, 0.03f);  // gauntlet
      if (side == 0) {  // the sword, held forward; the champion and the dragon knight carry greater blades
        const float len = variant == 2 || variant == 4 ? 1.6f : 1.25f;
        b.color = variant == 4 ? Color(0.35f, 0.3f, 0.3f, 1) : pal::kSilver;
        b.Box({-0.035f, -0.82f, 0.1f}, {0.035f, -0.74f, len});
        b.color = k.trim;
        b.Box({-0.2f, -0.84f, 0.05f}, {0.2f, -0.72f, 0.13f});
      } else if (!k.skeleton) {  // the shield with the variant's colours
        b.color = k.cloth;
        b.Box({0.1f, -0.85f, -0.35f}, {0.17f, -0.15f, 0.35f}, 0.05f);
        b.color = k.trim;
        b.Box({0.17f, -0.6f, -0.06f}, {0.2f, -0.35f, 0.06f});
        b.Box({0.17f, -0.53f, -0.2f}, {0.2f, -0.43f, 0.2f});
      }
    });
    part(side ? "LegL" : "LegR", [&](MeshBuilder& b) {
      b.color = k.skeleton ? pal::kBone : LerpColor(k.armour, Color::Black(), 0.15f);
      // The leg runs from the hip at 0 down to the sole at -1.2. The hip height further down uses
      // the same 1.2, which puts the soles on the floor.
      b.Box({-0.12f, -1.05f, -0.12f}, {0.12f, 0, 0.12f}, 0.03f);
      b.color = k.skeleton ? pal::kBone : k.trim;
      b.Box({-0.14f, -1.2f, -0.14f}, {0.14f, -1.02f, 0.24f}, 0.03f);  // sabaton
      b.Box({-0.13f, -0.6f, 0.1f}, {0.13f, -0.45f, 0.15f});           // knee guard
    });
  }
  if (k.wings) {
    for (int side = 0; side < 2; ++side) {
      const float m = side ? -1.0f : 1.0f;
      part(side ? "WingL" : "WingR", [&](MeshBuilder& b) {
        b.color = variant == 4 ? Color(0.55f, 0.12f, 0.08f, 1) : Color(0.2f, 0.15f, 0.28f, 1);
        // Mirroring by m reverses the direction of the outline. Prism sends it through Orient, so
        // the sides and caps of both wings face outward.
        b.Prism({{0, 0},
                 {m * 1.2f, 0.75f},
                 {m * 1.75f, 0.35f},
                 {m * 1.55f, -0.35f},
                 {m * 1.0f, -0.1f},
                 {m * 0.6f, -0.4f},
                 {m * 0.25f, -0.2f}},
                -0.04f, 0.04f);
        b.color = k.trim;
        b.SetTransform(Scale(Vector3(s)) * RotateZ(m * 32));
        b.Box({0, -0.04f, -0.05f}, {m * 1.4f, 0.04f, 0.05f});  // the wing's bone
      });
    }
  }
  if (k.flames) {
    // The mesh is called FlameMesh while its part is called Flames; Build translates the name when
    // it looks the mesh up.
    part("FlameMesh", [&](MeshBuilder& b) {
      for (int i = 0; i < 7; ++i) {
        // Seven cones that start 0.28 apart and grow from a radius of 0.08 to 0.44, going from
        // pale yellow to red. Each is turned to point along +z, out of the visor.
        const float z = 0.15f + 0.28f * static_cast<float>(i);
        const float r = 0.08f + 0.06f * static_cast<float>(i);
        b.color = LerpColor(Color(1.0f, 0.95f, 0.5f, 1), Color(1.0f, 0.3f, 0.05f, 1), static_cast<float>(i) / 6.0f);
        b.SetTransform(Scale(Vector3(s)) * Translate({0, 0, z}) * RotateX(90));
        b.Cone({0, 0, 0}, r, 0.35f, 5);
      }
    });
  }
  const float hip = foot + 1.2f * s;
  d.parts.push_back({"Torso", "", {0, hip, 0}});
  d.parts.push_back({"Head", "Torso", {0, 0.85f * s, 0}});
  d.parts.push_back({"ArmR", "Torso", {0.5f * s, 0.72f * s, 0}});
  d.parts.push_back({"ArmL", "Torso", {-0.5f * s, 0.72f * s, 0}});
  // The legs hang from the model and not from the torso, so the torso can bob and lean without
  // pulling the feet along.
  d.parts.push_back({"LegR", "", {0.2f * s, hip, 0}});
  d.parts.push_back({"LegL", "", {-0.2f * s, hip, 0}});
  if (k.wings) {
    d.parts.push_back({"WingR", "Torso", {0.12f * s, 0.6f * s, -0.42f * s}});
    d.parts.push_back({"WingL", "Torso", {-0.12f * s, 0.6f * s, -0.42f * s}});
  }
  // The dragon knight's breath leaves its visor.
  if (k.flames) d.parts.push_back({"Flames", "Head", {0, 0.23f * s, 0.25f * s}, true, "Flames"});
  const std::string T = "Model/Torso", H = T + "/Head", AR = T + "/ArmR", AL = T + "/ArmL", LR = "Model/LegR",
                    LL = "Model/LegL", WR = T + "/WingR", WL = T + "/WingL", F = H + "/Flames";
  // Folded wings rest turned back; they open to beat.
  const Vector3 foldR{0, -55, 0}, foldL{0, 55, 0};
  // Makes both walk and run. The legs are half a period apart, and the shield arm moves against
  // the right leg by six tenths of the amplitude.
  auto gait = [&](const std::string& name, float period, float amp, float lean) {
    auto c = Clip(name, WrapMode::Loop);
    Swing(*c, LR, {amp, 0, 0}, period);
    Swing(*c, LL, {amp, 0, 0}, period, ck::kPi);
    Swing(*c, AL, {-amp * 0.6f, 0, 0}, period);
    // The sword arm stays raised around -20 degrees and swings less: for the walk's 28 degrees
    // that is 8.4 to either side.
    Swing(*c, AR, {amp * 0.3f, 0, 0}, period, ck::kPi, {-20, 0, 0});
    // Two bobs in each stride, one for each step. Bob keys only the position, which leaves the
    // torso's rotation free for the lean.
    Bob(*c, T, {0, hip, 0}, 0.06f * s, period * 0.5f);
    c->RotationEuler(T, 0, {lean, 0, 0});
    return c;
  };
  auto idle = Clip("idle", WrapMode::Loop);
  Bob(*idle, T, {0, hip, 0}, 0.03f * s, 2.0f);
  Swing(*idle, AR, {4, 0, 0}, 2.0f, 0, {-20, 0, 0});
  Swing(*idle, H, {0, 10, 0}, 4.0f);
  auto punch = Clip("punch", WrapMode::Once);
  // The arm winds up to -160 degrees by 0.25, comes down to 25 by 0.4 and then returns. Torso turn
  // and lunge both peak at 0.4, so the body's weight goes into the blow.
  punch->RotationEuler(AR, 0, {-20, 0, 0})
      .RotationEuler(AR, 0.25f, {-160, 0, 0})
      .RotationEuler(AR, 0.4f, {25, 0, 0})
      .RotationEuler(AR, 0.8f, {-20, 0, 0});
  Strike(*punch, T, {12, -18, 0}, 0.4f, 0.8f);
  Lunge(*punch, T, {0, hip, 0}, {0, -0.1f * s, 0.25f * s}, 0.4f, 0.8f);
  auto hit = Clip("hit", WrapMode::Once);
  Strike(*hit, T, {-22, 0, 10}, 0.1f, 0.45f);
  Lunge(*hit, T, {0, hip, 0}, {0, 0, -0.3f * s}, 0.1f, 0.45f);
  Strike(*hit, H, {-20, 15, 0}, 0.1f, 0.45f);
  auto death = Clip("death", WrapMode::ClampForever);
  // The torso falls backward and sinks by 0.9 of its 1.2 hip height, so it comes to lie 0.3 * s
  // above the floor.
  Topple(*death, T, {0, hip, 0}, 0.9f * s, {-85, 0, 0}, 0.9f);
  death->RotationEuler(LR, 0, Vector3(0)).RotationEuler(LR, 0.9f, {-80, 0, 0});
  death->RotationEuler(LL, 0, Vector3(0)).RotationEuler(LL, 0.9f, {-75, 0, 10});
  death->RotationEuler(AR, 0, Vector3(0)).RotationEuler(AR, 0.9f, {-160, 0, 30});
  auto walk = gait("walk", 0.9f, 28, 4);
  auto run = gait("run", 0.5f, 45, 14);
  // Aloft: legs hang, the body sways, the wings beat.
  auto flying = Clip("Flying", WrapMode::Loop);
  Bob(*flying, T, {0, hip, 0}, 0.2f * s, 0.6f);
  flying->RotationEuler(T, 0, {20, 0, 0});
  flying->RotationEuler(LR, 0, {25, 0, 0}).RotationEuler(LL, 0, {35, 0, 0});
  // Take-off and landing loop because SwitchKnightController gives them no exit of their own; the
  // knight stays in them until the next switch.
  auto takeOff = Clip("TakeOff", WrapMode::Loop);
  Bob(*takeOff, T, {0, hip, 0}, 0.12f * s, 0.35f);
  takeOff->RotationEuler(LR, 0, {-30, 0, 0}).RotationEuler(LL, 0, {-30, 0, 0});
  auto land = Clip("Land", WrapMode::Loop);
  land->RotationEuler(LR, 0, {-20, 0, 0}).RotationEuler(LL, 0, {-20, 0, 0});
  land->RotationEuler(AR, 0, {-60, 0, 0}).RotationEuler(AL, 0, {-60, 0, 0});
  Bob(*land, T, {0, hip, 0}, 0.05f * s, 0.5f);
  if (k.wings) {
    // The wings beat in the same 0.6 as the body's bob, and the left wing mirrors the signs of the
    // right.
    Swing(*flying, WR, {0, 0, 35}, 0.6f, 0, {0, -10, 0});
    Swing(*flying, WL, {0, 0, -35}, 0.6f, 0, {0, 10, 0});
    Swing(*takeOff, WR, {0, 0, 45}, 0.35f, 0, {0, -5, 0});
    Swing(*takeOff, WL, {0, 0, -45}, 0.35f, 0, {0, 5, 0});
    Swing(*land, WR, {0, 0, 20}, 0.5f, 0, {0, -20, -20});
    Swing(*land, WL, {0, 0, -20}, 0.5f, 0, {0, 20, 20});
    // The clips on the ground must key the folded wings themselves. The list given to KeyRest has
    // no wings, so otherwise they would stay as the last flight left them.
    for (auto* c : {idle.get(), punch.get(), hit.get(), death.get(), walk.get(), run.get()}) {
      Swing(*c, WR, {0, 4, 0}, 2.0f, 0, foldR);
      Swing(*c, WL, {0, -4, 0}, 2.0f, 0, foldL);
    }
  }
  d.clips = {idle, walk, run, punch, hit, death, flying, takeOff, land};
  if (k.flames) {
    // The breath: the head juts forward and the flames roar out of the visor and die down.
    auto breath = Clip("FlameBreath", WrapMode::Once);
    const float len = 1.5f;
    // The scale flickers between 0.9 and 1.25 while the breath lasts and ends at zero, which hides
    // the flames. Seen from the visor, the mesh grows outward, since the part's origin lies there.
    breath->Scale(F, 0, {0.2f, 0.2f, 0.05f})
        .Scale(F, 0.25f, {1.0f, 1.0f, 1.0f})
        .Scale(F, 0.5f, {1.25f, 1.25f, 1.15f})
        .Scale(F, 0.75f, {0.9f, 0.9f, 1.05f})
        .Scale(F, 1.0f, {1.2f, 1.2f, 1.2f})
        .Scale(F, 1.3f, {0.6f, 0.6f, 0.5f})
        .Scale(F, len, {0.0f, 0.0f, 0.0f});
    Strike(*breath, T, {18, 0, 0}, 0.3f, len);
    Strike(*breath, H, {15, 0, 0}, 0.3f, len);
    breath->RotationEuler(AR, 0, {-20, 0, 0}).RotationEuler(AR, 0.3f, {-70, 0, 20}).RotationEuler(AR, len, {-20, 0, 0});
    // Added before KeyRest runs, so the breath gets the rest keys as well.
    d.clips.push_back(breath);
    // Out of the breath the flames are gone.
    for (auto* c : {idle.get(), walk.get(), run.get(), punch.get(), hit.get(), death.get(), flying.get(), takeOff.get(),
                    land.get()})
      c->Scale(F, 0, Vector3(0));
  }
  // These repeat the positions given to the parts above. The two must be changed together, or a
  // limb shifts as soon as a clip plays.
  std::vector<std::pair<std::string, Vector3>> rest = {{T, {0, hip, 0}},
                                                       {H, {0, 0.85f * s, 0}},
                                                       {AR, {0.5f * s, 0.72f * s, 0}},
                                                       {AL, {-0.5f * s, 0.72f * s, 0}},
                                                       {LR, {0.2f * s, hip, 0}},
                                                       {LL, {-0.2f * s, hip, 0}}};
  // Has to come before the copies are made, so that they carry the rest keys too.
  for (const ClipPtr& c : d.clips) KeyRest(*c, rest);
  // The capitalised names the state-machine knights use, as copies.
  for (auto [from, to] : {std::pair{"idle", "Idle"}, std::pair{"run", "Run"}, std::pair{"punch", "Attack"}}) {
    for (const ClipPtr& c : d.clips)
      if (c->name == from) {
        // A real copy is needed, as renaming the shared clip would take the lower-case name away.
        auto copy = std::make_shared<AnimationClip>(*c);
        copy->name = to;
        // Adding to the list can move its storage and invalidate the running loop and `c`. The
        // copy is therefore finished first, and the break leaves the loop at once.
        d.clips.push_back(copy);
        break;
      }
  }
  // Matters only for the knights without a state machine, that is variant 0 and the skeletons.
  d.defaultClip = variant >= 5 ? "walk" : "idle";
  return d;
}

// Returns the first clip with exactly this name, capitals included, or null if there is none.
ClipPtr ClipNamed(const Design& d, const std::string& n) {
  for (const ClipPtr& p : d.clips)
    if (p->name == n) return p;
  return nullptr;
}

// The knights of variants 1 and 2 are driven by an integer "State": 0 idle, 1 walk, 2 hurt,
// 3 strike (SubState picks the swing), 4 death, 5 run. A value holds its state; the strike and
// the hurt play once and then stand at rest until the value moves on; death stays.
std::shared_ptr<ck::AnimatorController> NumberKnightController(const Design& d) {
  auto c = std::make_shared<ck::AnimatorController>();
  c->name = "KnightByNumber";
  using M = ck::AnimatorCondition::Mode;
  using P = ck::AnimatorParameterType;
  // Both kinds of controller declare the same set of parameters, though each moves between its
  // states by its own part of them.
  c->Parameter("State", P::Int).Parameter("SubState", P::Int);
  for (const char* b :
       {"Idle02", "Walk", "Run", "Get Hit", "Die", "Basic Attack", "Flame Attack", "Fly Forward", "Take Off", "Land"})
    c->Parameter(b, P::Bool);
  c->State("Idle", ClipNamed(d, "idle")).State("Walk", ClipNamed(d, "walk")).State("Run", ClipNamed(d, "run"));
  // The resting states reuse the idle clip but are separate states. From them the machine still
  // knows that the value stands for a hurt or a strike.
  c->State("Hit", ClipNamed(d, "hit")).State("HitRest", ClipNamed(d, "idle"));
  c->State("Attack", ClipNamed(d, "punch")).State("AttackRest", ClipNamed(d, "idle"));
  c->State("Death", ClipNamed(d, "death"));
  c->defaultState = "Idle";
  // The states that belong to one value of State. The first is the one entered; a second is where
  // the knight waits after the clip has played.
  struct Family {
    int value;
    std::vector<std::string> states;
  };
  const std::vector<Family> families = {{0, {"Idle"}},           {1, {"Walk"}},
                                        {2, {"Hit", "HitRest"}}, {3, {"Attack", "AttackRest"}},
                                        {4, {"Death"}},          {5, {"Run"}}};
  for (const Family& f : families)
    for (const Family& from : families) {
      // No transition leads back into the family's own value. Otherwise AttackRest would strike
      // again for as long as State stayed at 3; a new strike needs the value to leave 3 and
      // return.
      if (from.value == f.value) continue;
      // Each of the eight states is linked to the five other families, 40 transitions in all, so a
      // knight can be interrupted in the middle of a strike.
      for (const std::string& s : from.states)
        c->When(s, f.states.front(), "State", M::Equals, static_cast<float>(f.value), 0.15f);
    }
  // These two transitions have no condition on State; they depend on the clip having played to its
  // end.
  for (auto [once, rest] : {std::pair{"Hit", "HitRest"}, std::pair{"Attack", "AttackRest"}}) {
    ck::AnimatorTransition t;
    t.from = once;
    t.to = rest;
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    t.duration = 0.2f;
    c->Transition(t);
  }
  return c;
}

// The winged knights of variants 3 and 4 are driven by switches. Each switch moves the knight into
// its state once and goes off again; a strike or a hurt returns to rest; death stays (the
// animator starts over when the knight is switched off and on again).
std::shared_ptr<ck::AnimatorController> SwitchKnightController(const Design& d) {
  auto c = std::make_shared<ck::AnimatorController>();
  c->name = "KnightBySwitch";
  using M = ck::AnimatorCondition::Mode;
  using P = ck::AnimatorParameterType;
  c->Parameter("State", P::Int).Parameter("SubState", P::Int);
  for (const char* b :
       {"Idle02", "Walk", "Run", "Get Hit", "Die", "Basic Attack", "Flame Attack", "Fly Forward", "Take Off", "Land"})
    c->Parameter(b, P::Bool);
  // The breath exists only for the knight with flames, so its presence decides what the Attack
  // state plays.
  const bool flames = ClipNamed(d, "FlameBreath") != nullptr;
  c->State("Idle", ClipNamed(d, "idle")).State("Walk", ClipNamed(d, "walk")).State("Run", ClipNamed(d, "run"));
  c->State("Hit", ClipNamed(d, "hit")).State("Attack", ClipNamed(d, flames ? "FlameBreath" : "punch"));
  c->State("Death", ClipNamed(d, "death")).State("TakeOff", ClipNamed(d, "TakeOff"));
  c->State("Flying", ClipNamed(d, "Flying")).State("Land", ClipNamed(d, "Land"));
  c->defaultState = "Idle";
  // Death is missing on purpose: no transition starts from it, so no switch can bring the knight
  // out of it.
  const std::vector<std::string> alive = {"Idle", "Walk", "Run", "Hit", "Attack", "TakeOff", "Flying", "Land"};
  // Ten switches for eight states and Death. Both attack switches lead to the one Attack state, so
  // a knight plays the same clip for either.
  const std::pair<const char*, const char*> bySwitch[] = {
      {"Die", "Death"},        {"Get Hit", "Hit"},        {"Flame Attack", "Attack"}, {"Basic Attack", "Attack"},
      {"Take Off", "TakeOff"}, {"Fly Forward", "Flying"}, {"Land", "Land"},           {"Run", "Run"},
      {"Walk", "Walk"},        {"Idle02", "Idle"}};
  for (auto [b, to] : bySwitch)
    for (const std::string& from : alive) {
      ck::AnimatorTransition t;
      t.from = from;
      t.to = to;
      t.conditions = {{b, M::If, 0}};
      t.duration = 0.15f;
      // Tells the transition to clear the switches when it is taken. A switch left on would still
      // meet its condition in the new state, since each living state listens to all ten.
      t.resetBools = true;
      c->Transition(t);
    }
  // Hurt and strike are the only states that end by themselves; they go back to Idle after a full
  // play of the clip.
  for (const char* once : {"Hit", "Attack"}) {
    ck::AnimatorTransition t;
    t.from = once;
    t.to = "Idle";
    t.hasExitTime = true;
    t.exitTime = 1.0f;
    t.duration = 0.2f;
    c->Transition(t);
  }
  return c;
}

std::shared_ptr<ck::AnimatorController> KnightController(const Design& d) {
  // Called only for designs with `animator` set, so the variant is 1 to 4 here: 1 and 2 go by
  // number, 3 and 4 by switch.
  return d.variant >= 3 ? SwitchKnightController(d) : NumberKnightController(d);
}

// ---- Boss ---------------------------------------------------------------------------------

// A large hooded wraith that floats above the floor: a translucent robe fraying into wisps, long
// clawed arms, a horned hood with burning eyes, a staff with a glowing orb and its health bar.
Design Boss() {
  Design d;
  d.radius = 1.2f;
  d.height = 4.6f;
  // The model's origin lies at 2.3 - 1.625 = 0.675, so the bar hangs 3.775 above the object's
  // origin and 5.4 above the floor.
  d.healthBarY = 3.1f;
  d.glow = Color(0.55f, 1.0f, 0.85f, 1);
  // Goes into the alpha of the body material, while the eyes and the orb use the glow material and
  // are not thinned by it.
  d.bodyAlpha = 0.72f;
  d.bodyGlow = Color(0.1f, 0.16f, 0.2f, 1);  // a cold sheen, so it is found in a dark hall
  const float foot = -d.height * 0.5f;
  const Color robeC(0.42f, 0.5f, 0.62f, 1), darkC(0.16f, 0.18f, 0.26f, 1);
  MeshBuilder robe = Mb(robeC);
  // The robe's coordinates count from the body part's own origin, which is set near the floor, and
  // not from the middle of the model.
  robe.Frustum({0, 0.5f, 0}, 1.05f, 0.55f, 1.9f, 10);
  robe.color = darkC;
  robe.Sphere({0, 2.45f, 0}, 0.72f, 9, 5);  // hunched shoulders
  robe.color = Color(0.7f, 0.85f, 0.9f, 1);
  robe.Cylinder({0, 1.5f, 0}, 0.78f, 0.1f, 10, false);  // a pale sash
  // The hem frays into wisps that trail toward the floor.
  for (int i = 0; i < 10; ++i) {
    const float a = 2.0f * ck::kPi * static_cast<float>(i) / 10.0f;
    robe.color = i % 2 ? robeC : LerpColor(robeC, Color::White(), 0.25f);
    // Turned upside down, so the cones hang from the hem. Their lengths go 0.75, 0.95, 1.15 and
    // round again, which makes the edge ragged.
    robe.SetTransform(Translate({0.85f * std::cos(a), 0.55f, 0.85f * std::sin(a)}) * RotateX(180));
    robe.Cone({0, 0, 0}, 0.26f, 0.75f + 0.2f * static_cast<float>(i % 3), 5);
  }
  robe.ResetTransform();
  d.meshes["Body"] = robe.Build();
  MeshBuilder head = Mb(darkC);
  head.Frustum({0, 0.0f, -0.05f}, 0.58f, 0.3f, 0.85f, 9, false);  // hood
  head.color = Color(0.05f, 0.05f, 0.08f, 1);
  head.Sphere({0, 0.35f, 0.08f}, 0.4f, 8, 6);  // the dark inside the hood
  head.color = Color(0.85f, 0.82f, 0.72f, 1);
  for (float m : {-1.0f, 1.0f}) {
    // From right to left: the horn is tipped back by 20 degrees, leaned outward by 35 and then set
    // on its side of the hood.
    head.SetTransform(Translate({0.32f * m, 0.7f, 0}) * RotateZ(-m * 35) * RotateX(-20));
    head.Cone({0, 0, 0}, 0.14f, 0.9f, 6);  // horns
  }
  head.ResetTransform();
  head.color = pal::kGoldDark;
  for (int i = 0; i < 5; ++i)
    head.Cone({-0.3f + 0.15f * static_cast<float>(i), 0.78f, 0.22f}, 0.05f, 0.25f, 4);  // crown
  d.meshes["Head"] = head.Build();
  MeshBuilder eyes = Mb(Color::White());
  for (float x : {-0.15f, 0.15f}) eyes.Sphere({x, 0.4f, 0.42f}, 0.09f, 5, 3);
  d.meshes["Eyes"] = eyes.Build();
  for (int side = 0; side < 2; ++side) {
    MeshBuilder a = Mb(darkC);
    // The sleeve hangs from the shoulder at the arm's origin and widens from 0.2 there to 0.3 at
    // the hand.
    a.Frustum({0, -1.3f, 0}, 0.3f, 0.2f, 1.3f, 7);  // sleeve
    a.color = Color(0.75f, 0.78f, 0.72f, 1);
    a.Sphere({0, -1.35f, 0.05f}, 0.14f, 5, 3);
    for (int f = 0; f < 3; ++f)
      a.Cone({-0.1f + 0.1f * static_cast<float>(f), -1.4f, 0.08f}, 0.04f, -0.45f, 4);  // claws
    if (side == 0) {                                                                   // the staff
      a.color = Color(0.25f, 0.2f, 0.16f, 1);
      // The staff belongs to the right arm's mesh and reaches from -2.4 to 0.9. The orb, a child
      // of the same arm at 0.95, sits on its upper end and follows each swing.
      a.Cylinder({0, -2.4f, 0.15f}, 0.06f, 3.3f, 6);
    }
    d.meshes[side ? "ArmL" : "ArmR"] = a.Build();
  }
  MeshBuilder orb = Mb(Color::White());
  orb.Sphere({0, 0, 0}, 0.28f, 8, 5);
  d.meshes["Orb"] = orb.Build();
  const float hover = foot + 0.35f;  // it floats a little above the floor
  d.parts = {{"Body", "", {0, hover, 0}},         {"Head", "Body", {0, 2.85f, 0.1f}},
             {"Eyes", "Head", {0, 0, 0}, true},   {"ArmR", "Body", {0.85f, 2.6f, 0}},
             {"ArmL", "Body", {-0.85f, 2.6f, 0}}, {"Orb", "ArmR", {0, 0.95f, 0.15f}, true}};
  const std::string B = "Model/Body", H = B + "/Head", AR = B + "/ArmR", AL = B + "/ArmL";
  const Vector3 bodyRest{0, hover, 0};
  auto walk = Clip("walk", WrapMode::Loop);
  Bob(*walk, B, bodyRest, 0.18f, 1.6f);
  // Bob has keyed only the position, so the forward lean can be set on the same part.
  walk->RotationEuler(B, 0, {8, 0, 0});
  Swing(*walk, AL, {20, 0, 0}, 1.6f, 0, {-10, 0, 0});
  Swing(*walk, AR, {-10, 0, 0}, 1.6f, 0, {-15, 0, 0});
  auto idle0 = Clip("idle00", WrapMode::Loop);
  Bob(*idle0, B, bodyRest, 0.15f, 2.4f);
  Swing(*idle0, H, {0, 14, 0}, 3.2f);
  Swing(*idle0, AL, {6, 0, 4}, 2.4f);
  auto idle1 = Clip("idle01", WrapMode::Loop);
  Bob(*idle1, B, bodyRest, 0.12f, 1.6f);
  // Base and swing are equal, so the staff arm moves between 0 and -70 degrees and never behind
  // the body.
  Swing(*idle1, AR, {-35, 0, 0}, 1.6f, 0, {-35, 0, 0});
  Swing(*idle1, H, {10, 0, 0}, 1.6f);
  auto die = Clip("die", WrapMode::ClampForever);
  // The body starts 0.35 above the floor and falls by 1.4, so its origin ends 1.05 below it while
  // the scale flattens it to half its height.
  Topple(*die, B, bodyRest, 1.4f, {-70, 0, 25}, 1.4f);
  die->Scale(B, 0, Vector3(1)).Scale(B, 1.4f, {1.2f, 0.5f, 1.2f});
  // The leap: it whirls up like smoke and settles again.
  auto appear = Clip("appair00", WrapMode::Once);
  // Ends at 359 and not 360, because a full turn is the same rotation as none. From 180 to 359 the
  // short way is 179 degrees onward, so the spin keeps its direction.
  appear->RotationEuler(B, 0, {0, 0, 0}).RotationEuler(B, 0.4f, {0, 180, 0}).RotationEuler(B, 0.8f, {0, 359, 0});
  appear->Scale(B, 0, Vector3(1)).Scale(B, 0.4f, {0.7f, 1.3f, 0.7f}).Scale(B, 0.8f, Vector3(1));
  appear->RotationEuler(AR, 0, {-150, 0, 0}).RotationEuler(AL, 0, {-150, 0, 0});
  appear->RotationEuler(AR, 0.8f, {-20, 0, 0}).RotationEuler(AL, 0.8f, {-20, 0, 0});
  d.clips = {walk, idle0, idle1, die, appear};
  // Three attacks and three hurts with numbered names: right arm, left arm, then both arms, each
  // with a lunge of the body.
  for (int i = 0; i < 3; ++i) {
    auto atk = Clip("attack0" + std::to_string(i), WrapMode::Once);
    if (i == 0) Strike(*atk, AR, {-130, 0, 0}, 0.35f, 0.9f);
    if (i == 1) Strike(*atk, AL, {-110, 0, 35}, 0.35f, 0.9f);
    if (i == 2) {
      Strike(*atk, AR, {-100, 0, -25}, 0.4f, 1.0f);
      Strike(*atk, AL, {-100, 0, 25}, 0.4f, 1.0f);
    }
    Lunge(*atk, B, bodyRest, {0, 0.2f, 0.7f}, 0.35f, 0.9f);
    d.clips.push_back(atk);
    auto hit = Clip("gethit0" + std::to_string(i), WrapMode::Once);
    // The hurts grow stronger and change side: a pitch of -14, -19 and -24 degrees with a yaw of
    // -10, 0 and 10.
    Strike(*hit, B, {-14.0f - 5.0f * static_cast<float>(i), 10.0f * static_cast<float>(i - 1), 0}, 0.12f, 0.5f);
    Lunge(*hit, B, bodyRest, {0, 0.1f, -0.4f}, 0.12f, 0.5f);
    d.clips.push_back(hit);
  }
  // Clips that leave head, arms or body height alone get them here; the appearing clip, for one,
  // has no position keys. The numbers must stay equal to those in the part list.
  for (const ClipPtr& c : d.clips)
    KeyRest(*c, {{B, bodyRest}, {H, {0, 2.85f, 0.1f}}, {AR, {0.85f, 2.6f, 0}}, {AL, {-0.85f, 2.6f, 0}}});
  d.defaultClip = "idle00";
  return d;
}

// ---- Fire generator -----------------------------------------------------------------------

Design FireGenerator() {
  // A standing brazier, the one model here with a part that has no mesh: Flip exists just to carry
  // a rotation.
  Design d;
  d.radius = 0.7f;
  d.height = 1.8f;
  d.glow = Color(1.0f, 0.55f, 0.15f, 1);
  // The game turns "Model" to its firing direction with a roll of half a turn; the parts sit
  // under "Flip", turned back over, so the brazier stands upright with its muzzle along -z,
  // the way it fires.
  d.modelRotDeg = Vector3(0, 0, 180);
  const float foot = -d.height * 0.5f;
  MeshBuilder b = Mb(Color(0.33f, 0.3f, 0.34f, 1));
  // The shapes count y from the floor up, since the Base part is placed at foot height.
  b.Frustum({0, 0, 0}, 0.62f, 0.4f, 0.45f, 8);  // plinth
  b.Cylinder({0, 0.45f, 0}, 0.2f, 0.55f, 6);
  b.color = Color(0.45f, 0.28f, 0.22f, 1);
  // Built without caps, so the bowl is open and the flames can stand in it.
  b.Frustum({0, 1.0f, 0}, 0.28f, 0.6f, 0.35f, 8, false);  // the bowl
  b.color = pal::kIron;
  for (int i = 0; i < 6; ++i) {
    float a = 2.0f * ck::kPi * static_cast<float>(i) / 6.0f;
    // The spikes start at a radius of 0.55 and a height of 1.3, just inside the bowl's rim at 0.6
    // and 1.35.
    b.Cone({0.55f * std::cos(a), 1.3f, 0.55f * std::sin(a)}, 0.06f, 0.28f, 4);
  }
  // The turn of -90 degrees lays +y along -z. The muzzle thus runs from 0.2 to 0.65 out from the
  // axis, at a height of 1.15.
  b.SetTransform(Translate({0, 1.15f, 0}) * RotateX(-90));
  b.Frustum({0, 0.2f, 0}, 0.16f, 0.12f, 0.45f, 6);  // the muzzle, along -z
  d.meshes["Base"] = b.Build();
  MeshBuilder o = Mb(Color::White());
  o.Sphere({0, 0, 0}, 0.3f, 8, 5);
  o.color = Color(1.0f, 0.75f, 0.3f, 1);
  for (int i = 0; i < 5; ++i) {  // flames licking up out of the bowl
    float a = 2.0f * ck::kPi * static_cast<float>(i) / 5.0f;
    o.Cone({0.22f * std::cos(a), 0.1f, 0.22f * std::sin(a)}, 0.1f, 0.45f + 0.1f * (i % 2), 4);
  }
  d.meshes["Orb"] = o.Build();
  // Flip's half turn and the model's half turn about the same axis add up to a full one, which is
  // what sets the brazier upright.
  d.parts = {{"Flip", "", {0, 0, 0}, false, "Untagged", {0, 0, 180}},
             {"Base", "Flip", {0, foot, 0}},
             {"Orb", "Base", {0, 1.3f, 0}, true}};
  auto idle = Clip("Idle", WrapMode::Loop);
  // The position given to Bob repeats the orb's own, 1.3 above the base. Squash works on the scale
  // of the same part, so the two do not overwrite each other.
  Bob(*idle, "Model/Flip/Base/Orb", {0, 1.3f, 0}, 0.08f, 0.7f);
  Squash(*idle, "Model/Flip/Base/Orb", 0.12f, 0.35f);
  d.clips = {idle};
  d.defaultClip = "Idle";
  return d;
}

// ---- Registration -------------------------------------------------------------------------

void Build(ck::GameObject& root, const Design& d, const std::shared_ptr<ck::Material>& body,
           const std::shared_ptr<ck::Material>& glow, const std::shared_ptr<ck::AnimatorController>& controller) {
  // Where the capsule's centre lies below (or above) the origin.
  const Vector3 centre(0, d.turret ? 0.0f : d.height * 0.5f - kOriginAboveFloor, 0);
  const float radius = d.reach > 0 ? d.reach : d.radius;
  // A capsule cannot be lower than its two round ends. The small skull has a height of 1.0 and a
  // reach of 1.0, so its body becomes 2.0 high.
  const float height = std::max(d.height, 2.0f * radius);
  // Worked out again from the raised height so that the body still stands on the floor. For the
  // small skull the body's centre is at 1.0 - 1.625 = -0.625, while its model stays at 0.5 - 1.625
  // = -1.125.
  const Vector3 bodyCentre(0, d.turret ? 0.0f : height * 0.5f - kOriginAboveFloor, 0);
  AddController(root, bodyCentre, radius, height);
  // The trigger is made a little larger than the capsule, 2.3 radii across and 5 per cent higher,
  // so something touching the body is also inside the trigger.
  AddBoxCollider(root, bodyCentre, {radius * 2.3f, height * 1.05f, radius * 2.3f}, true);
  ck::GameObject* model = AddChild(root, "Model");
  model->tag = "Model";
  model->transform().SetLocalPosition(centre);
  model->transform().SetLocalRotation(ck::Euler(d.modelRotDeg));
  // Parts already made, by name. Asking for a parent that is not there yet throws, which is why
  // the part lists put parents first.
  std::map<std::string, ck::GameObject*> made;
  for (const PartSpec& p : d.parts) {
    ck::GameObject* parent = p.parent.empty() ? model : made.at(p.parent);
    // A part without a mesh of its name becomes an empty node, which still can hold children and
    // be moved by clips.
    auto it = d.meshes.find(p.name == "Flames" ? "FlameMesh" : p.name);
    ck::GameObject* g = it == d.meshes.end() ? AddChild(*parent, p.name)
                                             : AddMeshChild(*parent, p.name, it->second, p.glow ? glow : body);
    g->tag = p.tag;
    g->transform().SetLocalPosition(p.pos);
    // The dragon knight's breath: a plume of fire blown forward when it strikes.
    if (p.tag == "Flames")
      if (ck::ParticleEmitter* e = ck::Particles::Attach(*g, "KnightBreath")) e->playOnStart = false;
    g->transform().SetLocalRotation(ck::Euler(p.rotDeg));
    if (p.glow) g->SetLayer(kLayerGlow);
    // Entered at the end of each round, so from here on the part can serve as a parent.
    made[p.name] = g;
  }
  // The two ways exclude each other: a knight with a state machine gets no directly played clips,
  // as its controller already holds them.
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
    // The canvas hangs from the root and not from the model, so the bar neither topples nor spins
    // with the creature.
    ck::ui::Canvas* canvas = ck::ui::CreateCanvas("Canvas", &root.transform());
    canvas->renderMode = ck::ui::RenderMode::WorldSpace;
    canvas->worldSize = {1.6f, 0.18f};
    // With 160 by 18 units over 1.6 by 0.18, one unit of length in the world is 100 units on the
    // canvas in both directions.
    canvas->referenceResolution = {160, 18};
    canvas->gameObject().transform().SetLocalPosition(centre + Vector3(0, d.healthBarY, 0));
    ck::ui::Slider* s =
        ck::ui::AddSlider(&canvas->gameObject(), "Slider", {ck::ui::Anchor::Stretch, {0, 0}, {0, 0}}, 0, 100, 100);
    // The bar only displays a value, so it has no handle and takes no input.
    s->showHandle = false;
    s->interactable = false;
  }
}

// Registers one kind of creature under its path. Design, controller and materials sit behind Lazy,
// and the stored callback shares ownership of all three, so they outlive this call.
void RegisterCreature(const std::string& path, std::function<Design()> make) {
  auto design = std::make_shared<Lazy<Design>>(std::move(make));
  // Null for creatures without a state machine; Build does not look at it for them.
  auto controller = std::make_shared<Lazy<std::shared_ptr<ck::AnimatorController>>>(
      [design] { return design->get().animator ? KnightController(design->get()) : nullptr; });
  // The body material comes first and the glow material second, the order in which they are handed
  // to Build.
  auto mats = std::make_shared<Lazy<std::pair<std::shared_ptr<ck::Material>, std::shared_ptr<ck::Material>>>>([design] {
    auto body = MakeMaterial(GetTexture(TextureKind::Metal), Color(1, 1, 1, design->get().bodyAlpha));
    body->emission = design->get().bodyGlow;
    return std::make_pair(body, MakeGlowMaterial(design->get().glow));
  });
  ck::Resources::RegisterPrefab(path, [design, controller, mats](ck::GameObject& root) {
    const auto& m = mats->get();
    Build(root, design->get(), m.first, m.second, controller->get());
  });
}

}  // namespace

void RegisterMonsters() {
  {
    ck::ParticleSettings s;
    s.looping = false;
    // Equal to maxParticles, so the whole burst fits at once; with looping off nothing follows it.
    s.burst = 90;
    s.maxParticles = 90;
    s.lifetimeMin = 0.35f;
    s.lifetimeMax = 1.1f;
    s.speedMin = 3.0f;
    s.speedMax = 7.0f;
    // Blown along the part's +z and slightly down; the upward pull set below then bends the plume
    // up again.
    s.direction = Vector3(0, -0.15f, 1);
    s.spread = 14.0f;
    s.radius = 0.12f;
    s.drag = 0.8f;
    s.gravity = Vector3(0, 1.5f, 0);  // flames rise
    s.sizeStart = 0.35f;
    s.sizeEnd = 1.1f;
    s.colorStart = Color(1.0f, 0.95f, 0.6f, 1.0f);
    s.colorMid = Color(1.0f, 0.45f, 0.1f, 0.8f);
    // The alpha falls from 1.0 through 0.8 to 0, so the particles fade away and do not vanish
    // suddenly.
    s.colorEnd = Color(0.4f, 0.05f, 0.02f, 0.0f);
    // The name must match the one Build attaches to the part tagged Flames.
    ck::ParticlePresets::Register("KnightBreath", s);
  }
  RegisterCreature("Prefabs/Skull", [] { return SkullTurret(false); });
  RegisterCreature("Prefabs/Skull2", [] { return SkullTurret(true); });
  RegisterCreature("Prefabs/SmallSkull", SmallSkull);
  RegisterCreature("Prefabs/KingSkull", KingSkull);
  RegisterCreature("Prefabs/Acid", Acid);
  RegisterCreature("Prefabs/Spider", [] { return Spider(false); });
  RegisterCreature("Prefabs/KingSpider", [] { return Spider(true); });
  RegisterCreature("Prefabs/Boss", Boss);
  RegisterCreature("Prefabs/FireGenerator", FireGenerator);
  RegisterCreature("Prefabs/knight", [] { return Knight(0); });
  // The number is captured by value because the design is made after the loop has moved on; a
  // reference would no longer be valid then.
  for (int v = 1; v <= 10; ++v) RegisterCreature("Prefabs/knight_" + std::to_string(v), [v] { return Knight(v); });
}

}  // namespace content
