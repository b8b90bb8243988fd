#pragma once
// Where a camera of a given rotation and field of view stands so that a set of world points fills a
// rectangle of the screen as far as it can: the framing of screens wider than tall, which have no
// authored camera positions.
#include <span>

#include "engine/math.hpp"

namespace tenstack {

struct ScreenArea {
  // Fractions of the screen, 0 at the left and bottom edges, 1 at the right and top.
  engine::Vec2 min{0, 0};
  engine::Vec2 max{1, 1};
};

struct CameraLens {
  engine::Quat rotation{1, 0, 0, 0};
  // Vertical, in degrees.
  float fieldOfView = 60.0f;
  // Width divided by height of the screen.
  float aspect = 1.0f;
  // Every point stays at least this far in front of the camera.
  float nearClipPlane = 0.3f;
};

// The camera position nearest to the points (so the largest picture of them) that keeps every point
// inside `area`, looking along the lens's rotation. On the axis where they do not fill the area, the
// room they leave on the screen is the same on both sides. `area` must contain the screen's middle; the points must
// not be empty.
engine::Vec3 FitPointsInArea(std::span<const engine::Vec3> points, const CameraLens& lens, const ScreenArea& area);

// `position` when every point is inside `area` seen from there; otherwise the nearest position behind it,
// along the lens's view, from which they all are.
engine::Vec3 BackUntilInSight(std::span<const engine::Vec3> points, const CameraLens& lens, const engine::Vec3& position,
                              const ScreenArea& area);

}  // namespace tenstack
