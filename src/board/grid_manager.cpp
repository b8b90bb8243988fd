/*
 * Stores the new grid before filling it, so code run by CreateBoard finds it here.
 */
#include "board/grid_manager.hpp"

namespace tenstack {

void GridManager::GenerateGrid(const Level& level) {
  grid = std::make_unique<Grid>(level.levelData.gridRow, level.levelData.gridColoumn, CellSize);
  grid->CreateBoard();
}

}  // namespace tenstack
