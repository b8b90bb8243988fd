#include "engine/math.hpp"

namespace engine::mathf {

namespace {
float Normalise360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0) r += 360.0f;
  // fmod can land on 360 after the addition for tiny negatives.
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Quat EulerToQuat(const Vec3& degrees) {
  Quat qx = glm::angleAxis(degrees.x * Deg2Rad, Vec3(1, 0, 0));
  Quat qy = glm::angleAxis(degrees.y * Deg2Rad, Vec3(0, 1, 0));
  Quat qz = glm::angleAxis(degrees.z * Deg2Rad, Vec3(0, 0, 1));
  // Z is applied first and Y last, so Y is the outermost factor.
  return qy * qx * qz;
}

Vec3 QuatToEuler(const Quat& qIn) {
  Quat q = glm::normalize(qIn);
  // Rotation matrix R = Ry * Rx * Rz; read the angles back from its entries.
  glm::mat3 m = glm::mat3_cast(q);
  // glm is column-major: m[col][row].
  float sinX = -m[2][1];
  sinX = Clamp(sinX, -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  if (std::fabs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the whole turn about the vertical axis into Y.
    y = std::atan2(-m[0][2], m[0][0]);
    z = 0.0f;
  }
  return {Normalise360(x * Rad2Deg), Normalise360(y * Rad2Deg), Normalise360(z * Rad2Deg)};
}

}  // namespace engine::mathf
