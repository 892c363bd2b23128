/*
 * Draws a coloured rim around the renderers that OutlineEffect lists, by pushing a smoothed copy
 * of each mesh outwards and showing its back faces. Draw filters the entries by state and layer,
 * asks Hull for the uploaded copy, which SmoothedVertices builds when the mesh is new or its
 * version changed, and issues one or two draws for it. Hulls are cached by mesh id and dropped
 * after long disuse. An OpenGL context must be current from construction to destruction, and the
 * caller must have set clockwise front faces, as the renderer does.
 */
#include "render/OutlinePass.h"

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Outline.h"
#include "engine/scene/Render.h"
#include "render/Shaders.h"

namespace ck {

namespace {

struct HullVertex {
  float pos[3];
  float normal[3];
};

// The normals of every corner that shares a position, summed: flat-shaded pieces keep a closed
// line at their hard edges when pushed out along these.
std::vector<HullVertex> SmoothedVertices(const Mesh& m) {
  std::map<std::tuple<long, long, long>, Vector3> sums;
  // Positions are matched on a grid of 1/10000 unit, so corners that differ only by rounding still
  // share a sum: 0.12341 and 0.12344 both give 1234.
  auto key = [](const Vector3& p) {
    return std::make_tuple(std::lround(p.x * 1e4f), std::lround(p.y * 1e4f), std::lround(p.z * 1e4f));
  };
  const bool hasNormals = m.normals.size() == m.positions.size();
  for (size_t i = 0; i < m.positions.size(); ++i)
    sums[key(m.positions[i])] += hasNormals ? m.normals[i] : Vector3(0, 1, 0);
  // The mesh's vertex order and count are kept, so Hull can upload the mesh's own indices
  // unchanged.
  std::vector<HullVertex> out(m.positions.size());
  for (size_t i = 0; i < m.positions.size(); ++i) {
    Vector3 n = sums[key(m.positions[i])];
    float l = glm::length(n);
    // A cube corner sums (1,0,0), (0,1,0) and (0,0,1) to (1,1,1), which becomes 0.577 on each
    // axis. Normals that cancel out leave no direction, so up is taken instead of dividing by
    // zero.
    n = l > 1e-6f ? n / l : Vector3(0, 1, 0);
    const Vector3& p = m.positions[i];
    out[i] = {{p.x, p.y, p.z}, {n.x, n.y, n.z}};
  }
  return out;
}

}  // namespace

OutlinePass::OutlinePass() {
  program_ = shaders::Link(shaders::kOutlineVertex, shaders::kOutlineFragment);
  uModel_ = glGetUniformLocation(program_, "uModel");
  uViewProj_ = glGetUniformLocation(program_, "uViewProj");
  uPixel_ = glGetUniformLocation(program_, "uPixel");
  uWidth_ = glGetUniformLocation(program_, "uWidth");
  uColor_ = glGetUniformLocation(program_, "uColor");
}

OutlinePass::~OutlinePass() {
  for (auto& [id, h] : hulls_) {
    glDeleteVertexArrays(1, &h.vao);
    glDeleteBuffers(1, &h.vbo);
    glDeleteBuffers(1, &h.ibo);
  }
  glDeleteProgram(program_);
}

// Finds or builds the GPU copy of a mesh; null when there is nothing to draw. A new map entry has
// vao 0, so the first call uploads even if the mesh's version is 0.
OutlinePass::GpuHull* OutlinePass::Hull(const Mesh& m) {
  if (m.indices.empty() || m.positions.empty()) return nullptr;
  GpuHull& h = hulls_[m.id];
  h.lastUsed = frame_;
  if (h.vao && h.version == m.version) return &h;
  if (!h.vao) {
    glGenVertexArrays(1, &h.vao);
    glGenBuffers(1, &h.vbo);
    glGenBuffers(1, &h.ibo);
    glBindVertexArray(h.vao);
    glBindBuffer(GL_ARRAY_BUFFER, h.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.ibo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(HullVertex),
                          reinterpret_cast<void*>(offsetof(HullVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(HullVertex),
                          reinterpret_cast<void*>(offsetof(HullVertex, normal)));
  }
  std::vector<HullVertex> verts = SmoothedVertices(m);
  // The index buffer binding is stored in the bound vertex array, so this one must be current
  // before the refill, or another array would take the indices.
  glBindVertexArray(h.vao);
  glBindBuffer(GL_ARRAY_BUFFER, h.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(HullVertex)), verts.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
               GL_STATIC_DRAW);
  h.indexCount = static_cast<GLsizei>(m.indices.size());
  h.version = m.version;
  return &h;
}

void OutlinePass::Draw(const OutlineView& v, int& drawCalls) {
  ++frame_;
  const auto& entries = OutlineEffect::Entries();
  bool begun = false;
  for (const OutlineEntry& e : entries) {
    MeshRenderer* r = e.renderer.get();
    if (!r || !r->mesh || !r->isActiveAndEnabled() || !((v.mask >> r->gameObject().layer()) & 1u)) continue;
    GpuHull* h = Hull(*r->mesh);
    if (!h) continue;
    if (!begun) {
      begun = true;
      glUseProgram(program_);
      glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &v.viewProj[0][0]);
      // One pixel in normalised device units, which span 2 across the viewport: a width of 1280
      // gives 0.0015625.
      glUniform2f(uPixel_, 2.0f / static_cast<float>(std::max(1, v.viewportW)),
                  2.0f / static_cast<float>(std::max(1, v.viewportH)));
      glUniform1f(uWidth_, std::max(2.0f, OutlineEffect::kWidth * static_cast<float>(v.viewportH) / 720.0f));
      glDisable(GL_BLEND);
      glEnable(GL_DEPTH_TEST);
      glEnable(GL_CULL_FACE);
    }
    const Matrix4& model = r->transform().localToWorldMatrix();
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, &model[0][0]);
    glBindVertexArray(h->vao);
    if (e.depth == OutlineDepth::Always) {
      // Mark the object at the near plane, then draw the line (a hair behind it) wherever the
      // mark is not.
      glUniform1f(uWidth_, 0.0f);
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDepthMask(GL_TRUE);
      glDepthFunc(GL_ALWAYS);
      glDepthRange(0.0, 0.0);
      glCullFace(GL_BACK);
      glDrawElements(GL_TRIANGLES, h->indexCount, GL_UNSIGNED_INT, nullptr);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glUniform1f(uWidth_, std::max(2.0f, OutlineEffect::kWidth * static_cast<float>(v.viewportH) / 720.0f));
      // With 24 bits of depth, 1e-6 is about 17 steps behind the mark at 0, so GL_LESS fails on
      // the object itself and passes over the scene, walls included.
      glDepthRange(1e-6, 1e-6);
      glDepthFunc(GL_LESS);
      glDepthMask(GL_FALSE);
      glCullFace(GL_FRONT);
      ++drawCalls;
    } else {
      glDepthRange(0.0, 1.0);
      glDepthFunc(GL_LEQUAL);
      glDepthMask(GL_TRUE);
      glCullFace(GL_FRONT);
    }
    glUniform4f(uColor_, e.color.r, e.color.g, e.color.b, 1.0f);
    glDrawElements(GL_TRIANGLES, h->indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls;
  }
  if (!begun) return;
  glDepthRange(0.0, 1.0);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glCullFace(GL_BACK);
  glBindVertexArray(0);
  glUseProgram(0);
  // Hulls of meshes nobody outlined for a while go.
  if (frame_ % 600 != 0) return;
  // Ages are counted in calls of Draw, which advance frame_, not in window frames.
  for (auto it = hulls_.begin(); it != hulls_.end();) {
    if (frame_ - it->second.lastUsed > 600) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = hulls_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace ck
