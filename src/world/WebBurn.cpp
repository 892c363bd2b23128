#include "world/WebBurn.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Render.h"

WebBurn& WebBurn::On(ck::GameObject& web) {
  if (auto* b = web.GetComponent<WebBurn>()) return *b;
  return *web.AddComponent<WebBurn>();
}

void WebBurn::Hit() {
  if (!placed_) {
    rest_ = transform().localPosition();
    placed_ = true;
  }
  ++hits_;
  left_ = shudderTime;
  Apply(1.0f);
}

// Chars the web's colour (keeping the alpha the tile's fading gave it) and lights it with an
// ember glow of the given strength.
void WebBurn::Apply(float flash) {
  const float charred = std::max(0.25f, 1.0f - 0.18f * static_cast<float>(hits_));
  for (auto* r : gameObject().GetComponentsInChildren<ck::MeshRenderer>(true)) {
    ck::Material& m = r->material();
    const float a = m.color.a;
    m.color = ck::Color(charred, charred * 0.92f, charred * 0.85f, a);
    m.emission = ck::Color(0.9f * flash, 0.35f * flash, 0.08f * flash, 0);
  }
}

void WebBurn::LateUpdate() {
  if (left_ <= 0) return;
  left_ -= ck::Time::deltaTime;
  const float k = std::max(left_, 0.0f) / shudderTime;
  const float t = static_cast<float>(ck::Time::time);
  // A quick, dying wobble about where it hangs.
  const ck::Vector3 wobble(std::sin(t * 61.0f), std::sin(t * 47.0f + 1.3f) * 0.5f, std::sin(t * 53.0f + 2.1f));
  transform().SetLocalPosition(rest_ + wobble * (shudderSize * k));
  Apply(k);
  if (left_ <= 0) transform().SetLocalPosition(rest_);
}
