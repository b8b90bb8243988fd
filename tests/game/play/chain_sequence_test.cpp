// The chain sequence: the longest same-colour path from the entry cell, the jumps along it, what it tells
// the turn controller, and chain sequences running side by side over the same cells.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/speed_manager.hpp"
#include "engine/random.hpp"
#include "game/play/chain_test_support.hpp"

namespace tenstack {
namespace {

using testing_support::ChainBoard;
using Slots = std::vector<std::pair<int, int>>;

struct PathCase {
  std::string name;
  std::vector<std::string> layout;
  int lane;
  Slots path;
};

TEST(ChainPathSearch, FindsTheFirstLongestPathOfSideNeighboursWithTheStartsColourOnTop) {
  const std::vector<PathCase> cases{
      {"of two equal paths the one through the previous lane is taken",
       {"R1 G1 G1 G1", "R1 G1 G1 G1", "R1 G1 G1 G1"},
       1,
       {{1, 0}, {0, 0}}},
      {"of two equal paths the one through the nearer column is taken",
       {"R1 R1 R1 G1", "G1 R1 R1 R1", "G1 G1 G1 G1"},
       0,
       {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}}},
      {"a longer path wins over the first one found",
       {"R1 R1 G1 G1", "R1 G1 G1 G1", "R1 R1 R1 G1"},
       0,
       {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}},
      {"a cell already on the path is not entered again", {"R1 R1 G1 G1", "R1 R1 G1 G1", "G1 G1 G1 G1"}, 0,
       {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
      {"cells touching only at a corner do not extend a path", {"R1 G1 G1 G1", "G1 R1 G1 G1", "G1 G1 R1 G1"}, 0,
       {{0, 0}}},
      {"an empty cell and a colour under another stack stop the path", {"R1 R2+G1 R1 R1", "- R1 R1 G1", "G1 G1 G1 G1"},
       0, {{0, 0}}},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChainBoard board(3, 4);
    board.Lay(c.layout);
    StackSlotSequenceController* chain = board.IdleChain();
    const auto path = chain->FindLongestPath(ItemType::Red, c.lane, 0);
    EXPECT_EQ(ChainBoard::Where(path), c.path);
    EXPECT_EQ(chain->bestPath, path);
    for (const ObjectStackUpController* stack : path) EXPECT_EQ(stack->ItemType, ItemType::Red);
  }
}

TEST(ChainPathSearch, GivesThePlainEnumerationsPathOnBoardsDrawnAtRandom) {
  const char* tokens[] = {"R1", "R1", "R1", "B1", "-", "G2+R1", "R2+B1"};
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ChainBoard board(4, 4);
    engine::Random::InitState(seed);
    std::vector<std::string> layout;
    for (int lane = 0; lane < 4; ++lane) {
      std::string text;
      for (int column = 0; column < 4; ++column) {
        if (column > 0) text += ' ';
        text += tokens[engine::Random::Range(0, 6)];
      }
      layout.push_back(text);
    }
    board.Lay(layout);
    StackSlotSequenceController* chain = board.IdleChain();
    for (int lane = 0; lane < 4; ++lane) {
      ObjectStackUpController* start = board.Top(lane, 0);
      if (!start) continue;
      const auto found = chain->FindLongestPath(start->ItemType, lane, 0);
      chain->currentPath.clear();
      chain->bestPath.clear();
      StackSlotSequenceController::Coordinates visited;
      chain->ExplorePath(start->ItemType, lane, 0, visited);
      EXPECT_EQ(ChainBoard::Where(found), ChainBoard::Where(chain->bestPath)) << "lane " << lane;
      EXPECT_TRUE(visited.empty());
      EXPECT_TRUE(chain->currentPath.empty());
    }
  }
}

struct ProtocolCase {
  std::string name;
  std::vector<std::string> layout;
  std::vector<std::string> events;
  std::vector<std::string> tops;
};

TEST(ChainSequence, TellsTheTurnControllerAfterItsFirstJumpAndWhenItHasCompletedThenGoesBackToItsPool) {
  const std::vector<ProtocolCase> cases{
      {"a path of three stacks",
       {"R3 R4 R2", "G1 B1 G1", "B1 G1 B1"},
       {"OneJump", "Completed"},
       {"- - R9", "G1 B1 G1", "B1 G1 B1"}},
      {"a path of one stack", {"R4 G1 R2", "G1 B1 G1", "B1 G1 B1"}, {"Completed"}, {"R4 G1 R2", "G1 B1 G1", "B1 G1 B1"}},
  };
  for (const ProtocolCase& c : cases) {
    SCOPED_TRACE(c.name);
    ChainBoard board(3, 3);
    board.Lay(c.layout);
    const int pooled = ObjectPooling::instance->stackSlotSequenceControllerPool->CountActive();
    const int startFrame = engine::Time::frameCount();
    StackSlotSequenceController* chain = board.StartChain(0);
    ASSERT_GE(board.RunChains(), 0);
    EXPECT_EQ(board.starter->Events(), c.events);
    EXPECT_EQ(board.Tops(), c.tops);
    EXPECT_FALSE(chain->transform()->activeSelf());
    EXPECT_EQ(ObjectPooling::instance->stackSlotSequenceControllerPool->CountActive(), pooled);
    if (c.events.size() == 1) {
      // Nothing to jump and too few to consume: it completes a frame later.
      EXPECT_EQ(board.starter->heard[0].frame, startFrame + 1);
    }
    board.ExpectSettledWith(0);
  }
}

TEST(ChainSequence, TheFirstJumpIsOverWhenItsCellIsEmptyAndItsDisksHaveLandedOnTheNextStack) {
  ChainBoard board(3, 3);
  board.Lay({"R3 R4 R2", "G1 B1 G1", "B1 G1 B1"});
  ObjectStackUpController* first = board.Top(0, 0);
  ObjectStackUpController* second = board.Top(0, 1);
  MultiObjectController* entry = board.Cell(0, 0);
  bool checked = false;
  StackSlotSequenceController* chain = board.StartChain(0);
  chain->OneJumpRaisedEvent.Subscribe([&] {
    checked = true;
    EXPECT_EQ(entry->StackUpGroupCount, 0);
    EXPECT_EQ(entry->GetTopFromObjectStackUpControllerStack(), nullptr);
    EXPECT_FALSE(entry->stackedCountLabel->node()->activeSelf());
    EXPECT_FALSE(first->transform()->activeSelf()) << "the emptied stack is back in its pool";
    EXPECT_EQ(first->transform()->parent(), nullptr);
    EXPECT_EQ(second->stackedDisks->Count(), 7);
    EXPECT_TRUE(second->IsInsertingItemsDone);
    for (const engine::Node* disk : *second->stackedDisks) EXPECT_EQ(disk->parent(), second->transform());
  });
  ASSERT_GE(board.RunChains(), 0);
  EXPECT_TRUE(checked);
  // All nine disks stand one step above another on the last stack.
  const ObjectStackUpController* last = board.Top(0, 2);
  std::vector<float> heights;
  for (const engine::Node* disk : *last->stackedDisks) heights.insert(heights.begin(), disk->position().y);
  ASSERT_EQ(heights.size(), 9u);
  for (std::size_t i = 0; i < heights.size(); ++i) EXPECT_NEAR(heights[i], 0.11f + 0.22f * static_cast<float>(i), 1e-4f);
}

TEST(ChainSequence, GathersTheDisksSendsTheGroupsAndHandsTheRemainderOn) {
  ChainBoard board(3, 4);
  board.Lay({"R8 R8 R7 G1", "G1 B1 G1 B1", "B1 G1 B1 R2"});
  GoalImageHandler* red = board.Goal(ItemType::Red);
  const int pending = red->InvisibleCurrentValue();
  board.StartChain(0);
  for (int frame = 0; frame < 3000 && !board.ChainsDone(); ++frame) {
    board.ExpectDisksAccountedFor();
    board.Step();
  }
  ASSERT_TRUE(board.ChainsDone());
  EXPECT_EQ(board.starter->Events(), (std::vector<std::string>{"OneJump", "Completed"}));
  // 23 disks: two groups leave for the Red tile, the three left over fly to the other Red stack.
  EXPECT_EQ(red->InvisibleCurrentValue(), pending - 2);
  EXPECT_EQ(board.Tops(), (std::vector<std::string>{"- - - G1", "G1 B1 G1 B1", "B1 G1 B1 R5"}));
  board.ExpectSettledWith(2);
}

// Chain sequences side by side.

TEST(OverlappingChains, ASecondChainDoesNotEnterStacksTheFirstIsWorkingOnWhicheverStartsFirst) {
  struct Case {
    std::string name;
    std::vector<int> lanes;
    std::vector<std::string> tops;
  };
  const std::vector<Case> cases{
      // Lane 0's path is the whole first lane; lane 1's would run on through it.
      {"lane 0 first", {0, 1}, {"- - R6", "R2 B5 B5", "G1 G1 G1"}},
      // Lane 1's path takes the first lane with it; lane 0's start is gone once lane 1 lets go.
      {"lane 1 first", {1, 0}, {"- - R8", "- B5 B5", "G1 G1 G1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainBoard board(3, 3);
    board.Lay({"R2 R2 R2", "R2 B5 B5", "G1 G1 G1"});
    for (const int lane : c.lanes) board.StartChain(lane);
    for (int frame = 0; frame < 3000 && !board.ChainsDone(); ++frame) {
      board.ExpectDisksAccountedFor();
      board.Step();
    }
    ASSERT_TRUE(board.ChainsDone());
    EXPECT_EQ(board.Tops(), c.tops);
    EXPECT_EQ(board.starter->heard.size(), 3u) << "one chain jumped, the other had nothing to do";
    board.ExpectSettledWith(0);
  }
}

TEST(OverlappingChains, AChainWhoseStartIsStillReceivingDisksWaitsUntilTheyHaveLanded) {
  ChainBoard board(3, 3);
  // Lane 0's twelve: one group leaves and the two left over fly to the biggest other Red stack, lane 2's
  // entry, which a throw into lane 2 merges into meanwhile.
  board.Lay({"R12 G1 G2", "B1 G1 B1", "R3 R1 B1"});
  board.StartChain(0);
  ObjectStackUpController* target = board.Top(2, 0);
  // The first of the two has left for it.
  ASSERT_GE(board.StepUntil([target] { return target->stackedDisks->Count() > 3; }, 600), 0);
  ASSERT_FALSE(target->IsInsertingItemsDone);
  board.StartChain(2);
  for (int frame = 0; frame < 600 && !target->IsInsertingItemsDone; ++frame) {
    ASSERT_GE(target->stackedDisks->Count(), 3) << "the second chain took disks that were still on their way";
    board.ExpectDisksAccountedFor();
    board.Step();
  }
  ASSERT_GE(board.RunChains(), 0);
  EXPECT_EQ(board.starter->Events(), (std::vector<std::string>{"Completed", "OneJump", "Completed"}));
  EXPECT_EQ(board.Tops(), (std::vector<std::string>{"- G1 G2", "B1 G1 B1", "- R6 B1"}));
  board.ExpectSettledWith(1);
}

TEST(OverlappingChains, AStackThrownOntoACellWhileItsStackJumpsAwayStaysThere) {
  ChainBoard board(3, 3);
  board.Lay({"R3 R4 G1", "G1 B1 G1", "B1 G1 B1"});
  MultiObjectController* current = board.LooseCell({{ItemType::Blue, 3}});
  board.StartChain(0);
  board.Step();
  // What the turn controller does when another chain completes and the colours differ: the current
  // cell's top stack is put on top of the entry cell and its disks jump in.
  ObjectStackUpController* thrown = current->RemoveTopbjectStackUpControllerStack();
  std::shared_ptr<DiskPile> disks = thrown->GetItemsReversedAsNewStack();
  board.Cell(0, 0)->AddStackUpControllers(thrown);
  const engine::RoutineHandle insertion = board.starter->StartRoutine(
      thrown->InsertItems(disks, SpeedManager::Instance->JumpDuration, false, 0.05f));
  ASSERT_GE(board.RunChains(), 0);
  ASSERT_GE(board.RunToEnd(insertion), 0);
  EXPECT_EQ(board.Cell(0, 0)->StackUpGroupCount, 1);
  EXPECT_EQ(board.Top(0, 0), thrown);
  EXPECT_EQ(board.Tops(), (std::vector<std::string>{"B3 R7 G1", "G1 B1 G1", "B1 G1 B1"}));
  board.ExpectSettledWith(0);
}

}  // namespace
}  // namespace tenstack
