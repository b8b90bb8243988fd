/*
 * Checks how a level's grid is generated and then built up while frames are stepped. GenerateGrid
 * places the cells and floor tiles at once, and RemainingGridElement falls to 0 as the stacks are
 * finished. Two tests drive a bare board scene, while the last opens a whole game for each shipped
 * level, waits on AllBuilt and the first current cell, and then compares the stacks with the
 * pools' counts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "board/grid_extensions.hpp"
#include "core/global_variables.hpp"
#include "core/level_loader.hpp"
#include "game/board_test_support.hpp"
#include "game/spine_test_support.hpp"
#include "stacks/sphere_object_controller.hpp"

namespace tenstack {
namespace {

bool AllBuilt(const Grid& grid) {
  // A null slot counts as not built, so a grid with gaps keeps a waiting loop running instead of
  // passing for finished.
  const auto cells = GridExtensions::GetElements<MultiObjectController>(grid);
  return std::all_of(cells.begin(), cells.end(), [](const MultiObjectController* cell) {
    return cell != nullptr && cell->IsInitializeStackUpControllerDone;
  });
}

TEST(BoardConstruction, FillsTheFrontRowFirstEachFromTheLeftWithATaggedCellOverAFloorTile) {
  testing_support::BoardScene board;
  board.ui->movesCount = 10;
  board.level().levelData = {5, 6};
  board.grid->GenerateGrid(board.level());
  const Grid& grid = *board.grid->grid;
  EXPECT_EQ(board.input->RemainingGridElement, 30);
  EXPECT_EQ(GridExtensions::GetTotalMissingCount(grid), 0);

  const auto& cells = board.grid->StackContainer->children();
  const auto& tiles = board.grid->baseContainer->children();
  ASSERT_EQ(cells.size(), 30u);
  ASSERT_EQ(tiles.size(), 30u);
  std::size_t made = 0;
  // Children are compared in creation order, so column must be the outer loop. With five lanes,
  // index 7 is column 1, row 2; swapping the loops would match cells with the wrong slots.
  for (int column = 0; column < 6; ++column) {
    for (int row = 0; row < 5; ++row, ++made) {
      engine::Node* cell = cells[made];
      EXPECT_EQ(cell->name(), MultiObjectController::SlotName(row, column));
      EXPECT_EQ(cell->tag(), GlobalVariables::BaseObjectTag);
      EXPECT_EQ(cell->localPosition(), grid.GetWorldPosition(row, column));
      EXPECT_EQ(GridExtensions::GetElement<MultiObjectController>(grid, row, column), cell->GetComponent<MultiObjectController>());
      EXPECT_EQ(tiles[made]->localPosition(), grid.GetWorldPosition(row, column));
    }
  }

  ASSERT_GE(board.StepUntil([&grid] { return AllBuilt(grid); }), 0);
  EXPECT_EQ(board.input->RemainingGridElement, 0);
  EXPECT_TRUE(board.input->IsGridInitialized);
}

TEST(BoardConstruction, ABoardWhoseCellsDrawNoStackOpensAtOnce) {
  testing_support::BoardScene board;
  board.ui->movesCount = 10;
  board.store.SetInt("TUTORIAL1", 1);
  board.level().stage.possibilities = {0};
  board.grid->GenerateGrid(board.level());
  // No frame is stepped before these checks: the board must already be open when GenerateGrid
  // returns.
  EXPECT_TRUE(board.input->IsGridInitialized);
  EXPECT_EQ(board.input->RemainingGridElement, 0);
  EXPECT_EQ(board.pools->baseObjectPool->CountAll(), 0);
}

// Every disk handed out by the pool rests on a stack of the board or of the current cell, and every stack
// holds what its build gave it.
void ExpectEveryDiskAccountedFor(const Grid& grid, const MultiObjectController& current, const ObjectPooling& pools) {
  // valued sums what the stacks claim to hold, while resting counts the active disks parented to
  // them. The grid must be fully built before this is called, since a null slot would be
  // dereferenced.
  int valued = 0;
  int resting = 0;
  int stacks = 0;
  std::vector<const MultiObjectController*> cells;
  for (const MultiObjectController* cell : GridExtensions::GetElements<MultiObjectController>(grid)) cells.push_back(cell);
  // The current cell is not in the grid but uses the same pool, which is the + 1 in the last
  // check: a 5 x 6 board needs 31 active controllers.
  cells.push_back(&current);
  for (const MultiObjectController* cell : cells) {
    std::set<ItemType> colours;
    EXPECT_EQ(cell->StackUpGroupCount, cell->ObjectStackUpControllerStack.Count());
    for (const ObjectStackUpController* stack : cell->ObjectStackUpControllerStack) {
      ++stacks;
      colours.insert(stack->ItemType);
      EXPECT_EQ(stack->transform()->parent(), cell->transform());
      EXPECT_EQ(stack->stackedDisks->Count(), stack->Value()) << cell->node()->name();
      EXPECT_GE(stack->Value(), 3);
      EXPECT_LE(stack->Value(), 7);
      valued += stack->Value();
      for (const engine::Node* child : stack->transform()->children()) {
        const auto* disk = child->GetComponent<SphereObjectController>();
        if (disk == nullptr || !child->activeSelf()) continue;
        ++resting;
        EXPECT_EQ(disk->GetItemType(), stack->ItemType);
      }
    }
    // A set drops repeats, so two stacks of one colour in a cell leave it smaller than the stack
    // count.
    EXPECT_EQ(colours.size(), static_cast<std::size_t>(cell->ObjectStackUpControllerStack.Count()))
        << "the stacks of " << cell->node()->name() << " differ in colour";
  }
  EXPECT_EQ(pools.baseObjectPool->CountActive(), valued);
  EXPECT_EQ(resting, valued);
  EXPECT_EQ(pools.objectStackUpControllerPool->CountActive(), stacks);
  EXPECT_EQ(pools.multiOjectControllerPool->CountActive(), grid.width * grid.height + 1);
}

TEST(BoardConstruction, EveryShippedLevelBuildsItsWholeBoardQuietly) {
  const LevelSetResult shipped = LoadLevelSet(DefaultLevelDirectory());
  ASSERT_TRUE(shipped.ok());
  // Three seeds on the first twelve levels, one on each of the others (hundreds of them).
  const std::vector<std::uint64_t> threeSeeds = {1u, 7u, 2024u};
  const std::vector<std::uint64_t> oneSeed = {2024u};
  for (std::size_t index = 0; index < shipped.levels.size(); ++index) {
    // Levels past the twelfth run only with seed 2024, which is even, so they start with TUTORIAL1
    // set.
    for (const std::uint64_t seed : index < 12 ? threeSeeds : oneSeed) {
      SCOPED_TRACE("level " + std::to_string(index + 1) + ", seed " + std::to_string(seed));
      testing_support::SpineGame game;
      game.content.levels = shipped.levels;
      game.store.SetInt("level", static_cast<int>(index));
      // Runs with an odd seed play the scripted opening; the others have done the first onboarding step.
      if (seed % 2 == 0) game.store.SetInt("TUTORIAL1", 1);
      engine::Random::InitState(seed);
      game.Open();
      game.Step();
      const Grid& grid = *GridManager::instance->grid;
      ASSERT_EQ(grid.width, shipped.levels[index].levelData.gridRow);
      // The cap turns a build that never finishes into a failed assertion. That ASSERT leaves the
      // whole test, so later levels and seeds are not run.
      for (int frame = 0; frame < 2000 && !AllBuilt(grid); ++frame) game.Step();
      ASSERT_TRUE(AllBuilt(grid));
      // The last cell built opens the board: the first current cell follows.
      const InteractionController& input = *InteractionController::instance;
      for (int frame = 0; frame < 2000 && !input.IsCenterObjectInitialized; ++frame) game.Step();
      ASSERT_TRUE(input.IsCenterObjectInitialized);
      // The streamed message is evaluated only on failure, so front() is reached only when there
      // is a line to show.
      EXPECT_TRUE(engine::Log::Lines().empty()) << engine::Log::Lines().front();
      ExpectEveryDiskAccountedFor(grid, *StackSlotManager::Instance->CurrentMultiObjectController, *ObjectPooling::instance);
    }
  }
}

}  // namespace
}  // namespace tenstack
