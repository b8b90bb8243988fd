#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "board/object_pooling.hpp"
#include "game/play/turn_test_support.hpp"
#include "play/interaction_controller.hpp"
#include "play/stack_slot_manager.hpp"

namespace tenstack {
namespace {

using testing_support::Layout;
using testing_support::Stacks;
using testing_support::TurnBoard;

constexpr ItemType kRed = ItemType::Red;
constexpr ItemType kBlue = ItemType::Blue;
constexpr ItemType kGreen = ItemType::Green;
constexpr ItemType kYellow = ItemType::Yellow;
constexpr ItemType kPurple = ItemType::Purple;

// A board of width lanes and the given depth whose every cell holds one stack of the filler colour.
Layout Filled(int width, int depth, Stacks filler = {{kPurple, 3}}) {
  return Layout(static_cast<std::size_t>(width), std::vector<Stacks>(static_cast<std::size_t>(depth), filler));
}

// ---- Choosing the lane ----

struct LaneCase {
  int lanes;
  float target;
  int lane;
};

TEST(TurnLaneChoice, TakesTheNearestEntryCellAndTheLowerLaneOnATie) {
  const LaneCase cases[] = {
      // Five lanes at -2 .. 2.
      {5, -2.0f, 0}, {5, -1.5f, 0}, {5, -1.49f, 1}, {5, -0.5f, 1}, {5, 0.5f, 2}, {5, 0.51f, 3},
      {5, 1.5f, 3},  {5, 9.0f, 4},  {5, -9.0f, 0},
      // Four lanes at -1.5, -0.5, 0.5, 1.5.
      {4, 0.0f, 1}, {4, 1.0f, 2}, {4, -1.0f, 0}, {4, 0.3f, 2}, {4, -0.3f, 1},
  };
  for (const LaneCase& c : cases) {
    TurnBoard board(Filled(c.lanes, 1, {}));
    StackSlotManager& turns = *board.board.turns;
    EXPECT_EQ(turns.GetClosestRowIndex(c.target), c.lane) << c.lanes << " lanes, x = " << c.target;
    EXPECT_EQ(turns.GetClosestMultiObject(c.target), board.Cell(c.lane, 0)) << c.lanes << " lanes, x = " << c.target;
  }
}

// ---- Throwing onto a different colour or into an empty cell ----

struct PileCase {
  const char* name;
  Stacks entry;
  Stacks current;
  Stacks expected;
};

void PrintTo(const PileCase& c, std::ostream* os) { *os << c.name; }

class TurnPileTest : public ::testing::TestWithParam<PileCase> {};

TEST_P(TurnPileTest, PutsTheCurrentCellsStacksOnTheEntryCellTopFirst) {
  const PileCase& c = GetParam();
  Layout layout = Filled(3, 2);
  layout[1][0] = c.entry;
  TurnBoard board(layout);
  StackSlotManager& turns = *board.board.turns;
  MultiObjectController* oldEntry = board.Cell(1, 0);
  MultiObjectController* thrownCell = board.MakeCurrent(c.current);

  board.Throw(1);
  ASSERT_GE(board.StepUntilInputReopens(), 0);

  MultiObjectController* entry = board.Cell(1, 0);
  EXPECT_EQ(TurnBoard::Contents(*entry), c.expected);
  TurnBoard::ExpectDisksInPlace(*entry);
  EXPECT_EQ(turns.SequenceControllerCount, 0);
  EXPECT_FALSE(turns.IsReleasing);
  if (c.entry.empty()) {
    // A new cell stands in the lane's entry slot, and the empty one it replaced is back in its pool.
    EXPECT_NE(entry, oldEntry);
    EXPECT_FALSE(oldEntry->transform()->activeSelf());
    EXPECT_EQ(entry->transform()->name(), "x1y0");
    EXPECT_EQ(entry->transform()->tag(), GlobalVariables::BaseObjectTag);
    EXPECT_EQ(entry->transform()->position(), board.grid->GetWorldPosition(1, 0));
    EXPECT_EQ(entry->RowIndex(), 1);
    EXPECT_EQ(entry->ColumnIndex(), 0);
    EXPECT_EQ(entry->PreviousColumnIndex(), 0);
  } else {
    EXPECT_EQ(entry, oldEntry);
  }
  // The thrown cell went back to its pool unless it came straight back out as the next current cell.
  MultiObjectController* next = turns.CurrentMultiObjectController;
  ASSERT_NE(next, nullptr);
  if (next != thrownCell) {
    EXPECT_FALSE(thrownCell->transform()->activeSelf());
  }
  EXPECT_TRUE(next->transform()->activeSelf());
  EXPECT_EQ(next->transform()->name(), MultiObjectController::kCurrentCellName);
  EXPECT_EQ(next->transform()->localPosition(), turns.targetPos);
  // Its colours come from the front row as it stands after the throw.
  const ItemType entryTop = c.expected.back().first;
  for (const auto& [colour, count] : TurnBoard::Contents(*next)) EXPECT_TRUE(colour == kPurple || colour == entryTop);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnPileTest,
    ::testing::Values(PileCase{"EmptyEntryCellGetsANewCell", {}, {{kRed, 3}}, {{kRed, 3}}},
                      PileCase{"DifferentColoursPileOnReversed",
                               {{kYellow, 5}},
                               {{kBlue, 2}, {kGreen, 3}, {kRed, 4}},
                               {{kYellow, 5}, {kRed, 4}, {kGreen, 3}, {kBlue, 2}}},
                      PileCase{"EmptyEntryCellTakesAWholePileReversed", {}, {{kBlue, 2}, {kRed, 4}}, {{kRed, 4}, {kBlue, 2}}}),
    [](const ::testing::TestParamInfo<PileCase>& info) { return std::string(info.param.name); });

// ---- Merging into the entry cell's own colour ----

struct MergeCase {
  const char* name;
  // Lane 1, front to back; every other cell holds a Purple stack.
  std::vector<Stacks> lane;
  // Whether the current cell's next stack goes while the chain sequence still runs (after its first
  // jump) or only once it has completed.
  bool nextGoesDuringTheSequence;
  Stacks entryAfter;
  Stacks secondAfter;
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

class TurnMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(TurnMergeTest, StartsOneChainSequenceAndThrowsTheNextStackWhenItLetsGo) {
  const MergeCase& c = GetParam();
  Layout layout = Filled(3, 2);
  layout[1] = c.lane;
  TurnBoard board(layout);
  StackSlotManager& turns = *board.board.turns;
  MultiObjectController* current = board.MakeCurrent({{kBlue, 2}, {kRed, 4}});
  board.Throw(1);

