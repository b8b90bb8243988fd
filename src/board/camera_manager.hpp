#pragma once
// Frames the board: moves the main camera to the position authored for the screen's shape and the level's
// number of lanes. The camera keeps its authored rotation.
#include "core/level.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class CameraManager : public engine::Component {
 public:
  static inline CameraManager* Instance = nullptr;  // optional: tested where it is used

  // Screens of no listed shape (9:16 among them) take the default positions.
  engine::Vec3 PositionOfDefaultRow7{0, 0, 0};
  engine::Vec3 PositionOfDefaultRow6{0, 0, 0};
  engine::Vec3 PositionOfDefaultRow5{0, 0, 0};
  engine::Vec3 PositionOf2x3Row7{0, 0, 0};
  engine::Vec3 PositionOf2x3Row6{0, 0, 0};
  engine::Vec3 PositionOf2x3Row5{0, 0, 0};
  engine::Vec3 PositionOf3x4Row7{0, 0, 0};
  engine::Vec3 PositionOf3x4Row6{0, 0, 0};
  engine::Vec3 PositionOf3x4Row5{0, 0, 0};
  engine::Vec3 PositionOf9x20Row7{0, 0, 0};
  engine::Vec3 PositionOf9x20Row6{0, 0, 0};
  engine::Vec3 PositionOf9x20Row5{0, 0, 0};
  // How close the rounded aspect ratio must come to a shape's.
  float TOLERANCE = 0.01f;

  // Boards of up to five lanes share one position per shape; above seven lanes the camera stays put.
  void SetCameraPos(const Level& level);

  // The screen's aspect ratio (width / height) rounded to two decimals, halves to even.
  static float RoundedAspect(float aspect);

 private:
  engine::StaticSlot<CameraManager> slot_{Instance, this};
};

}  // namespace tenstack
