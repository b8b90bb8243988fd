#pragma once
// A stack: a column of disks of one colour, standing on a stack cell's pile of stacks. Its disks are
// the children of its node and sit in a pile whose top is the disk put on last.
#include <memory>

#include "core/enums.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/object_pool.hpp"
#include "engine/routine.hpp"
#include "stacks/pile.hpp"

namespace tenstack {

class MultiObjectController;

// The disks of a stack, as scene nodes. Shared so that a hand-over can pass a stack's own pile on
// while the receiving stack pops from it.
using DiskPile = Pile<engine::Node*>;

class ObjectStackUpController : public engine::Component {
 public:
  using Pool = engine::ObjectPool<ObjectStackUpController*>;

  std::shared_ptr<DiskPile> stackedDisks = std::make_shared<DiskPile>();
  // From one disk to the disk above it; set when the stack is built.
  engine::Vec3 stackedUpVector{0.0f, 0.0f, 0.0f};
  int value = 0;
  tenstack::ItemType ItemType = tenstack::ItemType::Red;
  bool IsInsertingItemsDone = false;
  // Groups of ten of this stack still on their way out.
  int isWaitingTenItemsCount = 0;
  Pool* m_pool = nullptr;

  // Writing recounts the disks of the stack cell the stack stands in.
  int Value() const { return value; }
  void Value(int count);

  // Whether an InsertItems into this stack is still running: its top disks may not have landed yet.
  bool IsReceivingDisks() const { return insertionsRunning_ > 0; }

  // The top disk, or the stack's own node while it holds none: where the next disk or stack goes.
  engine::Node* GetLatestItemPosition() const;
  engine::Node* GetTopObject() const;

  // Hand-overs. GetItems passes on the stack's own pile (the disks stay children of this stack until
  // the receiver adopts them); the other two detach the disks and pass a new pile whose top is the
  // former top disk.
  std::shared_ptr<DiskPile> GetItems();
  // None when the stack is empty; stops early if the stack runs out.
  std::shared_ptr<DiskPile> GetItemFromStack(int n);
  std::shared_ptr<DiskPile> GetItemsReversedAsNewStack();

  // Builds a stack of prevCount new disks, rising one after another; a ground-level stack starts half a
  // disk step above its node, any other a full step.
  engine::Routine InitalizeStackedItems(int prevCount, tenstack::ItemType itemType, float speedUp, bool isGroundLevel);
  // Gives every disk back to its pool; the pile keeps its entries until the stack is handed out anew.
  engine::Routine ClearStack();
  // Gives every disk back to its pool at once and empties the pile.
  void ReturnDisks();
  // Sinks surplus disks into the disk below and back to the pool, or raises new ones, until the stack
  // holds count.
  engine::Routine SetStackedItemValue(int count, float speedDown, float speedUp);
  // Puts one given disk on top.
  engine::Routine IncreaseItem(engine::Node* insertedDisk, float speedSharing);

  // Transfers (object_stack_up_controller_transfers.cpp).
  // The disks of insertedItems jump onto this stack, one per frame, each delayTime later than the one
  // before; the pile's top lands lowest. Ends once every disk has landed and been adopted. A missing pile
  // counts as empty. The cell's count hides while the disks land and then shows on the new top.
  engine::Routine InsertItems(std::shared_ptr<DiskPile> insertedItems, float duration, bool IsNeedScale,
                              float delayTime);
  // Sends every full group of ten off the board, one group every groupsWaitingDuration seconds, and ends
  // when the last group has finished; fewer than ten disks stay.
  engine::Routine RemoveTenByTenAndMoveToGoal(float speedItemsToGoal, float scaleRatio, float scaleDuration,
                                              float groupsWaitingDuration, bool isItemTypeInTheGoals);
  // One group: flies flattened to its open goal tile with a trail, or bursts and shrinks where it stands.
  engine::Routine RemoveTenItemsAndMoveToTheGoal(int remainingValue, float speedItemsToGoal, float scaleRatio,
                                                 float scaleDuration, bool isItemTypeInTheGoals);
  // Moves the whole stack to a point, shrinking it, then clears it.
  engine::Routine ConsumeAllStack(engine::Vec3 targetTransformPosition, float speedItemsToGoal, float scaleRatio,
                                  float scaleDuration);

  void SetPool(Pool* pool) { m_pool = pool; }
  // Gives the stack back to its pool; without a pool it stays where it is.
  void ReleaseToPool();

 private:
  // Counts one running InsertItems for as long as it lives, also when it is stopped.
  class InsertionRunning {
   public:
    explicit InsertionRunning(int& running) : running_(running) { ++running_; }
    InsertionRunning(const InsertionRunning&) = delete;
    InsertionRunning& operator=(const InsertionRunning&) = delete;
    ~InsertionRunning() { --running_; }

   private:
    int& running_;
  };

  MultiObjectController* ParentCell() const;
  void HideParentText() const;
  // Shows the cell's count on this stack, when it is the cell's top.
  void ShowCountIfOnTop() const;
  // Where the next disk starts from: the top disk, or the stack's node while it holds none.
  engine::Vec3 TopPosition() const;
  // A disk from the pool, coloured and valued, standing at the stack's node as its child.
  engine::Node* TakeDisk(tenstack::ItemType itemType, int count);
  // Detaches a disk that leaves the board and gives it back to its pool.
  static void ReturnDisk(engine::Node* disk);
  // The top disk carries the count of its stack; an empty stack has none to set.
  void SetTopDiskValue(int count) const;
  engine::RoutineHandle StartMoveAtSpeed(engine::Node* disk, engine::Vec3 start, engine::Vec3 end, float speed);

  int insertionsRunning_ = 0;
};

}  // namespace tenstack
