/*
 * Builds and plays a flash of fire made of two glowing meshes and a light. Create makes the object
 * and leaves it switched off; Play places it, restarts its age and switches it on. Update then
 * advances the age and hands it to Show, which turns it into scale, transparency and light
 * strength. A negative _age means idle, so Update returns at once until the next Play.
 */
#include "mobs/FireBurst.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/Content.h"
#include "engine/core/Time.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Render.h"
#include "mobs/MobCommon.h"

using ck::Color;
using ck::GameObject;
using ck::Vector3;

namespace {

std::shared_ptr<ck::Mesh> BurstMesh(float radius, int spikes) {
  content::MeshBuilder b;
  b.color = Color::White();
  b.Sphere({0, 0, 0}, radius, 10, 6);
  // Tongues of flame thrown out in every direction.
  for (int i = 0; i < spikes; ++i) {
    // With 9 spikes, spike 1 gets yaw 40 + 17 = 57 and pitch 35 + 10 = 45, while spike 2 gets yaw
    // 80 + 34 = 114 and pitch -25 + 20 = -5.
    const float yaw = 360.0f * static_cast<float>(i) / static_cast<float>(spikes) + 17.0f * static_cast<float>(i % 3);
    const float pitch = (i % 2 ? 35.0f : -25.0f) + 10.0f * static_cast<float>(i % 4);
    b.SetTransform(content::RotateY(yaw) * content::RotateX(pitch - 90.0f));
    b.Cone({0, radius * 0.6f, 0}, radius * 0.35f, radius * (1.1f + 0.25f * static_cast<float>(i % 3)), 5);
  }
  return b.Build();
}

std::shared_ptr<ck::Material> Glow(const Color& c, float alpha) {
  auto m = std::make_shared<ck::Material>();
  m->color = Color(c.r, c.g, c.b, alpha);
  m->emission = Color(c.r * 0.25f, c.g * 0.25f, c.b * 0.25f, 0);
  m->unlit = true;
  m->transparent = true;
  m->doubleSided = true;
  return m;
}

}  // namespace

GameObject* FireBurst::Create(int index) {
  // Both meshes are built on the first call and shared by later flashes, while the materials are
  // made anew for each flash. Zero spikes skips the loop, and with it the division by spikes.
  static const std::shared_ptr<ck::Mesh> core = BurstMesh(0.35f, 0);
  static const std::shared_ptr<ck::Mesh> halo = BurstMesh(0.55f, 9);
  char name[24];
  std::snprintf(name, sizeof name, "FireBurst%02d", index);
  GameObject* root = GameObject::Create(name, MobWorldRoot());
  auto* fx = root->AddComponent<FireBurst>();
  GameObject* c = content::AddMeshChild(*root, "Core", core, Glow(Color(1.0f, 0.78f, 0.35f, 1), 0.95f));
  GameObject* h = content::AddMeshChild(*root, "Halo", halo, Glow(Color(1.0f, 0.38f, 0.06f, 1), 0.6f));
  fx->_core = c->GetComponent<ck::MeshRenderer>();
  fx->_halo = h->GetComponent<ck::MeshRenderer>();
  fx->_light = content::AddPointLight(*root, "BurstLight", Vector3(0), Color(1.0f, 0.6f, 0.25f, 1), 3.0f, 9.0f);
  root->SetActive(false);
  return root;
}

void FireBurst::Play(const Vector3& where, int power) {
  _size = 0.8f + 0.2f * static_cast<float>(std::clamp(power, 1, 4));
  _age = 0.0f;
  transform().SetPosition(where);
  transform().SetLocalRotation(ck::Euler(0, static_cast<float>(ck::Time::frameCount % 360) * 7.0f, 0));
  gameObject().SetActive(true);
  // Sets the starting look now; otherwise the end size and alpha of the previous flash would stay
  // until Update runs.
  Show(0.0f);
  // Sparks and embers fly from it; stronger fire sends more.
  ck::Particles::Burst(where, "FireballBurst", 16 + 6 * std::clamp(power, 1, 4));
}

void FireBurst::Show(float t) {
  // Swells fast, then slows while it fades.
  const float k = std::clamp(t / kLife, 0.0f, 1.0f);
  // Halfway through, k is 0.5, grow 0.75 and fade 0.25, so the scale has already reached 1.5 times
  // _size.
  const float grow = 1.0f - (1.0f - k) * (1.0f - k);
  const float fade = (1.0f - k) * (1.0f - k);
  transform().SetLocalScale(Vector3(_size * (0.45f + 1.4f * grow)));
  if (ck::MeshRenderer* r = _core.get()) r->material().color.a = 0.95f * fade;
  // The root of fade is 1 - k, so the halo fades evenly while the core drops faster.
  if (ck::MeshRenderer* r = _halo.get()) r->material().color.a = 0.6f * std::sqrt(fade);
  if (ck::Light* l = _light.get()) l->intensity = 3.5f * _size * fade;
}

void FireBurst::Update() {
  if (_age < 0.0f) return;
  _age += ck::Time::deltaTime;
  if (_age >= kLife) {
    _age = -1.0f;
    gameObject().SetActive(false);
    return;
  }
  Show(_age);
}
