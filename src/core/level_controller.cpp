/*
 * Keeps the game state in step with the event hub. Awake subscribes a handler for each event, and
 * Start then raises StartLevel on the hub, so the state changes through the same subscription that
 * serves later starts. The handlers for the next and restart buttons only write to the log.
 */
#include "core/level_controller.hpp"

#include "core/event_manager.hpp"
#include "engine/log.hpp"

namespace tenstack {

void LevelController::Awake() {
  // The event hub is created before the level controller.
  EventManager* hub = engine::Required(EventManager::instance, "EventManager");
  if (!hub) return;
  hub->OnStartTutorial.Subscribe([this](TutorialTypes type) { StartTutorial(type); });
  hub->OnStartLevel.Subscribe([this] { StartLevel(); });
  hub->OnFinishLevel.Subscribe([this](bool isWin) { FinishLevel(isWin); });
  hub->OnClickNextButton.Subscribe([this] { ClickNextButton(); });
  hub->OnClickRestartButton.Subscribe([this] { ClickRestartButton(); });
  // A continue takes the finish back: the level is in play again.
  hub->OnContinueLevel.Subscribe([this] { StartLevel(); });
}

void LevelController::Start() {
  // Goes through the hub rather than calling this class's StartLevel, so the hub's other
  // subscribers hear of the start too.
  if (EventManager* hub = engine::Required(EventManager::instance, "EventManager")) hub->StartLevel();
}

void LevelController::StartTutorial(TutorialTypes tutorialType) {
  currentGameState = GameStates::Tutorial;
  currentTutorialType = tutorialType;
}

void LevelController::StartLevel() { currentGameState = GameStates::Start; }

void LevelController::FinishLevel(bool) { currentGameState = GameStates::Finish; }

void LevelController::ClickNextButton() { engine::Log::Write("ClickNextButton"); }

void LevelController::ClickRestartButton() { engine::Log::Write("ClickRestartButton"); }

}  // namespace tenstack
