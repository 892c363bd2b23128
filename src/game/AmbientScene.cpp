#include "game/AmbientScene.h"

#include "content/Content.h"
#include "effects/Guides.h"
#include "effects/Lights.h"
#include "effects/Surfaces.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Render.h"
#include "game/MapState.h"
#include "game/SceneMeshes.h"
#include "game/Wizard.h"
#include "world/Layers.h"

using ck::Color;
using ck::GameObject;
using ck::Vector3;

namespace {

void Glow(GameObject& g, const Color& c) {
  if (auto* r = g.GetComponent<ck::MeshRenderer>()) {
    r->sharedMaterial->unlit = true;
    r->sharedMaterial->emission = Color(c.r * 0.3f, c.g * 0.3f, c.b * 0.3f, 0);
  }
}

// Keeps the storm's centre over the wizard.
class OverTheWizard : public ck::Behaviour {
 public:
  float height = 55.0f;
  void LateUpdate() override {
    MapState* state = MapLoad::gMapState.get();
    GameObject* body = state && state->_wizard ? state->_wizard->_go.get() : nullptr;
    if (body) transform().SetPosition(body->transform().position() + Vector3(0, height, 0));
  }
  std::string DebugName() const override { return "OverTheWizard"; }
};

}  // namespace

GameObject* AddKeyArrow(GameObject& wizard) {
  GameObject* arrow = GameObject::Create("KeyArrow", &wizard.transform());
  // Below the eye (0.2 above the body) and ahead: low in the middle of the view.
  arrow->transform().SetLocalPosition(Vector3(0, -0.12f, 1.1f));
  const Color gold(1.0f, 0.82f, 0.3f, 1);
  // A flat arrow lying in the ground plane, pointing along its forward axis.
  content::MeshBuilder shaftMesh, headMesh;
  shaftMesh.Box(Vector3(-0.018f, -0.01f, -0.16f), Vector3(0.018f, 0.01f, 0.04f));
  headMesh.Prism({{-0.075f, 0.03f}, {0.075f, 0.03f}, {0.0f, 0.17f}}, -0.012f, 0.012f);
  GameObject* shaft = scenemesh::Part(arrow, "ArrowShaft", shaftMesh.Build(), gold, Vector3(0));
  GameObject* head = scenemesh::Part(arrow, "ArrowHead", headMesh.Build(), gold, Vector3(0));
  Glow(*shaft, gold);
  Glow(*head, gold);
  // A dark amber rim a little wider and a little thinner than the arrow shows round its edge, so
  // the gold reads against a pale floor or a lit wall.
  const Color rim(0.32f, 0.16f, 0.03f, 1);
  content::MeshBuilder shaftRim, headRim;
  shaftRim.Box(Vector3(-0.03f, -0.008f, -0.172f), Vector3(0.03f, 0.008f, 0.04f));
  headRim.Prism({{-0.098f, 0.017f}, {0.098f, 0.017f}, {0.0f, 0.196f}}, -0.009f, 0.009f);
  Glow(*scenemesh::Part(shaft, "ArrowShaftRim", shaftRim.Build(), rim, Vector3(0)), rim);
  Glow(*scenemesh::Part(head, "ArrowHeadRim", headRim.Build(), rim, Vector3(0)), rim);
  arrow->SetLayerRecursively(kLayerHands);
  auto* nav = arrow->AddComponent<NavDir>();
  nav->arrow1 = head;
  nav->arrow2 = shaft;
  return arrow;
}

void MakeLavaFlow(GameObject& lava) {
  auto* r = lava.GetComponent<ck::MeshRenderer>();
  if (!r) return;
  r->sharedMaterial->texture = content::GetTexture(content::TextureKind::Water);
  r->sharedMaterial->color = Color(1.0f, 0.45f, 0.12f, 1);
  auto* flow = lava.AddComponent<AnimateTexture>();
  flow->moveTextureSpeedX = 0.004f;
  flow->moveTextureSpeedY = 0.0025f;
}

GameObject* BuildStorm() {
  GameObject* storm = GameObject::Create("Storm");
  storm->AddComponent<OverTheWizard>();
  auto* flash = storm->AddComponent<ck::ParticleEmitter>();
  if (const ck::ParticleSettings* s = ck::ParticlePresets::Find("Lightning")) flash->settings = *s;
  flash->playOnStart = false;
  auto* lightning = storm->AddComponent<RandomLighting>();
  lightning->_end = 420;                 // about one flash in seven seconds
  storm->AddComponent<LightningGlow>();  // and the whole scene lights up with it
  storm->SetActive(false);
  return storm;
}
