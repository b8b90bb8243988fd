/*
 * Keeps the level's address, so the level must stay alive, then generates its grid.
 */
#include "core/level_manager.hpp"

#include "board/grid_manager.hpp"

namespace tenstack {

void LevelManager::GenerateGridLevel(const Level& gridLevel) {
  CurrentGridLevel = &gridLevel;
  GridManager::instance->GenerateGrid(gridLevel);
}

}  // namespace tenstack
