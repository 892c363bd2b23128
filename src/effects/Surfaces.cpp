/*
 * Animates the look of surfaces every frame. Each Start collects the renderers to drive and takes
 * them out of static batching; each Update then writes colour, scale or texture offset. RainBow
 * and Resize advance their own state through Step, while AnimateTexture works its offset out
 * afresh from the time since start.
 */
#include "effects/Surfaces.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Render.h"

namespace {

float SquaredDistance(const ck::Color& a, const ck::Color& b) {
  const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
  return dr * dr + dg * dg + db * db + da * da;
}

// The renderer of the object, or else the first one under it.
ck::MeshRenderer* RendererOf(ck::GameObject& go) {
  if (auto* r = go.GetComponent<ck::MeshRenderer>()) return r;
  return go.GetComponentInChildren<ck::MeshRenderer>(true);
}

// A piece whose colour or texture moves every frame would have its static batch rebuilt every
// frame: it is drawn on its own instead.
void DrawOnItsOwn(ck::MeshRenderer& r) { r.gameObject().isStatic = false; }

}  // namespace

void RainBow::Start() {
  for (ck::MeshRenderer* r : gameObject().GetComponentsInChildren<ck::MeshRenderer>(true)) {
    DrawOnItsOwn(*r);
    renderers_.push_back(r);
  }
}

void RainBow::Step(float dt) {
  // The clamp keeps a long frame from overshooting: dt 0.6 at speed 2 gives 1.2, held to 1.
  const float t = std::clamp(dt * ColorTransTime, 0.0f, 1.0f);
  const ck::Color& target = LerpTab[static_cast<size_t>(looper)];
  _color = ck::LerpColor(_color, target, t);
  // The blend covers a share of the remaining way and may never land exactly, so a distance under
  // 0.00001 counts as arrived.
  if (SquaredDistance(_color, target) < 1e-10f) looper = (looper + 1) % 3;
  for (auto& h : renderers_)
    if (ck::MeshRenderer* r = h.get()) r->material().color = _color;
}

void RainBow::Update() { Step(ck::Time::deltaTime); }

void Resize::Start() {
  InitialScale = ck::Vector3(ScalingFactor, 0, ScalingFactor);
  // Must be read before the first Step, which overwrites the object's scale.
  FinalScale = transform().localScale();
  if (ck::MeshRenderer* r = RendererOf(gameObject())) {
    DrawOnItsOwn(*r);
    renderer_ = r;
  }
}

void Resize::Step(float dt) {
  const float t = std::clamp(progress, 0.0f, 1.0f);
  if (ck::MeshRenderer* r = renderer_.get()) r->material().color = ck::LerpColor(Color1, Color2, t);
  transform().SetLocalScale(InitialScale + (FinalScale - InitialScale) * t);
  progress += dt * TimeScale;
  if (progress > 1.0f) {
    // The full size is shown on this frame; the next one starts again from the flat disc.
    transform().SetLocalScale(FinalScale);
    progress = 0.0f;
  }
}

void Resize::Update() { Step(ck::Time::deltaTime); }

void AnimateTexture::Start() {
  startTime_ = ck::Time::time;
  if (ck::MeshRenderer* r = RendererOf(gameObject())) {
    DrawOnItsOwn(*r);
    renderer_ = r;
  }
}

void AnimateTexture::Update() {
  ck::MeshRenderer* r = renderer_.get();
  if (!r) return;
  const float t = static_cast<float>(ck::Time::time - startTime_);
  r->material().textureOffset = ck::Vector2(t * moveTextureSpeedX, t * moveTextureSpeedY);
}
