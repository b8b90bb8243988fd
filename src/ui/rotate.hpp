#pragma once
// Spins its node about the vertical axis at 100 degrees a second, whatever its other angles.
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace tenstack {

class Rotate : public engine::Component {
 public:
  static constexpr float kDegreesPerSecond = 100.0f;

  // Euler angles in degrees, taken from the node when the scene starts.
  engine::Vec3 angle{0.0f, 0.0f, 0.0f};

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace tenstack
