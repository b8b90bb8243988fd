/*
 * Answers questions about play by reading the managers' static slots afresh at each call and
 * keeping nothing, so an answer holds only until the game next changes. Missing managers are
 * tested before they are followed and lead to false, null, zero or an empty result. The touch test
 * combines the finish state, the current cell and an interface raycast; the control queries search
 * panels by node name; the lane and board queries turn grid cells into world positions and screen
 * pixels.
 */
#include "app/game_queries.hpp"

#include <cmath>

#include "board/grid_manager.hpp"
#include "core/first_onboarding_step.hpp"
#include "core/level_controller.hpp"
#include "engine/camera.hpp"
#include "engine/interface/interface_raycaster.hpp"
#include "play/interaction_controller.hpp"
#include "play/stack_slot_manager.hpp"
#include "stacks/multi_object_controller.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::app {

namespace {
// A panel of the interface over the current cell takes a touch there before the board does (the one that
// keeps touches off the board while the header comes in, say).
bool InterfaceOver(const MultiObjectController& cell) {
  const engine::Camera* camera = engine::Camera::main;
  const engine::Scene* scene = cell.transform()->scene();
  if (!camera || !scene) return false;
  // Only the cell's own position is projected, so a panel that overlaps just the edge of the cell
  // does not count as covering it.
  const engine::Vec3 screen = camera->WorldToScreenPoint(cell.transform()->position());
  return engine::InterfaceRaycaster::Topmost(*scene, {screen.x, screen.y}) != nullptr;
}
// A control of that name under the node, shown on the screen.
bool ShownControl(const engine::Node* under, const std::string& name) {
  // Tested again at each level of the search, so an inactive node hides its whole subtree. Panels
  // that are not set arrive here as null and count as not shown.
  if (!under || !under->activeInHierarchy()) return false;
  if (under->name() == name) return true;
  // A hidden node of the same name does not end the search: it answers false and its siblings are
  // still tried.
  for (const engine::Node* child : under->children())
    if (ShownControl(child, name)) return true;
  return false;
}
}  // namespace

bool NextControlShown() {
  const CanvasController* canvas = CanvasController::instance;
  return canvas && ShownControl(canvas->winPanel, "NextButton");
}

bool RestartControlShown() {
  const CanvasController* canvas = CanvasController::instance;
  if (!canvas) return false;
  // Asked before the header because it must also answer after the finish, when the header's
  // control below is ruled out.
  if (ShownControl(canvas->failPanel, "RestartButton")) return true;
  const engine::Node* header = canvas->header ? canvas->header->node() : nullptr;
  return !GameFinished() && LevelController::instance && ShownControl(header, "RestartButton");
}

bool ContinueControlShown() {
  const CanvasController* canvas = CanvasController::instance;
  return canvas && ShownControl(canvas->failPanel, "ContinueButton");
}

// False also when there is no level controller, so callers that mean "the level is on" test that
// slot as well.
bool GameFinished() {
  return LevelController::instance && LevelController::instance->currentGameState == GameStates::Finish;
}

bool InputAccepted() {
  const InteractionController* input = InteractionController::instance;
  if (!input || !LevelController::instance || GameFinished()) return false;
  if (input->isMousedUp || !input->IsCenterObjectInitialized || !input->IsGridInitialized) return false;
  const MultiObjectController* cell = CurrentCell();
  // The raycast comes last, once the cheaper tests have passed and the cell is known to exist.
  return cell && !InterfaceOver(*cell);
}

MultiObjectController* CurrentCell() {
  StackSlotManager* turn = StackSlotManager::Instance;
  if (!turn || !turn->CurrentMultiObjectController) return nullptr;
  MultiObjectController* cell = turn->CurrentMultiObjectController;
  // A cell that is still in the slot but inactive in the scene counts as no cell.
  return cell->transform()->activeInHierarchy() ? cell : nullptr;
}

