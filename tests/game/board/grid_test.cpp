/*
 * Checks the grid helpers on small boards, without a scene or real cells. FakeCell stands in for a
 * cell and remembers its last column, and Lane turns a text pattern into a one-lane grid and back,
 * so shifts and removals can be read as strings. The angle and dictionary helpers are tested at
 * the end on plain values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "board/angle_calculator.hpp"
#include "board/grid_extensions.hpp"
#include "board/multi_key_dictionary.hpp"
#include "engine/log.hpp"

namespace tenstack {
namespace {

struct FakeCell : IBaseGridObject {
  FakeCell(char name_, int row, int column) : name(name_), row_(row), column_(column), previous_(column) {}
  char name;
  int PreviousColumnIndex() const override { return previous_; }
  void PreviousColumnIndex(int v) override { previous_ = v; }
  int ColumnIndex() const override { return column_; }
  // Each write stores the old column first, so a cell that moved has differing indices. A second
  // write would overwrite the origin: going from 4 to 2 by way of 3 would leave 3 as the previous
  // column.
  void ColumnIndex(int v) override {
    previous_ = column_;
    column_ = v;
  }
  int RowIndex() const override { return row_; }
  void RowIndex(int v) override { row_ = v; }

 private:
  int row_, column_, previous_;
};

// A one-lane grid from a pattern such as "A.B.C" ('.' is an empty slot).
struct Lane {
  // The pattern's length becomes the grid's height, and its first character is the front slot. The
  // grid is handed plain pointers to cells owned by this object, so it must not be used after the
  // Lane is gone.
  explicit Lane(const std::string& pattern) : grid(1, static_cast<int>(pattern.size()), 1.0f) {
    for (int c = 0; c < grid.height; ++c) {
      if (pattern[static_cast<std::size_t>(c)] == '.') continue;
      cells.push_back(std::make_unique<FakeCell>(pattern[static_cast<std::size_t>(c)], 0, c));
      GridExtensions::SetItem(grid, cells.back().get(), 0, c);
    }
  }
  std::string Read() const {
    std::string out;
    for (auto* cell : GridExtensions::GetColumnElements<FakeCell>(grid, 0)) out += cell ? cell->name : '.';
    return out;
  }
  // Returns the first match, or null when the pattern has no such letter, so letters should be
  // unique within a lane.
  FakeCell* Cell(char name) const {
    for (auto& c : cells)
      if (c->name == name) return c.get();
    return nullptr;
  }
  Grid grid;
  std::vector<std::unique_ptr<FakeCell>> cells;
};

TEST(GridExtensions, ShiftElementsDownPacksTheLaneTowardTheFront) {
  struct Case {
    std::string before, after;
  };
  const std::vector<Case> cases{{"A.B.C", "ABC.."}, {".....", "....."}, {"A", "A"}, {"ABC", "ABC"}, {"..A", "A.."}};
  for (const auto& c : cases) {
    Lane lane(c.before);
    GridExtensions::ShiftElementsDown(lane.grid, 0);
    EXPECT_EQ(lane.Read(), c.after) << c.before;
  }
}

// B goes from 2 to 1 and C from 4 to 2, each in a single write, while A keeps equal indices; hence
// two moving cells.
TEST(GridExtensions, ShiftedCellsOweTheirMoveAndOthersAreUntouched) {
  Lane lane("A.B.C");
  GridExtensions::ShiftElementsDown(lane.grid, 0);
  EXPECT_EQ(lane.Cell('A')->ColumnIndex(), 0);
  EXPECT_EQ(lane.Cell('A')->PreviousColumnIndex(), 0);
  EXPECT_EQ(lane.Cell('B')->ColumnIndex(), 1);
  EXPECT_EQ(lane.Cell('B')->PreviousColumnIndex(), 2);
  EXPECT_EQ(lane.Cell('C')->ColumnIndex(), 2);
  EXPECT_EQ(lane.Cell('C')->PreviousColumnIndex(), 4);
  EXPECT_EQ(GridExtensions::GetTotalMovingItemCount(lane.grid), 2);
}

TEST(GridExtensions, MissingItemCountCountsOnlyTheGapAtTheBack) {
  struct Case {
    std::string lane;
    int missing;
  };
  const std::vector<Case> cases{{"A.B..", 2}, {"ABC", 0}, {"...", 3}, {".AB", 0}};
  for (const auto& c : cases) EXPECT_EQ(GridExtensions::GetMissingItemCount(Lane(c.lane).grid, 0), c.missing) << c.lane;
  // The total counts gaps between cells too: "A.B.." has one inside and two at the back, which
  // makes 3.
  EXPECT_EQ(GridExtensions::GetTotalMissingCount(Lane("A.B..").grid), 3);
}

TEST(GridExtensions, RemoveElementOutsideTheGridLogsAndChangesNothing) {
  Lane lane("ABC");
  engine::Log::SetEcho(false);
  for (auto [row, column] : std::vector<std::pair<int, int>>{{-1, 0}, {0, 3}, {1, 0}, {0, -1}}) {
    // Clearing the log before each call ties the one expected line to that call alone.
    engine::Log::ClearLines();
    GridExtensions::RemoveElement(lane.grid, row, column);
    ASSERT_EQ(engine::Log::Lines().size(), 1u);
    EXPECT_EQ(engine::Log::Lines()[0], "Invalid row or column values. Element not removed.");
  }
  EXPECT_EQ(lane.Read(), "ABC");
  // Column 7 is outside the three slots, so this must change nothing: A is still in front in the
  // final reading.
  GridExtensions::SetItem(lane.grid, lane.Cell('A'), 0, 7);
  GridExtensions::RemoveElement(lane.grid, 0, 1);
  EXPECT_EQ(lane.Read(), "A.C");
}

// x is (row - (width - 1) / 2) times the cell size and z is (column + 1) times it. Row 0 of three
// lanes of size 2 gives x = -2 and z = 2.
TEST(Grid, SlotPositionsAreCentredOnTheMiddleLane) {
  Grid five(5, 6, 1.0f);
  EXPECT_EQ(five.GetWorldPosition(0, 0), engine::Vec3(-2, 0, 1));
  EXPECT_EQ(five.GetWorldPosition(4, 2), engine::Vec3(2, 0, 3));
  Grid four(4, 3, 1.0f);
  EXPECT_EQ(four.GetWorldPosition(0, 0).x, -1.5f);
  EXPECT_EQ(four.GetWorldPosition(3, 0).x, 1.5f);
  Grid wide(3, 3, 2.0f);
  EXPECT_EQ(wide.GetWorldPosition(0, 0), engine::Vec3(-2, 0, 2));
}

TEST(GridExtensions, ListsTheFrontRowLaneFirstAndEachLaneFrontFirst) {
  Grid grid(5, 6, 1.0f);
  std::vector<std::unique_ptr<FakeCell>> made;
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 6; ++column) {
      made.push_back(std::make_unique<FakeCell>('x', row, column));
      GridExtensions::SetItem(grid, made.back().get(), row, column);
    }
  EXPECT_EQ(GridExtensions::GetTotalMissingCount(grid), 0);
  auto front = GridExtensions::GetRowElements<FakeCell>(grid, 0);
  ASSERT_EQ(front.size(), 5u);
  for (int row = 0; row < 5; ++row) EXPECT_EQ(front[static_cast<std::size_t>(row)]->RowIndex(), row);
  auto lane2 = GridExtensions::GetColumnElements<FakeCell>(grid, 2);
  ASSERT_EQ(lane2.size(), 6u);
  for (int column = 0; column < 6; ++column) {
    EXPECT_EQ(lane2[static_cast<std::size_t>(column)]->ColumnIndex(), column);
    EXPECT_EQ(lane2[static_cast<std::size_t>(column)]->RowIndex(), 2);
  }
  auto all = GridExtensions::GetElements<FakeCell>(grid);
  ASSERT_EQ(all.size(), 30u);
  // The full list runs lane by lane, so a slot's index is row * 6 + column: 1 is still in lane 0,
  // and 6 opens lane 1.
  EXPECT_EQ(all[1]->ColumnIndex(), 1);
  EXPECT_EQ(all[6]->RowIndex(), 1);
}

TEST(AngleCalculator, CircularMeanWrapsAroundTheCircle) {
  EXPECT_DOUBLE_EQ(AngleCalculator::CalculateCenterDegree({}), 0.0);
  // A plain average of 350 and 10 would be 180, the opposite direction. The result must also come
  // out near 0, as a value just below 360 would fail.
  EXPECT_NEAR(AngleCalculator::CalculateCenterDegree({350, 10}), 0.0, 1e-9);
  EXPECT_NEAR(AngleCalculator::CalculateCenterDegree({90, 180}), 135.0, 1e-9);
  EXPECT_NEAR(AngleCalculator::CalculateCenterDegree({180}), 180.0, 1e-9);
}

TEST(MultiKeyDictionary, IndexingCreatesTheInnerDictionary) {
  MultiKeyDictionary<int, std::string, int> d;
  EXPECT_FALSE(d.ContainsKey(1, "a"));
  d[1]["a"] = 3;
  EXPECT_TRUE(d.ContainsKey(1, "a"));
  EXPECT_FALSE(d.ContainsKey(1, "b"));
  // Indexing with 2 creates that key although nothing is stored under it, which is why the size
  // below is 2.
  EXPECT_TRUE(d[2].empty());
  EXPECT_EQ(d.size(), 2u);
}

}  // namespace
}  // namespace tenstack
