// The end of a chain: groups of ten leave the gathering stack, and what is left flies to the biggest stack
// of its colour or is shared out among the surrounding cells, which may set off further groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/speed_manager.hpp"
#include "game/play/chain_test_support.hpp"

namespace tenstack {
namespace {

using testing_support::ChainBoard;
using Layout = std::vector<std::string>;

// Runs the remaining check of the top stack at (lane, column) to its end, checking the disks every frame.
void RunRemainingCheck(ChainBoard& board, int lane, int column) {
  StackSlotSequenceController* chain = board.IdleChain();
  const engine::RoutineHandle check = chain->StartRoutine(chain->CheckTheRemaining(board.Top(lane, column)));
  for (int frame = 0; frame < 3000 && check.IsRunning(); ++frame) {
    board.ExpectDisksAccountedFor();
    board.Step();
  }
  EXPECT_FALSE(check.IsRunning());
}

TEST(ChainConsumption, SendsTheFullGroupsOfTheGatheringStackAndChecksOnlyWhatTenLeft) {
  struct Case {
    std::string name;
    Layout layout;
    std::vector<int> groupGaps;  // frames between the groups counted for the Red goal
    Layout tops;
  };
  const std::vector<Case> cases{
      {"ten: one group, then the emptied stack goes back to its pool",
       {"R10 G1 G1", "B1 G1 B1", "G1 B1 R6"},
       {},
       {"- G1 G1", "B1 G1 B1", "G1 B1 R6"}},
      {"twenty-three: two groups half a second apart, three left for the biggest other Red stack",
       {"R23 G1 G1", "B1 G1 R4", "G1 R6 B1"},
       {30},
       {"- G1 G1", "B1 G1 R4", "G1 R9 B1"}},
      {"nine: nothing leaves and nothing is checked", {"R9 G1 G1", "B1 G1 R4", "G1 R6 B1"}, {}, {"R9 G1 G1", "B1 G1 R4", "G1 R6 B1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainBoard board(3, 3);
    board.Lay(c.layout);
    ObjectStackUpController* gathering = board.Top(0, 0);
    const int groups = gathering->stackedDisks->Count() / 10;
    GoalImageHandler* red = board.Goal(ItemType::Red);
    int pending = red->InvisibleCurrentValue();
    std::vector<int> counted;
    board.StartChain(0);
    for (int frame = 0; frame < 3000 && !board.ChainsDone(); ++frame) {
      if (red->InvisibleCurrentValue() < pending) counted.push_back(frame);
      pending = red->InvisibleCurrentValue();
      board.ExpectDisksAccountedFor();
      board.Step();
    }
    ASSERT_TRUE(board.ChainsDone());
    ASSERT_EQ(static_cast<int>(counted.size()), groups);
    std::vector<int> gaps;
    for (std::size_t i = 1; i < counted.size(); ++i) gaps.push_back(counted[i] - counted[i - 1]);
    EXPECT_EQ(gaps, c.groupGaps);
    EXPECT_EQ(board.Tops(), c.tops);
    if (groups > 0) {
      EXPECT_FALSE(gathering->transform()->activeSelf()) << "the gathering stack went back to its pool";
    }
    board.ExpectSettledWith(groups);
  }
}

TEST(RemainingCheck, TheLeftoverFliesToTheOtherStackOfItsColourWithTheMostDisksTheFirstOnEqualCounts) {
  struct Case {
    std::string name;
    Layout layout;
    Layout tops;
  };
  const std::vector<Case> cases{
      {"most disks", {"R3 G1 G1", "B1 G1 R4", "G1 R6 B1"}, {"- G1 G1", "B1 G1 R4", "G1 R9 B1"}},
      {"equal counts: the lower lane", {"R3 G1 G1", "B1 G1 R5", "R5 G1 B1"}, {"- G1 G1", "B1 G1 R8", "R5 G1 B1"}},
      {"equal counts in a lane: the lower column", {"R3 G1 G1", "B1 R5 R5", "G1 G1 B1"}, {"- G1 G1", "B1 R8 R5", "G1 G1 B1"}},
      {"a stack of the colour under another stack does not count", {"R3 G1 G1", "B1 G1 R9+B1", "G1 R2 B1"},
       {"- G1 G1", "B1 G1 B1", "G1 R5 B1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainBoard board(3, 3);
    board.Lay(c.layout);
    ObjectStackUpController* leftover = board.Top(0, 0);
    RunRemainingCheck(board, 0, 0);
    EXPECT_EQ(board.Tops(), c.tops);
    EXPECT_FALSE(leftover->transform()->activeSelf());
    EXPECT_EQ(board.Cell(0, 0)->StackUpGroupCount, 0);
    board.ExpectSettledWith(0);
  }
}

TEST(RemainingCheck, TheLeftoverShowsItsCountAndRisesBeforeItGoes) {
  ChainBoard board(3, 3);
  board.Lay({"R3 G1 G1", "B1 G1 R4", "G1 R6 B1"});
  ObjectStackUpController* leftover = board.Top(0, 0);
  auto* top = leftover->stackedDisks->Peek()->GetComponent<SphereObjectController>();
  StackSlotSequenceController* chain = board.IdleChain();
  chain->StartRoutine(chain->CheckTheRemaining(leftover));
  EXPECT_EQ(board.Cell(0, 0)->StackUpGroupCount, 0) << "it leaves its cell's pile at once";
  EXPECT_TRUE(top->stackedCountLabel->node()->activeSelf());
  EXPECT_EQ(top->stackedCountLabel->text(), "+3");
  // The focus lasts two thirds of RemainingFocusDuration (1.5 s): 60 frames.
  board.Step(59);
  EXPECT_NEAR(leftover->transform()->position().y, 2.0f, 1e-4f);
  EXPECT_TRUE(top->stackedCountLabel->node()->activeSelf());
  EXPECT_EQ(board.Top(2, 1)->stackedDisks->Count(), 6);
  // Then the label goes and the disks leave one a frame.
  EXPECT_EQ(board.StepUntil([&board] { return board.Top(2, 1)->stackedDisks->Count() > 6; }), 1);
  EXPECT_FALSE(top->stackedCountLabel->node()->activeSelf());
  EXPECT_EQ(board.Top(2, 1)->stackedDisks->Count(), 7);
}

TEST(RemainingCheck, ATargetThatReachesTenIsConsumedAndItsOwnLeftoverCheckedInTurn) {
  ChainBoard board(3, 3);
  board.Lay({"R3 G1 G1", "B1 G1 R8", "G1 R2 B1"});
  RunRemainingCheck(board, 0, 0);
  // 8 + 3 = 11: one group leaves and the one disk left flies on to the other Red stack.
  EXPECT_EQ(board.Tops(), (Layout{"- G1 G1", "B1 G1 -", "G1 R3 B1"}));
  board.ExpectSettledWith(1);
}

TEST(RemainingCheck, WithNoOtherCellOfItsColourTheLeftoverIsSharedOutAmongTheSurroundingCells) {
  struct Case {
    std::string name;
    Layout layout;
    int lane;
    int column;
    Layout tops;
  };
  const std::vector<Case> cases{
      {"five over three neighbours, empty cells skipped: 2, 2, 1",
       {"- B1 -", "G2 R5 -", "- - Y3"},
       1,
       1,
       {"- B3 -", "G4 - -", "- - Y4"}},
      {"two over five neighbours: the first two get one each",
       {"B1 - G1", "Y1 R2 -", "- P1 O1"},
       1,
       1,
       {"B2 - G2", "Y1 - -", "- P1 O1"}},
      {"a corner cell has three neighbours", {"R3 B1 P1", "G1 Y1 P1", "P1 P1 P1"}, 0, 0, {"- B2 P1", "G2 Y2 P1", "P1 P1 P1"}},
      {"only a far cell has a stack: the disks stay", {"R3 - -", "- - -", "- - B2"}, 0, 0, {"R3 - -", "- - -", "- - B2"}},
      {"every other cell is empty: the disks stay", {"R3 - -", "- - -", "- - -"}, 0, 0, {"R3 - -", "- - -", "- - -"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainBoard board(3, 3);
    board.Lay(c.layout);
    RunRemainingCheck(board, c.lane, c.column);
    EXPECT_EQ(board.Tops(), c.tops);
    board.ExpectSettledWith(0);
  }
}

TEST(RemainingCheck, SharingOutCascadesAndWaitsForEveryConsumptionItSetOffNestedOnesIncluded) {
  ChainBoard board(4, 4);
  // The Red four go 2 and 2 to the Blue eight and the Green nine; both reach ten or more and are consumed.
  // Green's leftover one has no colour to join and is shared out among Green's neighbours, where it takes
  // the Yellow nine to ten, which is consumed in turn.
  board.Lay({"- - B8 -", "- G9 R4 -", "Y9 - - -", "- - - -"});
  ObjectStackUpController* yellow = board.Top(2, 0);
  GoalImageHandler* blue = board.Goal(ItemType::Blue);
  const int bluePending = blue->InvisibleCurrentValue();

  StackSlotSequenceController* chain = board.IdleChain();
  const engine::RoutineHandle check = chain->StartRoutine(chain->CheckTheRemaining(board.Top(1, 2)));
  std::vector<int> running{chain->totalConsumeCount};
  int yellowGoneFrame = -1;
  int frame = 0;
  for (; frame < 3000 && check.IsRunning(); ++frame) {
    if (chain->totalConsumeCount != running.back()) running.push_back(chain->totalConsumeCount);
    if (yellowGoneFrame < 0 && !yellow->transform()->activeSelf()) yellowGoneFrame = frame;
    board.ExpectDisksAccountedFor();
    board.Step();
  }
  ASSERT_FALSE(check.IsRunning());
  ASSERT_GE(yellowGoneFrame, 0) << "the Yellow stack was consumed and went back to its pool";
  EXPECT_GT(frame, yellowGoneFrame) << "the outer sharing-out ended before the nested consumption";
  // Blue and Green start; Blue ends; Green's own sharing-out starts Yellow; Yellow ends, then Green.
  EXPECT_EQ(running, (std::vector<int>{0, 2, 1, 2, 1, 0}));
  EXPECT_EQ(blue->InvisibleCurrentValue(), bluePending - 1);
  EXPECT_EQ(board.Tops(), (Layout{"- - - -", "- - - -", "- - - -", "- - - -"}));
  board.ExpectSettledWith(3);
}

TEST(RemainingCheck, LeftoversOfStacksConsumedSideBySideGoToAThirdStackTogetherButNeverIntoEachOther) {
  struct Case {
    std::string name;
    Layout layout;
    int redColumn;  // of the Red four, in lane 1
    Layout tops;
    int groups;
  };
  // The Red four go 2 and 2 to two Blue nines, which lose a group each at the same time and keep one disk.
  const std::vector<Case> cases{
      // Left alone, the first one's leftover would fly to the second, which, seeing no other Blue, shares
      // its own out to the Yellow one and goes back to its pool while the first one's disk lands on it.
      {"no other Blue: both keep their disk", {"- - B9 -", "Y1 B9 R4 -", "- - - -", "- - - -"}, 2,
       {"- - B1 -", "Y1 B1 - -", "- - - -", "- - - -"}, 2},
      {"a Blue three elsewhere: both fly to it, one after the other", {"- B9 - -", "B9 R4 - -", "- - - -", "- - - B3"}, 1,
       {"- - - -", "- - - -", "- - - -", "- - - B5"}, 2},
      {"a Blue eight elsewhere: the second leftover brings it to ten, and it is consumed",
       {"- B9 - -", "B9 R4 - -", "- - - -", "- - - B8"}, 1, {"- - - -", "- - - -", "- - - -", "- - - -"}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ChainBoard board(4, 4);
    board.Lay(c.layout);
    RunRemainingCheck(board, 1, c.redColumn);
    EXPECT_EQ(board.Tops(), c.tops);
    board.ExpectSettledWith(c.groups);
  }
}

TEST(RemainingCheck, AChainCompletesOnlyAfterItsWholeCascade) {
  ChainBoard board(4, 4);
  // Lane 0's path gathers fourteen Red on the stack at (1, 2): a group leaves, and the four left are shared
  // out as above.
  board.Lay({"R4 R3 R3 B8", "- G9 R4 -", "Y9 - - -", "- - - -"});
  board.StartChain(0);
  ASSERT_GE(board.RunChains(), 0);
  EXPECT_EQ(board.starter->Events(), (std::vector<std::string>{"OneJump", "Completed"}));
  EXPECT_EQ(board.Tops(), (Layout{"- - - -", "- - - -", "- - - -", "- - - -"}));
  board.ExpectSettledWith(4);
}

TEST(AnimateObject, LiftsTheNodeTwoThenPulsesItsScaleInTwoThirdsOfTheDuration) {
  ChainBoard board(2, 3);
  board.Lay({"R3 - -", "- - -"});
  engine::Node* node = board.Top(0, 0)->transform();
  StackSlotSequenceController* chain = board.IdleChain();
  const engine::RoutineHandle animation = chain->StartRoutine(chain->AnimateObject(node, 1.5f));
  float biggest = 0.0f;
  int frames = 0;
  while (animation.IsRunning() && frames < 200) {
    board.Step();
    ++frames;
    biggest = std::max(biggest, node->localScale().x);
    if (frames == 30) {
      EXPECT_NEAR(node->position().y, 2.0f, 1e-4f) << "risen after a third of the duration";
      EXPECT_NEAR(node->localScale().x, 1.0f, 1e-4f);
    }
  }
  EXPECT_EQ(frames, 60);
  EXPECT_NEAR(biggest, 1.5f, 1e-3f);
  EXPECT_NEAR(node->position().y, 2.0f, 1e-4f);
  EXPECT_EQ(node->localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f}));
}

}  // namespace
}  // namespace tenstack
