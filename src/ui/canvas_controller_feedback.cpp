// Feedback of the canvas controller for taps that do nothing at once: a control that buys nothing, the
// restart that asks first while a level is in progress, and the pause panel of the back key.
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "core/event_manager.hpp"
#include "core/level_controller.hpp"
#include "engine/app_settings.hpp"
#include "engine/time.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/onboarding_steps.hpp"
#include "ui/tutorial_manager.hpp"

namespace tenstack {

namespace {
// The tip control shakes sideways this far, this many times a second, for this long.
constexpr float kShakeDistance = 14.0f;
constexpr float kShakesPerSecond = 9.0f;
constexpr float kShakeSeconds = 0.35f;
// The refusal's line stays this long.
constexpr float kRefusalSeconds = 1.6f;
constexpr std::string_view kWrongLaneLine = "Not that lane: throw where the hand points";

bool Shown(const engine::Node* node) { return node != nullptr && node->activeSelf(); }
}  // namespace

// A missing level controller counts as no level in progress, so the header's restart then goes
// through without asking.
bool CanvasController::LevelInProgress() const {
  const LevelController* state = engine::Required(LevelController::instance, "LevelController");
  return state != nullptr && state->currentGameState == GameStates::Start;
}

// The question is only asked when there is a panel to ask it on and a level that would be lost. In
// the other cases, such as a finished level, the click goes straight to the hub, the same call
// ConfirmRestart makes.
void CanvasController::OnClickHeaderRestart() {
  if (confirmRestartPanel == nullptr || !LevelInProgress()) {
    if (EventManager* hub = engine::Required(EventManager::instance, "EventManager")) hub->ClickRestartButton();
    return;
  }
  ActivateObject(confirmRestartPanel, true);
}

void CanvasController::ConfirmRestart() {
  ActivateObject(confirmRestartPanel, false);
  if (EventManager* hub = engine::Required(EventManager::instance, "EventManager")) hub->ClickRestartButton();
}

void CanvasController::CancelRestart() { ActivateObject(confirmRestartPanel, false); }

// While the settings opened from the pause are up, the pause panel itself is hidden, so the flag
// stands in for it. The flag counts only together with an open settings panel.
bool CanvasController::Paused() const { return Shown(pausePanel) || (settingsFromPause_ && SettingsPanelOpen()); }

// One press closes one panel. The settings must be tested before Paused(), which also holds while
// they are open from the pause: asked first, it would hide the already hidden pause panel and
// leave the settings standing.
void CanvasController::OnBackKey() {
  if (Shown(confirmRestartPanel)) {
    CancelRestart();
  } else if (SettingsPanelOpen()) {
    CloseSettingsPanel();
  } else if (LevelMapOpen()) {
    CloseLevelMap();
  } else if (Paused()) {
    ResumeFromPause();
  } else if (pausePanel != nullptr) {
    ActivateObject(pausePanel, true);
  }
}

void CanvasController::ResumeFromPause() { ActivateObject(pausePanel, false); }

void CanvasController::RestartFromPause() {
  ActivateObject(pausePanel, false);
  if (EventManager* hub = engine::Required(EventManager::instance, "EventManager")) hub->ClickRestartButton();
}

void CanvasController::SettingsFromPause() {
  // Checked before the pause panel goes, so that a scene without settings stays paused.
  if (settingsPanel == nullptr) return;
  ActivateObject(pausePanel, false);
  settingsFromPause_ = true;
  OpenSettingsPanel();
}

void CanvasController::QuitFromPause() { engine::AppSettings::Current().RequestQuit(); }

void CanvasController::OnboardingLaneRefused() {
  if (TutorialManager::instance != nullptr) TutorialManager::instance->StartHandAnimation();  // optional: the hand
  // A second wrong release starts the line's time afresh, and the older routine cannot put the
  // step's message back too early.
  if (onboardingRefusal.IsRunning()) StopRoutine(onboardingRefusal);
  onboardingRefusal = StartRoutine(ShowOnboardingRefusal());
}

engine::Routine CanvasController::ShowOnboardingRefusal() {
  if (onboardingText == nullptr) co_return;
  onboardingText->SetText(std::string(kWrongLaneLine));
  float shown = 0.0f;
  while (shown < kRefusalSeconds) {
    // Unscaled time, so the line's stay does not depend on the game's time scale.
    shown += engine::Time::unscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  // The step is read after the wait, so if it has changed meanwhile the label gets the new step's
  // message.
  if (std::optional<std::string_view> message = onboarding::Message(currentOnboardingType))
    onboardingText->SetText(std::string(*message));
}

void CanvasController::RefuseTip(const std::string& why) {
  if (tipRefusal.IsRunning()) StopRoutine(tipRefusal);
  tipRefusal = StartRoutine(ShowRefusal(tipButton, tipButtonRest, tipRefusalText, why));
}

// The rest position is passed in, not read from the control, because a shake stopped halfway
// leaves the control off its place and repeated taps would make it drift. The text is taken by
// value since the routine outlives the call that started it.
engine::Routine CanvasController::ShowRefusal(engine::Node* control, engine::Vec2 rest, engine::TextLabel* line,
                                              std::string why) {
  auto* rect = control != nullptr ? control->GetComponent<engine::RectTransform>() : nullptr;
  if (line != nullptr) {
    line->SetText(why);
    // An empty reason shakes the control without showing a line.
    ActivateObject(line->node(), !why.empty());
  }
  float shaken = 0.0f;
  while (shaken < kRefusalSeconds) {
    // A swing takes 1/9 s, so the offset first peaks at 14 after about 0.028 s, and 0.35 s holds a
    // little over three swings. After that the offset is 0 and the loop runs on only to keep the
    // line up until 1.6 s.
    const float offset = shaken < kShakeSeconds ? kShakeDistance * std::sin(shaken * kShakesPerSecond * 6.2831853f) : 0.0f;
    if (rect != nullptr) rect->anchoredPosition = rest + engine::Vec2{offset, 0.0f};
    shaken += engine::Time::unscaledDeltaTime();
    co_await engine::NextFrame{};
  }
  if (rect != nullptr) rect->anchoredPosition = rest;
  if (line != nullptr) ActivateObject(line->node(), false);
}

}  // namespace tenstack
