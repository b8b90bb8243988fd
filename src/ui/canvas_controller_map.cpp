// The level map of the canvas controller: opened from the header's level pill and from the finish
// panels, closed by its back control; its levels are the progress and the kept stars as they stand.
#include "play/level_manager.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/level_map.hpp"

namespace tenstack {

int CanvasController::MapCurrentLevel() const {
  // After a win the map already shows the level that next would play.
  if (!Replaying() && levelFinished_ && levelWon_) return level < maxLevel ? level + 1 : loopStartLevel;
  return level;
}

void CanvasController::OpenLevelMap() {
  if (levelMapPanel == nullptr) return;
  const LevelManager* levels = LevelManager::instance;
  const int count = levels != nullptr ? static_cast<int>(levels->GridLevels.size()) : keptStars.LevelCount();
  ActivateObject(levelMapPanel, true);
  if (auto* map = levelMapPanel->GetComponent<LevelMap>()) map->Show(keptStars, count, MapCurrentLevel());
}

void CanvasController::CloseLevelMap() { ActivateObject(levelMapPanel, false); }

bool CanvasController::LevelMapOpen() const { return levelMapPanel != nullptr && levelMapPanel->activeSelf(); }

}  // namespace tenstack
