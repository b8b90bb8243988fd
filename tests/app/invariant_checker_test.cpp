/*
 * Breaks a running headless game on purpose and checks that the invariants notice and say what is
 * wrong. Some tests call InvariantChecker directly: step until input opens, see a clean result,
 * plant a fault, look again. The others let the session do the checking, where Step returns false
 * once an invariant is broken and status tells which one. Faults are planted through the instance
 * pointers of the game's managers, so a HeadlessGame must stand, and have been stepped to open
 * input, before the board is touched.
 */
#include "app/invariant_checker.hpp"

#include <gtest/gtest.h>

#include "app/app_test_support.hpp"
#include "app/autoplayer.hpp"
#include "app/terminal_game.hpp"
#include "board/grid_manager.hpp"
#include "board/object_pooling.hpp"
#include "core/event_manager.hpp"
#include "play/interaction_controller.hpp"
#include "stacks/multi_object_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::app {
namespace {

using testing_support::HeadlessGame;

// Looks the cell up anew through the current GridManager, so it works for whichever game is
// running. The cast gives null for an empty slot or another kind of object, and the callers here
// use the result unchecked: ask only for slots the small board fills.
MultiObjectController* Cell(int row, int column) {
  return dynamic_cast<MultiObjectController*>(GridManager::instance->grid->At(row, column));
}

ObjectStackUpController* TopStack(int row, int column) { return Cell(row, column)->GetTopFromObjectStackUpControllerStack(); }

// The table is built before a game exists, so plant is a function that finds its objects when it
// runs, not a pointer to them. invariant is compared as a whole, mentions as a part of the detail.
struct PlantedFault {
  const char* name;
  std::function<void()> plant;
  const char* invariant;
  const char* mentions;
};

class PlantedFaultTest : public ::testing::TestWithParam<PlantedFault> {};

TEST_P(PlantedFaultTest, TheInventoryBetweenTurnsFindsIt) {
  HeadlessGame game;
  ASSERT_TRUE(game.StepUntilInput()) << game.session->status().message;
  const engine::Scene& scene = *game.session->engine().activeScene();
  // The untouched game must pass first; otherwise a problem found below could have been there
  // before the fault was planted.
  ASSERT_FALSE(InvariantChecker::CheckInventory(scene, true)) << InvariantChecker::CheckInventory(scene, true)->detail;

  GetParam().plant();
  std::optional<Problem> problem = InvariantChecker::CheckInventory(scene, true);
  ASSERT_TRUE(problem);
  // Compares the characters; EXPECT_EQ on C strings would compare their addresses.
  EXPECT_STREQ(problem->invariant, GetParam().invariant);
  EXPECT_NE(problem->detail.find(GetParam().mentions), std::string::npos) << problem->invariant << ": " << problem->detail;
}

// Each row names the invariant that must speak up, not just any. The detail names a cell as x,
// row, y, column: Cell(2, 0) is "x2y0". A disk that is popped by hand leaves the stack's value one
// too high, which is a wrong count; the row that releases a disk uses Peek, so the disk stays on
// its stack while the pool has it as well.
INSTANTIATE_TEST_SUITE_P(
    Faults, PlantedFaultTest,
    ::testing::Values(
        PlantedFault{"DiskTakenOffAStackByHand", [] { TopStack(1, 2)->stackedDisks->Pop(); },
                     "every count matches what it counts", "holds"},
        PlantedFault{"DiskVanishedWithItsCountKeptStraight",
                     [] {
                       // Correcting value hides the loss from the count check. What remains is the
                       // tally of disks that are out against those found on the board.
                       ObjectStackUpController* stack = TopStack(1, 2);
                       stack->stackedDisks->Pop();
                       stack->value = stack->stackedDisks->Count();
                     },
                     "disks, stacks and cells are neither lost nor duplicated", "disks out, but"},
        PlantedFault{"DiskReleasedWhileOnItsStack",
                     [] { TopStack(0, 0)->stackedDisks->Peek()->GetComponent<BaseObjectController>()->ReleaseToPool(); },
                     "no object is both stored in its pool and in use", "x0y0"},
        PlantedFault{"StackInTwoCells",
                     [] {
                       // The receiving cell's count is brought up to date, so the only thing wrong
                       // is one stack that stands in two cells.
                       MultiObjectController* other = Cell(2, 2);
                       other->ObjectStackUpControllerStack.Push(TopStack(0, 1));
                       other->StackUpGroupCount = other->ObjectStackUpControllerStack.Count();
                     },
                     "disks, stacks and cells are neither lost nor duplicated", "stands in two places"},
        PlantedFault{"StackLeftOutOfItsCell",
                     [] {
                       // Taken out by the cell's own method and put nowhere else, so the stack is
                       // still out but no cell holds it. The row expects the tally of stacks to
                       // report this, not a cell's count.
                       MultiObjectController* cell = Cell(1, 1);
                       cell->RemoveTopbjectStackUpControllerStack();
                     },
                     "disks, stacks and cells are neither lost nor duplicated", "stacks out, but"},
        PlantedFault{"CellCountingAStackItDoesNotHold", [] { ++Cell(2, 0)->StackUpGroupCount; },
                     "every count matches what it counts", "x2y0"},
        PlantedFault{"StackValueOffItsDisks", [] { TopStack(0, 2)->value += 1; },
                     "every count matches what it counts", "x0y2"},
        PlantedFault{"EmptySlot", [] { GridManager::instance->grid->Set(1, 0, nullptr); },
                     "disks, stacks and cells are neither lost nor duplicated", "slot (1, 0) is empty"}),
    [](const ::testing::TestParamInfo<PlantedFault>& info) { return std::string(info.param.name); });

// Has no invariant field, as CheckStackPositions returns a bare text rather than a Problem.
struct PlantedMisplacement {
  const char* name;
  std::function<void()> plant;
  const char* mentions;
};

// Moves a node by an offset from where it stands, so a row need not know the right position, only
// how far off it wants to be.
void Shift(engine::Node* node, engine::Vec3 by) { node->SetPosition(node->position() + by); }

class PlantedMisplacementTest : public ::testing::TestWithParam<PlantedMisplacement> {};

TEST_P(PlantedMisplacementTest, TheStackPositionsBetweenTurnsFindIt) {
  HeadlessGame game;
  ASSERT_TRUE(game.StepUntilInput()) << game.session->status().message;
  ASSERT_FALSE(InvariantChecker::CheckStackPositions()) << *InvariantChecker::CheckStackPositions();

  GetParam().plant();
  std::optional<std::string> problem = InvariantChecker::CheckStackPositions();
  ASSERT_TRUE(problem);
  EXPECT_NE(problem->find(GetParam().mentions), std::string::npos) << *problem;
}

// The message tells a misplaced stack from a misplaced disk: a stack is named by its place from
// the top of its cell, 0 being the one TopStack returns, and a disk by its place from the bottom
// of that stack. The smallest shift, 0.05 upwards, must be caught too, so the checker's tolerance
// has to stay finer than that.
INSTANTIATE_TEST_SUITE_P(
    Faults, PlantedMisplacementTest,
    ::testing::Values(
        // Its disks move with it: the stack itself is off its cell's column.
        PlantedMisplacement{"StackOffItsColumn", [] { Shift(TopStack(1, 2)->transform(), {0.0f, 0.0f, -0.3f}); },
                            "stack 0 from the top of cell x1y2"},
        PlantedMisplacement{"StackInTheAirAboveItsCell", [] { Shift(TopStack(2, 2)->transform(), {0.0f, 0.4f, 0.0f}); },
                            "stack 0 from the top of cell x2y2"},
        PlantedMisplacement{"DiskOffItsStep",
                            [] { Shift(TopStack(0, 0)->stackedDisks->Peek(), {0.0f, 0.05f, 0.0f}); },
                            "from the bottom of stack 0 from the top of cell x0y0"},
        PlantedMisplacement{"DiskBesideItsStack",
                            [] { Shift(TopStack(0, 1)->stackedDisks->Peek(), {0.2f, 0.0f, 0.0f}); },
                            "from the bottom of stack 0 from the top of cell x0y1"}),
    [](const ::testing::TestParamInfo<PlantedMisplacement>& info) { return std::string(info.param.name); });

TEST(InvariantCheckerTest, CountsAndSlotsAreCheckedOnTheirOwn) {
  HeadlessGame game;
  ASSERT_TRUE(game.StepUntilInput()) << game.session->status().message;
  EXPECT_FALSE(InvariantChecker::CheckCounts());
  EXPECT_FALSE(InvariantChecker::CheckGridSlots());

  // The cell stays in slot (1, 2) and merely claims another column, so the grid and the cell
  // contradict each other.
  Cell(1, 2)->ColumnIndex(0);
  std::optional<std::string> slots = InvariantChecker::CheckGridSlots();
  ASSERT_TRUE(slots);
  EXPECT_NE(slots->find("slot (1, 2) holds a cell that says row 1, column 0"), std::string::npos) << *slots;
  // Put right before the next fault is planted, so that the count check meets a single fault.
  Cell(1, 2)->ColumnIndex(2);

  UIController::instance->movesCount = -1;
  std::optional<std::string> counts = InvariantChecker::CheckCounts();
  ASSERT_TRUE(counts);
  EXPECT_EQ(*counts, "the moves left is -1");
}

// The counts are taken when input opens after a turn, and after every frame with --check-every-frame: a
// count gone wrong while input stays open is found when it next opens, or in the frame it went wrong.
TEST(InvariantCheckerTest, ACountGoneWrongIsFoundAtTheNextTurnOrAtOnceWhenEveryFrameIsChecked) {
  for (const bool everyFrame : {false, true}) {
    SCOPED_TRACE(everyFrame ? "every frame" : "between turns");
    app::SessionSettings settings = testing_support::QuietSettings();
    settings.invariants.fullCheckEveryFrame = everyFrame;
    HeadlessGame game(testing_support::SmallContent(), settings);
    ASSERT_TRUE(game.StepUntilInput()) << game.session->status().message;
    UIController::instance->movesCount = -2;
    const std::int64_t plantedAt = game.session->frame();
    // The && leaves out the second step once the first has failed. With every frame checked the
    // run ends in the first step; otherwise both pass, since input stays open and no check is due.
    const bool unnoticed = game.session->Step() && game.session->Step();
    EXPECT_EQ(unnoticed, !everyFrame) << game.session->status().message;
    if (!everyFrame) {
      // A turn: input closes for a frame and opens again.
      InteractionController::instance->isMousedUp = true;
      EXPECT_TRUE(game.session->Step()) << game.session->status().message;
      InteractionController::instance->isMousedUp = false;
      EXPECT_FALSE(game.session->Step());
    }
    ASSERT_TRUE(game.session->violation());
    // Checked at every frame, the fault is found one frame after planting. Otherwise it takes
    // four: two unnoticed steps, one with input closed, and the one in which input opens again.
    EXPECT_EQ(game.session->violation()->frame, plantedAt + (everyFrame ? 1 : 4));
    EXPECT_NE(game.session->status().message.find("no count below zero: the moves left is -2"), std::string::npos)
        << game.session->status().message;
  }
}

TEST(InvariantCheckerTest, ASecondFinishEventStopsTheRun) {
  HeadlessGame game;
  ASSERT_TRUE(game.StepUntilInput()) << game.session->status().message;
  // One finish is legitimate, and the step after it must pass. The count of finish events outlasts
  // that step, so the second raise makes two although they fall in different frames.
  EventManager::instance->FinishLevel(false);
  EXPECT_TRUE(game.session->Step()) << game.session->status().message;
  EventManager::instance->FinishLevel(false);
  EXPECT_FALSE(game.session->Step());
  EXPECT_EQ(game.session->status().exitCode, RunStatus::kBroken);
  EXPECT_NE(game.session->status().message.find("the finish event at most once: raised 2 times"), std::string::npos)
      << game.session->status().message;
}

TEST(InvariantCheckerTest, InputThatStaysClosedPastTheLimitIsAStall) {
  app::SessionSettings settings = testing_support::QuietSettings();
  settings.invariants.stallSeconds = 0.1;
  HeadlessGame game(testing_support::SmallContent(), settings);
  // Starting up, and every turn after, keeps input closed for longer than a tenth of a second.
  EXPECT_FALSE(game.session->StepUntil([] { return false; }, 5.0));
  EXPECT_EQ(game.session->status().exitCode, RunStatus::kBroken);
  EXPECT_NE(game.session->status().message.find("input reopens after every turn: input has stayed closed for 7 frames"),
            std::string::npos)
      << game.session->status().message;
}

// The bot, the terminal game and a script's throw wait for input as long as --stall-seconds allows, so
// that input that never opens is the invariant's stall and not their own time-out.
TEST(InvariantCheckerTest, WhatDrivesTheGameWaitsForInputAsLongAsTheStallLimitAllows) {
  // Wraps three ways of driving the game in one signature, so a single loop can hold them to the
  // same message. Each is given something to do that needs open input: a level to play, a typed
  // lane 0, a throw.
  const std::vector<std::pair<const char*, std::function<RunStatus(GameSession&)>>> drivers{
      {"bot", [](GameSession& session) {
         LevelResult result;
         return Autoplayer(session, 1).PlayLevel(result);
       }},
      {"terminal game", [](GameSession& session) {
         std::istringstream typed("0\n");
         std::ostringstream shown;
         return TerminalGame(session, typed, shown, {}).Play();
       }},
      {"script's throw", [](GameSession& session) {
         ScriptCommand throwIt;
         throwIt.kind = ScriptCommandKind::Throw;
         return CommandPlayer(session).Execute(throwIt);
       }}};
  for (const auto& [name, play] : drivers) {
    app::SessionSettings settings = testing_support::QuietSettings();
    // At 60 frames a second this is 3720 frames, so the stall is called at closed frame 3721. A
    // driver that gave up earlier would return a message of its own, and the check of the text
    // below would fail.
    settings.invariants.stallSeconds = 62.0;
    HeadlessGame game(testing_support::SmallContent(), settings);
    ASSERT_TRUE(game.StepUntilInput()) << name << ": " << game.session->status().message;
    // The cell looks let go: input stays closed from now on.
    InteractionController::instance->isMousedUp = true;
    const RunStatus status = play(*game.session);
    EXPECT_EQ(status.exitCode, RunStatus::kBroken) << name;
    EXPECT_NE(status.message.find("input reopens after every turn: input has stayed closed for 3721 frames"),
              std::string::npos)
        << name << ": " << status.message;
  }
}

// What drives the game reads input as the invariants read it after each step of a StepUntil; the first look,
// before any step, reads the game as it stands, whatever was done to it since.
TEST(InvariantCheckerTest, TheSessionsInputIsInputAcceptedAtEveryLookOfAStepUntil) {
  // Not stepped to open input first, unlike most tests here, so that the looks below also cover
  // the closed input of the start-up.
  HeadlessGame game(testing_support::SmallContent(), testing_support::QuietSettings());
  GameSession& session = *game.session;
  int open = 0, closed = 0;
  session.StepUntil(
      [&] {
        EXPECT_EQ(session.InputOpen(), InputAccepted()) << "after " << open + closed << " looks";
        (InputAccepted() ? open : closed) += 1;
        // Stops at the 31st look with input open. Should the 60 seconds run out before that, the
        // assertion on open below reports it.
        return open > 30;
      },
      60.0);
  EXPECT_GT(closed, 0) << "input is closed while the level starts";
  ASSERT_EQ(open, 31) << session.status().message;
  // Changed between two StepUntils: the first look sees it.
  InteractionController::instance->isMousedUp = true;
  int looks = 0;
  session.StepUntil(
      [&] {
        EXPECT_EQ(session.InputOpen(), InputAccepted()) << "look " << looks;
        EXPECT_FALSE(session.InputOpen()) << "look " << looks;
        return ++looks == 3;
      },
      1.0);
  EXPECT_EQ(looks, 3);
}

TEST(InvariantCheckerTest, AFinishedLevelIsNoStall) {
  app::SessionSettings settings = testing_support::QuietSettings();
  // Longer than the start-up, while the header comes in and touches are kept off the board.
  settings.invariants.stallSeconds = 4.0;
  HeadlessGame game(testing_support::SmallContent(), settings);
  ASSERT_TRUE(game.StepUntilInput()) << game.session->status().message;
  EventManager::instance->FinishLevel(true);
  // Five seconds are 300 frames, and a stall would be called at closed frame 241, so a finished
  // level that was still held to the limit would break the run here. The result is ignored, since
  // a condition that is never true tells nothing; the status does.
  game.session->StepUntil([] { return false; }, 5.0);
  EXPECT_TRUE(game.session->status().ok()) << game.session->status().message;
}

}  // namespace
}  // namespace tenstack::app
