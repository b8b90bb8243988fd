// The onboarding panel of the canvas controller: a message that scales in, and the step kept as done
// once the panel has scaled out again.
#include "engine/storage.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/onboarding_steps.hpp"

namespace tenstack {

void CanvasController::OpenOnboardingPanel(OnboardingType onboardingType, float waitTime) {
  StartRoutine(IOpenOnboardingPanel(onboardingType, waitTime));
}

void CanvasController::CloseOnboardingPanel() { StartRoutine(ICloseOnboardingPanel()); }

engine::Routine CanvasController::IOpenOnboardingPanel(OnboardingType onboardingType, float waitTime) {
  const int request = ++onboardingRequests_;
  if (std::optional<std::string_view> message = onboarding::Message(onboardingType); message && onboardingText)
    onboardingText->SetText(std::string(*message));
  ActivateObject(onboardingPanel, true);
  co_await engine::WaitSeconds{waitTime};
  // Closed while it waited to open: the close stands, and its step is kept.
  if (request != onboardingRequests_) co_return;
  currentOnboardingType = onboardingType;
  StartScaleAnimation(onboardingAnimationPanel, scaleUpCurve, 0.0f);
  co_await WhileScaling();
}

engine::Routine CanvasController::ICloseOnboardingPanel() {
  ++onboardingRequests_;
  StartScaleAnimation(onboardingAnimationPanel, scaleDownCurve, 0.0f);
  // Even when another panel's animation cuts this one short, the panel goes and the step is kept.
  co_await WhileScaling();
  ActivateObject(onboardingPanel, false);
  if (std::optional<std::string> key = onboarding::Key(currentOnboardingType))
    engine::Storage::Current().SetInt(*key, 1);
}

}  // namespace tenstack
