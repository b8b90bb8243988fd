#pragma once
// Movement by tweens with easing curves: the routines start tweens and, except MoveObject, wait for them,
// so that callers get the same ends as with the frame-interpolated handler (exact end positions and scales,
// the landing flag, the arrival count).
#include "movement/object_movement_base.hpp"

namespace tenstack {

class EasedObjectMovementHandler : public ObjectMovementBase {
 public:
  // Starts the tween and ends one frame later; the node goes on moving until the tween ends.
  engine::Routine MoveObject(engine::Node* objTransform, engine::Vec3 targetPosition, float duration) override;
  engine::Routine MoveObjectAlongCircleShortPath(engine::Node* objTransform, engine::Vec3 center, float radius,
                                                 float startAngle, float endAngle, float duration) override;
  // Eases out over the time the frame-interpolated law needs to come within snapping distance.
  engine::Routine MoveObjectSpeed(engine::Node* objNode, engine::Vec3 startPoint, engine::Vec3 endPoint,
                                  float Speed) override;
  // A node deactivated or destroyed on the way takes the target scale at once.
  engine::Routine ScaleObject(engine::Node* objTransform, engine::Vec3 targetScale, float duration) override;
  // How long MoveObjectSpeed takes over a distance at a speed; 0 where it puts the node there at once.
  static float SpeedMoveDuration(float distance, float Speed);
};

}  // namespace tenstack
