/*
 * Checks a single stack of disks inside its cell: where its disks stand, what its cell's label
 * shows, and what is left behind when disks are handed over, added, removed or cleared. A stack
 * keeps three records of its disks, namely its pile, its Value and the children of its node, and
 * several operations change one without the others. The tests therefore read the records
 * separately. Routines are started on the cell and run to their end before the results are read.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/global_variables.hpp"
#include "game/stacks/stack_test_support.hpp"

namespace tenstack {
namespace {

using testing_support::StackTest;

// Disks are 0.22 apart. On the ground the first stands at half of that, so three Red disks stand
// at 0.11, 0.33 and 0.55. The Blue stack's node sits at Red's top disk, 0.55, and its own first
// disk a full step higher, at 0.55 + 0.22 = 0.77.
TEST_F(StackTest, AGroundStackStartsHalfAStepUpAndAStackOnAStackAFullStepAboveItsTopDisk) {
  MultiObjectController* cell = BuiltCell({{ItemType::Red, 3}, {ItemType::Blue, 2}}, {1.0f, 0.0f, 2.0f});
  ASSERT_EQ(cell->StackUpGroupCount, 2);
  // Takes Blue off the cell's list so that the next call returns Red. Blue's node is not detached
  // by this: the loop below still finds it under the cell.
  ObjectStackUpController* blue = cell->RemoveTopbjectStackUpControllerStack();
  ObjectStackUpController* red = cell->GetTopFromObjectStackUpControllerStack();
  ExpectHeights(HeightsBottomFirst(*red), {0.11f, 0.33f, 0.55f});
  EXPECT_NEAR(blue->transform()->position().y, 0.55f, 1e-5f);
  ExpectHeights(HeightsBottomFirst(*blue), {0.77f, 0.99f});
  for (const ObjectStackUpController* stack : {red, blue}) {
    EXPECT_EQ(stack->transform()->parent(), cell->transform());
    EXPECT_EQ(DiskChildren(*stack), stack->Value());
    for (engine::Node* disk : *stack->stackedDisks) {
      EXPECT_NEAR(disk->position().x, 1.0f, 1e-5f);
      EXPECT_NEAR(disk->position().z, 2.0f, 1e-5f);
      EXPECT_EQ(disk->GetComponent<SphereObjectController>()->GetItemType(), stack->ItemType);
    }
  }
  EXPECT_EQ(red->stackedUpVector, engine::Vec3(0.0f, GlobalVariables::ObjectHeight, 0.0f));
}

// The label gives the count of the top stack, 2, and not the cell's five disks. It hangs 0.01 over
// the top disk, which stands at 0.99. A cell without stacks keeps its label hidden even when asked
// to show it.
TEST_F(StackTest, TheCountLabelShowsTheTopStackOverItsTopDisk) {
  MultiObjectController* cell = BuiltCell({{ItemType::Red, 3}, {ItemType::Blue, 2}});
  ASSERT_TRUE(LabelShown(*cell));
  EXPECT_EQ(cell->stackedCountLabel->text(), "2");
  EXPECT_NEAR(cell->stackedCountLabel->node()->position().y, 0.99f + 0.01f, 1e-5f);
  cell->HideeText();
  EXPECT_FALSE(LabelShown(*cell));

  MultiObjectController* empty = board.NewCell(1, 0);
  empty->ShowText();
  EXPECT_FALSE(LabelShown(*empty));
}

// The node is placed on being added, before the new stack has any disks: Red's third disk stands
// at 0.11 + 2 * 0.22 = 0.55, and the node goes there.
TEST_F(StackTest, AddingAStackPutsItsNodeOnTheTopDiskOfTheStackBelow) {
  MultiObjectController* cell = BuiltCell({{ItemType::Red, 3}});
  ObjectStackUpController* added = board.pools->GetStackUpController();
  cell->AddStackUpControllers(added);
  EXPECT_EQ(cell->GetTopFromObjectStackUpControllerStack(), added);
  EXPECT_EQ(cell->StackUpGroupCount, 2);
  EXPECT_EQ(added->transform()->parent(), cell->transform());
  EXPECT_NEAR(added->transform()->position().y, 0.55f, 1e-5f);
}

// GetItems gives away the stack's own pile, so the stack still lists five disks, and still parents
// them, while its Value is already 0. The other two fill a new pile and detach the disks. All
// three hand the disks over in the giver's order, top first, the one named reversed included.
TEST_F(StackTest, HandOversPassTheDisksTopFirstAndLeaveTheValueAsTheyShould) {
  struct Case {
    std::string name;
    std::function<std::shared_ptr<DiskPile>(ObjectStackUpController&)> take;
    int handed;
    int keptInOwnPile;
    int valueAfter;
    bool passesItsOwnPile;
    bool detaches;
  };
  const std::vector<Case> cases{
      {"GetItems", [](ObjectStackUpController& s) { return s.GetItems(); }, 5, 5, 0, true, false},
      {"GetItemFromStack(3)", [](ObjectStackUpController& s) { return s.GetItemFromStack(3); }, 3, 2, 2, false, true},
      {"GetItemsReversedAsNewStack", [](ObjectStackUpController& s) { return s.GetItemsReversedAsNewStack(); }, 5, 0,
       0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The current cell, which keeps its disk count, shows whether the stack recounted its cell.
    MultiObjectController* cell = board.NewCell(-1, -1);
    ASSERT_GE(board.RunToEnd(cell->StartRoutine(cell->InitializeStackUpControllerAsync({{{ItemType::Red}, 5}}))), 0);
    ObjectStackUpController* stack = cell->GetTopFromObjectStackUpControllerStack();
    ASSERT_TRUE(LabelShown(*cell));
    ASSERT_EQ(cell->TotalCircleCount(), 5);
    // Copied before the hand-over, because taking disks changes the pile this is read from.
    const std::vector<engine::Node*> before = DisksTopFirst(*stack->stackedDisks);

    const std::shared_ptr<DiskPile> handed = c.take(*stack);

    ASSERT_TRUE(handed);
    EXPECT_EQ(handed == stack->stackedDisks, c.passesItsOwnPile);
    const std::vector<engine::Node*> passed = DisksTopFirst(*handed);
    EXPECT_EQ(passed, std::vector<engine::Node*>(before.begin(), before.begin() + c.handed));
    EXPECT_EQ(stack->stackedDisks->Count(), c.keptInOwnPile);
    EXPECT_EQ(stack->Value(), c.valueAfter);
    EXPECT_EQ(cell->TotalCircleCount(), c.valueAfter);
    EXPECT_FALSE(LabelShown(*cell));
    for (engine::Node* disk : passed) EXPECT_EQ(disk->parent(), c.detaches ? nullptr : stack->transform());
  }
}

// The answer is a null pile, not an empty one, so a caller has to check before using it.
TEST_F(StackTest, TakingFromAnEmptyStackGivesNone) {
  ObjectStackUpController* stack = BuiltStack(0);
  EXPECT_EQ(stack->GetItemFromStack(2), nullptr);
}

// A stack without disks still takes its colour. As it has no top disk, its own node serves as the
// latest position.
TEST_F(StackTest, AStackOfNoDisksIsEmptyAndEndsAfterOneFrame) {
  MultiObjectController* cell = board.NewCell(0, 0);
  ObjectStackUpController* stack = board.pools->GetStackUpController();
  cell->AddStackUpControllers(stack);
  const engine::RoutineHandle build = cell->StartRoutine(stack->InitalizeStackedItems(0, ItemType::Green, 200.0f, true));
  EXPECT_EQ(board.RunToEnd(build), 1);
  EXPECT_EQ(stack->Value(), 0);
  EXPECT_TRUE(stack->stackedDisks->Empty());
  EXPECT_EQ(stack->ItemType, ItemType::Green);
  EXPECT_EQ(stack->GetLatestItemPosition(), stack->transform());
}

TEST_F(StackTest, SetStackedItemValueSinksOrRaisesDisksUntilTheStackHoldsTheCount) {
  struct Case {
    int count;
    int disksBackInPool;
  };
  for (const Case& c : std::vector<Case>{{2, 3}, {7, 0}, {5, 0}}) {
    SCOPED_TRACE(c.count);
    ObjectStackUpController* stack = BuiltStack(5, ItemType::Cyan);
    MultiObjectController* cell = stack->transform()->parent()->GetComponent<MultiObjectController>();
    // The board is shared by the cases and earlier ones put disks into the pool, so only the
    // difference counts.
    const int storedBefore = board.pools->baseObjectPool->CountInactive();

    ASSERT_GE(board.RunToEnd(cell->StartRoutine(stack->SetStackedItemValue(c.count, 200.0f, 200.0f))), 0);

    EXPECT_EQ(stack->Value(), c.count);
    EXPECT_EQ(stack->stackedDisks->Count(), c.count);
    EXPECT_EQ(DiskChildren(*stack), c.count);
    EXPECT_EQ(board.pools->baseObjectPool->CountInactive() - storedBefore, c.disksBackInPool);
    EXPECT_EQ(stack->stackedDisks->Peek()->GetComponent<SphereObjectController>()->GetValue(), c.count);
    std::vector<float> expected;
    for (int i = 0; i < c.count; ++i) expected.push_back(0.11f + 0.22f * static_cast<float>(i));
    ExpectHeights(HeightsBottomFirst(*stack), expected);
    for (engine::Node* disk : *stack->stackedDisks)
      EXPECT_EQ(disk->GetComponent<SphereObjectController>()->GetItemType(), ItemType::Cyan);
    EXPECT_FALSE(LabelShown(*cell));
  }
}

// After clearing, Value is 0 but the pile still lists the four disks, now inactive, without a
// parent and back in the pool. Code that runs later must not take that pile for disks the stack
// still owns.
TEST_F(StackTest, ClearingAStackGivesEveryDiskBackButLeavesThePileAsItWas) {
  ObjectStackUpController* stack = BuiltStack(4);
  const int storedBefore = board.pools->baseObjectPool->CountInactive();
  const std::vector<engine::Node*> disks = DisksTopFirst(*stack->stackedDisks);
  ASSERT_EQ(board.RunToEnd(stack->transform()->parent()->GetComponent<MultiObjectController>()->StartRoutine(
                stack->ClearStack())),
            1);
  EXPECT_EQ(board.pools->baseObjectPool->CountInactive() - storedBefore, 4);
  EXPECT_EQ(stack->Value(), 0);
  EXPECT_EQ(DisksTopFirst(*stack->stackedDisks), disks);
  for (engine::Node* disk : disks) {
    EXPECT_FALSE(disk->activeSelf());
    EXPECT_EQ(disk->parent(), nullptr);
  }
}

// The two Red disks stand at 0.11 and 0.33, so the new one has to land at 0.55, over the cell's
// own x and z. The disk also takes the new count, 3, as its value.
TEST_F(StackTest, IncreaseItemLandsTheDiskOneStepAboveTheTopAndAdoptsIt) {
  ObjectStackUpController* giver = BuiltStack(3);
  MultiObjectController* cell = BuiltCell({{ItemType::Red, 2}}, {2.0f, 0.0f, 1.0f}, 1, 0);
  ObjectStackUpController* stack = cell->GetTopFromObjectStackUpControllerStack();
  // Taking the disk out this way detaches it from the giver, so the parent checked below can only
  // have been set by IncreaseItem.
  engine::Node* disk = giver->GetItemFromStack(1)->Pop();

  ASSERT_GE(board.RunToEnd(cell->StartRoutine(stack->IncreaseItem(disk, 200.0f))), 0);

  EXPECT_EQ(stack->stackedDisks->Peek(), disk);
  EXPECT_EQ(disk->parent(), stack->transform());
  EXPECT_EQ(stack->Value(), 3);
  EXPECT_EQ(disk->GetComponent<SphereObjectController>()->GetValue(), 3);
  EXPECT_NEAR(glm::length(disk->position() - engine::Vec3(2.0f, 0.55f, 1.0f)), 0.0f, 1e-5f);
}

}  // namespace
}  // namespace tenstack
