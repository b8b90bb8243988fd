#include "ui/lane_hint_handler.hpp"

#include <cmath>

#include "board/grid_manager.hpp"
#include "core/global_variables.hpp"
#include "core/level_controller.hpp"
#include "play/board_snapshot.hpp"
#include "play/interaction_controller.hpp"
#include "play/throw_advisor.hpp"
#include "play/stack_slot_manager.hpp"
#include "stacks/multi_object_controller.hpp"
#include "ui/onboarding_steps.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

namespace {
// How far in front of the entry cell the marker lies, in cells.
constexpr float kMarkerAhead = 0.85f;
// The strip lies just above the floor and the cells' tiles, the marker just above the strip.
constexpr float kStripLift = 0.06f;
constexpr float kMarkerLift = 0.08f;
constexpr float kPulseAlpha = 0.25f;
constexpr float kPulseSeconds = 0.6f;

bool AwaitingThrow() {
  const InteractionController* input = engine::Required(InteractionController::instance, "InteractionController");
  const StackSlotManager* turns = engine::Required(StackSlotManager::Instance, "StackSlotManager");
  const LevelController* game = engine::Required(LevelController::instance, "LevelController");
  if (input == nullptr || turns == nullptr || turns->CurrentMultiObjectController == nullptr) return false;
  if (game != nullptr && game->currentGameState == GameStates::Finish) return false;
  return input->IsGridInitialized && input->IsCenterObjectInitialized && !input->isMousedUp;
}

int MovesLeft() {
  const UIController* goals = engine::Required(UIController::instance, "UIController");
  return goals != nullptr ? goals->movesCount : 0;
}

// Where the lane's cell at that depth stands in the world. The board and its grid are there: the callers
// checked them.
engine::Vec3 LanePoint(int lane, int column) {
  const GridManager* board = GridManager::instance;
  const engine::Vec3 local = board->grid->GetWorldPosition(lane, column);
  return board->StackContainer != nullptr ? board->StackContainer->TransformPoint(local) : local;
}
}  // namespace

std::vector<int> LaneHintHandler::AllowedLanes() const {
  if (!onboarding::FirstStepRuns()) return {};
  const GridManager* board = engine::Required(GridManager::instance, "GridManager");
  if (board == nullptr || board->grid == nullptr) return {};
  for (int lane = 0; lane < board->grid->width; ++lane)
    if (std::abs(LanePoint(lane, 0).x - onboarding::kFirstThrowLaneX) < 1e-3f) return {lane};
  return {};
}

int LaneHintHandler::RecommendedLane() const {
  const GridManager* board = engine::Required(GridManager::instance, "GridManager");
  if (board == nullptr || board->grid == nullptr) return -1;
  const BoardSnapshot snapshot = BoardSnapshot::Read();
  return ThrowAdvisor(seed).RecommendedLane(snapshot, static_cast<std::uint64_t>(std::max(snapshot.moves, 0)),
                                            AllowedLanes());
}

bool LaneHintHandler::ShowHint() {
  if (hintedLane >= 0 || !AwaitingThrow()) return false;
  const int lane = RecommendedLane();
  if (lane < 0) return false;
  // AwaitingThrow and RecommendedLane checked the turn controller and the board.
  hintedLane = lane;
  hintedCell_ = StackSlotManager::Instance->CurrentMultiObjectController;
  movesAtHint_ = MovesLeft();
  PlaceOver(lane);
  return true;
}

void LaneHintHandler::PlaceOver(int lane) {
  // Only ShowHint places the hint, once it has checked the board and the turn controller.
  const GridManager& board = *GridManager::instance;
  const Grid& grid = *board.grid;
  const engine::Vec3 front = LanePoint(lane, 0);
  const engine::Vec3 back = LanePoint(lane, grid.height - 1);
  if (laneHighlight != nullptr) {
    // From where the current cell waits, across the open floor, to the lane's last cell: the throw's path.
    engine::Vec3 start = front;
    if (board.StackContainer != nullptr) start.z = board.StackContainer->TransformPoint(StackSlotManager::Instance->targetPos).z;
    engine::Node* strip = laneHighlight->node();
    strip->SetPosition((start + back) * 0.5f + engine::Vec3{0.0f, kStripLift, 0.0f});
    laneHighlight->size.y = engine::mathf::Distance(start, back) + grid.cellSize;
    laneHighlight->color.a = 1.0f;
    strip->SetActive(true);
    pulse_ = engine::Tweens::Fade(strip, &laneHighlight->color, kPulseAlpha, kPulseSeconds)
                 .SetLoops(-1, engine::LoopType::Yoyo)
                 .SetEase(engine::Ease::InOutQuart);
  }
  if (entryMarker != nullptr) {
    // On the floor in front of the lane's entry cell, where it covers no stack and no count label.
    engine::Vec3 place = front - engine::Vec3{0.0f, 0.0f, grid.cellSize * kMarkerAhead};
    place.y = front.y + kMarkerLift;
    entryMarker->SetPosition(place);
    entryMarker->SetActive(true);
  }
}

void LaneHintHandler::HideHint() {
  hintedLane = -1;
  hintedCell_ = nullptr;
  pulse_.Kill();
  if (laneHighlight != nullptr) laneHighlight->node()->SetActive(false);
  if (entryMarker != nullptr) entryMarker->SetActive(false);
}

void LaneHintHandler::Update() {
  if (hintedLane < 0) return;
  const StackSlotManager* turns = engine::Required(StackSlotManager::Instance, "StackSlotManager");
  const LevelController* game = engine::Required(LevelController::instance, "LevelController");
  const bool cellChanged = turns == nullptr || turns->CurrentMultiObjectController != hintedCell_;
  const bool finished = game != nullptr && game->currentGameState == GameStates::Finish;
  if (MovesLeft() != movesAtHint_ || cellChanged || finished) HideHint();
}

}  // namespace tenstack
