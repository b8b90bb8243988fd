#include "movement/eased_object_movement_handler.hpp"

#include <cmath>

#include "engine/tween.hpp"
#include "movement/movement_steps.hpp"

namespace tenstack {

using engine::Node;
using engine::Routine;
using engine::Vec3;

Routine EasedObjectMovementHandler::MoveObject(Node* objTransform, Vec3 targetPosition, float duration) {
  engine::Tweens::Move(objTransform, targetPosition, duration);
  co_await engine::NextFrame{};
}

Routine EasedObjectMovementHandler::MoveObjectAlongCircleShortPath(Node* objTransform, Vec3 center, float radius,
                                                                   float startAngle, float endAngle,
                                                                   float duration) {
  if (duration > 0.0f) {
    // The angle is what eases; the setter keeps the node on the circle. Tagged with the node so that
    // killing the node's tweens stops it too.
    auto setter = [objTransform, center, radius](float angle) {
      if (!objTransform->destroyed()) objTransform->SetPosition(movement::PositionOnCircle(center, radius, angle));
    };
    co_await engine::Tweens::Float(startAngle, endAngle, duration, setter).SetTarget(objTransform);
  }
  objTransform->SetPosition(GetPositionOnCircle(center, radius, endAngle));
}

float EasedObjectMovementHandler::SpeedMoveDuration(float distance, float Speed) {
  const float rate = distance * Speed;
  if (!(rate > 0.0f) || distance <= movement::kSnapDistance) return 0.0f;
  // Covering the share rate x dt of the rest every frame leaves exp(-rate x t) of the journey after t.
  return std::log(distance / movement::kSnapDistance) / rate;
}

Routine EasedObjectMovementHandler::MoveObjectSpeed(Node* objNode, Vec3 startPoint, Vec3 endPoint, float Speed) {
  objNode->SetPosition(startPoint);
  const float duration = SpeedMoveDuration(engine::mathf::Distance(startPoint, endPoint), Speed);
  if (duration > 0.0f) co_await engine::Tweens::Move(objNode, endPoint, duration).SetEase(engine::Ease::OutQuad);
  objNode->SetPosition(endPoint);
}

Routine EasedObjectMovementHandler::ScaleObject(Node* objTransform, Vec3 targetScale, float duration) {
  if (duration > 0.0f && objTransform->activeInHierarchy()) {
    const engine::TweenHandle tween = engine::Tweens::Scale(objTransform, targetScale, duration);
    // A tween would run on while the node lies in its pool; a node that leaves the board takes its end
    // scale at once instead.
    while (tween.IsActive()) {
      if (objTransform->destroyed() || !objTransform->activeInHierarchy()) {
        tween.Kill();
        break;
      }
      co_await engine::NextFrame{};
    }
  }
  objTransform->SetLocalScale(targetScale);
}

}  // namespace tenstack
