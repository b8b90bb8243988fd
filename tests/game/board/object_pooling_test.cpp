/*
 * Checks that pieces handed back to a pool come out again as the same objects with their earlier
 * state cleared. Each test takes pieces from a fresh board's pools, dirties them, releases them
 * and gets again, comparing pointers to prove the reuse. The last two tests cover the limits: a
 * surplus of released disks is destroyed, and pieces created outside a pool ignore the release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/board_test_support.hpp"
#include "play/stack_slot_sequence_controller.hpp"

namespace tenstack {
namespace {

// GoogleTest builds a new fixture, and so a new board with its own pools, for each test, which
// lets the counts below start from zero.
class PoolTest : public ::testing::Test {
 protected:
  engine::Vec3 PoolPosition() const { return board.pools->node()->position(); }
  testing_support::BoardScene board;
};

TEST_F(PoolTest, TheFirstDiskIsMadeAtThePoolsNodeActiveAndOwned) {
  // Starting the scene makes no disks ahead of time, so the first one is made on demand.
  ASSERT_EQ(board.pools->baseObjectPool->CountAll(), 0);
  BaseObjectController* disk = board.pools->GetDisk();
  ASSERT_NE(disk, nullptr);
  EXPECT_EQ(board.pools->baseObjectPool->CountAll(), 1);
  EXPECT_EQ(disk->node()->position(), PoolPosition());
  EXPECT_TRUE(disk->node()->activeSelf());
  EXPECT_EQ(disk->node()->localScale(), engine::Vec3(1, 1, 1));
  EXPECT_EQ(disk->node()->parent(), nullptr);
  EXPECT_EQ(disk->m_pool, board.pools->baseObjectPool.get());
}

TEST_F(PoolTest, AReturnedDiskComesBackTheSameObjectReset) {
  BaseObjectController* disk = board.pools->GetDisk();
  // Position, scale and rotation are all moved away from their reset values, so a reset that
  // forgets one of them shows.
  disk->node()->SetPosition({3, 4, 5});
  disk->node()->SetLocalScale({0.2f, 0.2f, 0.2f});
  disk->node()->SetLocalEulerAngles({0, 45, 90});
  disk->ReleaseToPool();
  EXPECT_FALSE(disk->node()->activeSelf());
  EXPECT_EQ(board.pools->GetDisk(), disk);
  EXPECT_TRUE(disk->node()->activeSelf());
  EXPECT_EQ(disk->node()->position(), PoolPosition());
  EXPECT_EQ(disk->node()->localScale(), engine::Vec3(1, 1, 1));
  EXPECT_EQ(disk->node()->localRotation(), engine::Quat(1, 0, 0, 0));
}

TEST_F(PoolTest, ACellComesBackWithoutStacksOrSlot) {
  MultiObjectController* cell = board.NewCell(2, 3, {1, 0, 4});
  cell->AddStackUpControllers(board.pools->GetStackUpController());
  ASSERT_EQ(cell->StackUpGroupCount, 1);
  cell->ReleaseToPool();
  ASSERT_EQ(board.pools->GetMultiObjectController(), cell);
  EXPECT_EQ(cell->RowIndex(), -1);
  EXPECT_EQ(cell->ColumnIndex(), -1);
  EXPECT_EQ(cell->StackUpGroupCount, 0);
  EXPECT_TRUE(cell->ObjectStackUpControllerStack.Empty());
  // The reset builds the name from row and column -1. It differs from CreateGridObject, which
  // names a (-1, -1) cell CurrentMultiObject.
  EXPECT_EQ(cell->node()->name(), "x-1y-1");
  EXPECT_EQ(cell->node()->position(), PoolPosition());
  EXPECT_TRUE(cell->node()->activeSelf());
}

TEST_F(PoolTest, AStackComesBackWithAFreshPileAndItsOldOneEmptied) {
  ObjectStackUpController* stack = board.pools->GetStackUpController();
  // Holding a share keeps the old pile alive after the stack drops it. The new pile therefore
  // cannot land at the same address, and the pointer comparison below means something.
  const std::shared_ptr<DiskPile> old = stack->stackedDisks;
  old->Push(board.pools->GetDisk()->node());
  stack->ReleaseToPool();
  ASSERT_EQ(board.pools->GetStackUpController(), stack);
  EXPECT_NE(stack->stackedDisks, old);
  EXPECT_TRUE(stack->stackedDisks->Empty());
  EXPECT_TRUE(old->Empty());
}

TEST_F(PoolTest, AChainSequenceComesBackWithoutListenersOrPath) {
  StackSlotSequenceController* sequence = board.pools->GetStackSlotSequenceController();
  int calls = 0;
  // Both listeners raise one counter, so a single survivor on either event is enough to fail the
  // check.
  sequence->OneJumpRaisedEvent.Subscribe([&calls] { ++calls; });
  sequence->CompletedEvent.Subscribe([&calls] { ++calls; });
  sequence->objectStackUps = board.pools->GetStackUpController();
  sequence->longestObjectStackUpControllers = {sequence->objectStackUps};
  sequence->ReleaseToPool();
  ASSERT_EQ(board.pools->GetStackSlotSequenceController(), sequence);
  sequence->OneJumpRaisedEvent.Invoke();
  sequence->CompletedEvent.Invoke();
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(sequence->objectStackUps, nullptr);
  EXPECT_TRUE(sequence->longestObjectStackUpControllers.empty());
}

TEST_F(PoolTest, ReturningMoreDisksThanThePoolKeepsDestroysTheSurplus) {
  std::vector<BaseObjectController*> disks;
  // The bound is inclusive to make one disk more than the pool keeps: 101 for a limit of 100. They
  // are all held at once, since a disk released early would be reused.
  for (std::size_t i = 0; i <= ObjectPooling::kMostDisks; ++i) disks.push_back(board.pools->GetDisk());
  // Released in the order they were made, so the first 100 fill the pool and the last finds it
  // full.
  for (BaseObjectController* disk : disks) disk->ReleaseToPool();
  EXPECT_EQ(board.pools->baseObjectPool->CountInactive(), 100);
  EXPECT_TRUE(disks.back()->node()->destroyed());
  EXPECT_FALSE(disks.front()->node()->destroyed());
}

TEST_F(PoolTest, WithoutAPoolReleasingDoesNothing) {
  engine::Scene& scene = board.scene();
  // Adding the components directly bypasses the pools, so these pieces belong to none.
  auto* disk = scene.CreateNode("LooseDisk")->AddComponent<BaseObjectController>();
  auto* stack = scene.CreateNode("LooseStack")->AddComponent<ObjectStackUpController>();
  auto* cell = scene.CreateNode("LooseCell")->AddComponent<MultiObjectController>();
  auto* sequence = scene.CreateNode("LooseSequence")->AddComponent<StackSlotSequenceController>();
  disk->ReleaseToPool();
  stack->ReleaseToPool();
  cell->ReleaseToPool();
  sequence->ReleaseToPool();
  for (const engine::Component* loose : std::vector<engine::Component*>{disk, stack, cell, sequence})
    EXPECT_TRUE(loose->node()->activeSelf()) << loose->node()->name();
  // The board's own pools must not take in a piece they did not make.
  EXPECT_EQ(board.pools->baseObjectPool->CountInactive(), 0);
  EXPECT_EQ(board.pools->objectStackUpControllerPool->CountInactive(), 0);
}

}  // namespace
}  // namespace tenstack
