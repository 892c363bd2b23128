#pragma once
// Vectors, quaternions and the small helpers the game uses, in the engine's conventions:
// y is up, a rotation's forward axis is +z, right is +x; Euler angles are degrees applied
// z first, then x, then y.
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

namespace ck {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  friend constexpr bool operator==(const Color&, const Color&) = default;
  Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  Vector4 ToVec4() const { return {r, g, b, a}; }
};

inline Color LerpColor(const Color& a, const Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

inline Quaternion IdentityRotation() { return Quaternion(1, 0, 0, 0); }

// Rotation from Euler angles in degrees: z, then x, then y (roll, pitch, yaw).
inline Quaternion Euler(float xDeg, float yDeg, float zDeg) {
  Quaternion qx = glm::angleAxis(xDeg * kDeg2Rad, Vector3(1, 0, 0));
  Quaternion qy = glm::angleAxis(yDeg * kDeg2Rad, Vector3(0, 1, 0));
  Quaternion qz = glm::angleAxis(zDeg * kDeg2Rad, Vector3(0, 0, 1));
  return qy * qx * qz;
}
inline Quaternion Euler(const Vector3& deg) { return Euler(deg.x, deg.y, deg.z); }

// Euler angles in degrees (each in [0, 360)) of a rotation, the inverse of Euler().
Vector3 EulerAngles(const Quaternion& q);

// Rotation whose forward axis points along `forward`, keeping `up` as near up as possible.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3(0, 1, 0));

inline Quaternion AngleAxis(float deg, const Vector3& axis) {
  return glm::angleAxis(deg * kDeg2Rad, glm::normalize(axis));
}
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
float Angle(const Quaternion& a, const Quaternion& b);

inline Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float MoveTowards(float cur, float target, float maxDelta) {
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
Vector3 MoveTowards(const Vector3& cur, const Vector3& target, float maxDelta);
inline float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
// Shortest signed difference between two angles in degrees.
float DeltaAngle(float current, float target);

}  // namespace ck
