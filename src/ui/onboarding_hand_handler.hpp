#pragma once
// The hand of the first onboarding step: while shown it shows the throw to make, sliding again and again
// from the current cell to the lane at x = 1, where the step accepts the throw. It sits on a canvas
// element whose anchors are the canvas's lower left corner, so that its anchored position is in pixels
// over the canvas's scale.
#include "engine/component.hpp"
#include "engine/interface/image.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/math.hpp"
#include "engine/routine.hpp"

namespace tenstack {

class OnboardingHandHandler : public engine::Component {
 public:
  static constexpr float kTargetLaneX = 1.0f;
  static constexpr float kFadeSeconds = 0.2f;
  static constexpr float kSlideSeconds = 0.9f;
  static constexpr float kHoldSeconds = 0.35f;
  static constexpr float kRestSeconds = 0.3f;

 protected:
  void OnEnable() override;

 private:
  engine::Routine Sweep();
  // The canvas position over a world point; false while there is no camera or canvas.
  bool CanvasPointOver(const engine::Vec3& world, engine::Vec2& point) const;
  void SetAlpha(float alpha);

  engine::RectTransform* rect_ = nullptr;
  engine::Image* image_ = nullptr;
};

}  // namespace tenstack
