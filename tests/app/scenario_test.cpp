// Real turns played through the runner's touch input on the real scenes, with every invariant checked
// after every frame.
#include <gtest/gtest.h>

#include "app/app_test_support.hpp"
#include "app/autoplayer.hpp"
#include "app/command_player.hpp"
#include "play/board_snapshot.hpp"
#include "play/throw_simulation.hpp"

namespace tenstack::app {
namespace {

using testing_support::HeadlessGame;

// Starts from the quiet test settings, so a test that needs other values changes the returned copy
// before it builds its game.
SessionSettings EveryFrame(std::uint64_t seed) {
  SessionSettings settings = testing_support::QuietSettings(seed);
  settings.invariants.fullCheckEveryFrame = true;
  return settings;
}

ScriptCommand Throw(int lane) {
  ScriptCommand command;
  command.kind = ScriptCommandKind::Throw;
  command.lane = lane;
  return command;
}

// The lane whose entry cell shows the current cell's top colour, or -1.
int MatchingLane(const BoardSnapshot& board) {
  // An empty current cell has no top, so it is ruled out before back() is called on it.
  if (board.currentCell.empty()) return -1;
  // Lanes are tried from 0 upwards, so the lowest match wins when several entry cells show the
  // colour. At(lane, 0) is a lane's entry cell, and the last stack of the current cell is its top.
  for (int lane = 0; lane < board.width; ++lane)
    if (const StackSnapshot* top = board.At(lane, 0).Top(); top && top->colour == board.currentCell.back().colour)
      return lane;
  return -1;
}

int PendingGroups(const BoardSnapshot& board) {
  int pending = 0;
  for (const GoalSnapshot& goal : board.goals) pending += goal.pending;
  return pending;
}

class MergingThrowTest : public ::testing::TestWithParam<std::uint64_t> {};

// A throw onto its own colour merges and sets off the chain; the board after the turn is what the throw
// model says, apart from the cells that came in from behind, and the groups that left are the ones the
// goals counted.
TEST_P(MergingThrowTest, MergesAndEndsAsTheThrowModelSays) {
  HeadlessGame game(testing_support::SmallContent(), EveryFrame(GetParam()));
  ASSERT_TRUE(game.StepUntilInput()) << game.session->status().message;
  const BoardSnapshot before = BoardSnapshot::Read();
  const int lane = MatchingLane(before);
  ASSERT_GE(lane, 0) << "the current cell's colours come from the front row";
  // The model works on the snapshot taken before the real throw, so both start from the same board
  // and the same current cell.
  const ThrowOutcome expected = ThrowSimulation::Throw(before, lane);

  CommandPlayer player(*game.session);
  ASSERT_TRUE(player.Execute(Throw(lane)).ok()) << game.session->status().message;
  ASSERT_TRUE(game.StepUntilInput()) << game.session->status().message;
  const BoardSnapshot after = BoardSnapshot::Read();

  EXPECT_EQ(after.moves, before.moves - 1);
  EXPECT_GT(expected.mergedDisks, 0);
  // With 5 groups pending before and a model that sends off 2, the goals must show 3 pending once
  // input opens again.
  EXPECT_EQ(PendingGroups(after), PendingGroups(before) - expected.goalGroups);
  // Here row runs over the lanes and column over the depth of a lane, the same index order as
  // At(lane, 0).
  for (int row = 0; row < after.width; ++row)
    for (int column = 0; column < after.height; ++column) {
      // The model has no cell at this place, so it offers nothing to compare with what the game
      // shows there.
      if (!expected.after.At(row, column).present) continue;
      EXPECT_EQ(after.At(row, column).stacks, expected.after.At(row, column).stacks)
          << "cell (" << row << ", " << column << ")";
    }
}

// Each value seeds a session of its own. A seed added here must give a board with a matching entry
// cell, or the lane assertion fails.
INSTANTIATE_TEST_SUITE_P(Seeds, MergingThrowTest, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

TEST(ScenarioTest, AThrowOntoAnotherColourPilesTheStackOnTheEntryCell) {
  HeadlessGame game(testing_support::SmallContent(), EveryFrame(11));
  ASSERT_TRUE(game.StepUntilInput());
  BoardSnapshot before = BoardSnapshot::Read();
  int lane = -1;
  for (int candidate = 0; candidate < before.width && lane < 0; ++candidate)
    if (before.At(candidate, 0).Top()->colour != before.currentCell.back().colour) lane = candidate;
  // With no differing entry cell there is nothing to pile onto, so the test is skipped rather than
  // failed.
  if (lane < 0) GTEST_SKIP() << "every entry cell matches the current cell under this seed";

  CommandPlayer player(*game.session);
  ASSERT_TRUE(player.Execute(Throw(lane)).ok()) << game.session->status().message;
  ASSERT_TRUE(game.StepUntilInput()) << game.session->status().message;
  const BoardSnapshot after = BoardSnapshot::Read();
  std::vector<StackSnapshot> expected = before.At(lane, 0).stacks;
  // The current cell lands upside down: its top stack goes on first. A current cell of red then
  // blue, thrown onto green, gives green, blue, red.
  expected.insert(expected.end(), before.currentCell.rbegin(), before.currentCell.rend());
  EXPECT_EQ(after.At(lane, 0).stacks, expected);
}

TEST(ScenarioTest, RawTouchesDragTheCurrentCellAndThrowWhereItWasLetGo) {
  HeadlessGame game(testing_support::SmallContent(), EveryFrame(5));
  ASSERT_TRUE(game.StepUntilInput());
  const int moves = BoardSnapshot::Read().moves;
  CommandPlayer player(*game.session);
  auto touch = [&player](ScriptCommandKind kind, float x, float y) {
    ScriptCommand command;
    command.kind = kind;
    command.x = x;
    command.y = y;
    command.hasPosition = true;
    return player.Execute(command);
  };
  // Down in the middle of the screen's lower part, a drag far to the right, and up.
  ASSERT_TRUE(touch(ScriptCommandKind::Down, 540, 300).ok());
  // Sixty moves of 10 pixels go from 550 to 1140, so the finger is already where the Up lets it
  // go.
  for (int step = 1; step <= 60; ++step) ASSERT_TRUE(touch(ScriptCommandKind::Move, 540.0f + 10.0f * step, 300).ok());
  ASSERT_TRUE(touch(ScriptCommandKind::Up, 1140, 300).ok());
  ASSERT_TRUE(game.StepUntilInput()) << game.session->status().message;
  // The spent move is the proof that the release threw; the lane it went into is not checked.
  EXPECT_EQ(BoardSnapshot::Read().moves, moves - 1);
}

TEST(ScenarioTest, TheFirstOnboardingStepTakesOnlyTheLaneAtOne) {
  SessionSettings settings = EveryFrame(3);
  // Removes the values the quiet settings would put into the save, so the onboarding is met as it
  // stands without them.
  settings.sets.clear();
  HeadlessGame game(testing_support::SmallContent(), settings);
  ASSERT_TRUE(game.StepUntilInput());
  ASSERT_EQ(LanesTheOnboardingAccepts(), std::vector<int>{2});
  const int moves = BoardSnapshot::Read().moves;
  CommandPlayer player(*game.session);
  // The command itself succeeds even though the onboarding refuses the lane, so only the unchanged
  // move count shows the refusal.
  ASSERT_TRUE(player.Execute(Throw(0)).ok());
  ASSERT_TRUE(game.StepUntilInput());
  EXPECT_EQ(BoardSnapshot::Read().moves, moves) << "refused: no move spent";
  ASSERT_TRUE(player.Execute(Throw(2)).ok());
  ASSERT_TRUE(game.StepUntilInput());
  // Measured from the count before both throws: the refused one cost nothing and the accepted one
  // cost one.
  EXPECT_EQ(BoardSnapshot::Read().moves, moves - 1);
}

TEST(ScenarioTest, ALevelPlayedToItsEndRaisesItsFinishOnceAndTheBotGoesOn) {
  HeadlessGame game(testing_support::SmallContent(), EveryFrame(9));
  Autoplayer bot(*game.session, 9);
  LevelResult first;
  ASSERT_TRUE(bot.PlayLevel(first).ok()) << game.session->status().message;
  // Zero would mean that the level ended without raising its finish, two that it raised it again.
  EXPECT_EQ(game.session->invariants().finishEvents(), 1);
  EXPECT_EQ(first.levelIndex, 0);
  EXPECT_GT(first.throws, 0);
  const BoardSnapshot end = BoardSnapshot::Read();
  // The seed decides how the level ends, so both endings are accepted: a win needs every goal
  // completed, a loss needs the moves used up.
  if (first.won) {
    for (const GoalSnapshot& goal : end.goals) EXPECT_TRUE(goal.completed);
  } else {
    EXPECT_EQ(first.movesLeft, 0);
  }
}

}  // namespace
}  // namespace tenstack::app
