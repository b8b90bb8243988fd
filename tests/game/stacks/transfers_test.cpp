// Disks jumping from stack to stack, and stacks taken apart in groups of ten that fly to their goal tile or
// burst where they stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/global_variables.hpp"
#include "core/speed_manager.hpp"
#include "effects/vfx_controller.hpp"
#include "game/play/chain_test_support.hpp"

namespace tenstack {
namespace {

using testing_support::ChainBoard;

constexpr float kTolerance = 1e-4f;

// Heights are taken from the stack's own node, so they do not depend on where the cell stands. The
// pile runs top first, hence the insertion at the front.
std::vector<float> HeightsAboveNodeBottomFirst(const ObjectStackUpController& stack) {
  std::vector<float> heights;
  for (const engine::Node* disk : *stack.stackedDisks)
    heights.insert(heights.begin(), disk->position().y - stack.transform()->position().y);
  return heights;
}

// A failed size check returns from this helper, so the loop cannot read past the shorter list. The
// calling test still goes on.
void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], kTolerance) << "disk " << i;
}

// A board of two cells that matter: the giver at (0, 0) and the receiver at (1, 0).
struct InsertCase {
  std::string name;
  // Scaled disks are laid half a step apart, 0.11 instead of 0.22.
  bool scaled;
  std::vector<float> heights;
};

TEST(InsertItems, LaysThreeDisksOnAnEmptyBuiltStackAFullOrHalfStepApartTheGiversTopLowest) {
  const std::vector<InsertCase> cases{{"unscaled", false, {0.22f, 0.44f, 0.66f}},
                                      {"scaled", true, {0.11f, 0.22f, 0.33f}}};
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChainBoard board(2, 3);
    // Each string is a row and each entry a cell: a colour letter with a disk count, or a dash for
    // a cell without a stack. R0 is not the same as a dash, as it gives a stack with no disks,
    // which the receiver has to be here.
    board.Lay({"R3 - -", "R0 - -"});
    ObjectStackUpController* giver = board.Top(0, 0);
    ObjectStackUpController* receiver = board.Top(1, 0);
    ASSERT_TRUE(receiver->stackedDisks->Empty());
    const engine::Node* giversTop = giver->stackedDisks->Peek();

    // The three disks come in a pile of their own and have no parent while they jump.
    std::shared_ptr<DiskPile> disks = giver->GetItemFromStack(3);
    ASSERT_GE(board.RunToEnd(receiver->StartRoutine(
                  receiver->InsertItems(disks, SpeedManager::Instance->JumpDuration, c.scaled, 0.05f))),
              0);

    EXPECT_TRUE(receiver->IsInsertingItemsDone);
    EXPECT_EQ(receiver->Value(), 3);
    ExpectNear(HeightsAboveNodeBottomFirst(*receiver), c.heights);
    for (const engine::Node* disk : *receiver->stackedDisks) {
      EXPECT_EQ(disk->parent(), receiver->transform());
      EXPECT_NEAR(disk->position().x, receiver->transform()->position().x, kTolerance);
      EXPECT_NEAR(disk->position().z, receiver->transform()->position().z, kTolerance);
    }
    // The pile is laid on in reverse: what was on top of the giver lands at the bottom.
    std::vector<const engine::Node*> topFirst(receiver->stackedDisks->begin(), receiver->stackedDisks->end());
    EXPECT_EQ(topFirst.back(), giversTop);
    // The argument is the number of groups of ten that have left the board; a plain transfer
    // removes none.
    board.ExpectSettledWith(0);
  }
}

