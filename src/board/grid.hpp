#pragma once
// The board: a matrix of slots indexed by (row = lane, column = depth), each empty or holding one cell.
#include <vector>

#include "board/i_base_grid_object.hpp"
#include "engine/math.hpp"

namespace tenstack {

class Grid {
 public:
  // An empty board.
  Grid(int width, int height, float cellSize);

  int width;
  int height;
  float cellSize;

  // Fills every slot of the level's board with a new stack cell, which starts drawing and building its
  // stacks, and lays a floor tile under it. Run once, right after the grid has been stored where play
  // finds it: a cell that ends up with no stack finishes at once, and the last one to finish hands over
  // to the turn controller, which reads the grid.
  void CreateBoard();
  // Fills every slot again with a new cell, as CreateBoard does, on a board whose floor is laid and whose
  // slots have been emptied (a throw taken back).
  void BuildCellsAgain();

  // Position of slot (x, z) under the cell container. Not checked: columns behind the board are used to
  // place new cells before they slide in.
  engine::Vec3 GetWorldPosition(int x, int z) const;

  bool Contains(int row, int column) const { return row >= 0 && row < width && column >= 0 && column < height; }
  IBaseGridObject* At(int row, int column) const { return matrix_[Index(row, column)]; }
  void Set(int row, int column, IBaseGridObject* object) { matrix_[Index(row, column)] = object; }

 private:
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(height) + static_cast<std::size_t>(column);
  }
  void SetMultiObjectController(int x, int z, IBaseGridObject* cell);
  void FillSlots(bool layFloor);

  // Lane by lane: slot (row, column) at row * height + column.
  std::vector<IBaseGridObject*> matrix_;
};

}  // namespace tenstack
