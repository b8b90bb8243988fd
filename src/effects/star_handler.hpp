#pragma once
// The trail the game flies to a goal tile: an eased flight that takes the speed settings' goal duration.
#include "core/enums.hpp"
#include "effects/goal_flight_handler.hpp"
#include "engine/rendering/particle_system.hpp"

namespace tenstack {

class StarHandler : public GoalFlightHandler {
 public:
  engine::ParticleSystem* star = nullptr;
  engine::ParticleSystem* starFlakes = nullptr;

  void SetParticleColor(ItemType itemType);

 protected:
  engine::Routine FlyTo(engine::Vec3 target) override;
};

}  // namespace tenstack