// The receiver ends with 2 + 6 = 8 disks. Its old top stands at 0.33, so the first to land goes to
// 0.55 and the last to 0.11 + 7 * 0.22 = 1.65, in line with a stack built with eight.
TEST(InsertItems, EndsOnlyOnceTheSlowestDiskHasLandedAndOnlyThenAdoptsTheDisks) {
  ChainBoard board(2, 3);
  board.Lay({"R6 - -", "R2 - -"});
  ObjectStackUpController* giver = board.Top(0, 0);
  ObjectStackUpController* receiver = board.Top(1, 0);
  // Gathered before the insertion, because the giver's pile is the one passed in and is empty at
  // the end.
  std::vector<SphereObjectController*> moving;
  for (engine::Node* disk : *giver->stackedDisks) moving.push_back(disk->GetComponent<SphereObjectController>());

  // GetItems passes the giver's own pile: its disks stay the giver's children until they are adopted.
  const engine::RoutineHandle insertion = receiver->StartRoutine(
      receiver->InsertItems(giver->GetItems(), SpeedManager::Instance->JumpDuration, false, 0.05f));
  bool sawSomeButNotAllLanded = false;
  int frames = 0;
  // The frame limit turns a routine that does not end into a failed assertion below instead of a
  // test that hangs.
  while (insertion.IsRunning() && frames++ < 600) {
    EXPECT_FALSE(receiver->IsInsertingItemsDone);
    int landed = 0;
    for (const SphereObjectController* disk : moving) {
      EXPECT_EQ(disk->transform()->parent(), giver->transform());
      landed += disk->isMovingDone ? 1 : 0;
    }
    sawSomeButNotAllLanded = sawSomeButNotAllLanded || (landed > 0 && landed < 6);
    // The result is the number of groups on their way out, which stays 0 as no group is being
    // removed. The call also checks on each frame that no disk has gone missing.
    EXPECT_EQ(board.ExpectDisksAccountedFor(), 0);
    board.Step();
  }
  ASSERT_FALSE(insertion.IsRunning());
  EXPECT_TRUE(sawSomeButNotAllLanded) << "the jumps are staggered, so the routine has to wait for the last one";
  EXPECT_TRUE(receiver->IsInsertingItemsDone);
  for (const SphereObjectController* disk : moving) {
    EXPECT_TRUE(disk->isMovingDone);
    EXPECT_EQ(disk->transform()->parent(), receiver->transform());
  }
  EXPECT_EQ(receiver->Value(), 8);
  EXPECT_TRUE(giver->stackedDisks->Empty());
  // GetItems had already set this to 0 at the hand-over; the pile empties only as the receiver
  // takes the disks.
  EXPECT_EQ(giver->Value(), 0);
  ExpectNear(HeightsAboveNodeBottomFirst(*receiver), {0.11f, 0.33f, 0.55f, 0.77f, 0.99f, 1.21f, 1.43f, 1.65f});
}

// The receiving cell's count stood on its old top, where the disks land: it hides while they land, then
// shows the new count on the new top.
TEST(InsertItems, TheReceivingCellsCountHidesWhileTheDisksLandThenShowsTheNewCountOnTheNewTop) {
  ChainBoard board(2, 3);
  board.Lay({"R6 - -", "R2 - -"});
  ObjectStackUpController* giver = board.Top(0, 0);
  ObjectStackUpController* receiver = board.Top(1, 0);
  const engine::Node* label = board.Cell(1, 0)->stackedCountLabel->node();
  // The label has to be showing first, or the check that it hides would pass without any hiding.
  board.Cell(1, 0)->ShowText();
  ASSERT_TRUE(label->activeSelf());
  const engine::RoutineHandle insertion = receiver->StartRoutine(
      receiver->InsertItems(giver->GetItems(), SpeedManager::Instance->JumpDuration, false, 0.05f));
  int frames = 0;
  // The first check runs before any step, so the label has to be gone as soon as the insertion
  // starts, not a frame later.
  while (insertion.IsRunning() && frames++ < 600) {
    EXPECT_FALSE(label->activeSelf()) << "frame " << frames;
    board.Step();
  }
  ASSERT_FALSE(insertion.IsRunning());
  EXPECT_TRUE(label->activeSelf());
  EXPECT_EQ(board.Cell(1, 0)->stackedCountLabel->text(), "8");
  EXPECT_NEAR(label->position().y, receiver->stackedDisks->Peek()->position().y + 0.01f, kTolerance);
}

// GetItemFromStack gives a null pile when a stack is empty, so InsertItems has to accept null as
// well as an empty pile. In both cases the routine finishes inside StartRoutine without using a
// frame.
TEST(InsertItems, AnEmptyOrMissingPileEndsAtOnceWithTheStackDone) {
  ChainBoard board(2, 3);
  board.Lay({"R4 - -", "- - -"});
  ObjectStackUpController* stack = board.Top(0, 0);
  for (std::shared_ptr<DiskPile> pile : {std::make_shared<DiskPile>(), std::shared_ptr<DiskPile>()}) {
    // Cleared first, so that the flag found set below must come from this call. Anything waiting
    // on the flag would wait without end if the early exit skipped it.
    stack->IsInsertingItemsDone = false;
    const engine::RoutineHandle insertion = stack->StartRoutine(stack->InsertItems(pile, 0.3f, false, 0.05f));
    EXPECT_FALSE(insertion.IsRunning());
    EXPECT_TRUE(stack->IsInsertingItemsDone);
    EXPECT_EQ(stack->Value(), 4);
  }
}

