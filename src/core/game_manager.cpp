#include "core/game_manager.hpp"

#include "ui/canvas_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

void GameManager::Start() {
  levelManager = engine::Required(LevelManager::instance, "LevelManager");
  const CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController");
  UIController* goals = engine::Required(UIController::instance, "UIController");
  if (!levelManager || !canvas || !goals) return;
  const Level& level = levelManager->GridLevels.at(static_cast<std::size_t>(canvas->level));
  // The goals come first on purpose: the first board's cells draw goal-weighted colours and stage-drawn
  // stack counts, which need the goal tiles and the move counter to exist already.
  goals->SetUpGoals();
  levelManager->GenerateGridLevel(level);
}

}  // namespace tenstack
