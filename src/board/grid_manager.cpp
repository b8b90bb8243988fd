#include "board/grid_manager.hpp"

namespace tenstack {

void GridManager::GenerateGrid(const Level& level) {
  const int width = level.levelData.gridRow;
  const int height = level.levelData.gridColoumn;
  grid = cellFactory ? std::make_unique<Grid>(width, height, CellSize, cellFactory)
                     : std::make_unique<Grid>(width, height, CellSize);
}

}  // namespace tenstack
