#pragma once
// The tunable durations and speeds of the game, authored in the scene.
#include "engine/component.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class SpeedManager : public engine::Component {
 public:
  static inline SpeedManager* Instance = nullptr;

  float DownwardDuration = 1.0f;
  float SpeedItemsToGoal = 10.0f;
  float ScaleRatio = 0.1f;
  float InitializeSpeedUp = 200.0f;
  float WaitingDurationBetweenTenItemGroups = 0.5f;
  float JumpDuration = 0.3f;
  float InitialDelayTimeBetweenJumps = 0.005f;
  float RemainingFocusDuration = 1.5f;
  float MovingGoalsDuration = 0.5f;

 private:
  engine::StaticSlot<SpeedManager> slot_{Instance, this};
};

}  // namespace tenstack
