#pragma once
// The turn controller. It makes the current cell from the colours of the front row, throws the current
// cell's stacks one by one into the lane the player chose, starts a chain sequence whenever a thrown
// stack lands on its own colour, and once the current cell is empty and no chain sequence runs any more
// it tidies the board: empty cells leave, every lane closes up toward the front, new cells come in from
// behind, and the next current cell is made.
//
// Progress between its routines lives in the counters below, which waiting routines poll once a frame.
// Several throw runs may be alive at once (a chain sequence's first jump or completion starts one); each
// takes the current cell's top stack in the same step in which it chooses how to throw it, so no stack
// is thrown twice.
#include <memory>

#include "board/grid.hpp"
#include "core/level_numbers.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/static_slot.hpp"
#include "stacks/object_stack_up_controller.hpp"

namespace tenstack {

class MultiObjectController;

class StackSlotManager : public engine::Component {
 public:
  static inline thread_local StackSlotManager* Instance = nullptr;

  StackSlotManager() {
    MovingItemCount = 0;
    SequenceControllerCount = 0;
    IsReleasing = false;
  }

  // The cell the player throws; not in the grid. Replaced each turn.
  MultiObjectController* CurrentMultiObjectController = nullptr;
  // The next current cell while it builds its stacks at its waiting place, already drawn; null otherwise.
  MultiObjectController* cellBeingMade = nullptr;
  // Where the current cell waits, as a local position under the board's stack container.
  engine::Vec3 targetPos{0.0f, 0.0f, 0.0f};
  // The board, shared with the chain sequences.
  Grid* grid = nullptr;
  // Refill progress and target: new cells that have built their stacks and joined the grid.
  int filledMissingItemCount = 0;
  // The lane of the throw under way.
  int currentRowIndex = 0;
  int missingTotalItemCount = 0;
  // Drop target and progress: cells whose column changed, and those that have arrived. The movement's
  // MoveObjectDown raises MovingItemCount as each cell arrives. The last three are views of the level's
  // numbers.
  int movingTotalItemCount = 0;
  int& MovingItemCount = LevelNumbers::Current().turn.MovingItemCount;
  // Chain sequences started here and not yet completed.
  int& SequenceControllerCount = LevelNumbers::Current().turn.SequenceControllerCount;
  // From the start of a tidy-up until the next current cell is ready; keeps the tidy-up to one.
  bool& IsReleasing = LevelNumbers::Current().turn.IsReleasing;

  // Makes the next current cell; the board's last built cell starts it, and so does every tidy-up.
  engine::Routine CheckTheFirstRow(bool isFirstStart);
  engine::Routine CreateStandardController();
  // Draws the current cell's stacks from the front row's colours.
  engine::Routine FillCurrentCell(MultiObjectController& cell);
  bool isCurrentObjectBooster() const;

  // The throw, aimed at the current cell's world x at release.
  engine::Routine StartActionByFindRowIndex(float target);
  // The lane whose entry cell is nearest to x; a tie goes to the lower lane.
  int GetClosestRowIndex(float target) const;
  MultiObjectController* GetClosestMultiObject(float target) const;
  // Throws the current cell's top stack into the lane's entry cell, then goes on with the next one (or
  // leaves that to the chain sequence it started); with the current cell empty, starts the tidy-up.
  engine::Routine CheckCurrentMultiObjectController();
  // A chain sequence's first jump: the current cell may go on.
  void OneJumpRaisedCallback();
  void CompletedEventCallback();

  // The tidy-up, in its order.
  void ReleaseMultiObjectControllersFromGrid();
  engine::Routine DropDownAlignGrid();
  void FillGridWithMissingItems();
  // A new cell for slot (row, column), built at virtual column virtualcolumn behind the lane.
  engine::Routine InstantiateMissingItem(int row, int column, int virtualcolumn);
  void MoveToDownward();

 protected:
  void Start() override;

 private:
  // The board's grid, taken from the board builder until this component has started: the board's last
  // cell may finish building, and ask for the first current cell, before that.
  Grid& Board() const;
  MultiObjectController* EntryCell(int row) const;
  MultiObjectController* NewCell(int row, int column, engine::Vec3 localPosition) const;
  // The entry stack the current cell's top stack would land on is still busy: a chain sequence is working
  // on it (its disks jumping away, which returns it to its pool with whatever landed on it, or being
  // consumed or shared out), or disks thrown or sent to it are still landing. The throw waits until it is
  // free, and then looks afresh.
  bool EntryTopIsBusy() const;
  // Case A: a new entry cell takes the thrown stack in place of an empty one.
  engine::Routine ThrowIntoEmptyLane(MultiObjectController* current, MultiObjectController* emptyEntry);
  // Returns a cell that has left the grid to its pool once no stack stands on it any more.
  engine::Routine ReleaseWhenVacated(MultiObjectController* cell);
  // Case B: the stack merges into the entry cell's top stack, and a chain sequence takes over.
  engine::Routine MergeIntoEntry(MultiObjectController* current, MultiObjectController* entry);
  // Case C: the stack goes on top of the entry cell.
  engine::Routine PileOntoEntry(MultiObjectController* current, MultiObjectController* entry);
  // Case D: the current cell is empty.
  void FinishThrow(MultiObjectController* current);
  // Throws the current cell's next stack onto a stack of the lane; counted while the disks land.
  engine::Routine Land(ObjectStackUpController* receiver, std::shared_ptr<DiskPile> disks);

  // Throws whose disks are still landing. A chain sequence may complete, and a run find the current
  // cell empty, while an earlier run's disks are in the air; the turn is over only once they have
  // landed, and the run that lands them comes back to finish it.
  int landingThrows_ = 0;

  engine::StaticSlot<StackSlotManager> slot_{Instance, this};
};

}  // namespace tenstack
