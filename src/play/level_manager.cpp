#include "play/level_manager.hpp"

#include "board/camera_manager.hpp"
#include "board/environment_manager.hpp"
#include "board/grid_manager.hpp"

namespace tenstack {

void LevelManager::GenerateGridLevel(const Level& gridLevel) {
  CurrentGridLevel = &gridLevel;
  // Scenes built without a frame or a camera framing (tests, tools) still get their board.
  if (EnvironmentManager::instance) EnvironmentManager::instance->GenerateEnvironment(gridLevel);
  if (GridManager* board = engine::Required(GridManager::instance, "GridManager")) board->GenerateGrid(gridLevel);
  if (CameraManager::Instance) CameraManager::Instance->SetCameraPos(gridLevel);
}

}  // namespace tenstack
