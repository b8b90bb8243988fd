// The panel scale animation of the canvas controller: one at a time for the whole component, shared by
// the onboarding panel and the clear-cards panel.
#include "engine/time.hpp"
#include "ui/canvas_controller.hpp"

namespace tenstack {

namespace {
// The timer runs from 0 to 1 in about a quarter of a second.
constexpr float kScaleSpeed = 4.0f;
}  // namespace

void CanvasController::StartScaleAnimation(engine::Node* panel, const engine::AnimationCurve& curve, float waitTime) {
  StopScaleAnimation();
  scaleEnumarator = StartRoutine(ScaleAnimation(panel, curve, waitTime));
}

void CanvasController::StopScaleAnimation() {
  if (scaleEnumarator == engine::RoutineHandle{}) return;
  StopRoutine(scaleEnumarator);
  scaleEnumarator = {};
}

engine::Routine CanvasController::WhileScaling() {
  const engine::RoutineHandle scaling = scaleEnumarator;
  while (scaling.IsRunning()) co_await engine::NextFrame{};
}

engine::Routine CanvasController::ScaleAnimation(engine::Node* panel, engine::AnimationCurve curve, float waitTime) {
  co_await engine::WaitSeconds{waitTime};
  float timer = 0.0f;
  while (timer < 1.0f) {
    timer = engine::mathf::Clamp01(timer + kScaleSpeed * engine::Time::smoothDeltaTime());
    const float scale = curve.Evaluate(timer);
    if (panel != nullptr) panel->SetLocalScale({scale, scale, scale});
    co_await engine::NextFrame{};
  }
}

}  // namespace tenstack
