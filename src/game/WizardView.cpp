#include "game/WizardView.h"

#include <algorithm>
#include <cmath>

#include "content/Content.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/Fire.h"
#include "game/MapState.h"
#include "world/Layers.h"

void HandsCamera::LateUpdate() {
  auto* self = gameObject().GetComponent<ck::Camera>();
  const ck::Camera* e = eye.get();
  if (!self) return;
  const bool show = e && e->isActiveAndEnabled() && (e->cullingMask & ~kMaskLoading) != 0;
  if (self->enabled() != show) self->SetEnabled(show);
  if (e) self->fieldOfView = e->fieldOfView;
}

float EyeNearPlane(float radius, float eyeAboveTop, float fieldOfView, float widestAspect) {
  // The largest ball around the eye inside the capsule: the eye may turn and tilt any way.
  const float room = radius - std::max(eyeAboveTop, 0.0f);
  const float t = std::tan(fieldOfView * 0.5f * ck::kDeg2Rad);
  const float cornerPerNear = std::sqrt(1.0f + t * t * (1.0f + widestAspect * widestAspect));
  return std::max(0.005f, 0.9f * room / cornerPerNear);
}

namespace {

using ck::Color;
using ck::GameObject;
using ck::Vector3;

// A tapering limb from a to b: the builder's upright frustum turned onto the segment.
void Limb(content::MeshBuilder& b, const Vector3& a, const Vector3& to, float r0, float r1, int segments = 7) {
  const Vector3 d = to - a;
  const float len = glm::length(d);
  if (len < 1e-5f) return;
  const Vector3 y = d / len;
  const Vector3 helper = std::abs(y.y) < 0.9f ? Vector3(0, 1, 0) : Vector3(1, 0, 0);
  const Vector3 x = glm::normalize(glm::cross(helper, y));
  const Vector3 z = glm::cross(x, y);
  ck::Matrix4 m(1.0f);
  m[0] = ck::Vector4(x, 0);
  m[1] = ck::Vector4(y, 0);
  m[2] = ck::Vector4(z, 0);
  m[3] = ck::Vector4(a, 1);
  b.SetTransform(m);
  b.Frustum(Vector3(0), r0, r1, len, segments, true);
  b.ResetTransform();
}

// A squashed ball, its axes along u, v and w of the given half-lengths.
void Lump(content::MeshBuilder& b, const Vector3& c, const Vector3& u, const Vector3& v, const Vector3& half,
          int segments = 8, int rings = 5) {
  const Vector3 w = glm::normalize(glm::cross(u, v));
  ck::Matrix4 m(1.0f);
  m[0] = ck::Vector4(glm::normalize(u) * half.x, 0);
  m[1] = ck::Vector4(glm::normalize(v) * half.y, 0);
  m[2] = ck::Vector4(w * half.z, 0);
  m[3] = ck::Vector4(c, 1);
  b.SetTransform(m);
  b.Sphere(Vector3(0), 1.0f, segments, rings);
  b.ResetTransform();
}

// A finger through its joints, thinning toward the tip.
void Finger(content::MeshBuilder& b, std::initializer_list<Vector3> joints, float r) {
  const Vector3* prev = nullptr;
  float rad = r;
  for (const Vector3& j : joints) {
    if (prev) {
      Limb(b, *prev, j, rad, rad * 0.88f, 6);
      rad *= 0.88f;
    }
    prev = &j;
  }
}

// A bell sleeve from the elbow (narrow) to its wide mouth before the wrist, with a gold hem and
// the dark of its inside.
void Sleeve(content::MeshBuilder& b, const Vector3& elbow, const Vector3& mouth, float rElbow, float rMouth,
            const Color& cloth, const Color& hem) {
  const Vector3 d = glm::normalize(mouth - elbow);
  b.color = cloth;
  Limb(b, elbow - d * 0.3f, elbow, rElbow * 0.95f, rElbow, 9);
  Limb(b, elbow, mouth - d * 0.03f, rElbow, rMouth, 9);
  b.color = hem;
  Limb(b, mouth - d * 0.035f, mouth, rMouth * 1.02f, rMouth * 1.07f, 9);
  b.color = Color(0.06f, 0.04f, 0.08f, 1);
  Limb(b, mouth - d * 0.004f, mouth + d * 0.001f, rMouth * 0.94f, rMouth * 0.94f, 9);
}

std::shared_ptr<ck::Material> Lit(const Color& c) {
  auto m = std::make_shared<ck::Material>();
  m->color = c;
  return m;
}

std::shared_ptr<ck::Material> Glow(const Color& c, float alpha) {
  auto m = std::make_shared<ck::Material>();
  m->color = Color(c.r, c.g, c.b, alpha);
  // Solid glowing things burn brighter than their colour; see-through glows keep theirs.
  if (alpha >= 1.0f) m->emission = Color(c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 0);
  m->unlit = true;
  m->transparent = alpha < 1.0f;
  m->doubleSided = alpha < 1.0f;
  return m;
}

GameObject* Piece(GameObject* parent, const std::string& name, const content::MeshBuilder& b,
                  std::shared_ptr<ck::Material> mat) {
  GameObject* g = GameObject::Create(name, &parent->transform());
  auto* r = g->AddComponent<ck::MeshRenderer>();
  r->mesh = b.Build();
  r->sharedMaterial = std::move(mat);
  return g;
}

// A soft glow round a point: nested see-through shells, so it is brightest at the middle and
// fades out toward its rim instead of showing as a flat disc.
void GlowShells(GameObject* parent, const std::string& name, const Vector3& centre, const Vector3& up,
                const Vector3& half, const Color& colour, float alphaEach) {
  GameObject* root = GameObject::Create(name, &parent->transform());
  root->transform().SetLocalPosition(centre);
  for (int i = 0; i < 3; ++i) {
    const float k = 1.0f - 0.28f * static_cast<float>(i);
    content::MeshBuilder b;
    Lump(b, Vector3(0), up, Vector3(1, 0, 0), half * k, 12, 7);
    Piece(root, name + std::to_string(i), b, Glow(colour, alphaEach));
  }
}

const Color kSkin{0.9f, 0.7f, 0.56f, 1}, kKnuckle{0.84f, 0.6f, 0.48f, 1};
const Color kCloth{0.27f, 0.16f, 0.48f, 1}, kHem{0.9f, 0.68f, 0.26f, 1};
const Color kWood{0.42f, 0.26f, 0.14f, 1}, kKnot{0.3f, 0.18f, 0.1f, 1}, kBronze{0.78f, 0.55f, 0.25f, 1};
const Color kEmberGlow{1.0f, 0.42f, 0.1f, 1};

}  // namespace

