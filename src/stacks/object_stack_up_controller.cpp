/*
 * Moves disks in and out of one stack and keeps its value, stored apart from the pile of disks,
 * and the parent cell's label in step. InitalizeStackedItems comes first: it makes a fresh pile
 * and sets the step by which later growing and shrinking move disks. Methods that add or remove
 * disks of a built stack hide the label before they start; ShowCountIfOnTop brings it back. Disks
 * come from the pool through TakeDisk, and go back through ReturnDisk or are handed to the caller.
 */
#include "stacks/object_stack_up_controller.hpp"

#include <cstdlib>

#include "board/object_pooling.hpp"
#include "core/global_variables.hpp"
#include "movement/movement_manager.hpp"
#include "stacks/base_object_controller.hpp"
#include "stacks/multi_object_controller.hpp"

namespace tenstack {

// Reports to the cell so that the current cell's total follows; without a parent cell the number
// is just stored.
void ObjectStackUpController::Value(int count) {
  value = count;
  if (MultiObjectController* cell = ParentCell()) cell->UpdateTotalCircleCount();
}

engine::Node* ObjectStackUpController::GetLatestItemPosition() const {
  return stackedDisks->Empty() ? transform() : stackedDisks->Peek();
}

engine::Node* ObjectStackUpController::GetTopObject() const { return GetLatestItemPosition(); }

// Hands out the stack's own pile, not a copy: both sides see the same disks until
// InitalizeStackedItems makes a new one.
std::shared_ptr<DiskPile> ObjectStackUpController::GetItems() {
  HideParentText();
  Value(0);
  return stackedDisks;
}

// Gives at most n disks in their old order. From disks 1 to 5, bottom first, n = 3 pops 5, 4, 3
// and the second pass pushes 3, 4, 5, so 5 is on top again. An empty stack gives null.
std::shared_ptr<DiskPile> ObjectStackUpController::GetItemFromStack(int n) {
  HideParentText();
  if (stackedDisks->Empty()) return nullptr;
  DiskPile taken;
  for (int i = 0; i < n && !stackedDisks->Empty(); ++i) {
    Value(Value() - 1);
    engine::Node* disk = stackedDisks->Pop();
    disk->SetParent(nullptr, true);
    taken.Push(disk);
  }
  auto handedOver = std::make_shared<DiskPile>();
  while (!taken.Empty()) handedOver->Push(taken.Pop());
  return handedOver;
}

// The two transfers cancel out: disks 1, 2, 3 become 3, 2, 1 and then 1, 2, 3, so the order is
// unchanged. Unlike GetItems, this empties the stack's own pile and detaches the disks.
std::shared_ptr<DiskPile> ObjectStackUpController::GetItemsReversedAsNewStack() {
  HideParentText();
  for (engine::Node* disk : *stackedDisks) disk->SetParent(nullptr, true);
  DiskPile reversed;
  while (!stackedDisks->Empty()) reversed.Push(stackedDisks->Pop());
  auto handedOver = std::make_shared<DiskPile>();
  while (!reversed.Empty()) handedOver->Push(reversed.Pop());
  Value(0);
  return handedOver;
}

engine::Routine ObjectStackUpController::InitalizeStackedItems(int prevCount, tenstack::ItemType itemType,
                                                               float speedUp, bool isGroundLevel) {
  stackedUpVector = {0.0f, GlobalVariables::ObjectHeight, 0.0f};
  Value(prevCount);
  ItemType = itemType;
  stackedDisks = std::make_shared<DiskPile>();
  const engine::Vec3 halfStep{0.0f, GlobalVariables::ObjectHeight * 0.5f, 0.0f};
  for (int i = 0; i < prevCount; ++i) {
    engine::Node* disk = TakeDisk(itemType, prevCount);
    if (!disk) break;
    // Read before the push, or the new disk would be its own base.
    const engine::Vec3 start = TopPosition();
    // On the ground an ObjectHeight of 0.2 puts disks at 0.1, 0.3 and 0.5 above the cell; a stack
    // on top starts at 0.5, so its first disk needs the full step, to 0.7.
    const engine::Vec3 end = start + ((isGroundLevel && i == 0) ? halfStep : stackedUpVector);
    stackedDisks->Push(disk);
    co_await StartMoveAtSpeed(disk, start, end, speedUp);
  }
  co_await engine::NextFrame{};
}

engine::Routine ObjectStackUpController::ClearStack() {
  HideParentText();
  for (engine::Node* disk : *stackedDisks) ReturnDisk(disk);
  Value(0);
  co_await engine::NextFrame{};
}

engine::Routine ObjectStackUpController::SetStackedItemValue(int count, float speedDown, float speedUp) {
  HideParentText();
  // Measured against Value, which this routine rewrites only at its end: from 7 to 4 removes three
  // disks, from 7 to 9 adds two.
  const int diff = std::abs(count - Value());
  if (count < Value()) {
    for (int i = 0; i < diff; ++i) {
      if (stackedDisks->Empty()) continue;
      engine::Node* disk = stackedDisks->Pop();
      const engine::Vec3 from = disk->position();
      co_await StartMoveAtSpeed(disk, from, from - stackedUpVector, speedDown);
      ReturnDisk(disk);
    }
  } else {
    for (int i = 0; i < diff; ++i) {
      engine::Node* disk = TakeDisk(ItemType, count);
      if (!disk) break;
      const engine::Vec3 start = TopPosition();
      stackedDisks->Push(disk);
      co_await StartMoveAtSpeed(disk, start, start + stackedUpVector, speedUp);
    }
  }
  SetTopDiskValue(count);
  Value(count);
  co_await engine::NextFrame{};
}

engine::Routine ObjectStackUpController::IncreaseItem(engine::Node* insertedDisk, float speedSharing) {
  HideParentText();
  const engine::Vec3 base = TopPosition();
  stackedDisks->Push(insertedDisk);
  // Counted before the flight, so the current cell's total includes the disk at once.
  Value(stackedDisks->Count());
  co_await StartMoveAtSpeed(insertedDisk, insertedDisk->position(), base + stackedUpVector, speedSharing);
  SetTopDiskValue(stackedDisks->Count());
  insertedDisk->SetParent(transform(), true);
}

void ObjectStackUpController::ReturnDisks() {
  HideParentText();
  while (!stackedDisks->Empty()) ReturnDisk(stackedDisks->Pop());
  Value(0);
}

void ObjectStackUpController::ReleaseToPool() {
  if (m_pool != nullptr) m_pool->Release(this);
}

MultiObjectController* ObjectStackUpController::ParentCell() const {
  engine::Node* parent = transform()->parent();
  return parent ? parent->GetComponent<MultiObjectController>() : nullptr;
}

void ObjectStackUpController::ShowCountIfOnTop() const {
  MultiObjectController* cell = ParentCell();
  if (cell && cell->GetTopFromObjectStackUpControllerStack() == this) cell->ShowText();
}

void ObjectStackUpController::HideParentText() const {
  if (MultiObjectController* cell = ParentCell()) cell->HideeText();
}

engine::Vec3 ObjectStackUpController::TopPosition() const { return GetLatestItemPosition()->position(); }

// Returns null when there is no pool or no disk. The caller must push the disk and move it up from
// the stack's own position.
engine::Node* ObjectStackUpController::TakeDisk(tenstack::ItemType itemType, int count) {
  ObjectPooling* pools = engine::Required(ObjectPooling::instance, "ObjectPooling");
  BaseObjectController* controller = pools ? pools->GetDisk() : nullptr;
  if (!controller) return nullptr;
  controller->SetItemType(itemType);
  controller->SetValue(count);
  engine::Node* disk = controller->transform();
  disk->SetPosition(transform()->position());
  disk->SetParent(transform(), true);
  return disk;
}

void ObjectStackUpController::ReturnDisk(engine::Node* disk) {
  disk->SetParent(nullptr, true);
  if (auto* controller = disk->GetComponent<BaseObjectController>()) controller->ReleaseToPool();
}

void ObjectStackUpController::SetTopDiskValue(int count) const {
  if (!stackedDisks->Empty()) stackedDisks->Peek()->GetComponent<BaseObjectController>()->SetValue(count);
}

// Without a MovementManager no move is started and the disk stays where it is.
engine::RoutineHandle ObjectStackUpController::StartMoveAtSpeed(engine::Node* disk, engine::Vec3 start,
                                                               engine::Vec3 end, float speed) {
  IObjectMovement* movement = engine::Required(MovementManager::instance, "MovementManager");
  if (!movement) return {};
  return StartRoutine(movement->MoveObjectSpeed(disk, start, end, speed));
}

}  // namespace tenstack
