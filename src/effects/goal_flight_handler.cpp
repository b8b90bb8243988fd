#include "effects/goal_flight_handler.hpp"

#include "engine/node.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

void GoalFlightHandler::MoveGoalUI(ItemType itemType) {
  const UIController* goals = engine::Required(UIController::instance, "UIController");
  if (!goals) return;
  const engine::Vec3 target = goals->GetGoalUIPosition(static_cast<int>(itemType));
  StartRoutine(IMoveGoalUI(target, itemType));
}

engine::Routine GoalFlightHandler::IMoveGoalUI(engine::Vec3 target, ItemType itemType) {
  isMoveCompleted = false;
  co_await FlyTo(target);
  co_await engine::WaitSeconds{kStaySeconds};
  isMoveCompleted = true;
  // Deactivating stops this routine only at its next wait, so the group is still counted.
  node()->SetActive(false);
  if (UIController* goals = engine::Required(UIController::instance, "UIController"))
    goals->UpdateGoalHandlers(static_cast<int>(itemType));
}

}  // namespace tenstack
