#pragma once
// Every motion of a disk, a stack or a cell on the board goes through this interface. Each operation
// hands back a routine that has not started: the caller starts it on its own component and, where it
// needs to, waits for it. Reach the implementation in use through MovementManager::instance.
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/routine.hpp"

namespace tenstack {

class IObjectMovement {
 public:
  virtual ~IObjectMovement() = default;

  // The node's world position goes to targetPosition over duration.
  virtual engine::Routine MoveObject(engine::Node* objTransform, engine::Vec3 targetPosition, float duration) = 0;
  // The node travels on the horizontal circle of center and radius from startAngle to endAngle (radians).
  virtual engine::Routine MoveObjectAlongCircleShortPath(engine::Node* objTransform, engine::Vec3 center,
                                                         float radius, float startAngle, float endAngle,
                                                         float duration) = 0;
  // Placed on startPoint at once, then eases towards endPoint; ends when the node stands exactly on it.
  virtual engine::Routine MoveObjectSpeed(engine::Node* objNode, engine::Vec3 startPoint, engine::Vec3 endPoint,
                                          float Speed) = 0;
  // Local scale goes to targetScale over duration and is exactly targetScale at the end.
  virtual engine::Routine ScaleObject(engine::Node* objTransform, engine::Vec3 targetScale, float duration) = 0;
  // After delay, one arc to endPoint in duration, turning over on the way; ends on landing.
  virtual engine::Routine Jump(engine::Node* objNode, engine::Vec3 startPoint, engine::Vec3 endPoint, float duration,
                               float delay) = 0;
  // Moves to endPoint in duration, then counts the arrival in the level's turn.MovingItemCount.
  virtual engine::Routine MoveObjectDown(engine::Node* objNode, engine::Vec3 startPoint, engine::Vec3 endPoint,
                                         float duration) = 0;
  // Moves to endPoint in duration with the in-flash curve; ends when the move has completed.
  virtual engine::Routine MoveObjectToGoal(engine::Node* objNode, engine::Vec3 startPoint, engine::Vec3 endPoint,
                                           float duration) = 0;
};

}  // namespace tenstack
