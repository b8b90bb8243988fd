#pragma once
// The two factory operations that every board object goes through.
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/scene.hpp"

namespace tenstack {

class MultiObjectController;

class UtilsClass {
 public:
  // Takes a stack cell from its pool, parents, names and places it, and hands it back through the last
  // parameter (none when there are no pools). Row and column -1 make the current cell.
  static void CreateGridObject(engine::Node* parent, int rowIndex, int columnIndex, engine::Vec3 localPosition,
                               engine::Vec3 localScale, bool hasScaleAnim,
                               MultiObjectController*& multiObjectController);

  // Places a new copy of a decoration template under parent; angle is in degrees.
  static engine::Node* CreateEnvironmentObject(const engine::Prefab& environmentObject, engine::Node* parent,
                                               engine::Vec3 localPosition, engine::Vec3 angle,
                                               engine::Vec3 localScale);
};

}  // namespace tenstack
