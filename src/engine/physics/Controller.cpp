// Moving a character controller. A move is done in three passes, the way kinematic character
// controllers usually work:
//   up    - lift by the step offset (when walking on the ground) and by the upward part of the
//           motion; a ceiling cuts it short,
//   side  - the horizontal motion in short steps, pushed out of walls sideways only and sliding
//           along them (ledges below the lifted capsule pass underneath),
//   down  - back down by the lift and by the downward part of the motion until a walkable floor
//           is met.
// Before the passes the controller rides along with what it stood on, and gets out of anything
// that moved into it. Other controllers it overlaps at the start of a move (a shot leaving the
// one who fired it) do not stop it.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace ck {

namespace {

constexpr float kMargin = 0.001f;  // a resolved contact keeps this far apart
constexpr double kSettle = 0.25;   // seconds after it last moved that a collider counts as moving

struct Candidate {
  Shape shape;
  int id;
  Collider* collider;
  uint32_t serial;
};

struct Touch {
  Collider* collider;
  std::shared_ptr<ObjectToken> token;
  Vector3 point, normal;
};

bool FiniteVec(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

CollisionFlags PhysicsWorld::Move(CharacterController& cc, Vector3 motion) {
  if (!FiniteVec(motion)) motion = Vector3(0);
  if (cc.proxy_ < 0) return CollisionFlags::None;  // switched off: it does not move
  Sync();
  const int selfId = cc.proxy_;
  GameObject* selfBody = proxies_[static_cast<size_t>(selfId)].body;
  Transform& t = cc.transform();
  const Vector3 offset = t.rotation() * cc.center;
  Vector3 pos = t.position() + offset;
  const float r = std::max(cc.radius, 1e-4f);
  const float half = std::max(0.0f, cc.height * 0.5f - r);
  const float skin = std::max(cc.skinWidth, 0.0f);
  const float cosLimit = std::cos(std::clamp(cc.slopeLimit, 0.0f, 90.0f) * kDeg2Rad) - 1e-4f;
  const bool wasGrounded = cc.isGrounded();

  // Ride along with the floor or platform stood on, unless the game has placed the controller
  // somewhere else since (a teleport, a level start, the fall reset).
  const bool placedFromOutside = glm::length(t.position() - cc.movedTo_) > 1e-5f;
  if (wasGrounded && !placedFromOutside) {
    if (const Proxy* g = ProxyAt(cc.groundProxy_, cc.groundSerial_)) {
      Vector3 delta = g->collider->transform().position() - cc.groundPosition_;
      if (FiniteVec(delta)) pos += delta;
    }
  }
  const Vector3 start = pos;
  const Vector3 horiz(motion.x, 0, motion.z);
  const float hLen = glm::length(horiz);
  const float up = std::max(motion.y, 0.0f);
  const float down = std::max(-motion.y, 0.0f);
  const float lift = (wasGrounded && hLen > 1e-6f) ? std::max(cc.stepOffset, 0.0f) : 0.0f;

  // Everything the capsule may touch on its way.
  std::vector<Candidate> cands;
  {
    // Steering round an end looks aside by up to cornerSteer and ahead by up to the radius.
    const float reach = r + skin + kMargin + (cc.cornerSteer > 0 ? cc.cornerSteer + r : 0.0f);
    Vector3 ext(reach, half + r + skin + kMargin, reach);
    Bounds sweep{pos - ext, pos + ext};
    sweep.min.x = std::min(sweep.min.x, sweep.min.x + horiz.x);
    sweep.max.x = std::max(sweep.max.x, sweep.max.x + horiz.x);
    sweep.min.z = std::min(sweep.min.z, sweep.min.z + horiz.z);
    sweep.max.z = std::max(sweep.max.z, sweep.max.z + horiz.z);
    sweep.max.y += lift + up;
    sweep.min.y -= down;
    scratch_.clear();
    Query(sweep, scratch_);
    const int layer = cc.layer();
    for (int id : scratch_) {
      const Proxy& p = proxies_[static_cast<size_t>(id)];
      if (id == selfId || (p.body && p.body == selfBody)) continue;
      if (!p.controller && p.collider->isTrigger) continue;
      if (!LayersMeet(layer, p.collider->layer())) continue;
      if (p.controller) {
        if (!cc.detectCollisions || !p.controller->detectCollisions) continue;
        Contact tmp;
        if (CapsuleContact(pos, half, r, p.shape, ContactMode::Vertical, cosLimit, 0.0f, tmp)) continue;
      }
      cands.push_back({p.shape, id, p.collider, p.serial});
    }
    std::sort(cands.begin(), cands.end(), [](const Candidate& a, const Candidate& b) { return a.serial < b.serial; });
  }

  CollisionFlags flags = CollisionFlags::None;
  std::vector<Touch> touches;
  int groundId = -1;
  float groundNy = -2.0f;
  auto touch = [&](const Candidate& c, const Contact& ct) {
    for (const Touch& tt : touches)
      if (tt.collider == c.collider) return;
    touches.push_back({c.collider, c.collider->token(), ct.point, ct.surfaceNormal});
  };
  auto standOn = [&](const Candidate& c, const Contact& ct) {
    if (ct.normal.y > groundNy) {
      groundNy = ct.normal.y;
      groundId = c.id;
    }
  };
  // Pushes the capsule out of what it overlaps, the deepest contact first (so the face of a wall
  // wins over the corner of the next box along it); `seen` hears each contact resolved.
  auto resolve = [&](ContactMode mode, auto&& seen) {
    for (int iter = 0; iter < 8; ++iter) {
      const Candidate* deepest = nullptr;
      Contact best;
      for (const Candidate& c : cands) {
        Contact ct;
        if (!CapsuleContact(pos, half, r, c.shape, mode, cosLimit, kMargin, ct) || !(ct.depth > kMargin * 1.01f))
          continue;
        if (!deepest || ct.depth > best.depth) {
          deepest = &c;
          best = ct;
        }
      }
      if (!deepest) break;
      pos += best.normal * best.depth;
      seen(*deepest, best);
    }
  };
  const float maxStep = std::max(0.05f, r * 0.5f);

  // Out of anything that moved into the capsule since the last move.
  resolve(ContactMode::Vertical, [&](const Candidate& c, const Contact& ct) {
    if (ct.surfaceNormal.y >= cosLimit) standOn(c, ct);
  });

  // Up.
  float actualUp = 0;
  if (lift + up > 0) {
    const float y0 = pos.y;
    float remaining = lift + up;
    bool ceiling = false;
    while (remaining > 1e-7f && !ceiling) {
      float step = std::min(remaining, maxStep);
      pos.y += step;
      remaining -= step;
      resolve(ContactMode::Vertical, [&](const Candidate& c, const Contact& ct) {
        if (ct.normal.y < -0.3f) {
          ceiling = true;
          if (up > 0) touch(c, ct);
        }
      });
    }
    actualUp = std::max(0.0f, pos.y - y0);
    if (ceiling && up > 0) flags |= CollisionFlags::Above;
  }

  // Sideways.
  if (hLen > 1e-6f) {
    const Vector3 sideStart = pos;
    Vector3 rem = horiz;
    std::vector<Vector3> walls;
    const Vector3 dir = horiz / hLen;
    const float steerLimit = std::max(cc.cornerSteer, 0.0f);
    float steered = 0;
    // Whether the capsule stands at `p` clear of every solid.
    auto clear = [&](const Vector3& p) {
      for (const Candidate& c : cands) {
        Contact ct;
        if (CapsuleContact(p, half, r, c.shape, ContactMode::Horizontal, cosLimit, 0.0f, ct) && ct.depth > kMargin)
          return false;
      }
      return true;
    };
    // A step stopped head-on: the nearest offset along the face it met (within what is left of
    // the steering allowance) from which the same step goes on freely, signed, or 0 when there is
    // none. Along the face, not square to the step: a step a few degrees off a flat wall must
    // look along the wall, or its way round the wall's end would cut into the end itself.
    auto steerOffset = [&](const Vector3& from, const Vector3& step, float sl, const Vector3& across) {
      const Vector3 ahead = step / sl;
      const float room = steerLimit - steered;
      const int tries = 8;
      for (int i = 1; i <= tries; ++i) {
        const float d = room * static_cast<float>(i) / tries;
        for (float sgn : {1.0f, -1.0f}) {
          const Vector3 side = from + across * (d * sgn);
          // The way on must be open for the capsule's radius ahead, not a pocket beside
          // the thing in the way that only the first step fits into.
          if (clear(side) && clear(from + across * (d * sgn * 0.5f)) && clear(side + step) &&
              clear(side + ahead * std::max(r, sl)))
            return d * sgn;
        }
      }
      return 0.0f;
    };
    for (int it = 0; it < 512 && glm::length(rem) > 1e-6f; ++it) {
      Vector3 step = rem;
      float l = glm::length(step);
      if (l > maxStep) step *= maxStep / l;
      const Vector3 from = pos;
      const Vector3 remBefore = rem;
      pos += step;
      rem -= step;
      walls.clear();
      bool moving = false;
      resolve(ContactMode::Horizontal, [&](const Candidate& c, const Contact& ct) {
        flags |= CollisionFlags::Sides;
        touch(c, ct);
        walls.push_back(ct.normal);
        moving = moving || proxies_[static_cast<size_t>(c.id)].movedAt > Time::fixedTime - kSettle;
        float into = glm::dot(rem, ct.normal);
        if (into < 0) rem -= ct.normal * into;
      });
      // Stopped head-on by an end of something still (a wall's end, a post, a rail's end) with a
      // way on a little to one side: this step goes sideways towards it instead, as far as the
      // step was long, and the rest of the motion keeps its heading. Something on the move (a
      // door on the swing, a platform) is waited for, not slipped round.
      const float sl = glm::length(step);
      const float made = sl > 1e-6f ? glm::dot(pos - from, step) / sl : 0.0f;
      if (!walls.empty() && !moving && steerLimit > steered + 1e-4f && sl > 1e-6f && made < 0.25f * sl &&
          glm::dot(remBefore, dir) > 0) {
        Vector3 face(0);
        for (const Vector3& n : walls) face += Vector3(n.x, 0, n.z);
        const float fl = glm::length(face);
        const Vector3 across =
            fl > 0.5f ? Vector3(-face.z / fl, 0, face.x / fl) : Vector3(-step.z / sl, 0, step.x / sl);
        const float off = steerOffset(from, step, sl, across);
        if (off != 0.0f) {
          const float move = std::min(std::fabs(off), sl);
          pos = from + across * (off > 0 ? move : -move);
          resolve(ContactMode::Horizontal, [&](const Candidate& c, const Contact& ct) { touch(c, ct); });
          steered += move;
          rem = remBefore - step;
          continue;
        }
      }
      // Wedged between walls that meet at an angle: no way on.
      for (const Vector3& n : walls)
        if (glm::dot(rem, n) < -1e-6f) rem = Vector3(0);
    }
    // Stopped by a wall: exactly where it was, so "did it move?" has a clear answer.
    if (std::hypot(pos.x - sideStart.x, pos.z - sideStart.z) < 1e-4f) {
      pos.x = sideStart.x;
      pos.z = sideStart.z;
    }
  }

  // Down.
  const float wantDown = std::min(lift, actualUp) + down;
  bool landed = false;
  if (wantDown > 0) {
    float remaining = wantDown;
    while (remaining > 1e-7f && !landed) {
      float step = std::min(remaining, maxStep);
      pos.y -= step;
      remaining -= step;
      resolve(ContactMode::Vertical, [&](const Candidate& c, const Contact& ct) {
        touch(c, ct);
        if (ct.surfaceNormal.y >= cosLimit) {
          landed = true;
          standOn(c, ct);
        } else if (ct.normal.y > -0.3f) {
          flags |= CollisionFlags::Sides;
        }
      });
    }
  }
  // Standing within the skin of a floor counts as standing on it.
  if (!landed && up <= 0) {
    Vector3 probe = pos - Vector3(0, skin + kMargin, 0);
    for (const Candidate& c : cands) {
      Contact ct;
      if (CapsuleContact(probe, half, r, c.shape, ContactMode::Vertical, cosLimit, 0.0f, ct) &&
          ct.surfaceNormal.y >= cosLimit) {
        landed = true;
        standOn(c, ct);
      }
    }
  }
  if (landed) flags |= CollisionFlags::Below;

  if (!FiniteVec(pos)) pos = start;
  t.SetPosition(pos - offset);
  cc.movedTo_ = t.position();
  {
    Proxy& self = proxies_[static_cast<size_t>(selfId)];
    ComputeShape(self);
    Regrid(selfId);
    self.dirty = false;
  }
  cc.flags_ = flags;
  const float dt = Time::deltaTime > 0 ? Time::deltaTime : Time::fixedDeltaTime;
  cc.velocity_ = (pos - start) / dt;
  if (landed && groundId >= 0) {
    const Proxy& g = proxies_[static_cast<size_t>(groundId)];
    cc.groundProxy_ = groundId;
    cc.groundSerial_ = g.serial;
    cc.groundPosition_ = g.collider->transform().position();
  } else {
    cc.groundProxy_ = -1;
    cc.groundSerial_ = 0;
  }

  // Tell the mover's behaviours what it ran into.
  if (!touches.empty()) {
    const float mLen = glm::length(motion);
    const Vector3 mDir = mLen > 0 ? motion / mLen : Vector3(0);
    std::vector<std::pair<Behaviour*, std::shared_ptr<ObjectToken>>> listeners;
    for (auto& c : cc.gameObject().components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) listeners.emplace_back(b, b->token());
    auto selfToken = cc.token();
    for (const Touch& tt : touches) {
      if (!selfToken->object) break;  // a callback destroyed the mover
      if (!tt.token->object) continue;
      ControllerColliderHit hit;
      hit.controller = &cc;
      hit.collider = tt.collider;
      hit.gameObject = &tt.collider->gameObject();
      hit.point = tt.point;
      hit.normal = tt.normal;
      hit.moveDirection = mDir;
      hit.moveLength = mLen;
      for (auto& [b, token] : listeners) {
        if (!selfToken->object || !tt.token->object) break;
        if (!token->object || !b->isActiveAndEnabled()) continue;
        try {
          b->OnControllerColliderHit(hit);
        } catch (const std::exception& e) {
          Log::Error(b->DebugName() + ": " + e.what());
        }
      }
    }
  }
  return flags;
}

}  // namespace ck