int LaneCount() {
  const GridManager* gridManager = GridManager::instance;
  return gridManager && gridManager->grid ? gridManager->grid->width : 0;
}

std::optional<engine::Vec3> LanePosition(int lane) {
  const GridManager* gridManager = GridManager::instance;
  // The width is an exclusive bound: on a board 5 wide, lanes 0 to 4 have a position and lane 5
  // has none.
  if (!gridManager || !gridManager->grid || lane < 0 || lane >= gridManager->grid->width) return std::nullopt;
  engine::Vec3 local = gridManager->grid->GetWorldPosition(lane, 0);
  // The grid's position is relative to the stack container despite its method's name, so the
  // container's transform is applied when there is one.
  return gridManager->StackContainer ? gridManager->StackContainer->TransformPoint(local) : local;
}

std::vector<ScreenElement> HudOnScreen() {
  const CanvasController* canvas = CanvasController::instance;
  if (!canvas) return {};
  const engine::Node* bar = canvas->header ? canvas->header->node()->FindChild("HeaderBar") : nullptr;
  const engine::Node* goalGrid = UIController::instance ? UIController::instance->goalGrid : nullptr;
  const std::pair<const char*, const engine::Node*> elements[] = {
      {"level", canvas->levelInfo ? canvas->levelInfo->node() : nullptr},
      {"coins", canvas->currencyObj},
      {"restart", bar ? bar->FindChild("RestartButton") : nullptr},
      {"settings", bar ? bar->FindChild("SettingsButton") : nullptr},
      {"goals", goalGrid ? goalGrid->parent() : nullptr},
      {"tip", canvas->tipButton},
      {"undo", canvas->undoButton},
  };
  std::vector<ScreenElement> shown;
  for (const auto& [name, node] : elements) {
    const auto* rect = node ? node->GetComponent<engine::RectTransform>() : nullptr;
    // Null nodes from the table, nodes without a rect and inactive ones drop out here; the rest
    // keep the table's order.
    if (rect && node->activeInHierarchy()) shown.push_back({name, rect->ScreenRect()});
  }
  return shown;
}

std::optional<engine::Rect> BoardOnScreen() {
  const GridManager* board = GridManager::instance;
  const StackSlotManager* turns = StackSlotManager::Instance;
  const engine::Camera* camera = engine::Camera::main;
  if (!board || !board->grid || !board->StackContainer || !turns || !camera) return std::nullopt;
  const Grid& grid = *board->grid;
  // Grid positions are cell centres, so the bounds reach half a cell further: centres at x = -2
  // and 2 with a cell size of 1 give edges at -2.5 and 2.5.
  const float half = grid.cellSize * 0.5f;
  const engine::Vec3 near = grid.GetWorldPosition(0, 0), far = grid.GetWorldPosition(grid.width - 1, grid.height - 1);
  // The nearer of the waiting cell and the first row sets the front edge. With the cell at z =
  // -1.5, the row at 0 and a cell size of 1, it lies at -2.
  const float front = std::min(turns->targetPos.z, near.z) - half;
  // The bounds start inverted, so the first projected corner replaces both. All four corners are
  // needed because perspective can make any of them the outermost on the screen.
  engine::Vec2 low{1e9f, 1e9f}, high{-1e9f, -1e9f};
  for (float x : {near.x - half, far.x + half}) {
    for (float z : {front, far.z + half}) {
      const engine::Vec3 p = camera->WorldToScreenPoint(board->StackContainer->TransformPoint({x, 0.0f, z}));
      low = glm::min(low, engine::Vec2(p)), high = glm::max(high, engine::Vec2(p));
    }
  }
  return engine::Rect{low, high};
}

std::vector<int> LanesTheOnboardingAccepts() {
  if (!onboarding::FirstStepRuns()) return {};
  for (int lane = 0; lane < LaneCount(); ++lane)
    if (std::abs(LanePosition(lane)->x - onboarding::kFirstThrowLaneX) < 1e-4f) return {lane};
  return {};
}

}  // namespace tenstack::app
