/*
 * Rotation and stepping helpers on glm types, with angles given and returned in degrees.
 * EulerAngles and LookRotation work through a matrix whose columns are right, up and forward;
 * RotateTowards measures with Angle and moves with Slerp.
 */
#include "engine/core/Math.h"

namespace ck {

Vector3 EulerAngles(const Quaternion& qIn) {
  Quaternion q = glm::normalize(qIn);
  // Matrix of q (column-major: m[col][row]).
  glm::mat3 m = glm::mat3_cast(q);
  // For R = Ry * Rx * Rz: m[2][1] = -sin(x)
  float sx = -m[2][1];
  sx = Clamp(sx, -1.0f, 1.0f);
  float x = std::asin(sx);
  float y, z;
  // Near a pitch of 90 degrees both arguments of these atan2 calls approach zero and the angles
  // become noise.
  if (std::fabs(sx) < 0.99999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: put all of the yaw into y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    // A tiny negative angle plus 360 rounds to exactly 360, which has to become 0.
    if (deg >= 360.0f) deg -= 360.0f;
    return deg;
  };
  return {wrap(x * kRad2Deg), wrap(y * kRad2Deg), wrap(z * kRad2Deg)};
}

Quaternion LookRotation(const Vector3& forwardIn, const Vector3& upIn) {
  if (glm::length(forwardIn) < 1e-6f) return IdentityRotation();
  Vector3 f = glm::normalize(forwardIn);
  Vector3 r = glm::cross(upIn, f);
  if (glm::length(r) < 1e-6f) {
    // Looking straight up or down: pick any right axis.
    r = glm::cross(Vector3(1, 0, 0), f);
    if (glm::length(r) < 1e-6f) r = glm::cross(Vector3(0, 0, 1), f);
  }
  r = glm::normalize(r);
  // Recomputed from the other two axes, so upIn need not be perpendicular to the forward
  // direction.
  Vector3 u = glm::cross(f, r);
  glm::mat3 m(r, u, f);  // columns: right, up, forward
  return glm::normalize(glm::quat_cast(m));
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

float Angle(const Quaternion& a, const Quaternion& b) {
  // q and -q are the same rotation, so the sign of the dot product is dropped.
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  d = Clamp(d, 0.0f, 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
  float angle = Angle(from, to);
  if (angle <= 1e-4f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3; the early return above avoids dividing by
  // zero.
  return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta) {
  Vector3 d = target - cur;
  float len = glm::length(d);
  if (len <= maxDelta || len < 1e-9f) return target;
  return cur + d / len * maxDelta;
}

// Takes the shorter way round: from 350 to 10 the difference is -340, which becomes 20.
float DeltaAngle(float current, float target) {
  float d = std::fmod(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace ck