// What a ten-by-ten removal does over time: the frame each group leaves the pile, the values the stack
// takes as the groups finish, and the frame the removal ends.
struct RemovalTrace {
  // Frames are counted from the start of the removal; 0 means the group left inside StartRoutine.
  std::vector<int> groupStartFrames;
  std::vector<int> values;
  // Stays -1 when the removal is still running after 600 frames.
  int endFrame = -1;
};

// Follows two records that move at different times: the pile shrinks when a group leaves, while
// Value drops when that group has finished. Comparing both with the previous frame gives the
// departure frames and the list of values.
RemovalTrace TraceRemoval(ChainBoard& board, ObjectStackUpController* stack, bool inGoals) {
  const SpeedManager& speed = *SpeedManager::Instance;
  RemovalTrace trace;
  // Read before the removal starts, since the first group leaves at once and would otherwise be
  // missed.
  int lastCount = stack->stackedDisks->Count();
  int lastValue = stack->Value();
  const engine::RoutineHandle removal = stack->StartRoutine(stack->RemoveTenByTenAndMoveToGoal(
      speed.SpeedItemsToGoal, speed.ScaleRatio, speed.ScaleRatio, speed.WaitingDurationBetweenTenItemGroups, inGoals));
  // Each pass looks first and steps afterwards, so frame 0 shows the state right after the start.
  // The changes are also recorded before the end check, so the value left by the last group is not
  // lost when the loop breaks.
  for (int frame = 0; frame < 600; ++frame) {
    if (stack->stackedDisks->Count() < lastCount) trace.groupStartFrames.push_back(frame);
    if (stack->Value() != lastValue) trace.values.push_back(stack->Value());
    lastCount = stack->stackedDisks->Count();
    lastValue = stack->Value();
    const int inFlight = board.ExpectDisksAccountedFor();
    if (!removal.IsRunning()) {
      trace.endFrame = frame;
      EXPECT_EQ(inFlight, 0) << "the removal ended with a group still on its way";
      break;
    }
    board.Step();
  }
  return trace;
}

// With 23 disks, groups leave in frames 0 and 30, the values go 13 and then 3, and three disks
// stay. The removal ends in frame 60 or 61, when the second group is done and not when it leaves.
// Nine disks make no group, so nothing changes.
TEST(RemoveTenByTen, SendsEveryFullGroupHalfASecondApartAndEndsWhenTheLastHasFinished) {
  struct Case {
    int disks;
    std::vector<int> groupStartFrames;
    std::vector<int> values;
    int remaining;
  };
  // A group lasts MovingGoalsDuration (0.5 s, 30 frames); the next leaves 30 frames after the one before.
  const std::vector<Case> cases{
      {10, {0}, {0}, 0},
      {23, {0, 30}, {13, 3}, 3},
      {25, {0, 30}, {15, 5}, 5},
      {9, {}, {}, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.disks) + " disks");
    ChainBoard board(2, 3);
    std::string cell("G");
    cell += std::to_string(c.disks);
    board.Lay({cell + " - -", "- - -"});
    ObjectStackUpController* stack = board.Top(0, 0);
    // Green is no goal colour: the groups burst where they stand.
    const RemovalTrace trace = TraceRemoval(board, stack, false);
    // The first group leaves in the frame the removal starts.
    EXPECT_EQ(trace.groupStartFrames, c.groupStartFrames);
    EXPECT_EQ(trace.values, c.values);
    EXPECT_EQ(stack->stackedDisks->Count(), c.remaining);
    EXPECT_EQ(stack->isWaitingTenItemsCount, 0);
    // Whole-number division: 23 disks make two groups and 9 make none.
    const int groups = c.disks / 10;
    if (groups == 0) {
      EXPECT_EQ(trace.endFrame, 0) << "with fewer than ten disks the removal ends in the frame it starts";
    } else {
      // The last group finishes 30 frames after it left, and the removal notices within a frame.
      EXPECT_GE(trace.endFrame, c.groupStartFrames.back() + 30);
      EXPECT_LE(trace.endFrame, c.groupStartFrames.back() + 31);
    }
    board.ExpectSettledWith(groups);
  }
}

