#pragma once
// The geometry both movement handlers share: the circle, snapping, and the landing orientation of a jump.
#include "engine/math.hpp"

namespace tenstack::movement {

// Disks closer than this to where they are going are put there at once.
inline constexpr float kSnapDistance = 0.1f;

// The point of the horizontal circle at an angle (radians): 0 on the +x side, positive angles towards +z.
engine::Vec3 PositionOnCircle(engine::Vec3 center, float radius, float angleInRadians);

// The heading of a jump in degrees, from its direction of travel on the ground. Kept in single precision
// because the landing orientation is chosen by comparing it with exact values.
float JumpHeading(engine::Vec3 startPoint, engine::Vec3 endPoint);

// The orientation a disk lands in: it faces its heading and has turned over once on the way, about its own
// z axis for the four diagonals, about its own x axis otherwise. `facing` are the Euler angles the engine
// reads back for the heading.
engine::Vec3 LandingEulerAngles(float heading, engine::Vec3 facing);

}  // namespace tenstack::movement
