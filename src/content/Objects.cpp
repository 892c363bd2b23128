// Small helpers the prefab factories share: children with meshes, lights and colliders.
#include <cmath>

#include "content/Content.h"
#include "content/Pieces.h"

namespace content {

// The child takes the layer its parent has at this call, so set the parent's layer before adding
// children. AddMeshChild and AddPointLight both build on this.
ck::GameObject* AddChild(ck::GameObject& parent, const std::string& name, const Vector3& localPos) {
  ck::GameObject* g = ck::GameObject::Create(name, &parent.transform());
  g->SetLayer(parent.layer());
  g->transform().SetLocalPosition(localPos);
  return g;
}

// Only the pointers are moved in, so children given the same mesh or material share it, and
// editing one shows on the others.
ck::GameObject* AddMeshChild(ck::GameObject& parent, const std::string& name, std::shared_ptr<ck::Mesh> mesh,
                             std::shared_ptr<ck::Material> material, const std::string& tag) {
  ck::GameObject* g = AddChild(parent, name);
  g->tag = tag;
  auto* r = g->AddComponent<ck::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->sharedMaterial = std::move(material);
  return g;
}

// The position is local to the parent.
ck::Light* AddPointLight(ck::GameObject& parent, const std::string& name, const Vector3& pos, const Color& color,
                         float intensity, float range) {
  ck::GameObject* g = AddChild(parent, name, pos);
  auto* l = g->AddComponent<ck::Light>();
  l->type = ck::LightType::Point;
  l->color = color;
  l->intensity = intensity;
  l->range = range;
  return l;
}

std::shared_ptr<ck::Material> MakeMaterial(std::shared_ptr<ck::Texture> tex, const Color& color) {
  auto m = std::make_shared<ck::Material>();
  m->texture = std::move(tex);
  m->color = color;
  return m;
}

std::shared_ptr<ck::Material> MakeGlowMaterial(const Color& colour, float alpha) {
  auto m = std::make_shared<ck::Material>();
  m->color = Color(colour.r, colour.g, colour.b, alpha);
  // Emission is a quarter of the colour: red 1.0 gives 0.25, whatever the alpha.
  m->emission = Color(colour.r * 0.25f, colour.g * 0.25f, colour.b * 0.25f, 0);
  m->unlit = true;
  // Alpha 1 stays opaque and single-sided; 0.5 turns on both blending and back faces.
  m->transparent = alpha < 1.0f;
  m->doubleSided = alpha < 1.0f;
  return m;
}

std::shared_ptr<ck::Material> ItemMaterial() {
  // Built on the first call, then handed to every caller, so a change to it reaches all its users.
  static auto m = [] {
    auto mat = std::make_shared<ck::Material>();
    mat->texture = GetTexture(TextureKind::Metal);
    return mat;
  }();
  return m;
}

}  // namespace content