  int mostSequences = 0;
  bool thrownDuringSequence = false;
  ASSERT_GE(board.board.StepUntil([&] {
    mostSequences = std::max(mostSequences, turns.SequenceControllerCount);
    if (turns.SequenceControllerCount > 0 && current->StackUpGroupCount == 0) thrownDuringSequence = true;
    EXPECT_GE(turns.SequenceControllerCount, 0);
    return !board.board.input->isMousedUp;
  }),
            0);
  EXPECT_EQ(mostSequences, 1);
  EXPECT_EQ(thrownDuringSequence, c.nextGoesDuringTheSequence);
  EXPECT_EQ(turns.SequenceControllerCount, 0);
  EXPECT_EQ(TurnBoard::Contents(*board.Cell(1, 0)), c.entryAfter);
  EXPECT_EQ(TurnBoard::Contents(*board.Cell(1, 1)), c.secondAfter);
  TurnBoard::ExpectDisksInPlace(*board.Cell(1, 0));
  TurnBoard::ExpectDisksInPlace(*board.Cell(1, 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TurnMergeTest,
    ::testing::Values(
        // No Red neighbour: a path of one stack, which only completes.
        MergeCase{"PathOfOneLetsGoWhenItCompletes",
                  {{{kRed, 3}}, {{kYellow, 2}}},
                  false,
                  {{kRed, 7}, {kBlue, 2}},
                  {{kYellow, 2}}},
        // A Red neighbour behind: the disks jump on, and the emptied entry cell is replaced for the Blue.
        MergeCase{"LongerPathLetsGoAfterItsFirstJump",
                  {{{kRed, 3}}, {{kYellow, 2}, {kRed, 2}}},
                  true,
                  {{kBlue, 2}},
                  {{kYellow, 2}, {kRed, 9}}}),
    [](const ::testing::TestParamInfo<MergeCase>& info) { return std::string(info.param.name); });

TEST(TurnMerge, TheTidyUpWaitsForTheLastOfSeveralChainSequences) {
  // The Red merge runs a long chain (a group of ten leaves, the rest is shared out); meanwhile the
  // Green below it merges too and its short chain ends first.
  Layout layout = Filled(3, 2);
  layout[1] = {{{kGreen, 5}, {kRed, 3}}, {{kRed, 5}}};
  TurnBoard board(layout);
  StackSlotManager& turns = *board.board.turns;
  board.MakeCurrent({{kGreen, 2}, {kRed, 4}});
  board.Throw(1);

  int mostSequences = 0;
  int tidyUps = 0;
  bool wasReleasing = false;
  ASSERT_GE(board.board.StepUntil([&] {
    mostSequences = std::max(mostSequences, turns.SequenceControllerCount);
    if (turns.IsReleasing && !wasReleasing) {
      ++tidyUps;
      EXPECT_EQ(turns.SequenceControllerCount, 0) << "the tidy-up started while a chain sequence ran";
    }
    if (turns.SequenceControllerCount > 0) {
      EXPECT_FALSE(turns.IsReleasing);
    }
    wasReleasing = turns.IsReleasing;
    return !board.board.input->isMousedUp;
  }),
            0);
  EXPECT_EQ(mostSequences, 2);
  EXPECT_EQ(tidyUps, 1);
  EXPECT_EQ(turns.SequenceControllerCount, 0);
}

TEST(TurnMerge, AStackWaitsForTheChainSequenceThatIsEmptyingTheEntryStackItWouldMergeInto) {
  // The Red merge's chain jumps on, a group of ten leaves and it completes quickly. Meanwhile the first
  // Blue merges into the Blue below and its chain jumps off to lane 0. The second Blue, thrown when the
  // Red chain completes, finds that emptied Blue stack still on top of the entry cell: merging into it
  // would leave its disks landing on a stack that is about to go back to its pool.
  Layout layout = Filled(3, 2);
  layout[0] = {{{kBlue, 2}}, {{kGreen, 2}}};
  layout[1] = {{{kBlue, 1}, {kRed, 3}}, {{kPurple, 2}, {kRed, 6}}};
  TurnBoard board(layout);
  board.board.AddGoal(kRed, 3);
  board.MakeCurrent({{kBlue, 1}, {kBlue, 1}, {kRed, 1}});
  board.Throw(1);

  ASSERT_GE(board.StepUntilInputReopens(), 0) << "the turn never ended";
  EXPECT_EQ(TurnBoard::Contents(*board.Cell(0, 0)), (Stacks{{kBlue, 4}}));
  EXPECT_EQ(TurnBoard::Contents(*board.Cell(1, 0)), (Stacks{{kBlue, 1}}));
  EXPECT_EQ(TurnBoard::Contents(*board.Cell(1, 1)), (Stacks{{kPurple, 2}}));
  std::vector<const MultiObjectController*> cells{board.board.turns->CurrentMultiObjectController};
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 2; ++column) cells.push_back(board.Cell(row, column));
  int onStacks = 0;
  for (const MultiObjectController* cell : cells) {
    TurnBoard::ExpectDisksInPlace(*cell);
    for (const auto& [colour, count] : TurnBoard::Contents(*cell)) onStacks += count;
  }
  EXPECT_EQ(ObjectPooling::instance->baseObjectPool->CountActive(), onStacks) << "a disk was left off the stacks";
}

TEST(TurnPile, AStackThrownWhileThePreviousOneIsStillLandingWaitsAndStandsOnItsLandedDisks) {
  // The Red merges and its chain jumps on to (1, 1) and completes at once (six is no group). Its first
  // jump throws the Blue onto the Green of the entry cell; its completion throws the Yellow while the
  // Blue's disks are still in the air. Put on the Blue's top disk then, the Yellow would stand where that
  // disk was: at the current cell's place, off the board.
  Layout layout = Filled(3, 2);
  layout[1] = {{{kGreen, 2}, {kRed, 2}}, {{kRed, 3}}};
  TurnBoard board(layout);
  board.MakeCurrent({{kYellow, 2}, {kBlue, 2}, {kRed, 1}});
  board.Throw(1);

  ASSERT_GE(board.StepUntilInputReopens(), 0) << "the turn never ended";
  EXPECT_EQ(TurnBoard::Contents(*board.Cell(1, 0)), (Stacks{{kGreen, 2}, {kBlue, 2}, {kYellow, 2}}));
  EXPECT_EQ(TurnBoard::Contents(*board.Cell(1, 1)), (Stacks{{kRed, 6}}));
  TurnBoard::ExpectDisksInPlace(*board.Cell(1, 0));
  TurnBoard::ExpectDisksInPlace(*board.Cell(1, 1));
}

// ---- Tidying the board ----

struct RefillCase {
  const char* name;
  // Lane 2, column by column: whether the cell holds a stack (Yellow, 3 + column disks).
  std::vector<bool> filled;
  int moving;
};

void PrintTo(const RefillCase& c, std::ostream* os) { *os << c.name; }

class TurnRefillTest : public ::testing::TestWithParam<RefillCase> {};

TEST_P(TurnRefillTest, ClosesTheLaneUpAndBringsNewCellsInFromBehind) {
  const RefillCase& c = GetParam();
  const int height = static_cast<int>(c.filled.size());
  Layout layout = Filled(3, height);
  std::vector<Stacks> survivors;
  for (int column = 0; column < height; ++column) {
    layout[2][static_cast<std::size_t>(column)] = c.filled[static_cast<std::size_t>(column)] ? Stacks{{kYellow, 3 + column}} : Stacks{};
    if (c.filled[static_cast<std::size_t>(column)]) survivors.push_back(layout[2][static_cast<std::size_t>(column)]);
  }
  const int missing = height - static_cast<int>(survivors.size());
  TurnBoard board(layout);
  StackSlotManager& turns = *board.board.turns;
  std::vector<MultiObjectController*> emptied;
  for (int column = 0; column < height; ++column)
    if (!c.filled[static_cast<std::size_t>(column)]) emptied.push_back(board.Cell(2, column));
  board.MakeCurrent({{kGreen, 2}});
  board.Throw(0);

  // The new cells are built behind the lane, the k-th missing slot at virtual column height + k, and
  // join the grid only once built.
  ASSERT_GE(board.board.StepUntil([&] { return turns.IsReleasing; }), 0);
  std::map<int, float> spawnDepths;
  for (engine::Node* child : board.board.grid->StackContainer->children()) {
    auto* cell = child->GetComponent<MultiObjectController>();
    if (cell == nullptr || !child->activeSelf() || cell->RowIndex() != 2 || board.Cell(2, cell->ColumnIndex()) == cell) continue;
    spawnDepths[cell->ColumnIndex()] = child->position().z;
  }
  ASSERT_EQ(static_cast<int>(spawnDepths.size()), missing);
  for (int k = 0; k < missing; ++k)
    EXPECT_FLOAT_EQ(spawnDepths[height - missing + k], board.grid->GetWorldPosition(2, height + k).z) << "slot " << k;

  ASSERT_GE(board.StepUntilInputReopens(), 0);
  EXPECT_EQ(turns.missingTotalItemCount, missing);
  EXPECT_EQ(turns.filledMissingItemCount, missing);
  EXPECT_EQ(turns.movingTotalItemCount, c.moving);
  EXPECT_EQ(turns.MovingItemCount, c.moving);
  // The emptied cells went back to their pool, from which the new cells may have come.
  for (MultiObjectController* cell : emptied) {
    bool onTheBoard = cell == turns.CurrentMultiObjectController;
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < height; ++column) onTheBoard = onTheBoard || board.Cell(row, column) == cell;
    EXPECT_TRUE(onTheBoard || !cell->transform()->activeSelf());
  }
  for (int column = 0; column < height; ++column) {
    MultiObjectController* cell = board.Cell(2, column);
    ASSERT_NE(cell, nullptr) << "column " << column;
    EXPECT_EQ(cell->transform()->position(), board.grid->GetWorldPosition(2, column)) << "column " << column;
    EXPECT_EQ(cell->ColumnIndex(), column);
    EXPECT_EQ(cell->PreviousColumnIndex(), column);
    EXPECT_EQ(cell->transform()->name(), MultiObjectController::SlotName(2, column));
    EXPECT_GE(cell->StackUpGroupCount, 1) << "column " << column;
    // The cells that stayed keep their order at the front.
    if (column < static_cast<int>(survivors.size())) {
      EXPECT_EQ(TurnBoard::Contents(*cell), survivors[static_cast<std::size_t>(column)]);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TurnRefillTest,
                         ::testing::Values(RefillCase{"WholeLane", {false, false, false}, 3},
                                           RefillCase{"GapInTheMiddle", {true, false, true}, 2},
                                           RefillCase{"FrontCell", {false, true, true}, 3},
                                           RefillCase{"BackCell", {true, true, false}, 1}),
                         [](const ::testing::TestParamInfo<RefillCase>& info) { return std::string(info.param.name); });

TEST(TurnTidyUp, WithNothingToMoveGoesStraightToTheNextCurrentCell) {
  TurnBoard board(Filled(3, 3));
  StackSlotManager& turns = *board.board.turns;
  std::vector<engine::Vec3> before;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) before.push_back(board.Cell(row, column)->transform()->position());
  board.MakeCurrent({{kGreen, 2}});
  board.Throw(1);

  ASSERT_GE(board.board.StepUntil([&] { return turns.IsReleasing; }), 0);
  const int frames = board.StepUntilInputReopens();
  ASSERT_GE(frames, 0);
  // Only the next current cell's build is waited for, never a drop of a whole downward duration.
  EXPECT_LT(frames, static_cast<int>(SpeedManager::Instance->DownwardDuration * 60.0f / 2.0f));
  EXPECT_EQ(turns.missingTotalItemCount, 0);
  EXPECT_EQ(turns.movingTotalItemCount, 0);
  std::size_t i = 0;
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column) EXPECT_EQ(board.Cell(row, column)->transform()->position(), before[i++]);
}

// ---- Making the current cell ----

TEST(TurnCurrentCell, TakesEachFrontRowColourOnceHoweverManyLanesShowIt) {
  // Four lanes show Red and one Blue: drawn from the distinct colours, a one-stack current cell is Red
  // about half the time; drawn from the lanes, four times in five.
  TurnBoard board({{{{kRed, 3}}}, {{{kRed, 3}}}, {{{kRed, 3}}}, {{{kRed, 3}}}, {{{kBlue, 3}}}});
  StackSlotManager& turns = *board.board.turns;
  constexpr int kDraws = 60;
  int reds = 0;
  for (int i = 0; i < kDraws; ++i) {
    ASSERT_GE(board.board.RunToEnd(turns.StartRoutine(turns.CreateStandardController())), 0);
    MultiObjectController* cell = turns.CurrentMultiObjectController;
    ASSERT_EQ(cell->StackUpGroupCount, 1);
    const ItemType colour = cell->GetTopFromObjectStackUpControllerStack()->ItemType;
    ASSERT_TRUE(colour == kRed || colour == kBlue);
    reds += colour == kRed ? 1 : 0;
    EXPECT_TRUE(board.board.input->IsCenterObjectInitialized);
    EXPECT_FALSE(board.board.input->isMousedUp);
    EXPECT_EQ(cell->transform()->name(), MultiObjectController::kCurrentCellName);
    EXPECT_EQ(cell->RowIndex(), -1);
    EXPECT_EQ(cell->ColumnIndex(), -1);
    cell->ReleaseToPool();
  }
  EXPECT_GT(reds, kDraws / 4);
  EXPECT_LT(reds, kDraws * 2 / 3);
}

}  // namespace
}  // namespace tenstack
