/*
 * Projects points around a cell's disks through the main camera and gathers them into one screen
 * rectangle, which a second step widens for finger hits. Nothing is stored between calls, so a
 * caller asks again once the cell or the camera has moved.
 */
#include "play/cell_outline.hpp"

#include <algorithm>
#include <array>

#include "core/global_variables.hpp"
#include "engine/camera.hpp"
#include "stacks/multi_object_controller.hpp"
#include "stacks/sphere_object_controller.hpp"

namespace tenstack {

namespace {
// A disk reaches this far from its middle on the board's plane (a cell is one unit wide).
constexpr float kDiskHalfWidth = 0.5f;
constexpr float kTouchMargin = 0.2f;
}  // namespace

std::optional<engine::Rect> DrawnOutline(const MultiObjectController& cell) {
  const engine::Camera* camera = engine::Camera::main;
  if (camera == nullptr || !cell.transform()->activeInHierarchy()) return std::nullopt;
  std::optional<engine::Rect> outline;
  for (const SphereObjectController* disk : cell.transform()->GetComponentsInChildren<SphereObjectController>()) {
    const engine::Vec3 middle = disk->transform()->position();
    // Four points stand in for a disk: the low-z edge at the disk's own height, the high-z edge
    // raised by ObjectHeight.
    const std::array<engine::Vec3, 4> corners{
        middle + engine::Vec3{-kDiskHalfWidth, 0.0f, -kDiskHalfWidth},
        middle + engine::Vec3{kDiskHalfWidth, 0.0f, -kDiskHalfWidth},
        middle + engine::Vec3{-kDiskHalfWidth, GlobalVariables::ObjectHeight, kDiskHalfWidth},
        middle + engine::Vec3{kDiskHalfWidth, GlobalVariables::ObjectHeight, kDiskHalfWidth}};
    for (const engine::Vec3& corner : corners) {
      const engine::Vec3 screen = camera->WorldToScreenPoint(corner);
      const engine::Vec2 point{screen.x, screen.y};
      // The first point seeds both corners, so no made-up start value can stretch the rectangle.
      if (!outline) {
        outline = engine::Rect{point, point};
        continue;
      }
      outline->min = glm::min(outline->min, point);
      outline->max = glm::max(outline->max, point);
    }
  }
  return outline;
}

engine::Rect TouchArea(const engine::Rect& outline) {
  // The width sets the margin for both axes: an outline 100 wide and 40 high gets 20 on every side
  // and becomes 140 by 80.
  const float margin = kTouchMargin * outline.size().x;
  return {outline.min - engine::Vec2{margin, margin}, outline.max + engine::Vec2{margin, margin}};
}

}  // namespace tenstack
