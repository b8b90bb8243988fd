#include "board/grid.hpp"

namespace tenstack {

Grid::Grid(int width_, int height_, float cellSize_)
    : width(width_),
      height(height_),
      cellSize(cellSize_),
      matrix_(static_cast<std::size_t>(width_ > 0 && height_ > 0 ? width_ * height_ : 0), nullptr) {}

Grid::Grid(int width_, int height_, float cellSize_, const CellFactory& makeCell) : Grid(width_, height_, cellSize_) {
  // The cells draw their colours one after another from shared state, so the fill order matters:
  // front row first, each row from the left lane to the right.
  for (int column = 0; column < height; ++column)
    for (int row = 0; row < width; ++row) SetMultiObjectController(row, column, makeCell(row, column, GetWorldPosition(row, column)));
}

engine::Vec3 Grid::GetWorldPosition(int x, int z) const {
  return {cellSize * static_cast<float>(x + 1) - cellSize * static_cast<float>(width + 1) / 2.0f, 0.0f,
          cellSize * static_cast<float>(z + 1)};
}

void Grid::SetMultiObjectController(int x, int z, IBaseGridObject* cell) {
  if (Contains(x, z)) Set(x, z, cell);
}

}  // namespace tenstack
