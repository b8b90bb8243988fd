/*
 * Copies the live level into plain values in three independent steps: the grid, the current cell,
 * then the goals with the moves. A step whose source is absent is skipped and leaves its defaults,
 * so a snapshot can be partly filled.
 */
#include "play/board_snapshot.hpp"

#include <algorithm>

#include "board/grid_manager.hpp"
#include "core/level_numbers.hpp"
#include "core/screen_hooks.hpp"
#include "play/stack_slot_manager.hpp"
#include "stacks/multi_object_controller.hpp"

namespace tenstack {

namespace {
std::vector<StackSnapshot> StacksOf(const MultiObjectController& cell) {
  std::vector<StackSnapshot> stacks;
  for (const ObjectStackUpController* stack : cell.ObjectStackUpControllerStack)
    stacks.push_back({stack->ItemType, stack->stackedDisks->Count()});
  // Snapshots list stacks bottom first, the reverse of the order the cell's own container is
  // walked in.
  std::reverse(stacks.begin(), stacks.end());
  return stacks;
}

void ReadGrid(const Grid& grid, BoardSnapshot& board) {
  board.width = grid.width;
  board.height = grid.height;
  // Sized before any At call, which indexes this vector using the height set above: with width 3
  // and height 4, cell (2, 1) is entry 2 * 4 + 1 = 9 of 12.
  board.cells.assign(static_cast<std::size_t>(grid.width * grid.height), {});
  for (int row = 0; row < grid.width; ++row)
    for (int column = 0; column < grid.height; ++column) {
      // The cast gives null for an empty slot and for an object of another type; both keep present
      // false.
      const auto* cell = dynamic_cast<const MultiObjectController*>(grid.At(row, column));
      if (!cell) continue;
      CellSnapshot& slot = board.At(row, column);
      slot.present = true;
      slot.stacks = StacksOf(*cell);
    }
}
}  // namespace

BoardSnapshot BoardSnapshot::Read() {
  BoardSnapshot board;
  if (GridManager* gridManager = GridManager::instance; gridManager && gridManager->grid)
    ReadGrid(*gridManager->grid, board);
  if (StackSlotManager* turn = StackSlotManager::Instance) {
    const MultiObjectController* current = turn->CurrentMultiObjectController;
    // An inactive current cell is reported as none.
    if (current && current->transform()->activeInHierarchy()) {
      board.hasCurrentCell = true;
      board.currentCell = StacksOf(*current);
    }
  }
  // The goals are the level's numbers while the scene shows them (not in the boot scene).
  if (const ScreenHooks& screen = ScreenHooks::Current(); screen.hasGoals && screen.hasGoals()) {
    const GoalNumbers& goals = LevelNumbers::Current().goals;
    board.moves = goals.movesCount;
    board.groupsOfTenSent = goals.groupsOfTenSent;
    for (const GoalTileNumbers* tile : goals.tiles)
      board.goals.push_back({tile->itemType, tile->currentValue, tile->invisibleCurrentValue, tile->isCompleted});
  }
  return board;
}

}  // namespace tenstack
