// The mesh toolkit: flat-shaded low-poly shapes merged into one mesh per piece.
#include <algorithm>
#include <cmath>

#include "content/Content.h"

namespace content {
namespace {

// Closed outlines (x, z) must run with negative signed area (clockwise with x right and z up),
// which makes the side faces of a loft point outward.
void Orient(std::vector<Vector3>& ring) {
  // The sum is twice the signed area in the xz plane; y plays no part. The points (1,0), (0,1),
  // (-1,0) give 1 + 1 + 0 = 2, so that ring gets reversed. A ring of zero area is left as it came.
  float a = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Vector3& p = ring[i];
    const Vector3& q = ring[(i + 1) % ring.size()];
    a += p.x * q.z - q.x * p.z;
  }
  if (a > 0) std::reverse(ring.begin(), ring.end());
}

// Gives n points at height y; c.y is ignored. The half step of pi/n puts a flat side, not a
// corner, towards +x: with n = 4 the corners lie at 45, 135, 225 and 315 degrees. Subtracting the
// sine makes the ring run clockwise, so callers need no Orient.
std::vector<Vector3> Circle(const Vector3& c, float r, int n, float y) {
  std::vector<Vector3> out;
  out.reserve(n);
  for (int i = 0; i < n; ++i) {
    float t = 2.0f * ck::kPi * static_cast<float>(i) / static_cast<float>(n) + ck::kPi / static_cast<float>(n);
    out.emplace_back(c.x + r * std::cos(t), y, c.z - r * std::sin(t));
  }
  return out;
}

}  // namespace

// These helpers are meant to be chained: in A * B the matrix B acts on the point first. Angles are
// given in degrees and turned into the radians glm expects.
ck::Matrix4 Translate(const Vector3& t) { return glm::translate(ck::Matrix4(1.0f), t); }
ck::Matrix4 RotateY(float deg) { return glm::rotate(ck::Matrix4(1.0f), deg * ck::kDeg2Rad, Vector3(0, 1, 0)); }
ck::Matrix4 RotateX(float deg) { return glm::rotate(ck::Matrix4(1.0f), deg * ck::kDeg2Rad, Vector3(1, 0, 0)); }
ck::Matrix4 RotateZ(float deg) { return glm::rotate(ck::Matrix4(1.0f), deg * ck::kDeg2Rad, Vector3(0, 0, 1)); }
ck::Matrix4 Scale(const Vector3& s) { return glm::scale(ck::Matrix4(1.0f), s); }

// Clamps u and v to 0..1 before stretching them over uvRect, whose x, y and z, w are two opposite
// corners. A face can therefore never sample outside its region of the texture.
Vector2 MeshBuilder::Uv(float u, float v) const {
  return {uvRect.x + (uvRect.z - uvRect.x) * ck::Clamp01(u), uvRect.y + (uvRect.w - uvRect.y) * ck::Clamp01(v)};
}

// The four arrays must grow together, since one index addresses all of them. The colour is read at
// this moment, so changing it affects only the shapes added afterwards.
void MeshBuilder::Emit(const Vector3& p, const Vector3& n, const Vector2& uv) {
  positions_.push_back(p);
  normals_.push_back(n);
  uvs_.push_back(uv);
  colors_.push_back(color);
}