// The count starts at 25 / 10 = 2 and still reads 2 after the first group has left the pile in the
// starting frame. It falls with the half-second wait between groups, which is 30 frames: 1 after
// 31 frames and 0 after 61.
TEST(RemoveTenByTen, TheGroupsWaitingCountCoversTheGroupsNotYetStarted) {
  ChainBoard board(2, 3);
  board.Lay({"G25 - -", "- - -"});
  ObjectStackUpController* stack = board.Top(0, 0);
  const SpeedManager& speed = *SpeedManager::Instance;
  stack->StartRoutine(stack->RemoveTenByTenAndMoveToGoal(speed.SpeedItemsToGoal, speed.ScaleRatio, speed.ScaleRatio,
                                                         speed.WaitingDurationBetweenTenItemGroups, false));
  EXPECT_EQ(stack->isWaitingTenItemsCount, 2);
  board.Step(31);
  EXPECT_EQ(stack->isWaitingTenItemsCount, 1);
  board.Step(30);
  EXPECT_EQ(stack->isWaitingTenItemsCount, 0);
}

// Where one group goes, by the goal of its colour.
struct GroupCase {
  std::string name;
  std::string cell;
  // What the caller passes in. The completed goal passes true and its group still bursts, so this
  // flag alone does not decide the outcome.
  bool inGoals;
  bool flies;
};

TEST(RemoveTenItems, AGroupWithAnOpenGoalFliesFlattenedWithTenAndATrailOtherwiseItBurstsInPlace) {
  const std::vector<GroupCase> cases{
      {"open goal", "R10", true, true},
      {"completed goal", "B10", true, false},
      {"no goal of its colour", "G10", false, false},
  };
  for (const GroupCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Red still needs three groups, Blue has a goal with nothing left to collect, and Green has no
    // goal at all.
    ChainBoard board(2, 3, {{ItemType::Red, 3}, {ItemType::Blue, 0}});
    board.Lay({c.cell + " - -", "- - -"});
    ObjectStackUpController* stack = board.Top(0, 0);
    // Null for Green, which is why the goal's values are read and checked only behind a test for
    // it.
    GoalImageHandler* goal = board.Goal(stack->ItemType);
    const int pending = goal ? goal->InvisibleCurrentValue() : 0;
    const int shown = goal ? goal->CurrentValue() : 0;
    // Copied now because the group leaves the pile as soon as the removal starts. The pile runs
    // top first, so the last entry is the bottom disk. That one carries the other nine as
    // children, and moving or scaling it moves or scales the whole group.
    std::vector<engine::Node*> group(stack->stackedDisks->begin(), stack->stackedDisks->end());
    engine::Node* carrier = group.back();
    const engine::Vec3 start = carrier->position();
    VFXController& vfx = *VFXController::instance;

    // The group is taken off, joined to its carrier and given its effect before the first frame,
    // so the checks up to RunToEnd need no step.
    const engine::RoutineHandle removal = stack->StartRoutine(stack->RemoveTenItemsAndMoveToTheGoal(0, 0, 0, 0.1f, c.inGoals));
    EXPECT_TRUE(stack->stackedDisks->Empty());
    for (engine::Node* disk : group) {
      if (disk != carrier) {
        EXPECT_EQ(disk->parent(), carrier);
      }
    }
    EXPECT_EQ(carrier->parent(), nullptr);
    auto* label = carrier->GetComponent<SphereObjectController>()->stackedCountLabel;
    // A flying group is flattened to 0.3 of its height and shows 10 high above the carrier. Its
    // goal keeps two values: the pending one drops here, at departure, while the shown one waits
    // for the trail.
    if (c.flies) {
      EXPECT_NEAR(carrier->localScale().y, 0.3f, kTolerance);
      EXPECT_TRUE(label->node()->activeSelf());
      EXPECT_EQ(label->text(), "10");
      EXPECT_NEAR(label->node()->localPosition().y, 2.11f, kTolerance);
      EXPECT_TRUE(vfx.trails[0]->activeSelf());
      EXPECT_FALSE(vfx.explosionBlasts[0]->activeSelf());
      EXPECT_EQ(goal->InvisibleCurrentValue(), pending - 1) << "counted as on its way at once";
    } else {
      EXPECT_TRUE(vfx.explosionBlasts[0]->activeSelf());
      EXPECT_EQ(vfx.explosionBlasts[0]->position(), start);
      EXPECT_FALSE(vfx.trails[0]->activeSelf());
      if (goal) {
        EXPECT_EQ(goal->InvisibleCurrentValue(), pending);
      }
    }

    // A flight ends at the goal tile's position, looked up by colour, and a burst ends where it
    // began. The carrier is already back in the pool at this point but keeps its last position, so
    // it can still be read.
    ASSERT_GE(board.RunToEnd(removal), 0);
    const engine::Vec3 end =
        c.flies ? UIController::instance->GetGoalUIPosition(static_cast<int>(stack->ItemType)) : start;
    EXPECT_NEAR(engine::mathf::Distance(carrier->position(), end), 0.0f, kTolerance);
    if (!c.flies) {
      EXPECT_NEAR(carrier->localScale().x, 0.0f, kTolerance);
    }
    // The nine disks must come off the carrier too. One left under it would be dragged along when
    // the pool hands the carrier out again.
    for (engine::Node* disk : group) {
      EXPECT_FALSE(disk->activeSelf()) << "back in the disk pool";
      EXPECT_EQ(disk->parent(), nullptr);
    }
    EXPECT_EQ(stack->Value(), 0);
    board.ExpectSettledWith(1);
    // The tile shows the group only once its trail has arrived and stayed.
    if (c.flies) {
      EXPECT_EQ(goal->CurrentValue(), shown);
      // Sixty frames leave time for the trail to arrive and stay; until then the tile shows its
      // old value.
      board.Step(60);
      EXPECT_EQ(goal->CurrentValue(), shown - 1);
    }
  }
}

