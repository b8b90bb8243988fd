/*
 * Checks how a cell is filled with stacks: how many it gets, which colours they take and how many
 * disks each holds, and how the cell then slides, counts its disks and sizes its shadow. Some
 * tests start a build, step the board until it ends and read the stacks back top first; others
 * call a single drawing step directly. Goals, colour list, stage tables and moves left steer the
 * draws, so they must be set before a build starts. Row and column -1 stand for the current cell,
 * which is filled from a front row and keeps a disk count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "board/grid_extensions.hpp"
#include "game/stacks/stack_test_support.hpp"

namespace tenstack {
namespace {

using Stacks = std::vector<std::pair<ItemType, int>>;

// gtest makes a new fixture for each test, so goals and levels do not leak from one test to the
// next. Cases looped inside one test do share the board; those that need a clean one make their
// own BoardScene.
class CellTest : public testing_support::StackTest {
 protected:
  // The colours and counts of the cell's stacks, top first.
  static Stacks StacksOf(const MultiObjectController& cell) {
    // The count is the stack's Value, not the size of its pile. After a hand-over such as GetItems
    // the two can differ.
    Stacks stacks;
    for (const ObjectStackUpController* stack : cell.ObjectStackUpControllerStack)
      stacks.emplace_back(stack->ItemType, stack->Value());
    return stacks;
  }
  static bool HoldsColour(const MultiObjectController& cell, ItemType colour) {
    const Stacks stacks = StacksOf(cell);
    return std::any_of(stacks.begin(), stacks.end(), [colour](const auto& s) { return s.first == colour; });
  }
  // Draws and builds a board cell; none when the build does not end.
  std::optional<Stacks> DrawBoardCell(int row = 0, int column = 0) {
    // The wait polls the cell's own done flag. A negative result means the flag did not come up,
    // and the caller then gets none instead of a half-built cell.
    MultiObjectController* cell = board.NewCell(row, column);
    cell->InitializeStackUpController(board.level(), row, column);
    if (board.StepUntil([cell] { return cell->IsInitializeStackUpControllerDone; }) < 0) return std::nullopt;
    return StacksOf(*cell);
  }
  std::optional<Stacks> DrawCurrentCell(std::vector<ItemType> frontRow) {
    MultiObjectController* cell = board.NewCell(-1, -1);
    if (board.RunToEnd(cell->StartRoutine(cell->InitializeCenterController(std::move(frontRow)))) < 0)
      return std::nullopt;
    return StacksOf(*cell);
  }
  // Replaces the colour list and both stage tables but leaves the goals alone. A table holds
  // shares of 100 that are added up from the front: {0, 0, 100} asks for three stacks on any draw
  // from 1 to 100, and the default {100} asks for one.
  void SetLevel(std::vector<ItemType> colours, std::vector<int> stage, std::vector<int> centerStage = {100}) {
    board.level().gridObjects.clear();
    for (ItemType colour : colours) board.level().gridObjects.push_back({colour});
    board.level().stage.possibilities = std::move(stage);
    board.level().centerStage.possibilities = std::move(centerStage);
  }
  void SetUp() override {
    // Ten moves keep a test clear of the under-five rules unless it lowers the count itself.
    board.ui->movesCount = 10;
    board.input->IsGridInitialized = true;
  }
};

// A stored value of 1 is the one that turns the script off; no value, 0 and 2 all leave it on.
TEST_F(CellTest, TheOpeningLayoutIsScriptedUntilTheFirstOnboardingStepIsDone) {
  struct Case {
    std::optional<int> stored;
    bool scripted;
  };
  for (const Case& c : std::vector<Case>{{std::nullopt, true}, {0, true}, {2, true}, {1, false}}) {
    SCOPED_TRACE(c.stored.value_or(-100));
    // Each case needs its own scene, because the stored step and the generated grid would
    // otherwise carry over. SetUp touches just the fixture's board, so the moves count is set
    // again here.
    testing_support::BoardScene scene;
    if (c.stored) scene.store.SetInt("TUTORIAL1", *c.stored);
    scene.ui->movesCount = 10;
    scene.AddGoal(ItemType::Red, 3);
    // Neither the goals nor the colour list can give Blue: only the script does.
    scene.level().gridObjects = {{ItemType::Red}, {ItemType::Green}};
    scene.level().levelData = {5, 3};
    scene.grid->GenerateGrid(scene.level());
    const Grid& grid = *scene.grid->grid;
    auto cells = GridExtensions::GetElements<MultiObjectController>(grid);
    ASSERT_GE(scene.StepUntil([&cells] {
      return std::all_of(cells.begin(), cells.end(), [](auto* cell) { return cell->IsInitializeStackUpControllerDone; });
    }),
              0);
    for (MultiObjectController* cell : cells) {
      const int row = cell->RowIndex();
      const int column = cell->ColumnIndex();
      // The script fixes two cells: row 2 holds one stack of 5 Blue in column 0 and one of 4 Blue
      // in column 1. The other cells stay random, so the test can only ask that Blue is absent
      // from them.
      if (c.scripted && row == 2 && column <= 1)
        EXPECT_EQ(StacksOf(*cell), (Stacks{{ItemType::Blue, column == 0 ? 5 : 4}})) << cell->node()->name();
      else
        EXPECT_FALSE(HoldsColour(*cell, ItemType::Blue)) << cell->node()->name();
    }
    MultiObjectController* current = scene.NewCell(-1, -1);
    // The front row offers Red and Green, so here too Blue can come from nothing but the script,
    // which puts a single stack of 5 in place of the draw.
    ASSERT_GE(scene.RunToEnd(current->StartRoutine(current->InitializeCenterController({ItemType::Red, ItemType::Green}))),
              0);
    EXPECT_EQ(HoldsColour(*current, ItemType::Blue), c.scripted);
    if (c.scripted) {
      EXPECT_EQ(StacksOf(*current), (Stacks{{ItemType::Blue, 5}}));
    }
  }
}

// The walk adds up the shares until they reach the draw r, and the position it stops at is the
// count. With {30, 30} and r = 45, 45 is over 30 but within 60, so the count is 2; r = 80 runs
// past the end and gives 0. With 4 moves the same table gives 1 for each of these, even past the
// end.
TEST_F(CellTest, TheStageCountWalksTheTableAndIsOneUnderFiveMoves) {
  struct Case {
    std::vector<int> table;
    int moves;
    int upTo30, upTo60, above60;
  };
  const std::vector<Case> cases{{{100}, 10, 1, 1, 1}, {{30, 30}, 10, 1, 2, 0}, {{30, 30}, 4, 1, 1, 1}};
  MultiObjectController* cell = board.NewCell(0, 0);
  for (const Case& c : cases) {
    board.ui->movesCount = c.moves;
    std::set<int> seen;
    for (std::uint64_t seed = 1; seed <= 60; ++seed) {
      // Seeding twice with the same number shows the test the very draw GetStageCount is about to
      // make. This holds only while the method's first draw is Range(1, 100); another draw put
      // before it would break the pairing.
      engine::Random::InitState(seed);
      const int r = engine::Random::Range(1, 100);
      engine::Random::InitState(seed);
      const int count = cell->GetStageCount({0, c.table});
      EXPECT_EQ(count, r <= 30 ? c.upTo30 : (r <= 60 ? c.upTo60 : c.above60)) << "r " << r;
      seen.insert(r <= 30 ? 0 : (r <= 60 ? 1 : 2));
    }
    EXPECT_EQ(seen.size(), 3u) << "every part of the table was drawn";
  }
}

// The cases sit on both sides of the limit: 5 moves still give three stacks of 3 to 6 disks, 4
// moves give one stack of 4 to 7, and a negative count behaves like 4.
TEST_F(CellTest, DiskCountsRunFromThreeToSixAndFromFourToSevenUnderFiveMoves) {
  struct Case {
    int moves;
    std::size_t stacks;
    int fewest, most;
  };
  board.AddGoal(ItemType::Red, 2);
  // Four colours leave room for three different ones, so the number of stacks depends on the table
  // and the moves, not on a shortage of colours.
  SetLevel({ItemType::Red, ItemType::Blue, ItemType::Green, ItemType::Yellow}, {0, 0, 100});
  for (const Case& c : std::vector<Case>{{10, 3, 3, 6}, {5, 3, 3, 6}, {4, 1, 4, 7}, {-5, 1, 4, 7}}) {
    SCOPED_TRACE(c.moves);
    board.ui->movesCount = c.moves;
    std::set<int> counts;
    // Forty builds give 120 counts with three stacks and 40 with one. The checks below want both
    // ends of the range to turn up, not merely that nothing falls outside it.
    for (int i = 0; i < 40; ++i) {
      const std::optional<Stacks> stacks = DrawBoardCell();
      ASSERT_TRUE(stacks);
      ASSERT_EQ(stacks->size(), c.stacks);
      for (const auto& [colour, count] : *stacks) counts.insert(count);
    }
    EXPECT_EQ(*counts.begin(), c.fewest);
    EXPECT_EQ(*counts.rbegin(), c.most);
  }
}

TEST_F(CellTest, EachGoalColourWeighsItsCountPlusOneAndTheColourListWeighsTheRest) {
  // The draw r runs from 1 to k * L + T, T being the goal tiles' counts plus one each and L the length of
  // the colour list; k is 1 below a T of 10 and T / 5 from there.
  struct Segment {
    // The last draw that still belongs to this segment; the next segment starts one above it.
    int upTo;
    std::optional<ItemType> colour;  // none: any entry of the colour list
  };
  struct Case {
    std::string name;
    std::vector<std::pair<ItemType, int>> goals;
    std::vector<ItemType> colours;
    // Must equal the upper bound the method itself draws with, or the repeated draw below would
    // not match.
    int top;
    std::vector<Segment> segments;
  };
  // In the last case Red weighs 4 + 1 = 5 and Blue 6 + 1 = 7, so T is 12, k is 12 / 5 = 2 in whole
  // numbers and the top is 2 * 2 + 12 = 16. Draws up to 5 give Red, up to 12 Blue, and 13 to 16
  // the list. Goals and list share no colour, so the colour drawn tells which segment was hit.
  const std::vector<Case> cases{
      {"small total", {{ItemType::Red, 2}, {ItemType::Blue, 0}}, {ItemType::Green}, 5,
       {{3, ItemType::Red}, {4, ItemType::Blue}, {5, ItemType::Green}}},
      {"total of ten doubles the list", {{ItemType::Red, 9}}, {ItemType::Green}, 12,
       {{10, ItemType::Red}, {12, ItemType::Green}}},
      {"larger total, longer list", {{ItemType::Red, 4}, {ItemType::Blue, 6}}, {ItemType::Green, ItemType::Yellow}, 16,
       {{5, ItemType::Red}, {12, ItemType::Blue}, {16, std::nullopt}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::BoardScene scene;
    for (const auto& [colour, value] : c.goals) scene.AddGoal(colour, value);
    scene.level().gridObjects.clear();
    for (ItemType colour : c.colours) scene.level().gridObjects.push_back({colour});
    MultiObjectController* cell = scene.NewCell(0, 0);
    std::set<std::size_t> seen;
    for (std::uint64_t seed = 1; seed <= 80; ++seed) {
      engine::Random::InitState(seed);
      const int r = engine::Random::Range(1, c.top);
      engine::Random::InitState(seed);
      const ItemType drawn = cell->GetItemTypeWithObjectPossiblity(false);
      // The last segment ends at the top of the range, so this search cannot run off the end of
      // the segments.
      std::size_t segment = 0;
      while (r > c.segments[segment].upTo) ++segment;
      seen.insert(segment);
      if (const std::optional<ItemType> expected = c.segments[segment].colour)
        EXPECT_EQ(drawn, *expected) << "r " << r;
      else
        EXPECT_NE(std::find(c.colours.begin(), c.colours.end(), drawn), c.colours.end()) << "r " << r;
    }
    EXPECT_EQ(seen.size(), c.segments.size()) << "every weight was drawn";
  }
}

// Passing true marks the draw as a cell's first colour, which reads and updates gridItemTypes. A
// colour that matches the run is appended. Another colour empties the run and is not put in
// itself, so three Blues followed by Red leave an empty run and not one Red.
TEST_F(CellTest, AFirstColourGrowsARunOfItsOwnAndEndsARunOfAnotherWithoutRecordingItself) {
  struct Case {
    std::vector<ItemType> before;
    std::vector<ItemType> after;
  };
  // Every draw gives Red.
  board.AddGoal(ItemType::Red, 999);
  SetLevel({ItemType::Red}, {100});
  MultiObjectController* cell = board.NewCell(0, 0);
  const std::vector<Case> cases{{{}, {ItemType::Red}},
                                {{ItemType::Red}, {ItemType::Red, ItemType::Red}},
                                {{ItemType::Red, ItemType::Red, ItemType::Red}, std::vector<ItemType>(4, ItemType::Red)},
                                {{ItemType::Blue}, {}},
                                {{ItemType::Blue, ItemType::Blue, ItemType::Blue}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before.size());
    // Overwrites what the previous case left behind, since the loop shares one board.
    board.grid->gridItemTypes = c.before;
    EXPECT_EQ(cell->GetItemTypeWithObjectPossiblity(true), ItemType::Red);
    EXPECT_EQ(board.grid->gridItemTypes, c.after);
  }
}

// Red weighs 999 + 1 = 1000 and Blue 0 + 1 = 1. T = 1001 makes k = 200, which adds 200 for the
// list's single Red, so an ordinary draw gives Blue once in 1201.
TEST_F(CellTest, AFifthFirstColourAfterARunOfFourIsForcedToAnotherGoalColour) {
  // Red outweighs Blue a thousand to one, so the run forms; only the forced change gives Blue.
  board.AddGoal(ItemType::Red, 999);
  board.AddGoal(ItemType::Blue, 0);
  SetLevel({ItemType::Red}, {100});
  MultiObjectController* cell = board.NewCell(0, 0);
  // A reference into the board's grid: it shows what the draws record, and assigning to it further
  // down plants a run for the next draw to meet.
  std::vector<ItemType>& run = board.grid->gridItemTypes;
  for (std::size_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(cell->GetItemTypeWithObjectPossiblity(true), ItemType::Red);
    EXPECT_EQ(run.size(), i);
  }
  EXPECT_EQ(cell->GetItemTypeWithObjectPossiblity(true), ItemType::Blue);
  EXPECT_TRUE(run.empty());
  // A further stack's colour neither reads nor records the run.
  run = {ItemType::Red, ItemType::Red, ItemType::Red, ItemType::Red};
  EXPECT_EQ(cell->GetItemTypeWithObjectPossiblity(false), ItemType::Red);
  EXPECT_EQ(run.size(), 4u);
}

// Goal and list hold nothing but Red, so there is no colour to switch to. The draw must still
// return, keeping Red, and the run is emptied just as after a real change. Without a goal T is 0,
// k is 1 and the list has one entry, so the one possible draw falls on the list.
TEST_F(CellTest, ARunOfFourKeepsItsColourWhenNoGoalTileHasAnother) {
  for (const bool withGoal : {true, false}) {
    SCOPED_TRACE(withGoal);
    testing_support::BoardScene scene;
    if (withGoal) scene.AddGoal(ItemType::Red, 3);
    scene.level().gridObjects = {{ItemType::Red}};
    scene.grid->gridItemTypes = {ItemType::Red, ItemType::Red, ItemType::Red, ItemType::Red};
    MultiObjectController* cell = scene.NewCell(0, 0);
    EXPECT_EQ(cell->GetItemTypeWithObjectPossiblity(true), ItemType::Red);
    EXPECT_TRUE(scene.grid->gridItemTypes.empty());
  }
}

// The stacks of a cell all differ in colour, and the colours come from goals and list together.
// {Blue, Green} still reaches three because the Red goal adds the third. {Red} stops at one, and
// the build then has to end instead of drawing on for a colour that cannot come.
TEST_F(CellTest, ABoardCellGetsNoFurtherStackOnceNoNewColourCanBeDrawn) {
  struct Case {
    std::vector<ItemType> colours;
    std::size_t stacks;
  };
  board.AddGoal(ItemType::Red, 2);
  // Three stacks asked for every time.
  const std::vector<Case> cases{{{ItemType::Red}, 1},
                                {{ItemType::Red, ItemType::Blue}, 2},
                                {{ItemType::Blue, ItemType::Green}, 3},
                                {{ItemType::Red, ItemType::Blue, ItemType::Green, ItemType::Pink}, 3}};
  for (const Case& c : cases) {
    SetLevel(c.colours, {0, 0, 100});
    // The order in which colours come up varies, so the limit is checked over ten builds.
    for (int i = 0; i < 10; ++i) {
      const std::optional<Stacks> stacks = DrawBoardCell();
      ASSERT_TRUE(stacks) << "the build ends";
      ASSERT_EQ(stacks->size(), c.stacks);
      std::set<ItemType> distinct;
      for (const auto& [colour, count] : *stacks) distinct.insert(colour);
      EXPECT_EQ(distinct.size(), c.stacks);
    }
  }
}

// {0, 100} asks for two stacks and {0, 0, 100} for three. With one Red lane the second colour has
// to come from a goal: a Blue goal gives two stacks, a Red goal leaves one.
TEST_F(CellTest, TheCurrentCellGetsNoFurtherStackOnceNoNewColourCanBeDrawn) {
  struct Case {
    std::string name;
    std::vector<ItemType> frontRow;
    ItemType goal;
    std::vector<int> centerStage;
    int moves;
    std::size_t stacks;
  };
  const std::vector<Case> cases{
      {"one colour shown twice", {ItemType::Red, ItemType::Red}, ItemType::Red, {0, 100}, 10, 1},
      {"one lane, goals of its colour", {ItemType::Red}, ItemType::Red, {0, 100}, 10, 1},
      {"one lane, a goal of another colour", {ItemType::Red}, ItemType::Blue, {0, 100}, 10, 2},
      {"two colours, three asked", {ItemType::Red, ItemType::Green}, ItemType::Red, {0, 0, 100}, 10, 2},
      {"under five moves", {ItemType::Red, ItemType::Green}, ItemType::Red, {0, 100}, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::BoardScene scene;
    // A stored 1 switches off the scripted Blue stack, which would otherwise replace the draw.
    scene.store.SetInt("TUTORIAL1", 1);
    scene.ui->movesCount = c.moves;
    scene.AddGoal(c.goal, 4);
    scene.level().gridObjects = {{ItemType::Red}};
    scene.level().centerStage.possibilities = c.centerStage;
    for (int i = 0; i < 5; ++i) {
      MultiObjectController* cell = scene.NewCell(-1, -1);
      ASSERT_GE(scene.RunToEnd(cell->StartRoutine(cell->InitializeCenterController(c.frontRow))), 0) << "the build ends";
      const Stacks stacks = StacksOf(*cell);
      EXPECT_EQ(stacks.size(), c.stacks);
      std::set<ItemType> distinct;
      int disks = 0;
      for (const auto& [colour, count] : stacks) {
        distinct.insert(colour);
        disks += count;
      }
      EXPECT_EQ(distinct.size(), stacks.size());
      EXPECT_EQ(cell->TotalCircleCount(), disks);
    }
  }
}

// Setting the column renames the node at once, while PreviousColumnIndex keeps the old slot until
// MoveDownward runs. By the second call the two are equal, so the cell stays put and the moving
// count is not raised again.
TEST_F(CellTest, TheColumnRenamesTheCellAndMoveDownwardSlidesItToItsSlotOnce) {
  board.grid->grid = std::make_unique<Grid>(3, 5, 1.0f);
  const Grid& grid = *board.grid->grid;
  MultiObjectController* cell = board.NewCell(1, 3, grid.GetWorldPosition(1, 3));
  cell->ColumnIndex(2);
  EXPECT_EQ(cell->node()->name(), "x1y2");
  EXPECT_EQ(cell->PreviousColumnIndex(), 3);

  // The routine ends after one frame while the slide goes on by itself, so the position is read
  // only after a further 90 frames.
  EXPECT_EQ(board.RunToEnd(cell->StartRoutine(cell->MoveDownward())), 1);
  EXPECT_EQ(cell->PreviousColumnIndex(), 2);
  board.Step(90);
  EXPECT_EQ(cell->node()->position(), grid.GetWorldPosition(1, 2));
  EXPECT_EQ(board.turns->MovingItemCount, 1);

  EXPECT_EQ(board.RunToEnd(cell->StartRoutine(cell->MoveDownward())), 1);
  board.Step(90);
  EXPECT_EQ(cell->node()->position(), grid.GetWorldPosition(1, 2));
  EXPECT_EQ(board.turns->MovingItemCount, 1);
}

// The height is 1.28 plus 0.2 per disk, capped at 3.0, and 0 when there are no disks. Eight disks
// give 1.28 + 1.6 = 2.88; nine would give 3.08 and are cut to 3.0. The getter returns the length
// as it was set, 40 and -7 included, not the height drawn.
TEST_F(CellTest, TheShadowGrowsWithTheDisksUpToItsLongest) {
  struct Case {
    float length;
    float height;
  };
  MultiObjectController* cell = board.NewCell(-1, -1);
  engine::SpriteRenderer* sprite = cell->shadowHandler->shadow;
  const float width = sprite->size.x;
  for (const Case& c : std::vector<Case>{{0, 0.0f}, {1, 1.48f}, {8, 2.88f}, {9, 3.0f}, {40, 3.0f}, {-7, 0.0f}}) {
    cell->shadowHandler->ShadowLength(c.length);
    EXPECT_NEAR(sprite->size.y, c.height, 1e-5f) << c.length;
    EXPECT_EQ(sprite->size.x, width);
    EXPECT_EQ(cell->shadowHandler->ShadowLength(), c.length);
  }
}

// The board cell holds 3 + 2 = 5 disks and still reports 0, so TotalCircleCount cannot be used to
// count a board cell's disks.
TEST_F(CellTest, OnlyTheCurrentCellCountsItsDisksAndSizesItsShadow) {
  MultiObjectController* boardCell = BuiltCell({{ItemType::Red, 3}, {ItemType::Blue, 2}});
  EXPECT_EQ(boardCell->TotalCircleCount(), 0);
  MultiObjectController* current = board.NewCell(-1, -1);
  ASSERT_GE(board.RunToEnd(current->StartRoutine(
                current->InitializeStackUpControllerAsync({{{ItemType::Red}, 3}, {{ItemType::Blue}, 2}}))),
            0);
  EXPECT_EQ(current->TotalCircleCount(), 5);
  EXPECT_NEAR(current->shadowHandler->shadow->size.y, 1.28f + 0.2f * 5.0f, 1e-5f);
}

}  // namespace
}  // namespace tenstack
