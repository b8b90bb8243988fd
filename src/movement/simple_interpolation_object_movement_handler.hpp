#pragma once
// The movement the game plays with: moves and scales advance a little every frame from the frame time;
// jumps and the moves whose end the board waits for are tweens.
#include "movement/object_movement_base.hpp"

namespace tenstack {

class SimpleInterpolationObjectMovementHandler : public ObjectMovementBase {
 public:
  engine::Routine MoveObject(engine::Node* objTransform, engine::Vec3 targetPosition, float duration) override;
  engine::Routine MoveObjectAlongCircleShortPath(engine::Node* objTransform, engine::Vec3 center, float radius,
                                                 float startAngle, float endAngle, float duration) override;
  // Each frame covers the fraction (frame time x distance x Speed) of what is left, so the node slows
  // down towards the end point; it is put on it once it is within a tenth of a unit.
  engine::Routine MoveObjectSpeed(engine::Node* objNode, engine::Vec3 startPoint, engine::Vec3 endPoint,
                                  float Speed) override;
  // A node deactivated or destroyed on the way takes the target scale at once.
  engine::Routine ScaleObject(engine::Node* objTransform, engine::Vec3 targetScale, float duration) override;
};

}  // namespace tenstack
