#include "movement/simple_interpolation_object_movement_handler.hpp"

#include "engine/time.hpp"
#include "movement/movement_steps.hpp"

namespace tenstack {

using engine::Node;
using engine::Routine;
using engine::Vec3;
using engine::mathf::Clamp01;

Routine SimpleInterpolationObjectMovementHandler::MoveObject(Node* objTransform, Vec3 targetPosition,
                                                             float duration) {
  float elapsed = 0.0f;
  const Vec3 start = objTransform->position();
  // The test comes before the step, so the routine ends one frame after the one in which it arrived.
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    const float t = Clamp01(elapsed / duration);
    objTransform->SetPosition(start + (targetPosition - start) * t);
    co_await engine::NextFrame{};
  }
  objTransform->SetPosition(targetPosition);
}

Routine SimpleInterpolationObjectMovementHandler::MoveObjectAlongCircleShortPath(Node* objTransform, Vec3 center,
                                                                                 float radius, float startAngle,
                                                                                 float endAngle, float duration) {
  float elapsed = 0.0f;
  while (elapsed < duration) {
    elapsed += engine::Time::deltaTime();
    const float t = Clamp01(elapsed / duration);
    objTransform->SetPosition(GetPositionOnCircle(center, radius, startAngle + (endAngle - startAngle) * t));
    co_await engine::NextFrame{};
  }
  objTransform->SetPosition(GetPositionOnCircle(center, radius, endAngle));
}

Routine SimpleInterpolationObjectMovementHandler::MoveObjectSpeed(Node* objNode, Vec3 startPoint, Vec3 endPoint,
                                                                  float Speed) {
  // The longer the whole journey, the larger the share of the rest covered each frame.
  const float rate = engine::mathf::Distance(startPoint, endPoint) * Speed;
  objNode->SetPosition(startPoint);
  // Without a positive rate the node would never arrive and its stack would wait for ever; it is put on
  // the end point instead.
  while (rate > 0.0f && engine::mathf::Distance(objNode->position(), endPoint) > movement::kSnapDistance) {
    const Vec3 position = objNode->position();
    const float share = Clamp01(engine::Time::deltaTime() * rate);
    objNode->SetPosition(position + (endPoint - position) * share);
    co_await engine::NextFrame{};
  }
  objNode->SetPosition(endPoint);
}

Routine SimpleInterpolationObjectMovementHandler::ScaleObject(Node* objTransform, Vec3 targetScale, float duration) {
  float elapsed = 0.0f;
  const Vec3 start = objTransform->localScale();
  while (elapsed < duration && !objTransform->destroyed() && objTransform->activeInHierarchy()) {
    elapsed += engine::Time::deltaTime();
    const float t = Clamp01(elapsed / duration);
    objTransform->SetLocalScale(start + (targetScale - start) * t);
    co_await engine::NextFrame{};
  }
  objTransform->SetLocalScale(targetScale);
}

}  // namespace tenstack