// Of 20 disks, ten leave at once. Five of the other ten are then taken away, so the second group
// finds only five when its turn comes. It must leave them on the stack and still be counted off,
// or the waiting count would not return to 0.
TEST(RemoveTenItems, AGroupThatFindsFewerThanTenDisksLeftIsDroppedAndLosesNothing) {
  ChainBoard board(2, 3);
  board.Lay({"G20 - -", "- - -"});
  ObjectStackUpController* stack = board.Top(0, 0);
  const SpeedManager& speed = *SpeedManager::Instance;
  const engine::RoutineHandle removal = stack->StartRoutine(stack->RemoveTenByTenAndMoveToGoal(
      speed.SpeedItemsToGoal, speed.ScaleRatio, speed.ScaleRatio, speed.WaitingDurationBetweenTenItemGroups, false));
  // Five frames is well inside the 30 between the groups, so the second one has not been formed
  // yet.
  board.Step(5);
  // Five disks leave for another stack between the two groups.
  std::shared_ptr<DiskPile> taken = stack->GetItemFromStack(5);
  ObjectStackUpController* other = board.Top(1, 0);
  // The dash laid no stack here, so one without disks is added to receive the five. It adds
  // nothing to the board's total.
  ASSERT_EQ(other, nullptr);
  board.Fill(1, 0, {{ItemType::Green, 0}});
  other = board.Top(1, 0);
  other->StartRoutine(other->InsertItems(taken, 0.3f, false, 0.0f));
  ASSERT_GE(board.RunToEnd(removal), 0);
  EXPECT_EQ(stack->isWaitingTenItemsCount, 0);
  EXPECT_EQ(stack->stackedDisks->Count(), 5);
  EXPECT_EQ(other->stackedDisks->Count(), 5);
  EXPECT_EQ(board.ExpectDisksAccountedFor(), 0);
  // Just the first group is gone: five disks on each stack make 10, which is the 20 laid less 10.
  EXPECT_EQ(board.DisksOnStacks(), board.initialDisks - 10);
}

// Here the stack's own node travels, with its disks as children, so the position and scale are
// read from the node and not from the disks.
TEST(ConsumeAllStack, CarriesTheStackToThePointShrinkingAndThenGivesItsDisksBack) {
  ChainBoard board(2, 3);
  board.Lay({"G4 - -", "- - -"});
  ObjectStackUpController* stack = board.Top(0, 0);
  std::vector<engine::Node*> disks(stack->stackedDisks->begin(), stack->stackedDisks->end());
  const engine::Vec3 point{3.0f, 1.0f, 2.0f};
  // The last two arguments are the scale to shrink to and the seconds the shrink takes.
  const engine::RoutineHandle consumption = stack->StartRoutine(stack->ConsumeAllStack(point, 10.0f, 0.5f, 0.2f));
  ASSERT_GE(board.RunToEnd(consumption), 0);
  EXPECT_NEAR(engine::mathf::Distance(stack->transform()->position(), point), 0.0f, kTolerance);
  // The shrink runs on by its own clock (0.2 s).
  board.Step(15);
  EXPECT_NEAR(stack->transform()->localScale().x, 0.5f, kTolerance);
  EXPECT_EQ(stack->Value(), 0);
  for (const engine::Node* disk : disks) EXPECT_FALSE(disk->activeSelf());
  // All four disks are back in the pool, although four are too few to make a group of ten.
  EXPECT_EQ(board.ActiveDisks(), board.initialDisks - 4);
}

}  // namespace
}  // namespace tenstack
