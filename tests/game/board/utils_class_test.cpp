/*
 * Checks the cell that CreateGridObject hands back through its reference parameter, both placed at
 * full size and with the scale animation. The animated case counts frames, so it depends on the
 * engine's fixed step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/board_test_support.hpp"

namespace tenstack {
namespace {

TEST(CreateGridObject, NamesPlacesAndParentsTheCellWithoutAMoveOwed) {
  struct Case {
    int row, column;
    std::string name;
  };
  testing_support::BoardScene board;
  // Only the pair (-1, -1) gives the special name; (-1, 0) still follows the row and column
  // pattern.
  for (const Case& c : std::vector<Case>{{1, 3, "x1y3"}, {-1, -1, "CurrentMultiObject"}, {-1, 0, "x-1y0"}}) {
    MultiObjectController* cell = nullptr;
    UtilsClass::CreateGridObject(board.grid->StackContainer, c.row, c.column, {1.5f, 0.0f, 2.0f}, {1, 2, 1}, false,
                                 cell);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->node()->name(), c.name);
    EXPECT_EQ(cell->RowIndex(), c.row);
    EXPECT_EQ(cell->ColumnIndex(), c.column);
    // A previous column equal to the current one means the cell has no move to make.
    EXPECT_EQ(cell->PreviousColumnIndex(), c.column);
    EXPECT_EQ(cell->node()->parent(), board.grid->StackContainer);
    EXPECT_EQ(cell->node()->localPosition(), engine::Vec3(1.5f, 0.0f, 2.0f));
    EXPECT_EQ(cell->node()->localScale(), engine::Vec3(1, 2, 1));
  }
}

TEST(CreateGridObject, WithTheScaleAnimationTheCellGrowsFromNothingInThreeTenthsOfASecond) {
  testing_support::BoardScene board;
  MultiObjectController* cell = nullptr;
  UtilsClass::CreateGridObject(board.grid->StackContainer, 0, 0, {0, 0, 0}, {1, 1, 1}, true, cell);
  EXPECT_EQ(cell->node()->localScale(), engine::Vec3(0, 0, 0));
  // 0.3 seconds are 18 frames.
  board.Step(17);
  // One frame before the end the scale must lie strictly between 0 and 1, which rules out a jump
  // at either end.
  EXPECT_GT(cell->node()->localScale().x, 0.0f);
  EXPECT_LT(cell->node()->localScale().x, 1.0f);
  board.Step();
  EXPECT_EQ(cell->node()->localScale(), engine::Vec3(1, 1, 1));
}

}  // namespace
}  // namespace tenstack
