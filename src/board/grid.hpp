#pragma once
// The board: a matrix of slots indexed by (row = lane, column = depth), each empty or holding one cell.
#include <functional>
#include <vector>

#include "board/i_base_grid_object.hpp"
#include "engine/math.hpp"

namespace tenstack {

class Grid {
 public:
  // Makes the cell of one slot, given its row, column and position; it is stored in that slot.
  using CellFactory = std::function<IBaseGridObject*(int row, int column, const engine::Vec3& position)>;

  // An empty board.
  Grid(int width, int height, float cellSize);
  // A whole board: one cell per slot from the factory, front row first, each row from the left lane.
  Grid(int width, int height, float cellSize, const CellFactory& makeCell);

  int width;
  int height;
  float cellSize;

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

  // Lane by lane: slot (row, column) at row * height + column.
  std::vector<IBaseGridObject*> matrix_;
};

}  // namespace tenstack
