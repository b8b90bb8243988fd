// The routines that take disks in from another stack and send disks away in groups of ten.
#include <vector>

#include "core/feedback.hpp"
#include "core/global_variables.hpp"
#include "core/speed_manager.hpp"
#include "effects/vfx_controller.hpp"
#include "engine/time.hpp"
#include "movement/movement_manager.hpp"
#include "stacks/object_stack_up_controller.hpp"
#include "stacks/sphere_object_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

namespace {
// Disks set off one per 1/60 s of game time: one a frame at the time scale of 1, and as many a frame as the
// scale makes, so a faster turn keeps the same order of landings.
constexpr double kDisksPerGameSecond = 60.0;
// The frame clock adds up float steps; this keeps a whole step's worth from reading as a little less.
constexpr double kClockTolerance = 1e-4;

int DisksDueSince(double start) {
  return 1 + static_cast<int>((engine::Time::time() - start) * kDisksPerGameSecond + kClockTolerance);
}

// One disk's jump onto a stack: the disk has landed when its jump ends.
engine::Routine JumpOn(IObjectMovement* movement, SphereObjectController* disk, engine::Vec3 target, float duration,
                       float delay) {
  engine::Node* node = disk->transform();
  co_await movement->Jump(node, node->position(), target, duration, delay);
  disk->isMovingDone = true;
}

bool AllLanded(const std::vector<SphereObjectController*>& disks) {
  for (const SphereObjectController* disk : disks)
    if (!disk->isMovingDone) return false;
  return true;
}

// A group shrinks away where it stands when nobody is collecting its colour any more.
void BurstInPlace(ObjectStackUpController& stack, IObjectMovement& movement, engine::Node* carrier, float scaleDuration) {
  // The effects are optional: a scene without them still plays.
  if (VFXController::instance) VFXController::instance->ShowExplosion(carrier->position(), stack.ItemType);
  stack.StartRoutine(movement.ScaleObject(carrier, {0.0f, 0.0f, 0.0f}, scaleDuration));
}

// The group is counted as on its way at once; its tile shows it when the trail arrives.
engine::Vec3 SendTowardsGoal(ObjectStackUpController& stack, UIController& goals, engine::Node* carrier) {
  const engine::Vec3 scale = carrier->localScale();
  carrier->SetLocalScale({scale.x, 0.3f, scale.z});
  carrier->GetComponent<SphereObjectController>()->ShowGoalText();
  const int colour = static_cast<int>(stack.ItemType);
  goals.UpdateInvisibleGoalHandlers(colour);
  const engine::Vec3 goal = goals.GetGoalUIPosition(colour);
  if (VFXController::instance) {  // optional, as above
    goals.GroupSetOff();
    VFXController::instance->ShowTrail(carrier->position(), stack.ItemType);
  }
  return goal;
}
}  // namespace

engine::Routine ObjectStackUpController::InsertItems(std::shared_ptr<DiskPile> insertedItems, float duration,
                                                     bool IsNeedScale, float delayTime) {
  const InsertionRunning running(insertionsRunning_);
  IsInsertingItemsDone = false;
  // The cell's count stood on the old top, where the disks now land: it would show inside the growing
  // stack. It comes back on the new top once they have landed.
  HideParentText();
  const float divisor = IsNeedScale ? GlobalVariables::ObjectHeightDivededValue : 1.0f;
  const engine::Vec3 step = stackedUpVector / divisor;
  std::vector<SphereObjectController*> taken;
  engine::Vec3 target = TopPosition() + step;
  float delay = 0.0f;
  const double start = engine::Time::time();
  int started = 0;
  IObjectMovement* movement = engine::Required(MovementManager::instance, "MovementManager");
  while (movement && insertedItems && !insertedItems->Empty()) {
    if (started == DisksDueSince(start)) {
      co_await engine::NextFrame{};
      continue;
    }
    ++started;
    engine::Node* disk = insertedItems->Pop();
    stackedDisks->Push(disk);
    Value(stackedDisks->Count());
    auto* sphere = disk->GetComponent<SphereObjectController>();
    taken.push_back(sphere);
    sphere->isMovingDone = false;
    StartRoutine(JumpOn(movement, sphere, target, duration, delay));
    target = target + step;
    delay += delayTime;
    sphere->SetValue(stackedDisks->Count());
  }
  if (!taken.empty()) co_await engine::NextFrame{};
  while (!AllLanded(taken)) co_await engine::NextFrame{};
  for (SphereObjectController* disk : taken) disk->transform()->SetParent(transform(), true);
  ShowCountIfOnTop();
  IsInsertingItemsDone = true;
}

