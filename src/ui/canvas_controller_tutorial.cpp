// The tutorial screens of the canvas controller: opened by the hub's tutorial event before a level and
// ended by the first touch.
#include "core/event_manager.hpp"
#include "core/level_controller.hpp"
#include "engine/input.hpp"
#include "engine/log.hpp"
#include "engine/time.hpp"
#include "ui/canvas_controller.hpp"

namespace tenstack {

namespace {
constexpr const char* kUnknownTutorial = "There is not a such tutorial type";
// Each sweep starts here, the construction value of minPosX, whatever the scene made of it.
constexpr float kHandSweepStart = -184.0f;

float StepTowards(float from, float to, float maxStep) {
  if (to - from > maxStep) return from + maxStep;
  if (from - to > maxStep) return from - maxStep;
  return to;
}
}  // namespace

void CanvasController::StartTutorial(TutorialTypes tutorialType) {
  for (engine::Node* panel : {winPanel, failPanel, finishPanel}) ActivateObject(panel, false);
  switch (tutorialType) {
    case TutorialTypes::Endless:
      ActivateObject(tutorialPanel, true);
      ActivateObject(endlessTutorialPanel, true);
      ActivateObject(horizontalTutorialPanel, false);
      return;
    case TutorialTypes::Horizontal:
      ActivateObject(tutorialPanel, true);
      ActivateObject(horizontalTutorialPanel, true);
      ActivateObject(endlessTutorialPanel, false);
      // A second event must not set a second hand sweeping against the first.
      if (horizontalMoveHandIcon.IsRunning()) StopRoutine(horizontalMoveHandIcon);
      horizontalMoveHandIcon = StartRoutine(MoveHandIcon());
      return;
    case TutorialTypes::None:
      ActivateObject(endlessTutorialPanel, false);
      ActivateObject(horizontalTutorialPanel, false);
      ActivateObject(tutorialPanel, false);
      return;
  }
  engine::Log::Write(kUnknownTutorial);
}

engine::Routine CanvasController::MoveHandIcon() {
  if (handIcon == nullptr) co_return;
  // The sweeps are written out here rather than run as child routines: stopping this routine must stop
  // the hand at once, and a child would run on to the end of its sweep.
  while (movable) {
    float x = kHandSweepStart;
    for (float target : {maxPosX, minPosX}) {
      while (handIcon->anchoredPosition.x != target) {
        x = StepTowards(x, target, swipeAnimSpeed * engine::Time::deltaTime());
        handIcon->anchoredPosition.x = x;
        co_await engine::NextFrame{};
      }
    }
    co_await engine::NextFrame{};
  }
}

engine::Routine CanvasController::CheckScreenClicked() {
  LevelController* game = engine::Required(LevelController::instance, "LevelController");
  EventManager* hub = engine::Required(EventManager::instance, "EventManager");
  while (game != nullptr && hub != nullptr && game->currentGameState == GameStates::Tutorial) {
    if (engine::Input::Current().pointerPressedThisFrame()) {
      switch (game->currentTutorialType) {
        case TutorialTypes::Horizontal:
          if (horizontalMoveHandIcon.IsRunning()) StopRoutine(horizontalMoveHandIcon);
          horizontalMoveHandIcon = {};
          ActivateObject(horizontalTutorialPanel, false);
          hub->StartLevel();
          break;
        case TutorialTypes::Endless:
          ActivateObject(endlessTutorialPanel, false);
          hub->StartLevel();
          break;
        default:
          engine::Log::Write(kUnknownTutorial);
          break;
      }
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace tenstack
