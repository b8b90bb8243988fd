// The last steps of a chain sequence: groups of ten leave the stack where the chain's disks gathered, and
// the remainder flies to the biggest stack of its colour or is shared out among the surrounding cells.
#include <array>
#include <string>

#include "board/grid.hpp"
#include "board/grid_extensions.hpp"
#include "core/global_variables.hpp"
#include "core/speed_manager.hpp"
#include "engine/tween.hpp"
#include "play/stack_slot_sequence_controller.hpp"
#include "stacks/multi_object_controller.hpp"
#include "stacks/object_stack_up_controller.hpp"
#include "stacks/sphere_object_controller.hpp"
#include "core/level_numbers.hpp"

namespace tenstack {

namespace {
// The eight surrounding cells, as (lane offset, column offset), in the order they receive.
constexpr std::array<std::pair<int, int>, 8> kSurroundingCells{
    {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}}};

bool HasAGroup(const ObjectStackUpController& stack) {
  return stack.stackedDisks->Count() >= GlobalVariables::MajorGameValue;
}

bool IsGoalColour(ItemType colour) {
  return LevelNumbers::Current().goals.IsGoalColour(colour);
}

SphereObjectController* TopDisk(const ObjectStackUpController& stack) {
  return stack.GetTopObject()->GetComponent<SphereObjectController>();
}
}  // namespace

engine::Routine StackSlotSequenceController::ConsumeStackedObjectTenByTen(ObjectStackUpController* stack,
                                                                          ConsumeCount sharingOut) {
  const int hold = HoldStack(stack);
  if (HasAGroup(*stack)) {
    const SpeedManager& speed = *SpeedManager::Instance;  // checked where the chain began (StartSequence)
    // The scale ratio doubles as the scale duration.
    co_await stack->RemoveTenByTenAndMoveToGoal(speed.SpeedItemsToGoal, speed.ScaleRatio, speed.ScaleRatio,
                                                speed.WaitingDurationBetweenTenItemGroups,
                                                IsGoalColour(stack->ItemType));
    co_await CheckTheRemaining(stack);
  }
  DropHold(hold);
  // Counted off whichever way it went, so that its sharing-out cannot wait for ever.
  if (sharingOut) {
    --*sharingOut;
    --totalConsumeCount;
  }
  co_await engine::NextFrame{};
}

engine::Routine StackSlotSequenceController::CheckTheRemaining(ObjectStackUpController* objectStackUpController) {
  ObjectStackUpController* stack = objectStackUpController;
  const MultiObjectController* cell = CellOf(stack);
  const int count = stack->stackedDisks->Count();
  bool colourShown = false;
  if (count < 1) {
    TakeOffItsCell(stack);
    ReturnStack(stack);
  } else if (ObjectStackUpController* target = BiggestOtherStackOfColour(cell, stack->ItemType, &colourShown)) {
    co_await FlyRemainderTo(stack, target);
  } else if (!colourShown && AnyOtherCellHasAStack(cell)) {
    // With no neighbour holding a stack the disks stay where they are.
    std::vector<Share> shares = NeighbourShares(cell, count);
    if (!shares.empty()) co_await ShareOut(stack, std::move(shares));
  }
  // A colour shown only by stacks another routine is working on keeps its disks here too.
  co_await engine::NextFrame{};
}

int StackSlotSequenceController::DisksComing(const ObjectStackUpController* stack) {
  int count = stack->stackedDisks->Count();
  for (const Hold& hold : HoldsOn(stack))
    if (hold.joinableLeftover != nullptr) count += hold.joinableLeftover->stackedDisks->Count();
  return count;
}

bool StackSlotSequenceController::TakesALeftover(const ObjectStackUpController* stack) {
  const std::vector<Hold> holds = HoldsOn(stack);
  if (holds.empty()) return true;
  for (const Hold& hold : holds)
    if (hold.joinableLeftover == nullptr) return false;
  return DisksComing(stack) < GlobalVariables::MajorGameValue;
}

bool StackSlotSequenceController::EarlierLeftoverFlying(const ObjectStackUpController* stack, int id) {
  for (const Hold& hold : HoldsOn(stack))
    if (hold.id < id && hold.joinableLeftover != nullptr) return true;
  return false;
}

engine::Routine StackSlotSequenceController::FlyRemainderTo(ObjectStackUpController* stack,
                                                            ObjectStackUpController* target) {
  // Only a target this leftover brings to ten needs keeping whole for its consumption; short of ten,
  // later leftovers of the colour may come to it as well.
  const bool reachesTen = DisksComing(target) + stack->stackedDisks->Count() >= GlobalVariables::MajorGameValue;
  const int hold = HoldStack(target, reachesTen ? nullptr : stack);
  TakeOffItsCell(stack);
  co_await FocusOn(stack, stack->stackedDisks->Count());
  // Leftovers land one after another, each on the disks of the one before.
  while (EarlierLeftoverFlying(target, hold)) co_await engine::NextFrame{};
  co_await target->InsertItems(stack->GetItems(), SpeedManager::Instance->JumpDuration, false, 0.05f);
  // The hold of a leftover short of ten names it, and it is about to go back to its pool.
  if (!reachesTen) DropHold(hold);
  ReturnStack(stack);
  if (HasAGroup(*target)) co_await ConsumeStackedObjectTenByTen(target);
  if (reachesTen) DropHold(hold);
}

