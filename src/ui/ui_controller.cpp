#include "ui/ui_controller.hpp"

#include <string>

#include "core/event_manager.hpp"
#include "core/level_controller.hpp"
#include "play/level_manager.hpp"
#include "engine/camera.hpp"
#include "engine/interface/rect_transform.hpp"
#include "ui/canvas_controller.hpp"
#include "play/interaction_controller.hpp"

namespace tenstack {

namespace {
// Groups fly toward the tile's line of sight, as far from the camera as this point of the board.
const engine::Vec3 kGoalFlightDepthPoint{0.0f, 0.5f, 0.2f};

// An element of the interface is where its rectangle is laid out, whatever its node's position says.
engine::Vec2 ScreenPointOf(const engine::Node& tile, const engine::Camera& camera) {
  if (const auto* rect = tile.GetComponent<engine::RectTransform>()) return rect->ScreenPosition();
  return engine::Vec2(camera.WorldToScreenPoint(tile.position()));
}
}  // namespace

void UIController::SetUpGoals() {
  const LevelManager* levelList = engine::Required(LevelManager::instance, "LevelManager");
  const CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController");
  if (!levelList || !canvas) return;
  const auto& levels = levelList->GridLevels;
  const Level& level = levels.at(static_cast<std::size_t>(canvas->level));
  for (const GoalDefinition& goal : level.goals) {
    engine::Node* tile = scene()->Instantiate(goalImage, goalGrid);
    auto* handler = tile->GetComponent<GoalImageHandler>();
    goalImageHandlers.push_back(handler);
    handler->SetGoalText(0, 0, goal.Value, goal.ItemType);
  }
  MovesCount(level.movesCount);
}

void UIController::MovesCount(int value) {
  if (movesCount == 0) return;
  movesCount = value;
  if (movesText) movesText->SetText(std::to_string(value));
}

void UIController::UpdateGoalHandlers(int number) {
  if (groupsOnTheirWay > 0) --groupsOnTheirWay;
  for (GoalImageHandler* tile : goalImageHandlers)
    if (tile->number == number) tile->CurrentValue(tile->CurrentValue() - 1);
  // While a throw is being carried out the turn controller checks after the turn instead.
  InteractionController* input = engine::Required(InteractionController::instance, "InteractionController");
  if (!(input && input->isMousedUp)) CheckLevelComplete();
}

void UIController::UpdateInvisibleGoalHandlers(int number) {
  for (GoalImageHandler* tile : goalImageHandlers) {
    if (tile->number != number || tile->InvisibleCurrentValue() == 0) continue;
    tile->InvisibleCurrentValue(tile->InvisibleCurrentValue() - 1);
  }
  CheckInvisibleLevelComplete();
}

void UIController::CheckLevelComplete() {
  if (isLevelCompleted) return;
  bool allDone = !goalImageHandlers.empty();
  for (GoalImageHandler* tile : goalImageHandlers) allDone = allDone && tile->isCompleted;
  if (allDone) {
    isLevelCompleted = true;
    if (EventManager* hub = engine::Required(EventManager::instance, "EventManager")) hub->FinishLevel(true);
    return;
  }
  if (!isInvisibleLevelCompleted) CheckMoveCount();
}

void UIController::CheckMoveCount() {
  if (movesCount != 0 || isLevelCompleted) return;
  isLevelCompleted = true;
  if (EventManager* hub = engine::Required(EventManager::instance, "EventManager")) hub->FinishLevel(false);
}

void UIController::CheckInvisibleLevelComplete() {
  if (isInvisibleLevelCompleted || goalImageHandlers.empty()) return;
  for (GoalImageHandler* tile : goalImageHandlers)
    if (!tile->isInvisibleCompleted) return;
  isInvisibleLevelCompleted = true;
  if (LevelController* game = engine::Required(LevelController::instance, "LevelController"))
    game->currentGameState = GameStates::Finish;
}

engine::Vec3 UIController::GetGoalUIPosition(int number) const {
  engine::Vec3 result{0, 0, 0};
  engine::Camera* camera = engine::Camera::main;
  if (!camera) return result;
  const float depth = engine::mathf::Distance(camera->node()->position(), kGoalFlightDepthPoint);
  for (GoalImageHandler* tile : goalImageHandlers) {
    if (tile->number != number) continue;
    const engine::Vec2 screen = ScreenPointOf(*tile->node(), *camera);
    result = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
  }
  return result;
}

bool UIController::HasGoalNumber(int number) const {
  for (GoalImageHandler* tile : goalImageHandlers)
    if (tile->number == number) return true;
  return false;
}

bool UIController::IsCompletedGoal(int number) const {
  for (GoalImageHandler* tile : goalImageHandlers)
    if (tile->number == number) return tile->CurrentValue() == 0;
  return false;
}

int UIController::GetTotalGoalValues() const {
  int total = 0;
  for (GoalImageHandler* tile : goalImageHandlers) total += tile->CurrentValue() + 1;
  return total;
}

}  // namespace tenstack
