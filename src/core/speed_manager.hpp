#pragma once
// The tunable durations and speeds of the game, authored in the scene.
#include "engine/component.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

// The tunables with their construction values; the game scene authors its own.
struct SpeedTunables {
  float DownwardDuration = 1.0f;
  float SpeedItemsToGoal = 10.0f;
  float ScaleRatio = 0.1f;
  float InitializeSpeedUp = 200.0f;
  float WaitingDurationBetweenTenItemGroups = 0.5f;
  float JumpDuration = 0.3f;
  float InitialDelayTimeBetweenJumps = 0.005f;
  float RemainingFocusDuration = 1.5f;
  float MovingGoalsDuration = 0.5f;
};

class SpeedManager : public engine::Component, public SpeedTunables {
 public:
  static inline thread_local SpeedManager* Instance = nullptr;

  // Back to the construction values (tests that count frames by them).
  void UseConstructionValues() { static_cast<SpeedTunables&>(*this) = SpeedTunables{}; }

 private:
  engine::StaticSlot<SpeedManager> slot_{Instance, this};
};

}  // namespace tenstack
