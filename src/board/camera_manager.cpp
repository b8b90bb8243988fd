#include "board/camera_manager.hpp"

#include <cmath>

#include "engine/camera.hpp"
#include "engine/node.hpp"

namespace tenstack {

namespace {
constexpr float kAspect3x4 = 0.75f;
constexpr float kAspect2x3 = 0.66f;
constexpr float kAspect9x20 = 0.45f;
}  // namespace

float CameraManager::RoundedAspect(float aspect) { return engine::mathf::RoundToEven(aspect * 100.0f) / 100.0f; }

void CameraManager::SetCameraPos(const Level& level) {
  engine::Camera* camera = engine::Camera::main;
  const int lanes = level.levelData.gridRow;
  if (!camera || lanes > 7) return;
  const float aspect = RoundedAspect(camera->aspect());
  const auto near = [&](float shape) { return std::fabs(aspect - shape) < TOLERANCE; };
  // Per shape: the positions for seven, six and up to five lanes.
  const engine::Vec3* rows = nullptr;
  const engine::Vec3 defaultRows[] = {PositionOfDefaultRow7, PositionOfDefaultRow6, PositionOfDefaultRow5};
  const engine::Vec3 rows2x3[] = {PositionOf2x3Row7, PositionOf2x3Row6, PositionOf2x3Row5};
  const engine::Vec3 rows3x4[] = {PositionOf3x4Row7, PositionOf3x4Row6, PositionOf3x4Row5};
  const engine::Vec3 rows9x20[] = {PositionOf9x20Row7, PositionOf9x20Row6, PositionOf9x20Row5};
  if (near(kAspect3x4)) {
    rows = rows3x4;
  } else if (near(kAspect2x3)) {
    rows = rows2x3;
  } else if (near(kAspect9x20)) {
    rows = rows9x20;
  } else {
    rows = defaultRows;
  }
  const int variant = lanes == 7 ? 0 : (lanes == 6 ? 1 : 2);
  camera->node()->SetPosition(rows[variant]);
}

}  // namespace tenstack
