// Taking back a throw and playing a lost level on, for coins: the undo control of the game panel and the
// continue control of the fail panel. A purchase is not the level's loss: the win panel's earnings
// leave it out, as they leave out a clearing of cards.
#include "core/event_manager.hpp"
#include "core/global_variables.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/storage.hpp"
#include "play/level_keeper.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

namespace {
constexpr const char* kTooFewCoins = "Not enough coins";
}  // namespace

std::optional<std::string> CanvasController::OnClickUndoButton() {
  LevelKeeper* keeper = engine::Required(LevelKeeper::instance, "LevelKeeper");
  std::optional<std::string> refusal = keeper != nullptr ? keeper->WhyNoUndo() : std::optional<std::string>("");
  if (!refusal && Currency() < undoPrice) refusal = kTooFewCoins;
  if (refusal) {
    // The control rests where the layout of the screen's shape put it; a shake under way knows already.
    auto* rect = undoButton != nullptr ? undoButton->GetComponent<engine::RectTransform>() : nullptr;
    if (undoRefusal.IsRunning())
      StopRoutine(undoRefusal);
    else if (rect != nullptr)
      undoButtonRest = rect->anchoredPosition;
    undoRefusal = StartRoutine(ShowRefusal(undoButton, undoButtonRest, undoRefusalText, *refusal));
    return refusal;
  }
  {
    // Paid and taken back together: a game closed meanwhile has either both or neither.
    engine::StoreTransaction purchase(engine::Storage::Current());
    Currency(Currency() - undoPrice);
    keeper->Undo();
  }
  lastLevelCurreny -= undoPrice;
  return std::nullopt;
}

bool CanvasController::ContinueOffered() const {
  const UIController* goals = UIController::instance;
  const LevelKeeper* keeper = LevelKeeper::instance;
  return goals != nullptr && keeper != nullptr && goals->isLevelCompleted && goals->movesCount == 0 &&
         !goals->isInvisibleLevelCompleted && !keeper->Continued();
}

std::optional<std::string> CanvasController::OnClickContinueButton() {
  if (!ContinueOffered() || continueButton == nullptr || !continueButton->activeInHierarchy())
    return std::optional<std::string>("No continue is offered");
  if (Currency() < continuePrice) {
    // The row of the fail panel's controls shakes: it lays the continue control out.
    engine::Node* row = continueButton->parent();
    if (continueRefusal.IsRunning()) StopRoutine(continueRefusal);
    continueRefusal = StartRoutine(ShowRefusal(row, continueButtonRest, continueRefusalText, kTooFewCoins));
    return std::optional<std::string>(kTooFewCoins);
  }
  Currency(Currency() - continuePrice);
  lastLevelCurreny -= continuePrice;
  if (UIController* goals = engine::Required(UIController::instance, "UIController"))
    goals->ContinueWithMoves(GlobalVariables::ContinueMoves);
  if (LevelKeeper* keeper = engine::Required(LevelKeeper::instance, "LevelKeeper")) keeper->Continue();
  if (EventManager* hub = engine::Required(EventManager::instance, "EventManager")) hub->ContinueLevel();
  return std::nullopt;
}

void CanvasController::ContinueLevel() {
  for (engine::Node* panel : {failPanel, finishPanel}) ActivateObject(panel, false);
  if (continueRefusalText != nullptr) ActivateObject(continueRefusalText->node(), false);
  // Back behind the board's own touches, as when the game panel first opened.
  SendCanvasToBack();
}

}  // namespace tenstack