// Corners are moved by the current transform before anything is measured, so the normal and the
// texture scale fit the final shape even under an uneven scale. Each face gets vertices of its
// own, which keeps the shading flat.
void MeshBuilder::Triangle(const Vector3& a0, const Vector3& b0, const Vector3& c0) {
  Vector3 a = Vector3(xf_ * ck::Vector4(a0, 1)), b = Vector3(xf_ * ck::Vector4(b0, 1)),
          c = Vector3(xf_ * ck::Vector4(c0, 1));
  Vector3 n = glm::cross(b - a, c - a);
  float l = glm::length(n);
  // The length is twice the triangle's area. A collapsed triangle is dropped before it adds a
  // vertex, which also avoids dividing by zero.
  if (l < 1e-9f) return;
  n /= l;
  // Planar mapping on the two axes the face spreads over most.
  Vector3 an = glm::abs(n);
  // Drops the axis the normal leans to most: a floor is mapped by x and z, a wall facing x by z
  // and y, a wall facing z by x and y. On a tie y wins, then x.
  auto proj = [&](const Vector3& p) {
    if (an.y >= an.x && an.y >= an.z) return Vector2(p.x, p.z);
    if (an.x >= an.z) return Vector2(p.z, p.y);
    return Vector2(p.x, p.y);
  };
  Vector2 pa = proj(a), pb = proj(b), pc = proj(c);
  Vector2 lo = glm::min(pa, glm::min(pb, pc));
  // One span serves both directions, so the texture is not stretched. With a uvUnit of 2, a face
  // of 1 by 0.5 reaches u 0.5 and v 0.25; a face larger than uvUnit fits the region once instead
  // of repeating it.
  float span =
      std::max(uvUnit, std::max(glm::max(pa, glm::max(pb, pc)).x - lo.x, glm::max(pa, glm::max(pb, pc)).y - lo.y));
  // Must be read before the three Emit calls, as it is the index the first of them will get.
  uint32_t base = static_cast<uint32_t>(positions_.size());
  Emit(a, n, Uv((pa.x - lo.x) / span, (pa.y - lo.y) / span));
  Emit(b, n, Uv((pb.x - lo.x) / span, (pb.y - lo.y) / span));
  Emit(c, n, Uv((pc.x - lo.x) / span, (pc.y - lo.y) / span));
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

// Corners go round the face counterclockwise as seen from its front. One normal serves all four,
// so the corners should lie in a plane.
void MeshBuilder::Quad(const Vector3& a0, const Vector3& b0, const Vector3& c0, const Vector3& d0) {
  Vector3 a = Vector3(xf_ * ck::Vector4(a0, 1)), b = Vector3(xf_ * ck::Vector4(b0, 1)),
          c = Vector3(xf_ * ck::Vector4(c0, 1)), d = Vector3(xf_ * ck::Vector4(d0, 1));
  Vector3 n = glm::cross(b - a, d - a);
  // When a and d coincide, or a lies on the line from b to d, the corner at a has no area. The
  // corner at b is tried before the face is given up.
  if (glm::length(n) < 1e-9f) n = glm::cross(c - b, a - b);
  float l = glm::length(n);
  if (l < 1e-9f) return;
  n /= l;
  float w = glm::length(b - a), h = glm::length(d - a);
  float su = std::max(w, uvUnit), sv = std::max(h, uvUnit);
  // Offset each face into the region a little by its position, so neighbouring faces differ.
  float ou = std::fmod(std::fabs(a.x * 0.37f + a.z * 0.61f), 1.0f) * std::max(0.0f, 1.0f - w / su);
  // The shift is a fraction of the unused part of the region, so shift plus size never passes 1.
  // With uvUnit 2, h = 0.5 and a.y = 1 the free part is 0.75, the shift 0.53 * 0.75 = 0.3975 and
  // the far edge 0.6475. A face of uvUnit or more has no free part and does not shift.
  float ov = std::fmod(std::fabs(a.y * 0.53f), 1.0f) * std::max(0.0f, 1.0f - h / sv);
  uint32_t base = static_cast<uint32_t>(positions_.size());
  Emit(a, n, Uv(ou, ov));
  Emit(b, n, Uv(ou + w / su, ov));
  Emit(c, n, Uv(ou + w / su, ov + h / sv));
  Emit(d, n, Uv(ou, ov + h / sv));
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// m is the lowest corner and M the highest. The bits of skip leave out sides: 1 is -x, 2 is +x, 4
// the bottom, 8 the top, 16 is -z, 32 is +z. A bevelled box heeds only the bottom bit.
void MeshBuilder::Box(const Vector3& m, const Vector3& M, float bevel, int skip) {
  if (bevel > 0.0f) {
    // Capped at 45 per cent of the shortest side: a bevel of 0.1 on a box 0.1 thick becomes 0.045.
    // This keeps the shoulder ring above the bottom ring and the corner cuts of both apart.
    float b = std::min({bevel, (M.x - m.x) * 0.45f, (M.z - m.z) * 0.45f, (M.y - m.y) * 0.45f});
    // An eight-sided outline: the rectangle drawn in by `in`, with each corner cut off by b.
    auto ring = [&](float y, float in) {
      float x0 = m.x + in, x1 = M.x - in, z0 = m.z + in, z1 = M.z - in, c = b;
      return std::vector<Vector3>{{x1, y, z1 - c}, {x1, y, z0 + c}, {x1 - c, y, z0}, {x0 + c, y, z0},
                                  {x0, y, z0 + c}, {x0, y, z1 - c}, {x0 + c, y, z1}, {x1 - c, y, z1}};
    };
    // Bottom, shoulder and top. Only the upper edge is sloped: a unit box with bevel 0.1 has rings
    // at 0, 0.9 and 1.0, the last drawn in by 0.08.
    std::vector<std::vector<Vector3>> rings{ring(m.y, 0), ring(M.y - b, 0), ring(M.y, b * 0.8f)};
    for (auto& r : rings) Orient(r);
    for (size_t i = 0; i + 1 < rings.size(); ++i)
      for (size_t j = 0; j < rings[i].size(); ++j) {
        // The walls join equal indices of neighbouring rings, so index j has to mean the same
        // corner in each ring.
        size_t k = (j + 1) % rings[i].size();
        Quad(rings[i][j], rings[i][k], rings[i + 1][k], rings[i + 1][j]);
      }
    const auto& top = rings.back();
    for (size_t j = 1; j + 1 < top.size(); ++j) Triangle(top[0], top[j], top[j + 1]);
    if (!(skip & 4)) {
      const auto& bot = rings.front();
      // The last two corners are swapped against the top fan, which makes this cap face down.
      for (size_t j = 1; j + 1 < bot.size(); ++j) Triangle(bot[0], bot[j + 1], bot[j]);
    }
    return;
  }
  if (!(skip & 8)) Quad({m.x, M.y, M.z}, {M.x, M.y, M.z}, {M.x, M.y, m.z}, {m.x, M.y, m.z});
  if (!(skip & 4)) Quad({m.x, m.y, m.z}, {M.x, m.y, m.z}, {M.x, m.y, M.z}, {m.x, m.y, M.z});
  if (!(skip & 2)) Quad({M.x, m.y, M.z}, {M.x, m.y, m.z}, {M.x, M.y, m.z}, {M.x, M.y, M.z});
  if (!(skip & 1)) Quad({m.x, m.y, m.z}, {m.x, m.y, M.z}, {m.x, M.y, M.z}, {m.x, M.y, m.z});
  if (!(skip & 32)) Quad({m.x, m.y, M.z}, {M.x, m.y, M.z}, {M.x, M.y, M.z}, {m.x, M.y, M.z});
  if (!(skip & 16)) Quad({M.x, m.y, m.z}, {m.x, m.y, m.z}, {m.x, M.y, m.z}, {M.x, M.y, m.z});
}

// Stands on `base`, the centre of the lower ring, and grows along +y from radius r0 to r1. Fewer
// than three sides are raised to three.
void MeshBuilder::Frustum(const Vector3& base, float r0, float r1, float height, int n, bool caps) {
  n = std::max(3, n);
  auto lo = Circle(base, r0, n, base.y);
  auto hi = Circle(base, std::max(r1, 0.0f), n, base.y + height);
  for (int j = 0; j < n; ++j) {
    int k = (j + 1) % n;
    // With no upper radius the whole upper ring falls onto the tip, so a triangle replaces each
    // quad and the top cap further down is left out.
    if (r1 <= 0.0f)
      Triangle(lo[j], lo[k], hi[j]);
    else
      Quad(lo[j], lo[k], hi[k], hi[j]);
  }
  if (!caps) return;
  Vector3 top(base.x, base.y + height, base.z);
  if (r1 > 0.0f)
    for (int j = 0; j < n; ++j) Triangle(top, hi[j], hi[(j + 1) % n]);
  for (int j = 0; j < n; ++j) Triangle(base, lo[(j + 1) % n], lo[j]);
}

void MeshBuilder::Cylinder(const Vector3& base, float radius, float height, int n, bool caps) {
  Frustum(base, radius, radius, height, n, caps);
}

// `n` counts the slices round the axis and `rings` the bands from pole to pole. Eight slices and
// six bands give 16 triangles at the poles and 32 quads between them.
void MeshBuilder::Sphere(const Vector3& c, float r, int n, int rings) {
  n = std::max(3, n);
  rings = std::max(2, rings);
  auto at = [&](int i, int j) {
    float phi = ck::kPi * static_cast<float>(i) / static_cast<float>(rings);  // 0 top .. pi bottom
    float th = 2.0f * ck::kPi * static_cast<float>(j) / static_cast<float>(n);
    return Vector3(c.x + r * std::sin(phi) * std::cos(th), c.y + r * std::cos(phi),
                   c.z - r * std::sin(phi) * std::sin(th));
  };
  for (int i = 0; i < rings; ++i)
    for (int j = 0; j < n; ++j) {
      // No wrap is needed for j + 1: at j + 1 = n the angle is a full turn and lands on the first
      // slice again.
      Vector3 a = at(i, j), b = at(i, j + 1), cc = at(i + 1, j + 1), d = at(i + 1, j);
      // At the top pole a and b are one point, at the bottom pole d and cc are, so each of those
      // bands needs just one triangle per slice.
      if (i == 0)
        Triangle(a, d, cc);
      else if (i == rings - 1)
        Triangle(a, d, b);
      else
        Quad(d, cc, b, a);
    }
}

// Climbs from y0 at z0 to y0 + rise at z1. The corner order makes the faces point outward for x0 <
// x1 and z1 < z0, so the high end is the one with the smaller z.
void MeshBuilder::Ramp(float x0, float x1, float z0, float z1, float y0, float rise) {
  Vector3 a(x0, y0, z0), b(x1, y0, z0), c(x1, y0 + rise, z1), d(x0, y0 + rise, z1);
  Quad(a, b, c, d);                                                            // slope
  Quad({x0, y0, z1}, {x1, y0, z1}, {x1, y0, z0}, {x0, y0, z0});                // bottom
  Quad({x1, y0, z1}, {x0, y0, z1}, {x0, y0 + rise, z1}, {x1, y0 + rise, z1});  // back
  Triangle({x0, y0, z0}, {x0, y0 + rise, z1}, {x0, y0, z1});                   // sides
  Triangle({x1, y0, z0}, {x1, y0, z1}, {x1, y0 + rise, z1});
}

// Each step is a box standing on y0, not a slab lying on the step before. With a rise of 2 and 4
// steps the tops are 0.5, 1, 1.5 and 2 above y0.
void MeshBuilder::Stairs(float x0, float x1, float z0, float z1, float y0, float rise, int steps) {
  steps = std::max(1, steps);
  float d = (z1 - z0) / static_cast<float>(steps), h = rise / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i)
    Box({x0, y0, z0 + d * static_cast<float>(i)},
        {x1, y0 + h * static_cast<float>(i + 1), z0 + d * static_cast<float>(i + 1)}, 0.0f, i > 0 ? 16 : 0);
}

void MeshBuilder::Arch(float cx, float cz, float width, float spring, float height, float thick, float y0,
                       int segments) {
  // r is half the opening and R half the whole width. For width 2, spring 2 and height 3.5 the
  // crown is 1.5 - 1 = 0.5 deep, so R is 1.5 and each pier 0.5 wide; the pier never gets thinner
  // than 0.1.
  float r = width * 0.5f;
  float R = r + std::max(0.1f, (height - spring) - r);  // pier width as the crown's depth
  float pw = R - r;
  float zf = cz + thick * 0.5f, zb = cz - thick * 0.5f;
  float sy = y0 + spring, top = y0 + height;
  Box({cx - R, y0, zb}, {cx - r, sy, zf});
  Box({cx + r, y0, zb}, {cx + R, sy, zf});
  // Parameters along the curve, with the two top corners of the outline included.
  float side = top - sy, L = 2.0f * side + 2.0f * R;
  std::vector<float> ts;
  // Even samples of the curve; `segments` divides here and must be at least 1.
  for (int i = 0; i <= segments; ++i) ts.push_back(static_cast<float>(i) / static_cast<float>(segments));
  // The outline runs up the right side, over the top and down the left. In the example above side
  // is 1.5 and L is 6, so the corners are at 0.25 and 0.75. Without these two samples a strip
  // could cut across a corner.
  ts.push_back(side / L);
  ts.push_back(1.0f - side / L);
  // The corners were added last, and the strips below join neighbours in this list.
  std::sort(ts.begin(), ts.end());
  auto outer = [&](float t) {
    float s = t * L;
    if (s <= side) return Vector2(cx + R, sy + s);
    if (s <= side + 2.0f * R) return Vector2(cx + R - (s - side), top);
    return Vector2(cx - R, top - (s - side - 2.0f * R));
  };
  // Runs from right to left like the outer line, so the same t on both gives the two ends of one
  // cut through the arch.
  auto inner = [&](float t) { return Vector2(cx + r * std::cos(t * ck::kPi), sy + r * std::sin(t * ck::kPi)); };
  for (size_t k = 0; k + 1 < ts.size(); ++k) {
    // A corner may fall on an even sample, as 0.25 does with 8 segments; the empty strip between
    // the two is passed over.
    if (ts[k + 1] - ts[k] < 1e-5f) continue;
    Vector2 i0 = inner(ts[k]), i1 = inner(ts[k + 1]), o0 = outer(ts[k]), o1 = outer(ts[k + 1]);
    Quad({i0.x, i0.y, zf}, {o0.x, o0.y, zf}, {o1.x, o1.y, zf}, {i1.x, i1.y, zf});
    Quad({i1.x, i1.y, zb}, {o1.x, o1.y, zb}, {o0.x, o0.y, zb}, {i0.x, i0.y, zb});
    Quad({i0.x, i0.y, zf}, {i1.x, i1.y, zf}, {i1.x, i1.y, zb}, {i0.x, i0.y, zb});
    Quad({o0.x, o0.y, zb}, {o1.x, o1.y, zb}, {o1.x, o1.y, zf}, {o0.x, o0.y, zf});
  }
  (void)pw;
}

// The outline is given in x and z, and the solid stands between y0 and y1. Its direction does not
// matter, but the upper ring must be copied after Orient so that both rings share one order.
void MeshBuilder::Prism(const std::vector<Vector2>& outline, float y0, float y1) {
  if (outline.size() < 3) return;
  std::vector<Vector3> lo, hi;
  for (auto& p : outline) lo.emplace_back(p.x, y0, p.y);
  Orient(lo);
  for (auto& p : lo) hi.emplace_back(p.x, y1, p.z);
  size_t n = lo.size();
  for (size_t j = 0; j < n; ++j) Quad(lo[j], lo[(j + 1) % n], hi[(j + 1) % n], hi[j]);
  // Caps as fans (outlines here are convex or star-shaped about their first point's centroid).
  Vector3 c(0);
  for (auto& p : lo) c += p;
  c /= static_cast<float>(n);
  Vector3 ct(c.x, y1, c.z);
  for (size_t j = 0; j < n; ++j) {
    Triangle(ct, hi[j], hi[(j + 1) % n]);
    Triangle(c, lo[(j + 1) % n], lo[j]);
  }
}

// Ten points 36 degrees apart, tips and notches in turn, starting with a tip straight up; the star
// faces along z. With a depth of 0.2 the rim lies at 0.1 and the middle at 0.17 on either side.
void MeshBuilder::Star(const Vector3& c, float outer, float inner, float depth) {
  std::vector<Vector2> pts;
  for (int i = 0; i < 10; ++i) {
    float a = ck::kPi * 0.5f + ck::kPi * static_cast<float>(i) / 5.0f;
    float r = (i % 2 == 0) ? outer : inner;
    pts.emplace_back(c.x + r * std::cos(a), c.y + r * std::sin(a));
  }
  float zf = c.z + depth * 0.5f, zb = c.z - depth * 0.5f;
  Vector3 cf(c.x, c.y, zf + depth * 0.35f), cb(c.x, c.y, zb - depth * 0.35f);  // slightly domed faces
  for (int i = 0; i < 10; ++i) {
    Vector2 p = pts[i], q = pts[(i + 1) % 10];
    Triangle(cf, {p.x, p.y, zf}, {q.x, q.y, zf});
    Triangle(cb, {q.x, q.y, zb}, {p.x, p.y, zb});
    Quad({p.x, p.y, zb}, {q.x, q.y, zb}, {q.x, q.y, zf}, {p.x, p.y, zf});
  }
}

// Takes over the finished vertices of `o`, which already carry its own transform; the transform
// set here is not applied. `o` must be another builder, because its arrays are read while these
// grow.
void MeshBuilder::Append(const MeshBuilder& o) {
  uint32_t base = static_cast<uint32_t>(positions_.size());
  positions_.insert(positions_.end(), o.positions_.begin(), o.positions_.end());
  normals_.insert(normals_.end(), o.normals_.begin(), o.normals_.end());
  uvs_.insert(uvs_.end(), o.uvs_.begin(), o.uvs_.end());
  colors_.insert(colors_.end(), o.colors_.begin(), o.colors_.end());
  for (uint32_t i : o.indices_) indices_.push_back(base + i);
}

// Copies the arrays, so the builder can go on adding shapes without touching a mesh it has already
// handed out. The bounds are worked out last, from the copied positions.
std::shared_ptr<ck::Mesh> MeshBuilder::Build() const {
  auto m = std::make_shared<ck::Mesh>();
  m->positions = positions_;
  m->normals = normals_;
  m->uvs = uvs_;
  m->colors = colors_;
  m->indices = indices_;
  m->RecalculateBounds();
  return m;
}

}  // namespace content
