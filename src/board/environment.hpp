#pragma once
// The frame of decoration pieces around the board: corners and sides beside the cell rows, the back row
// behind the last one, ground tiles running outwards from the outer lanes, and the backdrop moved behind
// the board. Laid out for a cell size of 1 whatever the grid's.
#include <vector>

#include "engine/math.hpp"
#include "engine/node.hpp"

namespace tenstack {

class Environment {
 public:
  // height is the board's depth plus one: the extra row is the back row. Places every piece at once under
  // EnvironmentManager::instance->environementContainer.
  Environment(int width, int height, float cellSize, float distanceToGrid);

  int width;
  int height;
  float cellSize;
  // How far outside the outer lanes the side pieces stand.
  float distanceToGrid;
  // Sized for the frame but never filled: the pieces are plain scene objects owned by the scene.
  std::vector<engine::Node*> environmentObjects;

  // The x-coordinate of lane x, as the grid places it.
  float LanePosition(int x) const;

 private:
  void PlaceMainPiece(int x, int z) const;
  void PlaceExtensions(int x, int z) const;
  // Where the main piece of (x, z) stands; extensions run outwards from there.
  engine::Vec3 MainPiecePosition(int x, int z) const;
  bool IsBackRow(int z) const { return z == height - 1 && z > 0; }
  bool IsRightEdge(int x) const { return x == width - 1 && x > 0; }
  void MoveBackdrop() const;
};

}  // namespace tenstack
