/*
 * Replaces the manager's frame with a new one; the earlier Environment is destroyed only once the
 * new one has been built.
 */
#include "board/environment_manager.hpp"

namespace tenstack {

namespace {
constexpr float kFrameCellSize = 1.0f;
constexpr float kFrameDistanceToGrid = 1.2f;
}  // namespace

void EnvironmentManager::GenerateEnvironment(const Level& level) {
  // A grid of 5 by 6 is passed on as 5 and 7.
  environment = std::make_unique<Environment>(level.levelData.gridRow, level.levelData.gridColoumn + 1,
                                              kFrameCellSize, kFrameDistanceToGrid);
}

}  // namespace tenstack
