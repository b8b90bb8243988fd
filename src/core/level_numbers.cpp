#include "core/level_numbers.hpp"

namespace tenstack {

LevelNumbers& LevelNumbers::Current() {
  thread_local LevelNumbers numbers;
  return numbers;
}

bool GoalNumbers::HasGoalNumber(int number) const {
  for (const GoalTileNumbers* tile : tiles)
    if (tile->number == number) return true;
  return false;
}

bool GoalNumbers::IsCompletedGoal(int number) const {
  for (const GoalTileNumbers* tile : tiles)
    if (tile->number == number) return tile->currentValue == 0;
  return false;
}

bool GoalNumbers::IsGoalColour(ItemType colour) const {
  for (const GoalTileNumbers* tile : tiles)
    if (tile->itemType == colour) return true;
  return false;
}

int GoalNumbers::GetTotalGoalValues() const {
  int total = 0;
  for (const GoalTileNumbers* tile : tiles) total += tile->currentValue + 1;
  return total;
}

void LevelNumbers::GroupSent(int number) {
  for (GoalTileNumbers* tile : goals.tiles) {
    if (tile->number != number || tile->invisibleCurrentValue == 0) continue;
    tile->invisibleCurrentValue = tile->invisibleCurrentValue - 1;
    if (tile->invisibleCurrentValue == 0) tile->isInvisibleCompleted = true;
  }
  if (goals.isInvisibleLevelCompleted || goals.tiles.empty()) return;
  for (const GoalTileNumbers* tile : goals.tiles)
    if (!tile->isInvisibleCompleted) return;
  goals.isInvisibleLevelCompleted = true;
  currentGameState = GameStates::Finish;
}

}  // namespace tenstack
