/*
 * Decides from the shared level numbers whether the level has ended, and raises FinishLevel with
 * the result.
 */
#include "core/level_end.hpp"

#include "core/event_manager.hpp"
#include "core/level_numbers.hpp"

namespace tenstack::level_end {

void CheckLevelComplete() {
  GoalNumbers& goals = LevelNumbers::Current().goals;
  if (goals.isLevelCompleted) return;
  // Starts false without tiles, since otherwise an empty list would count as a win.
  bool allDone = !goals.tiles.empty();
  for (const GoalTileNumbers* tile : goals.tiles) allDone = allDone && tile->isCompleted;
  if (allDone) {
    // Set before the event, so a check made from inside a handler returns at once.
    goals.isLevelCompleted = true;
    if (EventManager* hub = engine::Required(EventManager::instance, "EventManager")) hub->FinishLevel(true);
    return;
  }
  if (!goals.isInvisibleLevelCompleted) CheckMoveCount();
}

void CheckMoveCount() {
  GoalNumbers& goals = LevelNumbers::Current().goals;
  if (goals.movesCount != 0 || goals.isLevelCompleted) return;
  goals.isLevelCompleted = true;
  if (EventManager* hub = engine::Required(EventManager::instance, "EventManager")) hub->FinishLevel(false);
}

}  // namespace tenstack::level_end
