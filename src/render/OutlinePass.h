#pragma once
// The outline effect's pass, the last of a camera: each outlined renderer's mesh is pushed out
// along its smoothed normals by a few pixels and drawn in the entry's colour behind the object
// (its back faces, so only the rim outside the silhouette shows). For entries that show through
// walls the object is first marked in the depth buffer at the near plane and the line is drawn
// wherever that mark is not, whatever stands in front. It runs after everything else because it
// leaves such marks in the depth buffer.
#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/core/Math.h"

namespace ck {

struct Mesh;

struct OutlineView {
  Matrix4 viewProj{1.0f};
  uint32_t mask = 0xFFFFFFFFu;
  int viewportW = 1, viewportH = 1;
};

class OutlinePass {
 public:
  OutlinePass();
  ~OutlinePass();
  OutlinePass(const OutlinePass&) = delete;
  OutlinePass& operator=(const OutlinePass&) = delete;

  // Draws the outlines the view sees; adds its draw calls to the counter. Leaves depth testing
  // on (less-or-equal), face culling of back faces, depth writes on and no program bound.
  void Draw(const OutlineView& view, int& drawCalls);

 private:
  struct GpuHull {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;
    int64_t lastUsed = 0;
  };
  GpuHull* Hull(const Mesh& mesh);
  GLuint program_ = 0;
  GLint uModel_ = -1, uViewProj_ = -1, uPixel_ = -1, uWidth_ = -1, uColor_ = -1;
  std::unordered_map<uint64_t, GpuHull> hulls_;
  int64_t frame_ = 0;
};

}  // namespace ck
