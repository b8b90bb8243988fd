#pragma once
// What every effect that carries a group of ten to its goal tile shares: the flight, the half-second stay at
// the tile, giving the pool entry back, and counting the group there. Only the arrival lowers the tile's
// shown count. Subclasses say how the effect flies.
#include "core/enums.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"

namespace tenstack {

class GoalFlightHandler : public engine::Component {
 public:
  static constexpr float kStaySeconds = 0.5f;

  // False for the whole flight and the stay at the tile.
  bool isMoveCompleted = false;

  // Flies to where the goal tile of itemType is at this moment.
  void MoveGoalUI(ItemType itemType);
  engine::Routine IMoveGoalUI(engine::Vec3 target, ItemType itemType);

 protected:
  virtual engine::Routine FlyTo(engine::Vec3 target) = 0;
};

}  // namespace tenstack
