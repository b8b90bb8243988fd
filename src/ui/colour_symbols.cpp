#include "ui/colour_symbols.hpp"

#include "board/grid_extensions.hpp"
#include "board/grid_manager.hpp"
#include "play/stack_slot_manager.hpp"
#include "stacks/multi_object_controller.hpp"
#include "ui/goal_image_handler.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

namespace {
void RefreshCount(MultiObjectController* cell) {
  if (cell == nullptr || cell->stackedCountLabel == nullptr) return;
  if (cell->stackedCountLabel->node()->activeSelf()) cell->ShowText();
}
}  // namespace

void RefreshColourSymbols() {
  // Each optional here: the switch refreshes what the scene has (the settings' tests build the HUD alone).
  if (GridManager::instance && GridManager::instance->grid)
    for (MultiObjectController* cell : GridExtensions::GetElements<MultiObjectController>(*GridManager::instance->grid))
      RefreshCount(cell);
  if (StackSlotManager::Instance) RefreshCount(StackSlotManager::Instance->CurrentMultiObjectController);
  if (UIController::instance)
    for (GoalImageHandler* goal : UIController::instance->goalImageHandlers)
      if (goal) goal->ShowSymbol();
}

}  // namespace tenstack
