#pragma once
// Vector and quaternion types of the engine, and the few maths helpers the game uses.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

namespace mathf {
inline constexpr float Pi = 3.14159265358979f;
inline constexpr float Deg2Rad = Pi / 180.0f;
inline constexpr float Rad2Deg = 180.0f / Pi;

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }
// Rounds half to even, as the game's rounding of lane positions expects.
inline float RoundToEven(float v) { return std::nearbyint(v); }
inline Vec3 MoveTowards(const Vec3& from, const Vec3& to, float maxStep) {
  Vec3 d = to - from;
  float len = glm::length(d);
  if (len <= maxStep || len == 0.0f) return to;
  return from + d / len * maxStep;
}
inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

// Rotation from Euler angles in degrees, applied Z first, then X, then Y.
Quat EulerToQuat(const Vec3& degrees);
// Euler angles in degrees of a rotation, each normalised to [0, 360).
Vec3 QuatToEuler(const Quat& q);
}  // namespace mathf

}  // namespace engine
