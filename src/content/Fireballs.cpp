// The wizard's fireballs, one template per fire power: a glowing core in a soft halo with a
// flickering tail, lit by its "BallLight"; stronger fire is larger, hotter and brighter. And the
// monsters' fireball "Ball", green and violet.
#include <cmath>

#include "content/Content.h"
#include "content/Pieces.h"
#include "engine/core/Time.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Resources.h"

namespace content {
namespace {

struct Power {
  float radius;
  Color core, halo;
  float lightIntensity, lightRange;
};

const Power kPowers[4] = {
    {0.22f, {1.0f, 0.62f, 0.2f, 1}, {1.0f, 0.35f, 0.08f, 1}, 1.3f, 7.0f},
    {0.28f, {1.0f, 0.8f, 0.3f, 1}, {1.0f, 0.45f, 0.1f, 1}, 1.5f, 8.5f},
    {0.34f, {1.0f, 0.95f, 0.7f, 1}, {1.0f, 0.3f, 0.12f, 1}, 1.8f, 10.0f},
    {0.42f, {0.85f, 0.95f, 1.0f, 1}, {0.35f, 0.55f, 1.0f, 1}, 2.2f, 12.0f},
};

// The flames lick and the halo breathes; the ball turns about its flight axis.
class FireFlicker : public ck::Behaviour {
 public:
  void Start() override { seed_ = static_cast<float>(reinterpret_cast<uintptr_t>(this) % 997) * 0.37f; }
  void Update() override {
    float t = static_cast<float>(ck::Time::time) + seed_;
    float s = 1.0f + 0.08f * std::sin(t * 31.0f) + 0.05f * std::sin(t * 17.0f + 1.3f);
    transform().SetLocalScale(Vector3(s));
    transform().SetLocalRotation(ck::Euler(0, 0, std::fmod(t * 540.0f, 360.0f)));
  }

 private:
  float seed_ = 0;
};

std::shared_ptr<ck::Mesh> Core(const Power& p) {
  MeshBuilder b;
  b.color = Color::White();
  b.Sphere({0, 0, 0}, p.radius, 8, 6);
  return b.Build();
}

std::shared_ptr<ck::Mesh> Halo(const Power& p) {
  MeshBuilder b;
  b.color = Color::White();
  b.Sphere({0, 0, 0}, p.radius * 2.2f, 10, 6);
  // A comet tail of flame tongues streaming back along -z.
  for (int i = 0; i < 5; ++i) {
    float a = 2.0f * ck::kPi * static_cast<float>(i) / 5.0f;
    float off = p.radius * 0.55f;
    b.SetTransform(Translate({off * std::cos(a), off * std::sin(a), -p.radius * 0.6f}) * RotateX(-90.0f));
    b.Cone({0, 0, 0}, p.radius * 0.55f, p.radius * (2.6f + 0.6f * static_cast<float>(i % 2)), 5);
  }
  return b.Build();
}

// The monsters' fireball: a smaller, sickly green-violet ball that spits sparks, so the wizard
// tells it from his own at a glance.
const Power kMonsterBall = {0.26f, {0.75f, 1.0f, 0.35f, 1}, {0.55f, 0.15f, 0.85f, 1}, 1.4f, 7.0f};

}  // namespace

void RegisterFireballs() {
  {
    const Power p = kMonsterBall;
    auto core = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([p] { return Core(p); });
    auto halo = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([p] { return Halo(p); });
    auto coreMat = MakeGlowMaterial(p.core);
    auto haloMat = MakeGlowMaterial(p.halo, 0.5f);
    ck::Resources::RegisterPrefab("Prefabs/Ball", [p, core, halo, coreMat, haloMat](ck::GameObject& root) {
      AddController(root, {0, 0, 0}, p.radius, p.radius * 2.0f);
      ck::GameObject* model = AddMeshChild(root, "Model", core->get(), coreMat, "Model");
      ck::GameObject* flare = AddMeshChild(*model, "Flare", halo->get(), haloMat);
      flare->AddComponent<FireFlicker>();
      AddPointLight(root, "BallLight", {0, 0, 0}, LerpColor(p.core, p.halo, 0.5f), p.lightIntensity, p.lightRange);
    });
  }
  for (int k = 1; k <= 4; ++k) {
    const Power p = kPowers[k - 1];
    auto core = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([p] { return Core(p); });
    auto halo = std::make_shared<Lazy<std::shared_ptr<ck::Mesh>>>([p] { return Halo(p); });
    auto coreMat = MakeGlowMaterial(p.core);
    auto haloMat = MakeGlowMaterial(p.halo, 0.42f);
    ck::Resources::RegisterPrefab(
        "Prefabs/Fire" + std::to_string(k), [p, core, halo, coreMat, haloMat](ck::GameObject& root) {
          // The body flies with the root and meets force posts, webs and portals by their triggers.
          AddController(root, {0, 0, 0}, p.radius, p.radius * 2.0f);
          ck::GameObject* model = AddMeshChild(root, "Model", core->get(), coreMat, "Model");
          ck::GameObject* flare = AddMeshChild(*model, "Flare", halo->get(), haloMat);
          flare->AddComponent<FireFlicker>();
          AddPointLight(root, "BallLight", {0, 0, 0}, LerpColor(p.core, p.halo, 0.5f), p.lightIntensity, p.lightRange);
          ck::Particles::Attach(root, "FireballTrail");  // embers left behind in the air
        });
  }
}

}  // namespace content
