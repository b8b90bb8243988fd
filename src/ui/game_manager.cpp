#include "ui/game_manager.hpp"

#include "play/level_keeper.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

void GameManager::Start() {
  levelManager = engine::Required(LevelManager::instance, "LevelManager");
  const CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController");
  UIController* goals = engine::Required(UIController::instance, "UIController");
  if (!levelManager || !canvas || !goals) return;
  const Level& level = levelManager->GridLevels.at(static_cast<std::size_t>(canvas->PlayedLevel()));
  // A level kept in the save is built from what was kept rather than drawn. The keeper is optional; a
  // level played again from the map leaves the progress level's kept level alone.
  LevelKeeper* keeper = LevelKeeper::instance;
  if (keeper && canvas->Replaying()) keeper->StandAside();
  if (keeper) keeper->TakeKeptLevel(level, canvas->level, canvas->currentLevel + 1);
  // The goals come first on purpose: the first board's cells draw goal-weighted colours and stage-drawn
  // stack counts, which need the goal tiles and the move counter to exist already.
  goals->SetUpGoals();
  // At a turn boundary nothing is in flight: the tiles show what is still to be sent.
  if (const KeptLevel* kept = keeper ? keeper->Resuming() : nullptr) goals->RestoreCounts(kept->movesLeft, kept->goalsPending);
  levelManager->GenerateGridLevel(level);
}

}  // namespace tenstack
