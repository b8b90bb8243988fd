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

// With the camera `distance` behind the middle along its view, `side` to its right and `lift` above it
// along its up axis, a point's view position is (x - side, y - lift, z + distance). The point stays
// between the screen heights yLow and yHigh (normalised, -1 to 1) for lifts in
// [y - yHigh t (z + d), y - yLow t (z + d)], t being the tangent of half the field of view; the lifts
// every point allows, if any, are the intersection of these intervals. Across, the same with the side
// offset and t times the aspect.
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

// Within the shifts allowed, the one that leaves the points as much room on the low side of the area as
// on the high side, on the screen: the room on the low side shrinks as the shift grows, so halving finds it.
float BalancedShift(const ViewPoints& view, float distance, float halfExtent, float ndcLow, float ndcHigh, int axis,
                    const Interval& allowed) {
  const auto lowSideRoomExceeds = [&](float shift) {
    float lowest = std::numeric_limits<float>::infinity(), highest = -lowest;
    for (const Vec3& p : view.offsets) {
      const float ndc = (p[axis] - shift) / (halfExtent * (p.z + distance));
      lowest = std::min(lowest, ndc), highest = std::max(highest, ndc);
    }
    return lowest - ndcLow > ndcHigh - highest;
  };
  float low = allowed.low, high = allowed.high;
  for (int step = 0; step < 40; ++step) {
    const float mid = (low + high) * 0.5f;
    (lowSideRoomExceeds(mid) ? low : high) = mid;
  }
  return (low + high) * 0.5f;
}

struct Placement {
  bool fits = false;
  float side = 0.0f;
  float lift = 0.0f;
};

Placement PlaceAt(const ViewPoints& view, float distance, const CameraLens& lens, const ScreenArea& area,
                  bool balance = false) {
  for (const Vec3& p : view.offsets)
    if (p.z + distance < lens.nearClipPlane) return {};
  const float halfHeight = std::tan(lens.fieldOfView * engine::mathf::Deg2Rad * 0.5f);
  const float halfWidth = halfHeight * lens.aspect;
  const Vec2 low = area.min * 2.0f - 1.0f, high = area.max * 2.0f - 1.0f;
  const Interval across = AllowedShift(view, distance, halfWidth, low.x, high.x, 0);
  const Interval up = AllowedShift(view, distance, halfHeight, low.y, high.y, 1);
  if (across.empty() || up.empty()) return {};
  if (!balance) return {true, across.middle(), up.middle()};
  return {true, BalancedShift(view, distance, halfWidth, low.x, high.x, 0, across),
          BalancedShift(view, distance, halfHeight, low.y, high.y, 1, up)};
}

// Whether every point seen from `position` is in front of the near plane and inside `area`.
bool AllInside(std::span<const Vec3> points, const CameraLens& lens, const Vec3& position, const ScreenArea& area) {
  const float halfHeight = std::tan(lens.fieldOfView * engine::mathf::Deg2Rad * 0.5f);
  const float halfWidth = halfHeight * lens.aspect;
  const Vec2 low = area.min * 2.0f - 1.0f, high = area.max * 2.0f - 1.0f;
  const engine::Quat toView = glm::inverse(lens.rotation);
  for (const Vec3& p : points) {
    const Vec3 v = toView * (p - position);
    if (v.z < lens.nearClipPlane) return false;
    const Vec2 ndc{v.x / (halfWidth * v.z), v.y / (halfHeight * v.z)};
    if (ndc.x < low.x || ndc.x > high.x || ndc.y < low.y || ndc.y > high.y) return false;
  }
  return true;
}

}  // namespace

Vec3 BackUntilInSight(std::span<const Vec3> points, const CameraLens& lens, const Vec3& position, const ScreenArea& area) {
  if (AllInside(points, lens, position, area)) return position;
  // Farther back every point comes nearer the middle of the view: halve the gap between a distance that
  // shows them all and one that does not until it is a thousandth of a unit.
  const Vec3 back = lens.rotation * Vec3{0.0f, 0.0f, -1.0f};
  float far = 1.0f;
  while (!AllInside(points, lens, position + back * far, area) && far < 1e5f) far *= 2.0f;
  float near = 0.0f;
  for (int step = 0; step < 60 && far - near > 1e-3f; ++step) {
    const float mid = (near + far) * 0.5f;
    (AllInside(points, lens, position + back * mid, area) ? far : near) = mid;
  }
  return position + back * far;
}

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
  const Placement placed = PlaceAt(view, far, lens, area, true);
  const Vec3 offsetInView{placed.side, placed.lift, -far};
  return view.middle + lens.rotation * offsetInView;
}

}  // namespace tenstack
