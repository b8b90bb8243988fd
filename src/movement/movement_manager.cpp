/*
 * Creates the handler matching the configured movement type and lends it to callers through the
 * static instance, while the component keeps ownership.
 */
#include "movement/movement_manager.hpp"

#include "movement/eased_object_movement_handler.hpp"
#include "movement/simple_interpolation_object_movement_handler.hpp"

namespace tenstack {

void MovementManager::Awake() {
  if (MovementType == tenstack::MovementType::EasedInterpolation) {
    handler_ = std::make_unique<EasedObjectMovementHandler>();
  } else if (MovementType == tenstack::MovementType::SimpleInterpolation) {
    handler_ = std::make_unique<SimpleInterpolationObjectMovementHandler>();
  } else {
    return;
  }
  // With several managers, the last to wake wins.
  instance = handler_.get();
}

// Clears the borrowed pointer before handler_ is freed with the component.
void MovementManager::OnDestroy() {
  // Another manager may have installed its own since; that one stays.
  if (handler_ && instance == handler_.get()) instance = nullptr;
}

}  // namespace tenstack
