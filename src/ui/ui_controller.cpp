#include "ui/ui_controller.hpp"

#include <string>

#include "core/level_end.hpp"
#include "core/screen_hooks.hpp"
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

// The floors below reach the goal tiles through these.
const bool kGoalHooksSet = ScreenHooks::Set({
    .hasGoals = [] { return UIController::instance != nullptr; },
    .setMoves = [](int value) { UIController::instance->MovesCount(value); },
    .restoreCounts =
        [](int moves, const std::vector<int>& goalsPending) {
          if (UIController* goals = engine::Required(UIController::instance, "UIController"))
            goals->RestoreCounts(moves, goalsPending);
        },
    .goalPosition = [](int number) -> std::optional<engine::Vec3> {
      const UIController* goals = engine::Required(UIController::instance, "UIController");
      if (!goals) return std::nullopt;
      return goals->GetGoalUIPosition(number);
    },
    .groupArrived =
        [](int number) {
          if (UIController* goals = engine::Required(UIController::instance, "UIController"))
            goals->UpdateGoalHandlers(number);
        },
});
}  // namespace

void UIController::SetUpGoals() {
  const LevelManager* levelList = engine::Required(LevelManager::instance, "LevelManager");
  const CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController");
  if (!levelList || !canvas) return;
  const auto& levels = levelList->GridLevels;
  const Level& level = levels.at(static_cast<std::size_t>(canvas->PlayedLevel()));
  for (const GoalDefinition& goal : level.goals) {
    engine::Node* tile = scene()->Instantiate(goalImage, goalGrid);
    auto* handler = tile->GetComponent<GoalImageHandler>();
    AddGoalTile(handler);
    handler->SetGoalText(0, 0, goal.Value, goal.ItemType);
  }
  MovesCount(level.movesCount);
}

void UIController::AddGoalTile(GoalImageHandler* tile) {
  goalImageHandlers.push_back(tile);
  LevelNumbers::Current().goals.tiles.push_back(&tile->counts);
}

void UIController::MovesCount(int value) {
  // Zero is final: once reached, later values are dropped. The starting -5 lets the level's own
  // count in.
  if (movesCount == 0) return;
  movesCount = value;
  if (movesText) movesText->SetText(std::to_string(value));
}

void UIController::RestoreCounts(int moves, const std::vector<int>& goalsPending) {
  // Taken back at a turn boundary of a level in play: the counter is above 0, so the setter takes it.
  MovesCount(moves);
  for (std::size_t i = 0; i < goalImageHandlers.size() && i < goalsPending.size(); ++i)
    goalImageHandlers[i]->RestoreCount(goalsPending[i]);
}

void UIController::ContinueWithMoves(int moves) {
  movesCount = -5;
  MovesCount(moves);
  isLevelCompleted = false;
}

void UIController::UpdateGoalHandlers(int number) {
  // Stays at zero when an update comes for a group that was not counted by GroupSetOff.
  if (groupsOnTheirWay > 0) --groupsOnTheirWay;
  for (GoalImageHandler* tile : goalImageHandlers)
    if (tile->number == number) tile->CurrentValue(tile->CurrentValue() - 1);
  // While a throw is being carried out the turn controller checks after the turn instead.
  InteractionController* input = engine::Required(InteractionController::instance, "InteractionController");
  if (!(input && input->isMousedUp)) CheckLevelComplete();
}

void UIController::UpdateInvisibleGoalHandlers(int number) { LevelNumbers::Current().GroupSent(number); }

void UIController::CheckLevelComplete() { level_end::CheckLevelComplete(); }

void UIController::CheckMoveCount() { level_end::CheckMoveCount(); }

engine::Vec3 UIController::GetGoalUIPosition(int number) const {
  engine::Vec3 result{0, 0, 0};
  engine::Camera* camera = engine::Camera::main;
  if (!camera) return result;
  // The screen point has no depth of its own, so the camera's distance to the fixed point supplies
  // it.
  const float depth = engine::mathf::Distance(camera->node()->position(), kGoalFlightDepthPoint);
  for (GoalImageHandler* tile : goalImageHandlers) {
    if (tile->number != number) continue;
    const engine::Vec2 screen = ScreenPointOf(*tile->node(), *camera);
    result = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
  }
  // The zero vector when there is no camera or no tile has the number; if several have it, the
  // last one counts.
  return result;
}


}  // namespace tenstack
