#pragma once
// A trail that flies to its goal tile at a constant speed, however far it is.
#include "core/enums.hpp"
#include "effects/goal_flight_handler.hpp"
#include "engine/rendering/particle_system.hpp"

namespace tenstack {

class TrailHandler : public GoalFlightHandler {
 public:
  // World units per second.
  static constexpr float kSpeed = 20.0f;
  // Squared distance under which the trail counts as arrived.
  static constexpr float kArrivedSquaredDistance = 9.9999994e-11f;

  engine::ParticleSystem* trail = nullptr;
  engine::ParticleSystem* trailFlakes = nullptr;

  void SetParticleColor(ItemType itemType);

 protected:
  engine::Routine FlyTo(engine::Vec3 target) override;
};

}  // namespace tenstack