engine::Routine ObjectStackUpController::RemoveTenByTenAndMoveToGoal(float speedItemsToGoal, float scaleRatio,
                                                                     float scaleDuration, float groupsWaitingDuration,
                                                                     bool isItemTypeInTheGoals) {
  HideParentText();
  const int count = stackedDisks->Count();
  const int groups = count / GlobalVariables::MajorGameValue;
  isWaitingTenItemsCount = groups;
  for (int k = 1; k <= groups; ++k) {
    StartRoutine(RemoveTenItemsAndMoveToTheGoal(count - k * GlobalVariables::MajorGameValue, speedItemsToGoal,
                                                scaleRatio, scaleDuration, isItemTypeInTheGoals));
    co_await engine::WaitSeconds{groupsWaitingDuration};
  }
  while (isWaitingTenItemsCount > 0) co_await engine::NextFrame{};
}

engine::Routine ObjectStackUpController::RemoveTenItemsAndMoveToTheGoal(int remainingValue, float /*speedItemsToGoal*/,
                                                                        float /*scaleRatio*/, float scaleDuration,
                                                                        bool isItemTypeInTheGoals) {
  HideParentText();
  UIController* goals = engine::Required(UIController::instance, "UIController");
  IObjectMovement* movement = engine::Required(MovementManager::instance, "MovementManager");
  const SpeedManager* speed = engine::Required(SpeedManager::Instance, "SpeedManager");
  // Disks taken off between two groups leave too few for this one: it is dropped rather than popping an
  // empty pile or counting a short group for a goal.
  if (!goals || !movement || !speed || stackedDisks->Count() < GlobalVariables::MajorGameValue) {
    --isWaitingTenItemsCount;
    co_return;
  }
  std::vector<engine::Node*> group;
  for (int i = 0; i < GlobalVariables::MajorGameValue; ++i) {
    engine::Node* disk = stackedDisks->Pop();
    disk->SetParent(nullptr, true);
    group.push_back(disk);
  }
  // The lowest disk carries the other nine, so the group moves and shrinks as one body.
  engine::Node* carrier = group.back();
  carrier->SetLocalRotation(engine::Quat(1, 0, 0, 0));
  for (engine::Node* disk : group)
    if (disk != carrier) disk->SetParent(carrier, true);
  SetTopDiskValue(remainingValue);
  if (UIController::instance) ++UIController::instance->groupsOfTenSent;
  feedback::Play(Cue::GroupOfTen);
  feedback::Buzz();

  const bool flies = isItemTypeInTheGoals && !goals->IsCompletedGoal(static_cast<int>(ItemType));
  engine::Vec3 endPoint = carrier->position();
  if (flies)
    endPoint = SendTowardsGoal(*this, *goals, carrier);
  else
    BurstInPlace(*this, *movement, carrier, scaleDuration);
  co_await StartRoutine(movement->MoveObjectToGoal(carrier, carrier->position(), endPoint, speed->MovingGoalsDuration));
  for (engine::Node* disk : group) ReturnDisk(disk);
  Value(remainingValue);
  --isWaitingTenItemsCount;
}

engine::Routine ObjectStackUpController::ConsumeAllStack(engine::Vec3 targetTransformPosition, float speedItemsToGoal,
                                                         float scaleRatio, float scaleDuration) {
  HideParentText();
  IObjectMovement* movement = engine::Required(MovementManager::instance, "MovementManager");
  if (!movement) co_return;
  StartRoutine(movement->ScaleObject(transform(), transform()->localScale() * scaleRatio, scaleDuration));
  co_await StartRoutine(
      movement->MoveObjectSpeed(transform(), transform()->position(), targetTransformPosition, speedItemsToGoal));
  StartRoutine(ClearStack());
}

}  // namespace tenstack
