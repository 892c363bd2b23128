/*
 * Builds simple meshes in code and hangs them in the scene as coloured parts. Box, Cylinder and
 * Plane assemble their faces through Quad, which appends to the mesh it is given, then work out
 * the bounds once all vertices are in. Faces share no vertices, so each keeps its own flat normal.
 * Part wraps a finished mesh in a new object with a renderer and material.
 */
#include "game/SceneMeshes.h"

#include <cmath>

namespace scenemesh {

namespace {
// The corners must run counter-clockwise as seen from the side n points to, since the winding
// comes from their order alone and n is not checked against it.
void Quad(ck::Mesh& m, ck::Vector3 a, ck::Vector3 b, ck::Vector3 c, ck::Vector3 d, ck::Vector3 n) {
  // Taken before the corners are added: in a mesh that already holds 4 vertices the triangles are
  // 4 5 6 and 4 6 7.
  const uint32_t base = static_cast<uint32_t>(m.positions.size());
  for (const ck::Vector3& p : {a, b, c, d}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
  }
  m.uvs.insert(m.uvs.end(), {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
}  // namespace

std::shared_ptr<ck::Mesh> Box(const ck::Vector3& size) {
  auto m = std::make_shared<ck::Mesh>();
  // Half sizes put the origin at the box's centre, so a height of 2 spans y -1 to 1.
  const ck::Vector3 h = size * 0.5f;
  using V = ck::Vector3;
  Quad(*m, {-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}, V(0, 0, 1));
  Quad(*m, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}, {-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, V(0, 0, -1));
  Quad(*m, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, V(1, 0, 0));
  Quad(*m, {-h.x, -h.y, -h.z}, {-h.x, -h.y, h.z}, {-h.x, h.y, h.z}, {-h.x, h.y, -h.z}, V(-1, 0, 0));
  Quad(*m, {-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, V(0, 1, 0));
  Quad(*m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, V(0, -1, 0));
  m->RecalculateBounds();
  return m;
}

// Stands on y 0 and rises to height, unlike the centred Box. Each segment adds 7 vertices and 3
// triangles.
std::shared_ptr<ck::Mesh> Cylinder(float radius, float height, int segments) {
  auto m = std::make_shared<ck::Mesh>();
  for (int i = 0; i < segments; ++i) {
    // Multiplying from the left keeps the division in floating point; i / segments alone would be
    // 0. With 8 segments, i = 1 spans 45 to 90 degrees.
    const float a0 = 2 * ck::kPi * i / segments, a1 = 2 * ck::kPi * (i + 1) / segments;
    const ck::Vector3 p0(std::cos(a0) * radius, 0, std::sin(a0) * radius);
    const ck::Vector3 p1(std::cos(a1) * radius, 0, std::sin(a1) * radius);
    const ck::Vector3 up(0, height, 0);
    const ck::Vector3 n = glm::normalize(ck::Vector3(std::cos((a0 + a1) / 2), 0, std::sin((a0 + a1) / 2)));
    Quad(*m, p1, p0, p0 + up, p1 + up, n);
    // Caps.
    const uint32_t base = static_cast<uint32_t>(m->positions.size());
    // One slice of the top, from the centre out to the rim; the underside is left open.
    for (const ck::Vector3& p : {ck::Vector3(0, height, 0), p0 + up, p1 + up}) {
      m->positions.push_back(p);
      m->normals.push_back({0, 1, 0});
      m->uvs.push_back({0.5f, 0.5f});
    }
    // The last two corners are swapped so that the slice faces up.
    m->indices.insert(m->indices.end(), {base, base + 2, base + 1});
  }
  m->RecalculateBounds();
  return m;
}

std::shared_ptr<ck::Mesh> Plane(float side, float uvRepeat) {
  auto m = std::make_shared<ck::Mesh>();
  const float h = side * 0.5f;
  Quad(*m, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {-h, 0, -h}, {0, 1, 0});
  // A repeat of 5 on a side of 10 makes a wrapping texture tile every 2 units.
  for (auto& uv : m->uvs) uv *= uvRepeat;
  m->RecalculateBounds();
  return m;
}

ck::GameObject* Part(ck::GameObject* parent, const std::string& name, std::shared_ptr<ck::Mesh> mesh,
                     const ck::Color& colour, const ck::Vector3& localPosition, const ck::Vector3& localEuler) {
  ck::GameObject* g = ck::GameObject::Create(name, parent ? &parent->transform() : nullptr);
  g->transform().SetLocalPosition(localPosition);
  g->transform().SetLocalEulerAngles(localEuler);
  auto* r = g->AddComponent<ck::MeshRenderer>();
  r->mesh = std::move(mesh);
  // A new material for each part, so recolouring one leaves others alone even when they share a
  // mesh.
  r->sharedMaterial = std::make_shared<ck::Material>();
  r->sharedMaterial->color = colour;
  return g;
}

}  // namespace scenemesh
