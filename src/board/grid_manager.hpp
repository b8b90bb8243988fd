#pragma once
// Owns the board of the current level, its containers and templates.
#include <memory>
#include <vector>

#include "board/grid.hpp"
#include "core/enums.hpp"
#include "core/level.hpp"
#include "engine/component.hpp"
#include "engine/node.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class GridManager : public engine::Component {
 public:
  static inline GridManager* instance = nullptr;

  // Parent of the floor tiles.
  engine::Node* baseContainer = nullptr;
  // Parent of every stack cell on the board and of the current cell; at the world origin.
  engine::Node* StackContainer = nullptr;
  std::unique_ptr<Grid> grid;
  float CellSize = 1.0f;
  // The colour draw of new stacks keeps its run of recent first colours here.
  std::vector<ItemType> gridItemTypes;
  // Makes the cell of one board slot; until the board has cells, slots stay empty.
  Grid::CellFactory cellFactory;

  void GenerateGrid(const Level& level);

 private:
  engine::StaticSlot<GridManager> slot_{instance, this};
};

}  // namespace tenstack
