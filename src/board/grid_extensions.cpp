/*
 * Edits and counts the slots of a grid by changing the matrix alone; no node is moved or destroyed
 * here. Compacting a lane gives each shifted object a new column index, and the moving count later
 * finds those objects by comparing that index with the previous one.
 */
#include "board/grid_extensions.hpp"

#include "engine/log.hpp"

namespace tenstack {

void GridExtensions::RemoveElement(Grid& grid, int row, int column) {
  if (!grid.Contains(row, column)) {
    engine::Log::Write("Invalid row or column values. Element not removed.");
    return;
  }
  grid.Set(row, column, nullptr);
}

void GridExtensions::SetItem(Grid& grid, IBaseGridObject* newItem, int row, int column) {
  if (grid.Contains(row, column)) grid.Set(row, column, newItem);
}

// Closes gaps toward column 0 and keeps the order: a lane of empty, A, empty, B becomes A, B,
// empty, empty.
void GridExtensions::ShiftElementsDown(Grid& grid, int row) {
  const int h = grid.height;
  if (h < 2 || row < 0 || row >= grid.width) return;
  for (int i = 0; i <= h - 2; ++i) {
    if (grid.At(row, i)) continue;
    int j = i + 1;
    while (j < h && !grid.At(row, j)) ++j;
    // The rest of the lane is empty.
    if (j == h) return;
    IBaseGridObject* moved = grid.At(row, j);
    grid.Set(row, i, moved);
    grid.Set(row, j, nullptr);
    moved->ColumnIndex(i);
  }
}

int GridExtensions::GetTotalMissingCount(const Grid& grid) {
  int missing = 0;
  for (int row = 0; row < grid.width; ++row)
    for (int column = 0; column < grid.height; ++column) missing += grid.At(row, column) ? 0 : 1;
  return missing;
}

int GridExtensions::GetTotalMovingItemCount(const Grid& grid) {
  int moving = 0;
  for (int row = 0; row < grid.width; ++row)
    for (int column = 0; column < grid.height; ++column)
      if (IBaseGridObject* object = grid.At(row, column))
        moving += object->ColumnIndex() != object->PreviousColumnIndex() ? 1 : 0;
  return moving;
}

// Counts only the unbroken run of empty slots at the back, so A, empty, B, empty gives 1. The row
// is not checked and must lie inside the grid.
int GridExtensions::GetMissingItemCount(const Grid& grid, int row) {
  int missing = 0;
  for (int column = grid.height - 1; column >= 0; --column) {
    if (grid.At(row, column)) break;
    ++missing;
  }
  return missing;
}

}  // namespace tenstack
