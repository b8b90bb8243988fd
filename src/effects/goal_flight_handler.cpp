#include "effects/goal_flight_handler.hpp"

#include "core/screen_hooks.hpp"
#include "engine/node.hpp"

namespace tenstack {

void GoalFlightHandler::MoveGoalUI(ItemType itemType) {
  const ScreenHooks& screen = ScreenHooks::Current();
  const std::optional<engine::Vec3> target =
      screen.goalPosition ? screen.goalPosition(static_cast<int>(itemType)) : std::nullopt;
  if (!target) return;
  StartRoutine(IMoveGoalUI(*target, itemType));
}

engine::Routine GoalFlightHandler::IMoveGoalUI(engine::Vec3 target, ItemType itemType) {
  isMoveCompleted = false;
  co_await FlyTo(target);
  co_await engine::WaitSeconds{kStaySeconds};
  isMoveCompleted = true;
  // Deactivating stops this routine only at its next wait, so the group is still counted.
  node()->SetActive(false);
  if (const auto arrived = ScreenHooks::Current().groupArrived) arrived(static_cast<int>(itemType));
}

}  // namespace tenstack
