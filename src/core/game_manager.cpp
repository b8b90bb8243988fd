#include "core/game_manager.hpp"

#include "ui/canvas_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

void GameManager::Start() {
  levelManager = LevelManager::instance;
  const Level& level = levelManager->GridLevels.at(static_cast<std::size_t>(CanvasController::instance->level));
  // The goals come first on purpose: the first board's cells draw goal-weighted colours and stage-drawn
  // stack counts, which need the goal tiles and the move counter to exist already.
  UIController::instance->SetUpGoals();
  levelManager->GenerateGridLevel(level);
}

}  // namespace tenstack
