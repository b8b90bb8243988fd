#pragma once
// A board laid out stack by stack, a current cell of chosen stacks, and throws started the way the input
// starts them; plus what a test reads back from cells.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "board/grid_extensions.hpp"
#include "core/global_variables.hpp"
#include "game/board_test_support.hpp"
#include "stacks/sphere_object_controller.hpp"

namespace tenstack::testing_support {

// A cell's stacks, bottom first: colour and number of disks.
using Stacks = std::vector<std::pair<ItemType, int>>;
// lanes[row][column]: the stacks of every slot.
using Layout = std::vector<std::vector<Stacks>>;

inline Level LevelOfSize(int lanes, int depth) {
  Level level = SmallLevel();
  level.levelData = {lanes, depth};
  return level;
}

class TurnBoard {
 public:
  explicit TurnBoard(const Layout& lanes, std::uint64_t seed = 1)
      : board(LevelOfSize(static_cast<int>(lanes.size()), static_cast<int>(lanes.front().size())), seed) {
    // Past the onboarding: new cells draw their stacks instead of the scripted opening.
    board.store.SetInt("TUTORIAL1", 1);
    // Laid out by hand: no cell may open the board and make a current cell by itself.
    board.input->IsGridInitialized = true;
    const int width = static_cast<int>(lanes.size());
    const int height = static_cast<int>(lanes.front().size());
    board.grid->grid = std::make_unique<Grid>(width, height, 1.0f);
    grid = board.grid->grid.get();
    board.turns->grid = grid;
    board.turns->targetPos = {0.0f, 0.0f, -0.4f};
    for (int row = 0; row < width; ++row)
      for (int column = 0; column < height; ++column) {
        MultiObjectController* cell = board.BuiltCell(lanes[row][column], grid->GetWorldPosition(row, column), row, column);
        cell->transform()->SetTag(GlobalVariables::BaseObjectTag);
        GridExtensions::SetItem(*grid, cell, row, column);
      }
  }

  // The current cell with these stacks, ready to be thrown.
  MultiObjectController* MakeCurrent(const Stacks& stacks) {
    MultiObjectController* cell = board.BuiltCell(stacks, board.turns->targetPos, -1, -1);
    board.turns->CurrentMultiObjectController = cell;
    board.input->IsCenterObjectInitialized = true;
    board.input->isMousedUp = false;
    return cell;
  }

  // What the input does on an accepted release over the lane.
  void Throw(int lane) {
    board.input->isMousedUp = true;
    board.turns->StartRoutine(board.turns->StartActionByFindRowIndex(grid->GetWorldPosition(lane, 0).x));
  }
  // Frames until the turn is over and input has reopened; -1 past the limit.
  int StepUntilInputReopens(int limit = 1200) {
    return board.StepUntil([this] { return !board.input->isMousedUp; }, limit);
  }

  MultiObjectController* Cell(int row, int column) const {
    return GridExtensions::GetElement<MultiObjectController>(*grid, row, column);
  }

  static Stacks Contents(const MultiObjectController& cell) {
    Stacks stacks;
    for (const ObjectStackUpController* stack : cell.ObjectStackUpControllerStack)
      stacks.insert(stacks.begin(), {stack->ItemType, stack->stackedDisks->Count()});
    return stacks;
  }

  // Every disk of every stack of the cell rests on it: active, a child of its stack, of its colour, and
  // each one a step above the one below, on the cell's column; each stack stands on the stack below.
  static void ExpectDisksInPlace(const MultiObjectController& cell) {
    const engine::Vec3 place = cell.transform()->position();
    float below = place.y;
    std::vector<const ObjectStackUpController*> bottomFirst;
    for (const ObjectStackUpController* stack : cell.ObjectStackUpControllerStack) bottomFirst.insert(bottomFirst.begin(), stack);
    for (const ObjectStackUpController* stack : bottomFirst) {
      EXPECT_EQ(stack->transform()->parent(), cell.transform());
      const engine::Vec3 at = stack->transform()->position();
      EXPECT_NEAR(at.x, place.x, 1e-3f);
      EXPECT_NEAR(at.y, below, 1e-3f) << "a stack stands off the top of the stack below";
      EXPECT_NEAR(at.z, place.z, 1e-3f);
      std::vector<engine::Node*> disks(stack->stackedDisks->begin(), stack->stackedDisks->end());
      for (auto it = disks.rbegin(); it != disks.rend(); ++it) {
        engine::Node* disk = *it;
        EXPECT_TRUE(disk->activeInHierarchy());
        EXPECT_EQ(disk->parent(), stack->transform());
        EXPECT_EQ(disk->GetComponent<SphereObjectController>()->GetItemType(), stack->ItemType);
        EXPECT_GT(disk->position().y, below);
        EXPECT_NEAR(disk->position().x, place.x, 1e-3f);
        EXPECT_NEAR(disk->position().z, place.z, 1e-3f);
        below = disk->position().y;
      }
    }
  }

  BoardScene board;
  Grid* grid = nullptr;
};

}  // namespace tenstack::testing_support
