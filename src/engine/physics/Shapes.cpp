// Shape geometry: a mover's upright capsule against boxes, ramps, spheres and other capsules;
// shape overlaps for trigger contacts; rays.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/physics/PhysicsWorld.h"

namespace ck {

namespace {

constexpr float kTiny = 1e-12f;

Vector3 AxisVector(uint8_t axis) {
  switch (axis) {
    case 0:
      return {1, 0, 0};
    case 1:
      return {-1, 0, 0};
    case 3:
      return {0, 0, -1};
    default:
      return {0, 0, 1};
  }
}

// Distance along the rise axis from the low end.
float RampU(const Shape& s, float x, float z) {
  switch (s.axis) {
    case 0:
      return x - s.aabb.min.x;
    case 1:
      return s.aabb.max.x - x;
    case 3:
      return s.aabb.max.z - z;
    default:
      return z - s.aabb.min.z;
  }
}

// Gap between a vertical segment [y0, y1] and an interval [lo, hi]: negative below, positive
// above, 0 when they overlap; qy is the nearest height of the interval.
float IntervalGap(float y0, float y1, float cy, float lo, float hi, float& qy) {
  if (y1 < lo) {
    qy = lo;
    return y1 - lo;
  }
  if (y0 > hi) {
    qy = hi;
    return y0 - hi;
  }
  qy = std::clamp(cy, std::max(lo, y0), std::min(hi, y1));
  return 0.0f;
}

}  // namespace

float Shape::RampRun() const {
  Vector3 s = aabb.size();
  return (axis <= 1) ? s.x : s.z;
}

float Shape::RampTopAt(float x, float z) const {
  float run = RampRun();
  if (run <= 0) return aabb.max.y;
  float t = std::clamp(RampU(*this, x, z) / run, 0.0f, 1.0f);
  return aabb.min.y + t * (aabb.max.y - aabb.min.y);
}

Vector3 Shape::RampNormal() const {
  float run = RampRun();
  float rise = aabb.max.y - aabb.min.y;
  if (run <= 0) return -AxisVector(axis);
  return glm::normalize(Vector3(0, run, 0) - AxisVector(axis) * rise);
}

float Shape::RampSlopeDegrees() const {
  float run = RampRun();
  float rise = aabb.max.y - aabb.min.y;
  if (run <= 0) return 90.0f;
  return std::atan2(rise, run) * kRad2Deg;
}

bool CapsuleContact(const Vector3& c, float half, float r, const Shape& s, ContactMode mode, float steepCos,
                    float margin, Contact& out) {
  const float px = c.x, pz = c.z;
  const float y0 = c.y - half, y1 = c.y + half;
  const bool solid = s.kind != Shape::Round;
  float dx, dz, lo, hi, R;
  float cx = px, cz = pz;
  bool walkableRamp = false;
  if (solid) {
    const Bounds& b = s.aabb;
    cx = std::clamp(px, b.min.x, b.max.x);
    cz = std::clamp(pz, b.min.z, b.max.z);
    lo = b.min.y;
    hi = b.max.y;
    if (s.kind == Shape::Ramp) {
      walkableRamp = s.RampNormal().y >= steepCos;
      // A ramp too steep to walk is a plain wall to a mover walking into it.
      if (walkableRamp || mode == ContactMode::Vertical) hi = s.RampTopAt(cx, cz);
    }
    dx = px - cx;
    dz = pz - cz;
    R = r;
  } else {
    dx = px - s.c.x;
    dz = pz - s.c.z;
    lo = s.c.y - s.half;
    hi = s.c.y + s.half;
    R = r + s.r;
  }
  const float dxz2 = dx * dx + dz * dz;
  if (dxz2 >= R * R) return false;

  // Leaving a solid through the nearest of its sides (or top and bottom).
  auto exitSolid = [&](bool vertical) {
    const Bounds& b = s.aabb;
    struct Exit {
      float d;
      Vector3 n;
    } exits[6] = {
        {(b.max.x - px) + R, {1, 0, 0}},  {(px - b.min.x) + R, {-1, 0, 0}}, {(b.max.z - pz) + R, {0, 0, 1}},
        {(pz - b.min.z) + R, {0, 0, -1}}, {(hi - y0) + R, {0, 1, 0}},       {(y1 - lo) + R, {0, -1, 0}},
    };
    const Exit* best = &exits[0];
    for (int i = 0; i < (vertical ? 6 : 4); ++i)
      if (exits[i].d < best->d) best = &exits[i];
    out.normal = best->n;
    out.depth = best->d + margin;
    out.point = Vector3(px, std::clamp(c.y, lo, hi), pz);
    out.surfaceNormal = out.normal;
  };

  if (mode == ContactMode::Horizontal) {
    // The mover as an upright cylinder from its lowest to its highest point; what lies wholly
    // under its feet or over its head is left alone.
    float sLo = solid ? lo : lo - s.r, sHi = solid ? hi : hi + s.r;
    if (!(sHi > y0 - r && sLo < y1 + r)) return false;
    if (dxz2 > kTiny) {
      float dxz = std::sqrt(dxz2);
      out.normal = Vector3(dx / dxz, 0, dz / dxz);
      out.depth = R - dxz + margin;
      float py = std::clamp(c.y, sLo, sHi);
      out.point = solid ? Vector3(cx, py, cz) : Vector3(s.c.x, py, s.c.z) + out.normal * s.r;
      out.surfaceNormal = out.normal;
      return true;
    }
    if (!solid || walkableRamp) return false;  // a walkable ramp underfoot is the down pass's
    exitSolid(false);
    return true;
  }

  // Vertical: floors are stood on and ceilings bumped straight up and down; sides push sideways.
  float qy;
  const float gy = IntervalGap(y0, y1, c.y, lo, hi, qy);
  const float d2 = dxz2 + gy * gy;
  if (d2 >= R * R) return false;
  const float h = std::sqrt(std::max(0.0f, R * R - dxz2));
  if (solid && gy > 0) {
    if (s.kind == Shape::Box || walkableRamp) {
      out.normal = Vector3(0, 1, 0);
      out.depth = h - gy + margin;
      out.point = Vector3(cx, hi, cz);
      out.surfaceNormal = s.kind == Shape::Ramp ? s.RampNormal() : Vector3(0, 1, 0);
      return true;
    }
    // A ramp too steep to stand on: slide down it.
    out.normal = s.RampNormal();
    out.depth = (h - gy) * out.normal.y + margin;
    out.point = Vector3(cx, hi, cz);
    out.surfaceNormal = out.normal;
    return true;
  }
  if (solid && gy < 0) {
    out.normal = Vector3(0, -1, 0);
    out.depth = h + gy + margin;
    out.point = Vector3(cx, lo, cz);
    out.surfaceNormal = out.normal;
    return true;
  }
  if (solid) {
    if (dxz2 > kTiny) {
      float dxz = std::sqrt(dxz2);
      out.normal = Vector3(dx / dxz, 0, dz / dxz);
      out.depth = R - dxz + margin;
      out.point = Vector3(cx, qy, cz);
      out.surfaceNormal = out.normal;
      return true;
    }
    exitSolid(true);
    return true;
  }
  // Round against round: apart along the line between them.
  if (d2 > kTiny) {
    float dist = std::sqrt(d2);
    out.normal = Vector3(dx, gy, dz) / dist;
    out.depth = R - dist + margin;
  } else {
    out.normal = Vector3(0, 1, 0);
    out.depth = hi - y0 + R + margin;
  }
  out.point = Vector3(s.c.x, qy, s.c.z) + out.normal * s.r;
  out.surfaceNormal = out.normal;
  return true;
}

namespace {

bool BoxesOverlap(const Bounds& a, const Bounds& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y && a.min.z < b.max.z &&
         b.min.z < a.max.z;
}

// The highest point of a ramp's top over the part of its footprint that a box covers.
float RampTopOver(const Shape& ramp, const Bounds& box) {
  const Bounds& r = ramp.aabb;
  float x = 0, z = 0;
  switch (ramp.axis) {
    case 0:
      x = std::min(box.max.x, r.max.x);
      z = r.min.z;
      break;
    case 1:
      x = std::max(box.min.x, r.min.x);
      z = r.min.z;
      break;
    case 3:
      z = std::max(box.min.z, r.min.z);
      x = r.min.x;
      break;
    default:
      z = std::min(box.max.z, r.max.z);
      x = r.min.x;
      break;
  }
  return ramp.RampTopAt(x, z);
}

}  // namespace

bool ShapesOverlap(const Shape& a, const Shape& b) {
  if (!BoxesOverlap(a.aabb, b.aabb)) return false;
  if (a.kind == Shape::Round) {
    Contact tmp;
    return CapsuleContact(a.c, a.half, a.r, b, ContactMode::Vertical, 0.0f, 0.0f, tmp);
  }
  if (b.kind == Shape::Round) {
    Contact tmp;
    return CapsuleContact(b.c, b.half, b.r, a, ContactMode::Vertical, 0.0f, 0.0f, tmp);
  }
  if (a.kind == Shape::Ramp && b.kind == Shape::Box) return b.aabb.min.y < RampTopOver(a, b.aabb);
  if (b.kind == Shape::Ramp && a.kind == Shape::Box) return a.aabb.min.y < RampTopOver(b, a.aabb);
  return true;
}

namespace {

struct Plane {
  Vector3 n;
  float d;  // inside: dot(n, p) <= d
};

// Clips the ray against a convex solid given by planes.
bool RayPlanes(const Vector3& o, const Vector3& dir, const Plane* planes, int count, float maxT, float& t,
               Vector3& normal) {
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  Vector3 enterN(0);
  for (int i = 0; i < count; ++i) {
    float denom = glm::dot(planes[i].n, dir);
    float dist = planes[i].d - glm::dot(planes[i].n, o);
    if (std::fabs(denom) < 1e-12f) {
      if (dist < 0) return false;
      continue;
    }
    float ti = dist / denom;
    if (denom < 0) {
      if (ti > tEnter) {
        tEnter = ti;
        enterN = planes[i].n;
      }
    } else {
      tExit = std::min(tExit, ti);
    }
    if (tEnter > tExit) return false;
  }
  if (tEnter < 0 || tEnter > maxT) return false;  // starts inside, or too far
  t = tEnter;
  normal = glm::normalize(enterN);
  return true;
}

bool RaySphere(const Vector3& o, const Vector3& d, const Vector3& c, float r, float& t) {
  Vector3 m = o - c;
  float b = glm::dot(m, d);
  float cc = glm::dot(m, m) - r * r;
  if (cc <= 0) return false;  // inside
  if (b > 0) return false;
  float disc = b * b - cc;
  if (disc < 0) return false;
  t = -b - std::sqrt(disc);
  return t >= 0;
}

}  // namespace

bool RayShape(const Vector3& o, const Vector3& d, const Shape& s, float maxT, float& t, Vector3& normal) {
  const Bounds& b = s.aabb;
  if (s.kind == Shape::Box) {
    Plane p[6] = {{{1, 0, 0}, b.max.x},   {{-1, 0, 0}, -b.min.x}, {{0, 1, 0}, b.max.y},
                  {{0, -1, 0}, -b.min.y}, {{0, 0, 1}, b.max.z},   {{0, 0, -1}, -b.min.z}};
    return RayPlanes(o, d, p, 6, maxT, t, normal);
  }
  if (s.kind == Shape::Ramp) {
    float run = s.RampRun();
    float rise = b.max.y - b.min.y;
    float k = run > 0 ? rise / run : 0.0f;
    Vector3 a = AxisVector(s.axis);
    float low = 0;  // dot(a, p) at the low end
    switch (s.axis) {
      case 0:
        low = b.min.x;
        break;
      case 1:
        low = -b.max.x;
        break;
      case 3:
        low = -b.max.z;
        break;
      default:
        low = b.min.z;
        break;
    }
    Plane p[6] = {{{1, 0, 0}, b.max.x},   {{-1, 0, 0}, -b.min.x}, {{0, 0, 1}, b.max.z},
                  {{0, 0, -1}, -b.min.z}, {{0, -1, 0}, -b.min.y}, {Vector3(0, 1, 0) - a * k, b.min.y - low * k}};
    return RayPlanes(o, d, p, 6, maxT, t, normal);
  }
  // Round: a sphere, or an upright capsule.
  const Vector3 lo(s.c.x, s.c.y - s.half, s.c.z), hi(s.c.x, s.c.y + s.half, s.c.z);
  {
    float qy = std::clamp(o.y, lo.y, hi.y);
    Vector3 q(s.c.x, qy, s.c.z);
    if (glm::dot(o - q, o - q) <= s.r * s.r) return false;  // inside
  }
  float best = std::numeric_limits<float>::infinity();
  Vector3 bestN(0);
  if (s.half > 0) {
    float ox = o.x - s.c.x, oz = o.z - s.c.z;
    float A = d.x * d.x + d.z * d.z;
    float B = ox * d.x + oz * d.z;
    float C = ox * ox + oz * oz - s.r * s.r;
    if (A > 1e-12f) {
      float disc = B * B - A * C;
      if (disc >= 0) {
        float ti = (-B - std::sqrt(disc)) / A;
        float y = o.y + ti * d.y;
        if (ti >= 0 && y >= lo.y && y <= hi.y) {
          best = ti;
          bestN = glm::normalize(Vector3(ox + ti * d.x, 0, oz + ti * d.z));
        }
      }
    }
  }
  const Vector3 caps[2] = {lo, hi};
  for (int i = 0; i < (s.half > 0 ? 2 : 1); ++i) {
    float ti;
    if (RaySphere(o, d, caps[i], s.r, ti) && ti < best) {
      Vector3 p = o + d * ti;
      bool onCap = s.half <= 0 || (i == 0 ? p.y <= lo.y : p.y >= hi.y);
      if (onCap) {
        best = ti;
        bestN = (p - caps[i]) / s.r;
      }
    }
  }
  if (best > maxT) return false;
  t = best;
  normal = bestN;
  return true;
}

}  // namespace ck
