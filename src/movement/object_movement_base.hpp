#pragma once
// What both movement handlers do the same way: the jump, the slide along a lane and the flight to a goal
// are tweens that their routine waits for before it sets the landing flag, counts the arrival or ends;
// and the circle helper.
#include "movement/i_object_movement.hpp"

namespace tenstack {

class ObjectMovementBase : public IObjectMovement {
 public:
  // After the delay, one arc of height 1 from where the disk stands; it snaps to face its heading and turns
  // over on the way. startPoint only gives the direction.
  engine::Routine Jump(engine::Node* objNode, engine::Vec3 startPoint, engine::Vec3 endPoint, float duration,
                       float delay) override;
  // The default curve; startPoint is not used.
  engine::Routine MoveObjectDown(engine::Node* objNode, engine::Vec3 startPoint, engine::Vec3 endPoint,
                                 float duration) override;
  // The in-flash curve; startPoint is not used.
  engine::Routine MoveObjectToGoal(engine::Node* objNode, engine::Vec3 startPoint, engine::Vec3 endPoint,
                                   float duration) override;

  // The point of the horizontal circle at an angle (radians): 0 on the +x side, positive angles towards +z.
  engine::Vec3 GetPositionOnCircle(engine::Vec3 center, float radius, float angleInRadians) const;
};

}  // namespace tenstack