// The staff: a gnarled shaft leaning in from the lower right with bronze bands, three claws at
// its head holding an ember crystal in a soft glow; the right hand's fist round it, the violet
// sleeve with its gold hem behind. The left hand is raised at the lower left, open, a small
// flame above its palm, ready to cast. All in the eye's frame (x right, y up, z ahead).
GameObject* BuildHandsAndStaff(GameObject* eye) {
  GameObject* view = GameObject::Create("Hands", &eye->transform());
  GameObject* right = GameObject::Create("RightArm", &view->transform());
  GameObject* left = GameObject::Create("LeftArm", &view->transform());

  // The staff's line and the frame of the fist on it.
  const Vector3 foot(0.66f, -1.15f, 0.78f), head(0.45f, 0.0f, 1.28f);
  const Vector3 up = glm::normalize(head - foot);
  const auto along = [&](float t) { return foot + (head - foot) * t; };
  {
    content::MeshBuilder b;
    // The shaft in four slightly kinked lengths, thinning upward, with knots.
    const Vector3 kinks[5] = {along(0.0f), along(0.3f) + Vector3(0.012f, 0, -0.01f),
                              along(0.58f) + Vector3(-0.008f, 0, 0.006f), along(0.82f) + Vector3(0.01f, 0, 0.004f),
                              along(0.97f)};
    const float radii[5] = {0.03f, 0.028f, 0.026f, 0.024f, 0.027f};
    b.color = kWood;
    for (int i = 0; i < 4; ++i) Limb(b, kinks[i], kinks[i + 1], radii[i], radii[i + 1], 7);
    b.color = kKnot;
    Lump(b, along(0.42f) + Vector3(-0.02f, 0, -0.012f), up, Vector3(1, 0, 0), Vector3(0.022f, 0.016f, 0.016f), 6, 4);
    Lump(b, along(0.76f) + Vector3(0.018f, 0, -0.01f), up, Vector3(1, 0, 0), Vector3(0.018f, 0.014f, 0.014f), 6, 4);
    // Bronze bands above the fist and under the head.
    b.color = kBronze;
    Limb(b, along(0.74f), along(0.76f), 0.03f, 0.03f, 8);
    Limb(b, along(0.93f), along(0.965f), 0.032f, 0.034f, 8);
    // Three claws curling up round the crystal.
    b.color = kWood;
    const Vector3 side = glm::normalize(glm::cross(up, Vector3(0, 0, 1)));
    const Vector3 front = glm::normalize(glm::cross(side, up));
    for (int i = 0; i < 3; ++i) {
      const float a = 2.0f * ck::kPi * static_cast<float>(i) / 3.0f + 0.4f;
      const Vector3 out = side * std::cos(a) + front * std::sin(a);
      const Vector3 base = along(0.965f) + out * 0.02f;
      const Vector3 bulge = head + up * 0.03f + out * 0.055f;
      const Vector3 tip = head + up * 0.12f + out * 0.025f;
      Limb(b, base, bulge, 0.012f, 0.009f, 5);
      Limb(b, bulge, tip, 0.009f, 0.003f, 5);
    }
    Piece(right, "Staff", b, Lit(Color::White()));
  }
  {
    // The ember crystal, a long bipyramid, with a close and a wide glow round it.
    const Vector3 c = head + up * 0.07f;
    content::MeshBuilder gem;
    gem.color = Color::White();
    Lump(gem, c, Vector3(1, 0, 0), up, Vector3(0.032f, 0.068f, 0.032f), 4, 2);
    GameObject* crystal = Piece(right, "Crystal", gem, Glow(Color(1.0f, 0.8f, 0.45f, 1), 1.0f));
    GlowShells(crystal, "CrystalGlow", c, up, Vector3(0.1f, 0.1f, 0.1f), kEmberGlow, 0.1f);
    // Where a shot is seen to leave from: the crystal's heart, moving with the staff's thrust.
    GameObject::Create("ShotOrigin", &right->transform())->transform().SetLocalPosition(c);
  }
  {
    // The right fist round the staff: the palm behind it on the arm's side, four curled fingers
    // across its front, the thumb over them.
    const Vector3 grip = along(0.62f);
    const Vector3 arm = glm::normalize(Vector3(0.55f, -0.35f, -0.75f));  // toward the elbow
    const Vector3 across = glm::normalize(glm::cross(up, arm));          // the fingers' way round
    const Vector3 back = glm::normalize(arm - up * glm::dot(arm, up));   // from the staff to the palm
    content::MeshBuilder b;
    b.color = kSkin;
    Lump(b, grip + back * 0.045f + across * 0.01f, up, back, Vector3(0.05f, 0.028f, 0.045f), 8, 5);
    for (int i = 0; i < 4; ++i) {
      const Vector3 h = up * (0.032f - 0.021f * static_cast<float>(i));
      const Vector3 k = grip + h + back * 0.03f + across * 0.045f;
      const Vector3 m1 = grip + h - back * 0.01f + across * 0.042f;
      const Vector3 m2 = grip + h - back * 0.038f + across * 0.008f;
      const Vector3 tip = grip + h - back * 0.025f - across * 0.03f;
      b.color = kKnuckle;
      Lump(b, k, up, across, Vector3(0.012f, 0.011f, 0.012f), 6, 3);
      b.color = kSkin;
      Finger(b, {k, m1, m2, tip}, 0.0125f);
    }
    Finger(b,
           {grip + back * 0.03f - across * 0.04f + up * 0.02f, grip + up * 0.05f - across * 0.045f,
            grip + up * 0.045f - back * 0.02f - across * 0.02f},
           0.013f);
    // The wrist, into the sleeve.
    const Vector3 wrist = grip + back * 0.07f + arm * 0.03f;
    Limb(b, wrist, wrist + arm * 0.12f, 0.03f, 0.033f, 7);
    Piece(right, "HandRight", b, Lit(Color::White()));
    content::MeshBuilder s;
    Sleeve(s, wrist + arm * 0.5f, wrist + arm * 0.025f, 0.07f, 0.1f, kCloth, kHem);
    Piece(right, "SleeveRight", s, Lit(Color::White()));
  }
  {
    // The left hand, palm up and forward, fingers a little apart and curled, a flame over it.
    const Vector3 palm(-0.4f, -0.36f, 0.95f);
    const Vector3 fwd = glm::normalize(Vector3(0.25f, 0.35f, 1.0f));    // wrist to fingers
    const Vector3 normal = glm::normalize(Vector3(0.2f, 1.0f, -0.3f));  // out of the palm
    const Vector3 thumbSide = glm::normalize(glm::cross(normal, fwd));  // toward the middle of the view
    content::MeshBuilder b;
    b.color = kSkin;
    Lump(b, palm, fwd, thumbSide, Vector3(0.055f, 0.048f, 0.02f), 8, 5);
    for (int i = 0; i < 4; ++i) {
      const float s = 0.032f - 0.021f * static_cast<float>(i);
      const Vector3 spread = thumbSide * s + fwd * (0.002f * static_cast<float>(i));
      const Vector3 k = palm + fwd * 0.045f + spread;
      const float len = i == 1 ? 0.032f : (i == 3 ? 0.024f : 0.029f);
      const Vector3 m1 = k + fwd * len + thumbSide * (s * 0.3f) + normal * 0.008f;
      const Vector3 m2 = m1 + fwd * len * 0.8f + normal * 0.018f;
      const Vector3 tip = m2 + fwd * len * 0.55f + normal * 0.022f;
      Finger(b, {k, m1, m2, tip}, 0.0135f);
    }
    const Vector3 t0 = palm + thumbSide * 0.045f - fwd * 0.02f;
    Finger(b,
           {t0, t0 + thumbSide * 0.03f + fwd * 0.025f + normal * 0.01f,
            t0 + thumbSide * 0.04f + fwd * 0.055f + normal * 0.025f},
           0.0125f);
    const Vector3 wrist = palm - fwd * 0.06f;
    Limb(b, wrist - fwd * 0.1f, wrist, 0.03f, 0.028f, 7);
    Piece(left, "HandLeft", b, Lit(Color::White()));
    content::MeshBuilder s;
    Sleeve(s, wrist - fwd * 0.45f, wrist - fwd * 0.05f, 0.07f, 0.1f, kCloth, kHem);
    Piece(left, "SleeveLeft", s, Lit(Color::White()));
    content::MeshBuilder flame;
    flame.color = Color::White();
    Lump(flame, Vector3(0), Vector3(0, 1, 0), Vector3(1, 0, 0), Vector3(0.014f, 0.024f, 0.014f), 6, 4);
    GameObject* mote = Piece(left, "Mote", flame, Glow(Color(1.0f, 0.78f, 0.4f, 1), 1.0f));
    mote->transform().SetLocalPosition(palm + normal * 0.06f + fwd * 0.02f);
    GlowShells(mote, "MoteGlow", Vector3(0), Vector3(0, 1, 0), Vector3(0.04f, 0.05f, 0.04f), kEmberGlow, 0.12f);
  }
  view->AddComponent<HandsMotion>();
  return view;
}

