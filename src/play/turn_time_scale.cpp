#include "play/turn_time_scale.hpp"

#include <algorithm>

#include "core/level_numbers.hpp"
#include "core/screen_hooks.hpp"
#include "engine/engine.hpp"
#include "engine/input.hpp"
#include "engine/time.hpp"
#include "play/interaction_controller.hpp"

namespace tenstack {

namespace {
bool FinishPanelShown() {
  const auto shown = ScreenHooks::Current().finishPanelShown;
  return shown != nullptr && shown();
}

bool Paused() {
  const auto paused = ScreenHooks::Current().paused;
  return paused != nullptr && paused();
}
}  // namespace

float TurnTimeScale::ScaleAfter(float seconds) const {
  if (seconds <= unscaledSeconds) return 1.0f;
  if (rampSeconds <= 0.0f) return fastestScale;
  const float rise = std::min(1.0f, (seconds - unscaledSeconds) / rampSeconds);
  return 1.0f + (fastestScale - 1.0f) * rise;
}

void TurnTimeScale::FastForward() {
  if (inTurn_) fastForward_ = true;
}

bool TurnTimeScale::GoalsAllSent() const {
  return LevelNumbers::Current().goals.isInvisibleLevelCompleted;
}

bool TurnTimeScale::TurnRuns() const {
  const InteractionController* input = engine::Required(InteractionController::instance, "InteractionController");
  if (input != nullptr && input->isMousedUp) return true;
  // The last goal's turn runs on through the finish flow to its panel.
  return GoalsAllSent() && !FinishPanelShown();
}

bool TurnTimeScale::OpeningOver() {
  if (opened_) return true;
  // The board built, the first current cell made and the header in (its panel no longer blocks touches).
  const InteractionController* input = engine::Required(InteractionController::instance, "InteractionController");
  const auto headerIn = ScreenHooks::Current().headerIn;
  const bool header = headerIn != nullptr && headerIn();
  opened_ = input != nullptr && input->IsGridInitialized && input->IsCenterObjectInitialized && header;
  return opened_;
}

bool TurnTimeScale::TouchedTheBoard() const {
  const engine::Input& input = engine::Input::Current();
  const InteractionController* play = InteractionController::instance;  // optional: a scene without input
  for (const engine::Touch& touch : input.touches()) {
    if (touch.phase != engine::TouchPhase::Began || input.IsFingerOverInterface(touch.fingerId)) continue;
    // A finger on the next current cell is there to throw it, not to hurry the turn.
    if (play != nullptr && play->TouchesDrawnCell(touch.position)) continue;
    return true;
  }
  return false;
}

void TurnTimeScale::Update() {
  // The pause panel stops the game's clock; the turn goes on where it was on resuming.
  if (Paused()) {
    Apply(0.0f);
    return;
  }
  if (!OpeningOver()) {
    Apply(openingScale);
    return;
  }
  inTurn_ = TurnRuns();
  if (!inTurn_) {
    fastForward_ = false;
    turnSeconds_ = 0.0f;
    Apply(1.0f);
    return;
  }
  turnSeconds_ += engine::Time::unscaledDeltaTime();
  if (TouchedTheBoard() || GoalsAllSent()) fastForward_ = true;
  Apply(fastForward_ ? fastestScale : ScaleAfter(turnSeconds_));
}

void TurnTimeScale::OnDisable() { Apply(1.0f); }

void TurnTimeScale::Apply(float scale) {
  if (!engine::Engine::HasCurrent()) return;
  engine::Engine& engine = engine::Engine::Current();
  // A faster turn plays more whole steps a frame rather than longer steps, so every step of it is one of
  // the turn at the scale of 1: the same throws give the same boards at any scale. The pause (a scale
  // below 1) stops the clock instead.
  engine.SetTimeScale(std::min(scale, 1.0f));
  engine.SetSpeed(scalesTurns ? scale : 1.0f);
}

}  // namespace tenstack
