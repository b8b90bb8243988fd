#include "play/throw_advisor.hpp"

#include <gtest/gtest.h>

#include <set>

#include "play/throw_simulation.hpp"

namespace tenstack {
namespace {

constexpr ItemType R = ItemType::Red;
constexpr ItemType B = ItemType::Blue;
constexpr ItemType G = ItemType::Green;
constexpr ItemType Y = ItemType::Yellow;

// A board of `lanes` x `columns` from rows of top stacks (one stack a cell; disks 0 = empty slot).
BoardSnapshot Board(int lanes, int columns, const std::vector<std::vector<StackSnapshot>>& tops,
                    std::vector<StackSnapshot> current, std::vector<GoalSnapshot> goals = {}) {
  BoardSnapshot board;
  board.width = lanes;
  board.height = columns;
  board.cells.resize(static_cast<std::size_t>(lanes * columns));
  for (int row = 0; row < lanes; ++row)
    for (int column = 0; column < columns; ++column) {
      const StackSnapshot& top = tops[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
      CellSnapshot& cell = board.At(row, column);
      cell.present = true;
      if (top.disks > 0) cell.stacks = {top};
    }
  board.hasCurrentCell = true;
  board.currentCell = std::move(current);
  board.goals = std::move(goals);
  board.moves = 10;
  return board;
}

std::vector<StackSnapshot> Stacks(const BoardSnapshot& board, int row, int column) {
  return board.At(row, column).stacks;
}

// 3 lanes by 2 columns:      lane 0     lane 1     lane 2
//   column 1                  R3         G1         Y1
//   column 0 (entry)          R4         B2         Y1
BoardSnapshot ChainBoard(std::vector<StackSnapshot> current) {
  return Board(3, 2, {{{R, 4}, {R, 3}}, {{B, 2}, {G, 1}}, {{Y, 1}, {Y, 1}}}, std::move(current),
               {{R, 2, 2, false}, {B, 1, 1, false}});
}

TEST(ThrowSimulationTest, AMergeGathersTheChainAndSendsTenToItsGoal) {
  ThrowOutcome outcome = ThrowSimulation::Throw(ChainBoard({{R, 3}}), 0);
  EXPECT_EQ(outcome.mergedDisks, 3);
  EXPECT_EQ(outcome.longestChain, 2);
  EXPECT_EQ(outcome.groups, 1);
  EXPECT_EQ(outcome.goalGroups, 1);
  EXPECT_EQ(outcome.groupsByColour[static_cast<std::size_t>(R)], 1);
  EXPECT_EQ(outcome.after.goals[0].pending, 1);
  // Both red cells emptied and left; lane 0 waits for new cells.
  EXPECT_FALSE(outcome.after.At(0, 0).present);
  EXPECT_FALSE(outcome.after.At(0, 1).present);
  EXPECT_TRUE(outcome.after.currentCell.empty());
}

TEST(ThrowSimulationTest, OtherColoursPileUpTopFirst) {
  ThrowOutcome outcome = ThrowSimulation::Throw(ChainBoard({{G, 5}, {Y, 2}}), 1);
  EXPECT_EQ(outcome.groups, 0);
  EXPECT_EQ(outcome.mergedDisks, 0);
  // The current cell's top (Y2) lands first, so it ends under G5.
  EXPECT_EQ(Stacks(outcome.after, 1, 0), (std::vector<StackSnapshot>{{B, 2}, {Y, 2}, {G, 5}}));
}

TEST(ThrowSimulationTest, TheNextStackLandsOnWhatTheChainLeft) {
  // Y3 merges into lane 2's yellow pair (5 disks, no group), then B4 piles on top of it.
  ThrowOutcome outcome = ThrowSimulation::Throw(ChainBoard({{B, 4}, {Y, 3}}), 2);
  EXPECT_EQ(outcome.mergedDisks, 3);
  EXPECT_EQ(outcome.groups, 0);
  EXPECT_EQ(Stacks(outcome.after, 2, 0), (std::vector<StackSnapshot>{{B, 4}}));
  EXPECT_EQ(Stacks(outcome.after, 2, 1), (std::vector<StackSnapshot>{{Y, 5}}));
}

TEST(ThrowSimulationTest, TheRemainderFliesToTheBiggestStackOfItsColour) {
  // Lane 0's entry R8 takes R4: 12 disks, one group, two left over. Red shows on (1,1) with 6 and
  // (2,1) with 6: the first in grid order takes them.
  BoardSnapshot board = Board(3, 2, {{{R, 8}, {B, 1}}, {{G, 1}, {R, 6}}, {{Y, 1}, {R, 6}}}, {{R, 4}});
  ThrowOutcome outcome = ThrowSimulation::Throw(board, 0);
  EXPECT_EQ(outcome.groups, 1);
  EXPECT_EQ(outcome.goalGroups, 0);
  EXPECT_EQ(Stacks(outcome.after, 1, 1), (std::vector<StackSnapshot>{{R, 8}}));
  EXPECT_EQ(Stacks(outcome.after, 2, 1), (std::vector<StackSnapshot>{{R, 6}}));
  // The emptied entry left and (0,1) closed up to the front.
  EXPECT_EQ(Stacks(outcome.after, 0, 0), (std::vector<StackSnapshot>{{B, 1}}));
}

TEST(ThrowSimulationTest, AnUnmatchedRemainderIsSharedAmongTheNeighboursAndCanCascade) {
  // The middle entry R8 takes R5: 13, one group, 3 left and no other red. Its neighbours in order:
  // (0,0) B9, (0,1) G1, (1,1) Y1, (2,0) G2, (2,1) Y2; the first three get one disk each, so B9 reaches ten.
  BoardSnapshot board = Board(3, 2, {{{B, 9}, {G, 1}}, {{R, 8}, {Y, 1}}, {{G, 2}, {Y, 2}}}, {{R, 5}},
                              {{R, 1, 1, false}, {B, 1, 1, false}});
  ThrowOutcome outcome = ThrowSimulation::Throw(board, 1);
  EXPECT_EQ(outcome.groups, 2);
  EXPECT_EQ(outcome.goalGroups, 2);
  EXPECT_EQ(outcome.groupsByColour[static_cast<std::size_t>(B)], 1);
  // (0,0) emptied and left: G2 (G1 plus its share) is now lane 0's entry.
  EXPECT_EQ(Stacks(outcome.after, 0, 0), (std::vector<StackSnapshot>{{G, 2}}));
  EXPECT_EQ(Stacks(outcome.after, 1, 0), (std::vector<StackSnapshot>{{Y, 2}}));
  EXPECT_EQ(Stacks(outcome.after, 2, 0), (std::vector<StackSnapshot>{{G, 2}}));
}

TEST(ThrowSimulationTest, GroupsBeyondWhatAGoalNeedsDoNotCountForIt) {
  BoardSnapshot board = Board(1, 2, {{{R, 9}, {R, 9}}}, {{R, 2}}, {{R, 0, 0, true}, {B, 3, 3, false}});
  ThrowOutcome outcome = ThrowSimulation::Throw(board, 0);
  EXPECT_EQ(outcome.groups, 2);
  EXPECT_EQ(outcome.goalGroups, 0);
}

TEST(ThrowSimulationTest, ChainDisksAddsTheTopsOfTheLongestPath) {
  BoardSnapshot board = ChainBoard({{R, 1}});
  EXPECT_EQ(ThrowSimulation::ChainDisks(board, 0, 0), 7);
  EXPECT_EQ(ThrowSimulation::ChainDisks(board, 2, 0), 2);
  board.At(1, 0).stacks.clear();
  EXPECT_EQ(ThrowSimulation::ChainDisks(board, 1, 0), 0);
}

TEST(ThrowAdvisorTest, RecommendsTheLaneWhoseChainReachesTenForAGoal) {
  const BoardSnapshot board = ChainBoard({{R, 3}});
  ThrowAdvisor advisor(7);
  std::vector<LaneAdvice> advice = advisor.Evaluate(board);
  ASSERT_EQ(advice.size(), 3u);
  EXPECT_EQ(advice[0].goalGroups, 1);
  EXPECT_GT(advice[0].score, advice[1].score);
  EXPECT_GT(advice[0].score, advice[2].score);
  EXPECT_EQ(advisor.RecommendedLane(board, 0), 0);
}

TEST(ThrowAdvisorTest, PrefersKeepingAGoalColourOpenInTheFrontRow) {
  // G2 lands nowhere; on lane 0 it would bury the red pair that the next throw could gather.
  const BoardSnapshot board = Board(2, 2, {{{R, 6}, {R, 3}}, {{B, 1}, {Y, 1}}}, {{G, 2}}, {{R, 1, 1, false}});
  EXPECT_EQ(ThrowAdvisor().RecommendedLane(board, 0), 1);
}

TEST(ThrowAdvisorTest, BreaksTiesBySeedAndTurnTheSameWayEveryTime) {
  // Four identical lanes: every lane scores the same.
  const BoardSnapshot board = Board(4, 1, {{{B, 1}}, {{B, 1}}, {{B, 1}}, {{B, 1}}}, {{G, 1}});
  std::set<int> chosen;
  for (std::uint64_t seed = 0; seed < 8; ++seed)
    for (std::uint64_t turn = 0; turn < 4; ++turn) {
      const int lane = ThrowAdvisor(seed).RecommendedLane(board, turn);
      EXPECT_EQ(lane, ThrowAdvisor(seed).RecommendedLane(board, turn));
      chosen.insert(lane);
    }
  EXPECT_EQ(chosen.size(), 4u);
}

TEST(ThrowAdvisorTest, ChoosesOnlyAmongTheAllowedLanes) {
  const BoardSnapshot board = ChainBoard({{R, 3}});
  EXPECT_EQ(ThrowAdvisor().RecommendedLane(board, 0, {2}), 2);
}

TEST(ThrowAdvisorTest, HasNoAdviceWithoutACurrentCell) {
  BoardSnapshot board = ChainBoard({{R, 3}});
  board.hasCurrentCell = false;
  EXPECT_TRUE(ThrowAdvisor().Evaluate(board).empty());
  EXPECT_EQ(ThrowAdvisor().RecommendedLane(board, 0), -1);
}

}  // namespace
}  // namespace tenstack