engine::Routine StackSlotSequenceController::ShareOut(ObjectStackUpController* stack, std::vector<Share> shares) {
  std::vector<int> holds;
  for (const Share& share : shares) holds.push_back(HoldStack(share.stack));
  co_await FocusOn(stack, stack->stackedDisks->Count());
  // Every neighbour receives at once; the disks take the colour of the stack they land on.
  for (const Share& share : shares) {
    std::shared_ptr<DiskPile> disks = stack->GetItemFromStack(share.count);
    if (!disks) continue;
    for (engine::Node* disk : *disks) disk->GetComponent<BaseObjectController>()->SetItemType(share.stack->ItemType);
    StartRoutine(share.stack->InsertItems(disks, SpeedManager::Instance->JumpDuration, false, 0.05f));
  }
  for (const Share& share : shares)
    while (!share.stack->IsInsertingItemsDone) co_await engine::NextFrame{};
  TakeOffItsCell(stack);
  ReturnStack(stack);

  // Nested sharing-outs keep counts of their own.
  ConsumeCount consumptions = std::make_shared<int>(0);
  for (const Share& share : shares) {
    if (!HasAGroup(*share.stack)) continue;
    ++*consumptions;
    ++totalConsumeCount;
    StartRoutine(ConsumeStackedObjectTenByTen(share.stack, consumptions));
  }
  // The consumptions just started hold their stacks themselves.
  for (const int hold : holds) DropHold(hold);
  while (*consumptions > 0) co_await engine::NextFrame{};
}

engine::Routine StackSlotSequenceController::FocusOn(ObjectStackUpController* stack, int count) {
  SphereObjectController* top = TopDisk(*stack);
  std::string text("+");
  text += std::to_string(count);
  top->ShowText(text);
  co_await AnimateObject(stack->transform(), SpeedManager::Instance->RemainingFocusDuration);
  top->HideText();
}

engine::Routine StackSlotSequenceController::AnimateObject(engine::Node* obj, float duration) {
  const engine::Sequence focus =
      engine::Tweens::NewSequence()
          .Append(engine::Tweens::MoveLocalY(obj, obj->localPosition().y + 2.0f, duration / 3.0f)
                      .SetEase(engine::Ease::OutQuad))
          .Append(engine::Tweens::Scale(obj, {1.5f, 1.5f, 1.5f}, duration / 6.0f).SetEase(engine::Ease::OutQuad))
          .Append(engine::Tweens::Scale(obj, {1.0f, 1.0f, 1.0f}, duration / 6.0f).SetEase(engine::Ease::InQuad));
  co_await focus;
}

ObjectStackUpController* StackSlotSequenceController::BiggestOtherStackOfColour(const MultiObjectController* cell,
                                                                                tenstack::ItemType colour,
                                                                                bool* colourShown) const {
  ObjectStackUpController* biggest = nullptr;
  if (!grid) return biggest;
  for (const MultiObjectController* other : GridExtensions::GetElements<MultiObjectController>(*grid)) {
    ObjectStackUpController* top = other ? other->GetTopFromObjectStackUpControllerStack() : nullptr;
    if (other == cell || !top || top->ItemType != colour) continue;
    *colourShown = true;
    if (!TakesALeftover(top)) continue;
    // Equal counts keep the first in the grid's order.
    if (!biggest || top->stackedDisks->Count() > biggest->stackedDisks->Count()) biggest = top;
  }
  return biggest;
}

bool StackSlotSequenceController::AnyOtherCellHasAStack(const MultiObjectController* cell) const {
  if (!grid) return false;
  for (const MultiObjectController* other : GridExtensions::GetElements<MultiObjectController>(*grid))
    if (other && other != cell && other->GetTopFromObjectStackUpControllerStack()) return true;
  return false;
}

std::vector<StackSlotSequenceController::Share> StackSlotSequenceController::NeighbourShares(
    const MultiObjectController* cell, int count) const {
  std::vector<Share> shares;
  if (!cell) return shares;
  for (const auto& [rowStep, colStep] : kSurroundingCells) {
    const int row = cell->RowIndex() + rowStep;
    const int col = cell->ColumnIndex() + colStep;
    ObjectStackUpController* top = IsValidCoordinate(row, col) ? TopStackAt(row, col) : nullptr;
    // A stack another routine is working on is passed over like an empty cell.
    if (top && !IsHeld(top)) shares.push_back({top, 0});
  }
  if (shares.empty()) return shares;
  const int each = count / static_cast<int>(shares.size());
  const int extra = count % static_cast<int>(shares.size());
  for (int i = 0; i < static_cast<int>(shares.size()); ++i) shares[static_cast<std::size_t>(i)].count = each + (i < extra ? 1 : 0);
  std::erase_if(shares, [](const Share& share) { return share.count == 0; });
  return shares;
}

}  // namespace tenstack
