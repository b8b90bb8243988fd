#include "board/grid.hpp"

#include "board/grid_manager.hpp"
#include "board/utils_class.hpp"
#include "core/global_variables.hpp"
#include "core/level_numbers.hpp"
#include "engine/rendering/mesh_renderer.hpp"
#include "play/level_keeper.hpp"
#include "stacks/multi_object_controller.hpp"

namespace tenstack {

Grid::Grid(int width_, int height_, float cellSize_)
    : width(width_),
      height(height_),
      cellSize(cellSize_),
      matrix_(static_cast<std::size_t>(width_ > 0 && height_ > 0 ? width_ * height_ : 0), nullptr) {}

void Grid::CreateBoard() {
  LevelNumbers::Current().turn.RemainingGridElement = width * height;
  const GridManager* board = engine::Required(GridManager::instance, "GridManager");
  const Level* current = LevelNumbers::Current().level;
  if (!board || !current) return;
  const GridManager& manager = *board;
  const Level& level = *current;
  // Optional: a scene without the keeper always draws a fresh board.
  const KeptLevel* kept = LevelKeeper::instance ? LevelKeeper::instance->Resuming() : nullptr;
  const engine::Vec3 unrotated{0.0f, 0.0f, 0.0f};
  const engine::Vec3 unscaled{1.0f, 1.0f, 1.0f};
  // The cells draw their colours one after another from shared state (the goal weights and the run of
  // recent first colours), so the fill order matters: front row first, each row from the left lane.
  for (int column = 0; column < height; ++column) {
    for (int row = 0; row < width; ++row) {
      const engine::Vec3 position = GetWorldPosition(row, column);
      MultiObjectController* cell = nullptr;
      UtilsClass::CreateGridObject(manager.StackContainer, row, column, position, unscaled, false, cell);
      if (!cell) return;
      if (kept)
        cell->BuildStacks(kept->Cell(row, column));
      else
        cell->InitializeStackUpController(level, row, column);
      cell->transform()->SetTag(GlobalVariables::BaseObjectTag);
      SetMultiObjectController(row, column, cell);
      engine::Node* tile =
          UtilsClass::CreateEnvironmentObject(manager.underPlane, manager.baseContainer, position, unrotated, unscaled);
      if (auto* floor = tile ? tile->GetComponentInChildren<engine::MeshRenderer>() : nullptr)
        floor->material->color = (row + column) % 2 == 0 ? manager.lightFloorColor : manager.darkFloorColor;
    }
  }
}

engine::Vec3 Grid::GetWorldPosition(int x, int z) const {
  return {cellSize * static_cast<float>(x + 1) - cellSize * static_cast<float>(width + 1) / 2.0f, 0.0f,
          cellSize * static_cast<float>(z + 1)};
}

void Grid::SetMultiObjectController(int x, int z, IBaseGridObject* cell) {
  if (Contains(x, z)) Set(x, z, cell);
}

}  // namespace tenstack
