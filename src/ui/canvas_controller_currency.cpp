// Currency of the canvas controller: the count-up of the amount, and what the tip and the clear-cards
// panel cost.
#include "core/event_manager.hpp"
#include "core/feedback.hpp"
#include "core/first_onboarding_step.hpp"
#include "engine/time.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/lane_hint_handler.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

void CanvasController::SetCurrency(int value, float time) {
  if (currencyCo.IsRunning()) StopRoutine(currencyCo);
  currencyCo = StartRoutine(CurrencyAnimWithTime(value, time));
}

engine::Routine CanvasController::CurrencyAnimWithTime(int value, float time) {
  float counted = 0.0f;
  const int base = static_cast<int>(Currency());
  float t = 0.0f;
  engine::Node* amount = currencyText != nullptr ? currencyText->node() : nullptr;
  if (amount != nullptr) amount->SetLocalScale(currencyTextAnimScale);
  while (t < 1.0f) {
    // No time at all lands the whole value in the first frame (without dividing by it).
    t = time > 0.0f ? t + engine::Time::deltaTime() / time : 1.0f;
    const int before = static_cast<int>(counted);
    counted = static_cast<float>(value) * engine::mathf::Clamp01(t);
    if (static_cast<int>(counted) != before) feedback::Play(Cue::CoinTick);
    // Writing the currency shows it on the amount as well.
    Currency(static_cast<float>(base + static_cast<int>(counted)));
    co_await engine::NextFrame{};
  }
  if (amount != nullptr) amount->SetLocalScale({kCurrencyRestScale, kCurrencyRestScale, kCurrencyRestScale});
  Currency(static_cast<float>(base + static_cast<int>(counted)));
  currencyCo = {};
}

void CanvasController::OnClickTipButton() {
  // The first onboarding step, where it runs, shows the lane to throw into already; on a level it does not
  // run on, nothing shows one, whether the step is done or not.
  if (onboarding::FirstStepRuns()) {
    RefuseTip("The hand shows the lane");
    return;
  }
  if (Currency() < kSpendPrice) {
    RefuseTip("Not enough coins");
    return;
  }
  // A tip is only sold when it shows a lane, which needs a throw to advise on.
  LaneHintHandler* hint = LaneHintHandler::instance;  // optional: without the hint a tip is sold as it is
  if (hint != nullptr && !hint->ShowHint()) return;
  Currency(Currency() - kSpendPrice);
}

void CanvasController::OpenClearCardsPanel(float waitTime) {
  ActivateObject(clearCardsPanel, true);
  StartScaleAnimation(clearCardsPanel, scaleUpCurve, waitTime);
}

void CanvasController::OnClickClearCardsButton() {
  if (Currency() >= kSpendPrice) {
    Currency(Currency() - kSpendPrice);
    // The purchase is not the level's loss: the win panel's earnings leave it out.
    lastLevelCurreny -= kSpendPrice;
    StartRoutine(CloseClearCardsPanel());
    return;
  }
  ActivateObject(noEnoughMoneyText, true);
  StartScaleAnimation(noEnoughMoneyText, scaleUpCurve, 0.0f);
}

void CanvasController::OnClickEndGameButton() {
  StartRoutine(CloseClearCardsPanel());
  // The level ends here; the goals must not raise a finish of their own afterwards.
  if (UIController* goals = engine::Required(UIController::instance, "UIController")) goals->isLevelCompleted = true;
  if (EventManager* hub = engine::Required(EventManager::instance, "EventManager")) hub->FinishLevel(false);
}

engine::Routine CanvasController::CloseClearCardsPanel() {
  StartScaleAnimation(clearCardsPanel, scaleDownCurve, 0.0f);
  co_await WhileScaling();
  ActivateObject(clearCardsPanel, false);
}

}  // namespace tenstack
