/*
 * Runs an endless cycle of fade in, slide, hold, fade out and rest on a canvas element. OnEnable
 * finds the components and starts Sweep, which awaits one Phase after another. Each pass reads the
 * current cell afresh, so a new cell is picked up at the next pass.
 */
#include "ui/onboarding_hand_handler.hpp"

#include "engine/camera.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/node.hpp"
#include "engine/time.hpp"
#include "engine/tween.hpp"
#include "play/stack_slot_manager.hpp"
#include "stacks/multi_object_controller.hpp"

namespace tenstack {

namespace {
// A phase of the sweep: t runs from 0 to 1 over its seconds, one step a frame.
template <typename Apply>
engine::Routine Phase(float seconds, Apply apply) {
  // With 0.2 seconds and frames of 0.05, t is about 0, 0.25, 0.5 and 0.75 in the loop; the call
  // after it supplies the final 1.
  for (float elapsed = 0.0f; elapsed < seconds; elapsed += engine::Time::deltaTime()) {
    apply(elapsed / seconds);
    co_await engine::NextFrame{};
  }
  apply(1.0f);
}
}  // namespace

void OnboardingHandHandler::OnEnable() {
  rect_ = node()->GetComponent<engine::RectTransform>();
  image_ = node()->GetComponent<engine::Image>();
  // Sweep and CanvasPointOver use rect_ unchecked, so the routine must not start without it.
  if (rect_ != nullptr) StartRoutine(Sweep());
}

bool OnboardingHandHandler::CanvasPointOver(const engine::Vec3& world, engine::Vec2& point) const {
  const engine::Camera* camera = engine::Camera::main;
  const engine::Canvas* canvas = rect_->canvas();
  if (camera == nullptr || canvas == nullptr) return false;
  point = engine::Vec2(camera->WorldToScreenPoint(world)) / canvas->EffectiveScaleFactor();
  return true;
}

void OnboardingHandHandler::SetAlpha(float alpha) {
  if (image_ != nullptr) image_->color.a = alpha;
}

engine::Routine OnboardingHandHandler::Sweep() {
  while (true) {
    // Hidden first, so that the hand does not show at an old place while there is no cell to point
    // from.
    SetAlpha(0.0f);
    const StackSlotManager* turns = engine::Required(StackSlotManager::Instance, "StackSlotManager");
    const MultiObjectController* cell = turns != nullptr ? turns->CurrentMultiObjectController : nullptr;
    engine::Vec2 from, to;
    if (cell == nullptr || !CanvasPointOver(cell->transform()->position(), from)) {
      // The wait gives the frame back before trying again; without it this loop would never let
      // the frame end.
      co_await engine::NextFrame{};
      continue;
    }
    engine::Vec3 lane = cell->transform()->position();
    lane.x = kTargetLaneX;
    // The result needs no check: the same camera and canvas have just served for `from`, with no
    // wait in between.
    CanvasPointOver(lane, to);
    rect_->anchoredPosition = from;
    co_await Phase(kFadeSeconds, [this](float t) { SetAlpha(t); });
    co_await Phase(kSlideSeconds, [this, from, to](float t) {
      rect_->anchoredPosition = from + (to - from) * engine::EaseValue(engine::Ease::InOutQuart, t);
    });
    co_await engine::WaitSeconds{kHoldSeconds};
    co_await Phase(kFadeSeconds, [this](float t) { SetAlpha(1.0f - t); });
    co_await engine::WaitSeconds{kRestSeconds};
  }
}

}  // namespace tenstack
