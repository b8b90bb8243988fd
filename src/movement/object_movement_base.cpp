/*
 * Moves board nodes by tweens: each routine starts a tween and suspends until it completes, so one
 * killed without completing leaves its routine waiting. The jump adds a second tween for the turn,
 * which is not awaited here.
 */
#include "movement/object_movement_base.hpp"

#include "core/level_numbers.hpp"
#include "engine/tween.hpp"
#include "movement/movement_steps.hpp"

namespace tenstack {

using engine::Node;
using engine::Routine;
using engine::Vec3;

Routine ObjectMovementBase::Jump(Node* objNode, Vec3 startPoint, Vec3 endPoint, float duration, float delay) {
  co_await engine::WaitSeconds{delay};
  const float heading = movement::JumpHeading(startPoint, endPoint);
  const engine::TweenHandle jump = engine::Tweens::Jump(objNode, endPoint, 1.0f, 1, duration);
  // Facing the heading first makes every jump turn the disk over visibly, whatever it landed in before.
  objNode->SetRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  objNode->SetEulerAngles({0.0f, heading, 0.0f});
  // The angles are read back only after the heading is set, because the landing angles are built
  // on them. Travel straight along +x gives heading 0 - 90 = -90, so 180 is added to x.
  engine::Tweens::RotateEuler(objNode, movement::LandingEulerAngles(heading, objNode->eulerAngles()), duration);
  co_await jump;
}

Routine ObjectMovementBase::MoveObjectDown(Node* objNode, Vec3 /*startPoint*/, Vec3 endPoint, float duration) {
  co_await engine::Tweens::Move(objNode, endPoint, duration);
  ++LevelNumbers::Current().turn.MovingItemCount;
}

Routine ObjectMovementBase::MoveObjectToGoal(Node* objNode, Vec3 /*startPoint*/, Vec3 endPoint, float duration) {
  co_await engine::Tweens::Move(objNode, endPoint, duration).SetEase(engine::Ease::InFlash);
}

Vec3 ObjectMovementBase::GetPositionOnCircle(Vec3 center, float radius, float angleInRadians) const {
  return movement::PositionOnCircle(center, radius, angleInRadians);
}

}  // namespace tenstack
