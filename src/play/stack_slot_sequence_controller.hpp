#pragma once
// A chain sequence: what happens after a thrown stack merges into the entry cell's top stack of its
// colour. It finds the longest path of side-neighbouring cells whose top stacks share the colour, makes
// the disks jump along it onto the last stack, sends every full group of ten off the board and deals with
// the remainder. Pooled; each run takes one and returns it when done.
//
// Several chain sequences can run at once, and one run's cascade consumes several stacks side by side.
// A stack that some run is working on (on its path, receiving disks, being consumed) is held: no run
// enters it, sends disks to it or shares out into it, and no throw merges into it, until it is let go, so
// no stack is emptied or returned under another routine's feet.
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/enums.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/node.hpp"
#include "engine/object_pool.hpp"
#include "engine/routine.hpp"

namespace tenstack {

class Grid;
class MultiObjectController;
class ObjectStackUpController;

class StackSlotSequenceController : public engine::Component {
 public:
  using Pool = engine::ObjectPool<StackSlotSequenceController*>;
  using StackList = std::vector<ObjectStackUpController*>;
  using Coordinates = std::set<std::pair<int, int>>;
  // The consumptions one sharing-out started and still waits for; each consumption it starts holds it.
  using ConsumeCount = std::shared_ptr<int>;

  // Raised once, after the first jump of a path of two or more stacks.
  engine::Event<> OneJumpRaisedEvent;
  // Raised when the run ends, just before the chain sequence goes back to its pool.
  engine::Event<> CompletedEvent;
  // The path of this run, from the starting stack to the last one.
  StackList longestObjectStackUpControllers;
  // The starting stack of this run.
  ObjectStackUpController* objectStackUps = nullptr;
  // The lane of the starting stack; its column is always 0.
  int currentRowIndex = 0;
  // The board, taken afresh at the start of each run.
  Grid* grid = nullptr;
  // Consumptions started by this run's sharing-outs that have not finished, over all of them; each
  // sharing-out waits on its own ConsumeCount.
  int totalConsumeCount = 0;
  // Search state: the path being explored and the longest one found so far.
  StackList currentPath;
  StackList bestPath;
  Pool* m_pool = nullptr;

  // The run: search, jumps, consumption, then CompletedEvent and back to the pool. Started by the turn
  // controller on its own component; everything it starts runs on this one.
  engine::Routine StartSequence(ObjectStackUpController* objectStackUpToStartSequence, int currentRowIndex);
  bool IsPathLongISGreatherThanOne() const;
  // Every disk jumps along the path onto its last stack, which is then consumed.
  engine::Routine StartJumpingAndMoving(StackList objectStackUpControllers);

  // The longest path of top stacks of targetType from (startRow, startCol), the start first. Held stacks
  // other than the start are not entered.
  StackList FindLongestPath(tenstack::ItemType targetType, int startRow, int startCol);
  // One step of the plain depth-first enumeration of simple paths that defines FindLongestPath's answer:
  // neighbours in the order previous lane, nearer column, deeper column, next lane; only a strictly
  // longer path replaces bestPath. Exhaustive, so it is kept for checking the search, not for play.
  void ExplorePath(tenstack::ItemType targetType, int row, int col, Coordinates& visited);
  bool IsValidCoordinate(int row, int col) const;

  // Consumption (stack_slot_sequence_consumption.cpp).
  // Sends the stack's groups of ten off the board and checks what remains; a stack of fewer than ten is
  // left alone. A consumption started by a sharing-out counts itself off that sharing-out's count.
  engine::Routine ConsumeStackedObjectTenByTen(ObjectStackUpController* stack, ConsumeCount sharingOut = nullptr);
  // The fewer-than-ten disks left fly to the biggest stack of their colour elsewhere, or are shared out
  // among the eight surrounding cells when no other cell shows the colour.
  engine::Routine CheckTheRemaining(ObjectStackUpController* objectStackUpController);
  // Lifts the node 2 and pulses its scale; it stays raised. Takes two thirds of duration.
  engine::Routine AnimateObject(engine::Node* obj, float duration);

  // Whether a running chain sequence is working on the stack.
  static bool IsHeld(const ObjectStackUpController* stack);

  void SetPool(Pool* pool) { m_pool = pool; }
  // Goes back to its pool; without a pool it stays where it is.
  void ReleaseToPool();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct Hold {
    int id;
    const ObjectStackUpController* stack;
    // For a stack receiving a leftover that does not bring it to ten: the leftover, whose pile still
    // holds the disks it has not sent yet. Other leftovers may join such a stack; nothing else enters it.
    const ObjectStackUpController* joinableLeftover = nullptr;
  };
  struct Share {
    ObjectStackUpController* stack;
    int count;
  };

  int HoldStack(const ObjectStackUpController* stack, const ObjectStackUpController* joinableLeftover = nullptr);
  void DropHold(int id);
  void LetGo();
  // Off the cell, unparented and back to its pool, no longer held by this run.
  void ReturnStack(ObjectStackUpController* stack);
  // Takes the stack off its cell's pile; normally it is the top, but a stack thrown onto the cell
  // meanwhile stays where it is.
  static void TakeOffItsCell(ObjectStackUpController* stack);
  static MultiObjectController* CellOf(const ObjectStackUpController* stack);

  MultiObjectController* CellAt(int row, int col) const;
  ObjectStackUpController* TopStackAt(int row, int col) const;
  // A path may go on into (row, col).
  bool CanEnter(tenstack::ItemType targetType, int row, int col) const;
  // The start is taken whatever its colour; empty when its cell has no top stack.
  StackList SearchLongestPath(tenstack::ItemType targetType, int startRow, int startCol) const;
  engine::Routine JumpOnto(ObjectStackUpController* from, ObjectStackUpController* to);

  // Remaining check.
  // Every hold any run has on the stack.
  static std::vector<Hold> HoldsOn(const ObjectStackUpController* stack);
  // The stack's disks with those of the leftovers flying in to it that leave it short of ten.
  static int DisksComing(const ObjectStackUpController* stack);
  // The stack is free, or held only by leftovers flying in that leave it short of ten: one more leftover
  // may join them, landing after them. A stack that will reach ten is held for its consumption.
  static bool TakesALeftover(const ObjectStackUpController* stack);
  // Whether a leftover that went for the stack earlier than the hold `id` has still to land on it.
  static bool EarlierLeftoverFlying(const ObjectStackUpController* stack, int id);
  ObjectStackUpController* BiggestOtherStackOfColour(const MultiObjectController* cell, tenstack::ItemType colour,
                                                     bool* colourShown) const;
  bool AnyOtherCellHasAStack(const MultiObjectController* cell) const;
  std::vector<Share> NeighbourShares(const MultiObjectController* cell, int count) const;
  engine::Routine FocusOn(ObjectStackUpController* stack, int count);
  engine::Routine FlyRemainderTo(ObjectStackUpController* stack, ObjectStackUpController* target);
  engine::Routine ShareOut(ObjectStackUpController* stack, std::vector<Share> shares);

  std::vector<Hold> holds_;
  // Hold ids rise over every run, so that they tell which of two holds came first.
  static inline thread_local int lastHoldId_ = 0;
  // Every chain sequence out of its pool, so that a hold of any of them is seen by all.
  static inline thread_local std::vector<StackSlotSequenceController*> running_;
};

}  // namespace tenstack
