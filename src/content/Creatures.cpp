// Small living things of the scenery: the dragonfly that circles over a pool, its wings a blur.
#include <cmath>

#include "content/Content.h"
#include "content/Pieces.h"
#include "effects/Props.h"
#include "engine/anim/Animation.h"
#include "engine/scene/Resources.h"

namespace content {

namespace {

// Builds a dragonfly from two small meshes and a two-state animation, and registers it as a
// prefab. The lambda captures shared Lazy holders, so the instances share their meshes and
// controller. The clips find their parts by path, so "Body/WingL" and the like must match the
// child names given in RegisterCreatures.
std::shared_ptr<ck::Mesh> DragonFlyBody() {
  MeshBuilder b;
  b.color = Color(0.15f, 0.55f, 0.6f, 1);
  b.Box({-0.025f, -0.025f, -0.28f}, {0.025f, 0.025f, 0.12f});
  b.color = Color(0.1f, 0.35f, 0.45f, 1);
  b.Sphere({0, 0, 0.15f}, 0.05f, 6, 3);
  return b.Build();
}

std::shared_ptr<ck::Mesh> DragonFlyWing() {
  MeshBuilder b;
  b.color = Color::White();
  // The box starts at x = 0, so rotating the wing hinges it at the shoulder instead of its middle.
  b.Box({0.0f, -0.004f, -0.035f}, {0.26f, 0.004f, 0.035f});
  return b.Build();
}

// "Rest": perched, wings still. "Fly" (once "Fly Forward" is set): circles the pool, bobbing,
// its wings beating.
std::shared_ptr<ck::AnimatorController> DragonFlyController() {
  auto rest = std::make_shared<ck::AnimationClip>("Rest", ck::WrapMode::Loop);
  rest->Position("Body", 0, Vector3(0, 0, 0));
  auto fly = std::make_shared<ck::AnimationClip>("Fly", ck::WrapMode::Loop);
  const float period = 6.0f, radius = 1.3f;
  const int n = 24;
  // Runs to n inclusive, so the last key (t = 6, a full turn) repeats the first pose and the loop
  // has no jump. At i = 6, t is 1.5 and the body is at (0, -0.25, 1.3).
  for (int i = 0; i <= n; ++i) {
    const float t = period * static_cast<float>(i) / n, a = 2.0f * ck::kPi * static_cast<float>(i) / n;
    fly->Position("Body", t, Vector3(radius * std::cos(a), 0.25f * std::sin(3 * a), radius * std::sin(a)));
    // The head points along +z, the heading at a = 0. A quarter turn later the path heads along
    // -x, which is a yaw of -90.
    fly->RotationEuler("Body", t, Vector3(0, -a * ck::kRad2Deg, 0));  // nose along the circle
  }
  for (int i = 0; i <= 4; ++i) {
    const float t = 0.05f * static_cast<float>(i), s = (i % 2) ? 1.0f : -1.0f;
    fly->RotationEuler("Body/WingL", t, Vector3(0, 0, 35.0f * s));
    // Repeats the half turn set on the prefab; without it these keys would swing the right wing
    // over to the left one's side.
    fly->RotationEuler("Body/WingR", t, Vector3(0, 180, 35.0f * s));
  }
  auto c = std::make_shared<ck::AnimatorController>();
  c->Parameter("Fly Forward", ck::AnimatorParameterType::Bool);
  c->State("Rest", rest).State("Fly", fly);
  // The only transition: clearing the parameter later does not return it to "Rest".
  c->When("Rest", "Fly", "Fly Forward", ck::AnimatorCondition::Mode::If);
  c->defaultState = "Rest";
  return c;
}

}  // namespace

void RegisterCreatures() {
  auto body = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>(DragonFlyBody);
  auto wing = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>(DragonFlyWing);
  auto controller = std::make_shared<Lazy<std::shared_ptr<ck::AnimatorController>>>(DragonFlyController);
  auto bodyMat = MakeMaterial(nullptr);
  auto wingMat = MakeGlowMaterial(Color(0.75f, 0.95f, 1.0f, 1), 0.45f);
  ck::Resources::RegisterPrefab("Prefabs/DragonFly", [body, wing, controller, bodyMat, wingMat](ck::GameObject& root) {
    // The wings hang under the body, so they follow its circling and only their beat needs keys.
    ck::GameObject* b = AddMeshChild(root, "Body", body->get(), bodyMat);
    AddMeshChild(*b, "WingL", wing->get(), wingMat)->transform().SetLocalPosition({0.02f, 0.02f, 0.05f});
    ck::GameObject* r = AddMeshChild(*b, "WingR", wing->get(), wingMat);
    r->transform().SetLocalPosition({-0.02f, 0.02f, 0.05f});
    // The one wing mesh reaches toward +x; half a turn makes it the opposite wing.
    r->transform().SetLocalRotation(ck::Euler(0, 180, 0));
    root.AddComponent<ck::Animator>()->controller = controller->get();
    root.AddComponent<DragonFly>();
  });
}

}  // namespace content
