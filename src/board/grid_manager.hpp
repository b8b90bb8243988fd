#pragma once
// Owns the board of the current level, its containers and templates.
#include <memory>
#include <vector>

#include "board/grid.hpp"
#include "core/enums.hpp"
#include "core/level.hpp"
#include "engine/component.hpp"
#include "engine/node.hpp"
#include "engine/scene.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class BaseHandler;

class GridManager : public engine::Component {
 public:
  static inline thread_local GridManager* instance = nullptr;

  // The disk template; the pools take it when the scene starts.
  engine::Prefab objectToPlace;
  engine::Prefab obstacleToPlace;
  // Parent of the floor tiles.
  engine::Node* baseContainer = nullptr;
  // The floor tile placed under every board slot, tinted in two colours like a chessboard (the theme's
  // base shape colours; the front left tile takes the light one).
  engine::Prefab underPlane;
  engine::Color lightFloorColor{0.86f, 0.82f, 0.76f, 1.0f};
  engine::Color darkFloorColor{0.86f, 0.82f, 0.76f, 1.0f};
  // Board decorations offered to the scene; no board operation reads them.
  std::vector<BaseHandler*> baseHandlers;
  // Parent of every stack cell on the board and of the current cell; at the world origin.
  engine::Node* StackContainer = nullptr;
  std::unique_ptr<Grid> grid;
  float CellSize = 1.0f;
  // The colour draw of new stacks keeps its run of recent first colours here.
  std::vector<ItemType> gridItemTypes;

  // Builds the level's board: every cell with its stacks and a floor tile under it.
  void GenerateGrid(const Level& level);

 private:
  engine::StaticSlot<GridManager> slot_{instance, this};
};

}  // namespace tenstack
