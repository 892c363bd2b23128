/*
 * Gathers the live particles of the emitters a camera sees into one instance buffer and draws one
 * batch per emitter. Draw first fills data_ and batches_, uploads the data in one go, then issues
 * the draws; both vectors and the buffer are kept between calls to reuse their storage. Because
 * the light adds up, neither emitters nor particles need sorting.
 */
#include "render/ParticlePass.h"

#include <algorithm>

#include "engine/scene/Particles.h"
#include "render/Shaders.h"

namespace ck {

ParticlePass::ParticlePass() {
  program_ = shaders::Link(shaders::kParticleVertex, shaders::kParticleFragment);
  uViewProj_ = glGetUniformLocation(program_, "uViewProj");
  uRight_ = glGetUniformLocation(program_, "uRight");
  uUp_ = glGetUniformLocation(program_, "uUp");
  uCamPos_ = glGetUniformLocation(program_, "uCamPos");
  uFog_ = glGetUniformLocation(program_, "uFog");
  uFogRange_ = glGetUniformLocation(program_, "uFogRange");
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Both attributes advance per particle, not per corner; their pointers are set in Draw, since
  // each batch starts elsewhere in the buffer.
  for (GLuint a = 0; a < 2; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void ParticlePass::Draw(const ParticleView& v, int& drawCalls, int& particles) {
  data_.clear();
  batches_.clear();
  for (const ParticleEmitter* e : ParticleEmitter::All()) {
    if (e->particles().empty() || !((v.mask >> e->gameObject().layer()) & 1u)) continue;
    if (v.visible && !v.visible(e->boundsMin(), e->boundsMax())) continue;
    size_t first = data_.size();
    for (const ParticleEmitter::Particle& p : e->particles()) {
      Color c = e->ColourOf(p);
      if (c.a <= 0.0f) continue;
      Vector3 w = e->WorldPosition(p);
      data_.push_back({{w.x, w.y, w.z, e->SizeOf(p)}, {c.r, c.g, c.b, c.a}});
    }
    if (data_.size() > first) batches_.push_back({first, data_.size() - first, e->settings.fogged});
  }
  if (batches_.empty()) return;

  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  size_t bytes = data_.size() * sizeof(Instance);
  if (bytes > capacity_) {
    // Doubling keeps allocations rare: with 3200 bytes (100 particles of 32), a need of 4000
    // allocates 6400.
    capacity_ = std::max(bytes, capacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data_.data());

  glUseProgram(program_);
  glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, &v.viewProj[0][0]);
  glUniform3fv(uRight_, 1, &v.camRight.x);
  glUniform3fv(uUp_, 1, &v.camUp.x);
  glUniform3fv(uCamPos_, 1, &v.camPos.x);
  glUniform2f(uFogRange_, v.fogStart, v.fogInvSpan);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);  // light adds up; the picture's alpha stays
  glBindVertexArray(vao_);
  for (const Batch& b : batches_) {
    size_t base = b.first * sizeof(Instance);
    // OpenGL 3.3 has no draw call with a starting instance, so the attributes are pointed at the
    // batch's first particle: first = 10 starts at byte 320. The pointers refer to vbo_, still
    // bound from the upload.
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(base));
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<void*>(base + offsetof(Instance, color)));
    glUniform1i(uFog_, v.fog && b.fogged ? 1 : 0);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(b.count));
    ++drawCalls;
    particles += static_cast<int>(b.count);
  }
  glBindVertexArray(0);
  // Culling stays off; whoever draws next sets it, as the renderer's ApplyKey does.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glUseProgram(0);
}

}  // namespace ck
