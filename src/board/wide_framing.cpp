#include "board/wide_framing.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace tenstack {

namespace {

using engine::Vec2;
using engine::Vec3;

// The points relative to their middle, in the camera's axes (x right, y up, z ahead).
struct ViewPoints {
  Vec3 middle{0, 0, 0};
  std::vector<Vec3> offsets;
};

ViewPoints ToView(std::span<const Vec3> points, const engine::Quat& rotation) {
  Vec3 low = points.front(), high = points.front();
  for (const Vec3& p : points) low = glm::min(low, p), high = glm::max(high, p);
  ViewPoints view;
  view.middle = (low + high) * 0.5f;
  const engine::Quat toView = glm::inverse(rotation);
  for (const Vec3& p : points) view.offsets.push_back(toView * (p - view.middle));
  return view;
}

// With the camera `distance` behind the middle along its view and `lift` above it along its up axis, a
// point's view position is (x - side, y - lift, z + distance). A point stays between the screen heights
// yLow and yHigh (normalised, -1 to 1) for lifts in [y - yHigh t (z + d), y - yLow t (z + d)], t being
// the tangent of half the field of view; the lifts every point allows, if any, are the interval's
// intersection. Across, the same with the side offset.
struct Interval {
  float low = -std::numeric_limits<float>::infinity();
  float high = std::numeric_limits<float>::infinity();
  bool empty() const { return low > high; }
  float middle() const { return (low + high) * 0.5f; }
};

Interval AllowedShift(const ViewPoints& view, float distance, float halfExtent, float ndcLow, float ndcHigh, int axis) {
  Interval allowed;
  for (const Vec3& p : view.offsets) {
    const float spread = halfExtent * (p.z + distance);
    allowed.low = std::max(allowed.low, p[axis] - ndcHigh * spread);
    allowed.high = std::min(allowed.high, p[axis] - ndcLow * spread);
  }
  return allowed;
}

struct Placement {
  bool fits = false;
  float side = 0.0f;
  float lift = 0.0f;
};

Placement PlaceAt(const ViewPoints& view, float distance, const CameraLens& lens, const ScreenArea& area) {
  for (const Vec3& p : view.offsets)
    if (p.z + distance < lens.nearClipPlane) return {};
  const float halfHeight = std::tan(lens.fieldOfView * engine::mathf::Deg2Rad * 0.5f);
  const float halfWidth = halfHeight * lens.aspect;
  const Interval across = AllowedShift(view, distance, halfWidth, area.min.x * 2 - 1, area.max.x * 2 - 1, 0);
  const Interval up = AllowedShift(view, distance, halfHeight, area.min.y * 2 - 1, area.max.y * 2 - 1, 1);
  if (across.empty() || up.empty()) return {};
  return {true, across.middle(), up.middle()};
}

}  // namespace

Vec3 FitPointsInArea(std::span<const Vec3> points, const CameraLens& lens, const ScreenArea& area) {
  const ViewPoints view = ToView(points, lens.rotation);
  // Farther always fits once near enough fits: halve the gap between a distance that fits and one that
  // does not until it is a thousandth of a unit.
  float far = 1.0f;
  while (!PlaceAt(view, far, lens, area).fits && far < 1e5f) far *= 2.0f;
  float near = 0.0f;
  for (int step = 0; step < 60 && far - near > 1e-3f; ++step) {
    const float mid = (near + far) * 0.5f;
    (PlaceAt(view, mid, lens, area).fits ? far : near) = mid;
  }
  const Placement placed = PlaceAt(view, far, lens, area);
  const Vec3 offsetInView{placed.side, placed.lift, -far};
  return view.middle + lens.rotation * offsetInView;
}

}  // namespace tenstack
