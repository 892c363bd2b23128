#include "game/HurtCue.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/RunReset.h"
#include "engine/scene/Render.h"
#include "engine/ui/UI.h"

namespace ui = ck::ui;
using ck::Color;
using ck::Vector2;

namespace {

struct State {
  bool pending = false;
  Vector2 pendingSource{0, 0};
  Vector2 source{0, 0};
  int ticks = 0;
  ck::Handle<ui::Image> left, right, top, bottom;
};
State gState;
ck::RunReset gReset("hurtcue", [] { gState = State(); });

const Color kRed{0.85f, 0.03f, 0.0f, 1};
constexpr int kRamp = 64;  // texels along a glow's depth

// A ramp of alpha from opaque at the edge to clear inwards; `alongX` ramps across the width
// (the side glows), otherwise across the height. `fromLow` puts the opaque end at u = 0 / v = 0.
std::shared_ptr<ck::Sprite> Ramp(bool alongX, bool fromLow) {
  auto tex = std::make_shared<ck::Texture>();
  tex->width = alongX ? kRamp : 1;
  tex->height = alongX ? 1 : kRamp;
  tex->repeat = false;
  tex->rgba.resize(static_cast<size_t>(kRamp) * 4);
  for (int i = 0; i < kRamp; ++i) {
    const float t = static_cast<float>(fromLow ? i : kRamp - 1 - i) / (kRamp - 1);  // 0 at the edge
    const float a = (1.0f - t) * (1.0f - t);                                        // soft inner end
    uint8_t* p = &tex->rgba[static_cast<size_t>(i) * 4];
    p[0] = p[1] = p[2] = 255;
    p[3] = static_cast<uint8_t>(std::lround(a * 255.0f));
  }
  auto sprite = std::make_shared<ck::Sprite>();
  sprite->name = "HurtCueRamp";
  sprite->texture = tex;
  return sprite;
}

ui::Image* Glow(ck::GameObject* root, const char* name, ui::Anchor anchor, Vector2 size, bool alongX, bool fromLow) {
  ui::Image* img = ui::AddImage(root, name, {anchor, {0, 0}, size}, Ramp(alongX, fromLow), Color::Clear());
  img->raycastTarget = false;
  return img;
}

void Tint(ck::Handle<ui::Image>& slot, float weight) {
  if (ui::Image* img = slot.get()) {
    Color c = kRed;
    c.a = weight;
    img->color = c;
  }
}

}  // namespace

namespace hurtcue {

Edges EdgesFor(const Vector2& forward, const Vector2& toSource) {
  Edges e;
  const float fl = glm::length(forward), dl = glm::length(toSource);
  if (fl < 1e-6f || dl < 1e-4f) {
    e.bottom = 1;
    return e;
  }
  const Vector2 f = forward / fl, d = toSource / dl;
  const Vector2 r(f.y, -f.x);  // his right, with +x right of +z
  const float side = glm::dot(d, r), ahead = glm::dot(d, f);
  e.right = std::max(0.0f, side);
  e.left = std::max(0.0f, -side);
  e.bottom = std::max(0.0f, ahead);
  e.top = std::max(0.0f, -ahead);
  return e;
}

void NoteBlowFrom(const Vector2& source) {
  gState.pending = true;
  gState.pendingSource = source;
}

void Build(ck::GameObject* hudRoot) {
  // Deep enough to be seen at the corner of the eye, shallow enough to leave the middle clear.
  gState.left = Glow(hudRoot, "HurtCueLeft", ui::Anchor::StretchLeft, {220, 0}, true, true);
  gState.right = Glow(hudRoot, "HurtCueRight", ui::Anchor::StretchRight, {220, 0}, true, false);
  // Textures keep the bottom row first: the top glow is opaque at v = 1.
  gState.top = Glow(hudRoot, "HurtCueTop", ui::Anchor::StretchTop, {0, 160}, false, false);
  gState.bottom = Glow(hudRoot, "HurtCueBottom", ui::Anchor::StretchBottom, {0, 200}, false, true);
  gState.pending = false;
  gState.ticks = 0;
}

void Step(const Vector2& wizardPosition, const Vector2& wizardForward) {
  if (gState.pending) {
    gState.pending = false;
    gState.source = gState.pendingSource;
    gState.ticks = kTicks;
  } else if (gState.ticks > 0) {
    --gState.ticks;
  }
  const float strength = kAlpha * static_cast<float>(gState.ticks) / kTicks;
  const Edges e = EdgesFor(wizardForward, gState.source - wizardPosition);
  Tint(gState.left, strength * e.left);
  Tint(gState.right, strength * e.right);
  Tint(gState.top, strength * e.top);
  Tint(gState.bottom, strength * e.bottom);
}

void Clear() {
  gState.pending = false;
  gState.ticks = 0;
  for (auto* slot : {&gState.left, &gState.right, &gState.top, &gState.bottom}) Tint(*slot, 0);
}

}  // namespace hurtcue
