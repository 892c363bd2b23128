#pragma once
// The particles of the scene, drawn after everything else a camera shows: each emitter's live
// particles as camera-facing additive billboards (soft round spots), one instanced draw per
// emitter, depth-tested against the scene but never hiding anything, faded out by the fog.
#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace ck {

struct ParticleView {
  Matrix4 viewProj{1.0f};
  Vector3 camPos{0}, camRight{1, 0, 0}, camUp{0, 1, 0};
  uint32_t mask = 0xFFFFFFFFu;
  bool fog = false;
  float fogStart = 0, fogInvSpan = 0;
  // Whether a world box can be seen (the camera's view culling).
  std::function<bool(const Vector3& min, const Vector3& max)> visible;
};

class ParticlePass {
 public:
  ParticlePass();
  ~ParticlePass();
  ParticlePass(const ParticlePass&) = delete;
  ParticlePass& operator=(const ParticlePass&) = delete;

  // Draws the emitters the view sees. Adds the draw calls and particles drawn to the counters.
  // Leaves blending off, depth writes on and no program bound.
  void Draw(const ParticleView& view, int& drawCalls, int& particles);

 private:
  struct Instance {
    float posSize[4];
    float color[4];
  };
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  size_t capacity_ = 0;
  GLint uViewProj_ = -1, uRight_ = -1, uUp_ = -1, uCamPos_ = -1, uFog_ = -1, uFogRange_ = -1;
  std::vector<Instance> data_;
  struct Batch {
    size_t first, count;
    bool fogged;
  };
  std::vector<Batch> batches_;
};

}  // namespace ck