void HandsMotion::Start() {
  GameObject* g = &gameObject();
  crystal = g->FindDeep("Crystal");
  mote = g->FindDeep("Mote");
  rightArm = g->FindDeep("RightArm");
  if (GameObject* m = mote.get()) moteRest = m->transform().localPosition();
}

void HandsMotion::Update() {
  const float t = static_cast<float>(ck::Time::time);
  const float dt = ck::Time::deltaTime;
  // A shot just launched: the staff thrusts forward and its crystal flares, then both settle.
  int flying = 0;
  if (MapState* state = MapLoad::gMapState.get())
    for (const auto& f : state->_fire) flying += f && f->wobject_on() == 1;
  if (flying > shotsFlying) kick = 1.0f;
  shotsFlying = flying;
  kick = std::max(0.0f, kick - dt * 4.0f);
  if (GameObject* arm = rightArm.get())
    arm->transform().SetLocalPosition(Vector3(-0.02f, 0.025f, 0.09f) * (kick * kick) +
                                      Vector3(0, 0.004f * std::sin(t * 1.7f), 0));
  if (GameObject* c = crystal.get()) {
    const float s = 1.0f + 0.06f * std::sin(t * 5.3f) + 0.04f * std::sin(t * 8.1f + 1.0f) + 0.5f * kick;
    if (GameObject* h = c->FindChild("CrystalGlow")) h->transform().SetLocalScale(Vector3(s));
  }
  if (GameObject* m = mote.get()) {
    const float f = 1.0f + 0.18f * std::sin(t * 11.0f) + 0.1f * std::sin(t * 17.0f + 2.0f);
    m->transform().SetLocalScale(Vector3(f, f * (1.0f + 0.15f * std::sin(t * 7.0f)), f));
    m->transform().SetLocalPosition(moteRest + Vector3(0, 0.006f * std::sin(t * 3.1f), 0));
  }
}
