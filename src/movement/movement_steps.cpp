#include "movement/movement_steps.hpp"

#include <cmath>

namespace tenstack::movement {

namespace {
// Degrees per radian as the heading has always been computed; the exact headings depend on this value.
constexpr float kHeadingDegreesPerRadian = 57.29578f;
}  // namespace

engine::Vec3 PositionOnCircle(engine::Vec3 center, float radius, float angleInRadians) {
  return {center.x + radius * std::cos(angleInRadians), center.y, center.z + radius * std::sin(angleInRadians)};
}

float JumpHeading(engine::Vec3 startPoint, engine::Vec3 endPoint) {
  const float degrees = std::atan2(endPoint.z - startPoint.z, endPoint.x - startPoint.x) * kHeadingDegreesPerRadian;
  return degrees - 90.0f;
}

engine::Vec3 LandingEulerAngles(float heading, engine::Vec3 facing) {
  const engine::Vec3 overX{180.0f, 0.0f, 0.0f};
  const engine::Vec3 overZ{0.0f, 0.0f, 180.0f};
  // Only exact headings pick a row: a direction off by any amount turns over about x.
  if (heading == 0.0f) return facing - overX;
  if (heading == 90.0f || heading == -90.0f) return facing + overX;
  if (heading == -45.0f) return facing + overZ;
  if (heading == 45.0f || heading == -135.0f) return facing - overZ;
  if (heading == -225.0f) return facing + overZ;
  return facing + overX;
}

}  // namespace tenstack::movement
