#include "play/stack_slot_manager.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "board/grid_extensions.hpp"
#include "board/grid_manager.hpp"
#include "board/object_pooling.hpp"
#include "board/utils_class.hpp"
#include "core/event_manager.hpp"
#include "core/feedback.hpp"
#include "core/global_variables.hpp"
#include "play/level_manager.hpp"
#include "core/speed_manager.hpp"
#include "play/interaction_controller.hpp"
#include "play/level_keeper.hpp"
#include "play/stack_slot_sequence_controller.hpp"
#include "stacks/multi_object_controller.hpp"
#include "core/level_end.hpp"
#include "core/level_numbers.hpp"

namespace tenstack {

namespace {
// Each disk of a thrown stack starts its jump this much later than the one before.
constexpr float kThrowDelayBetweenDisks = 0.05f;
const engine::Vec3 kUnscaled{1.0f, 1.0f, 1.0f};

bool HoldsStackNodes(const MultiObjectController& cell) {
  const std::vector<engine::Node*>& children = cell.transform()->children();
  return std::any_of(children.begin(), children.end(),
                     [](const engine::Node* child) { return child->GetComponent<ObjectStackUpController>() != nullptr; });
}

bool IsActive(const MultiObjectController* cell) { return cell != nullptr && cell->transform()->activeSelf(); }

// The board's cells say when their stacks are built: the last one opens the board, and the first turn's
// routine runs on that cell.
const bool kBoardOpeningSet = [] {
  MultiObjectController::BoardCellBuilt = [](MultiObjectController& cell) -> std::optional<engine::RoutineHandle> {
    InteractionController* input = engine::Required(InteractionController::instance, "InteractionController");
    if (input == nullptr || input->IsGridInitialized) return std::nullopt;
    --input->RemainingGridElement;
    if (input->RemainingGridElement > 0) return std::nullopt;
    input->IsGridInitialized = true;
    StackSlotManager* turns = engine::Required(StackSlotManager::Instance, "StackSlotManager");
    if (turns == nullptr) return std::nullopt;
    return cell.StartRoutine(turns->CheckTheFirstRow(true));
  };
  return true;
}();
}  // namespace

void StackSlotManager::Awake() {
  // The lost level's last current cell went when it ended; playing on needs one again.
  if (EventManager* hub = EventManager::instance)  // optional: scenes without a hub never continue
    hub->OnContinueLevel.Subscribe([this] { StartRoutine(CreateStandardController()); });
}

void StackSlotManager::BuildBoardAgain() {
  Grid& board = Board();
  for (int lane = 0; lane < GridExtensions::GetRowLength(board); ++lane) {
    for (int column = 0; column < GridExtensions::GetColumnLength(board); ++column) {
      MultiObjectController* cell = GridExtensions::GetElement<MultiObjectController>(board, lane, column);
      if (cell == nullptr) continue;
      if (IsActive(cell)) cell->ReleaseWithStacks();
      GridExtensions::RemoveElement(board, lane, column);
    }
  }
  if (IsActive(CurrentMultiObjectController)) CurrentMultiObjectController->ReleaseWithStacks();
  CurrentMultiObjectController = nullptr;
  if (InteractionController* input = engine::Required(InteractionController::instance, "InteractionController")) {
    input->IsGridInitialized = false;
    input->IsCenterObjectInitialized = false;
  }
  board.BuildCellsAgain();
}

void StackSlotManager::Start() {
  const GridManager* board = engine::Required(GridManager::instance, "GridManager");
  if (board && board->grid) grid = board->grid.get();
}

// Before Start the grid manager's: CheckTheFirstRow, where a turn first needs the board, checked it.
Grid& StackSlotManager::Board() const { return grid ? *grid : *GridManager::instance->grid; }

MultiObjectController* StackSlotManager::EntryCell(int row) const {
  return GridExtensions::GetElement<MultiObjectController>(Board(), row, 0);
}

MultiObjectController* StackSlotManager::NewCell(int row, int column, engine::Vec3 localPosition) const {
  MultiObjectController* cell = nullptr;
  if (const GridManager* board = engine::Required(GridManager::instance, "GridManager"))
    UtilsClass::CreateGridObject(board->StackContainer, row, column, localPosition, kUnscaled, false, cell);
  return cell;
}

// Making the current cell.

engine::Routine StackSlotManager::CheckTheFirstRow(bool /*isFirstStart*/) {
  // Cells built outside any board have no front row to draw from.
  if (grid == nullptr) {
    const GridManager* board = engine::Required(GridManager::instance, "GridManager");
    if (!board || !board->grid) co_return;
  }
  // The first call comes from a board cell's routine; the current cell is made on this component.
  co_await StartRoutine(CreateStandardController());
}

engine::Routine StackSlotManager::CreateStandardController() {
  MultiObjectController* cell = NewCell(-1, -1, targetPos);
  if (!cell) co_return;
  cell->MultiObjectControllerType = MultiObjectControllerType::Default;
  cellBeingMade = cell;

  LevelKeeper* keeper = LevelKeeper::instance;  // optional: a scene without it keeps nothing
  if (const KeptLevel* kept = keeper ? keeper->Resuming() : nullptr) {
    if (!kept->currentCell.empty()) co_await StartRoutine(cell->InitializeStackUpControllerAsync(kept->currentCell));
  } else {
    co_await FillCurrentCell(*cell);
  }

  cellBeingMade = nullptr;
  CurrentMultiObjectController = cell;
  if (InteractionController* input = engine::Required(InteractionController::instance, "InteractionController")) {
    input->isMousedUp = false;
    input->IsCenterObjectInitialized = true;
  }
  IsReleasing = false;
  if (keeper) keeper->ResumeDraws();
  level_end::CheckLevelComplete();
  // A level that has just ended is thrown no more: its next cell goes rather than show under the panels.
  if (LevelNumbers::Current().goals.isLevelCompleted) {
    CurrentMultiObjectController = nullptr;
    cell->ReleaseWithStacks();
    co_return;
  }
  // A turn boundary: the level as it stands is what a game closed now goes on from.
  if (keeper) keeper->KeepTurn();
}

engine::Routine StackSlotManager::FillCurrentCell(MultiObjectController& cell) {
  // The distinct front-row colours, in lane order of first appearance.
  std::vector<ItemType> colours;
  for (int lane = 0; lane < GridExtensions::GetRowLength(Board()); ++lane) {
    MultiObjectController* entry = EntryCell(lane);
    const ObjectStackUpController* top = entry ? entry->GetTopFromObjectStackUpControllerStack() : nullptr;
    if (top && std::find(colours.begin(), colours.end(), top->ItemType) == colours.end()) colours.push_back(top->ItemType);
  }
  // A front row left without stacks (a stage table that can draw no stack) gives an empty current cell;
  // throwing it ends the turn at once and the tidy-up brings new cells.
  if (!colours.empty()) co_await cell.InitializeCenterController(colours);
}

bool StackSlotManager::isCurrentObjectBooster() const {
  return CurrentMultiObjectController != nullptr &&
         CurrentMultiObjectController->MultiObjectControllerType == MultiObjectControllerType::Booster;
}

// Choosing the lane.

int StackSlotManager::GetClosestRowIndex(float target) const {
  const Grid& board = Board();
  // Asked every frame of a drag: the entry cells are read in place, without a list of them.
  const auto laneX = [&](int lane) {
    const MultiObjectController* cell = GridExtensions::GetElement<MultiObjectController>(board, lane, 0);
    return cell ? cell->transform()->position().x : board.GetWorldPosition(lane, 0).x;
  };
  int best = 0;
  float bestDistance = std::abs(target - laneX(0));
  for (int lane = 1; lane < board.width; ++lane) {
    const float distance = std::abs(target - laneX(lane));
    if (distance < bestDistance) {
      best = lane;
      bestDistance = distance;
    }
  }
  return best;
}

MultiObjectController* StackSlotManager::GetClosestMultiObject(float target) const {
  return EntryCell(GetClosestRowIndex(target));
}

engine::Routine StackSlotManager::StartActionByFindRowIndex(float target) {
  currentRowIndex = GetClosestRowIndex(target);
  StartRoutine(CheckCurrentMultiObjectController());
  co_await engine::NextFrame{};
}

// Throwing. Every case takes the current cell's top stack before its own first wait.

engine::Routine StackSlotManager::CheckCurrentMultiObjectController() {
  while (EntryTopIsBusy()) co_await engine::NextFrame{};
  MultiObjectController* current = CurrentMultiObjectController;
  const ObjectStackUpController* thrown = current ? current->GetTopFromObjectStackUpControllerStack() : nullptr;
  if (thrown == nullptr) {
    FinishThrow(current);
    co_return;
  }
  MultiObjectController* entry = EntryCell(currentRowIndex);
  const ObjectStackUpController* entryTop = entry ? entry->GetTopFromObjectStackUpControllerStack() : nullptr;
  if (entryTop == nullptr) {
    co_await ThrowIntoEmptyLane(current, entry);
  } else if (thrown->ItemType == entryTop->ItemType) {
    // The chain sequence's listeners throw the rest.
    co_await MergeIntoEntry(current, entry);
    co_return;
  } else {
    co_await PileOntoEntry(current, entry);
  }
  co_await CheckCurrentMultiObjectController();
}

bool StackSlotManager::EntryTopIsBusy() const {
  const MultiObjectController* current = CurrentMultiObjectController;
  const ObjectStackUpController* thrown = current ? current->GetTopFromObjectStackUpControllerStack() : nullptr;
  const MultiObjectController* entry = thrown ? EntryCell(currentRowIndex) : nullptr;
  const ObjectStackUpController* entryTop = entry ? entry->GetTopFromObjectStackUpControllerStack() : nullptr;
  // A stack put on one whose disks are still landing would stand on a disk in flight; one merged into a
  // stack a chain is working on would pull disks from under it; one put on such a stack would be left
  // standing in the air when the chain takes its disks away.
  return entryTop && (entryTop->IsReceivingDisks() || StackSlotSequenceController::IsHeld(entryTop));
}

engine::Routine StackSlotManager::ThrowIntoEmptyLane(MultiObjectController* current, MultiObjectController* emptyEntry) {
  const int lane = currentRowIndex;
  MultiObjectController* cell = NewCell(lane, 0, Board().GetWorldPosition(lane, 0));
  cell->IsInitializeStackUpControllerDone = false;
  cell->transform()->SetTag(GlobalVariables::BaseObjectTag);
  cell->PreviousColumnIndex(0);
  GridExtensions::SetItem(Board(), cell, lane, 0);
  // The empty cell it replaces has left the grid; it goes back to its pool once nothing stands on it (a
  // chain's last stack may still be leaving it).
  if (emptyEntry != cell && IsActive(emptyEntry)) StartRoutine(ReleaseWhenVacated(emptyEntry));
  co_await PileOntoEntry(current, cell);
}

engine::Routine StackSlotManager::ReleaseWhenVacated(MultiObjectController* cell) {
  while (HoldsStackNodes(*cell)) co_await engine::NextFrame{};
  if (IsActive(cell)) cell->ReleaseToPool();
}

engine::Routine StackSlotManager::Land(ObjectStackUpController* receiver, std::shared_ptr<DiskPile> disks) {
  const SpeedManager* speed = engine::Required(SpeedManager::Instance, "SpeedManager");
  if (!speed) co_return;
  ++landingThrows_;
  co_await receiver->InsertItems(std::move(disks), speed->JumpDuration, false, kThrowDelayBetweenDisks);
  --landingThrows_;
  feedback::Play(Cue::Land);
  feedback::Buzz();
}

engine::Routine StackSlotManager::PileOntoEntry(MultiObjectController* current, MultiObjectController* entry) {
  ObjectStackUpController* thrown = current->RemoveTopbjectStackUpControllerStack();
  std::shared_ptr<DiskPile> disks = thrown->GetItemsReversedAsNewStack();
  entry->AddStackUpControllers(thrown);
  co_await Land(thrown, std::move(disks));
}

engine::Routine StackSlotManager::MergeIntoEntry(MultiObjectController* current, MultiObjectController* entry) {
  ObjectStackUpController* thrown = current->RemoveTopbjectStackUpControllerStack();
  std::shared_ptr<DiskPile> disks = thrown->GetItems();
  ObjectStackUpController* target = entry->GetTopFromObjectStackUpControllerStack();
  // The thrown stack stays on the current cell, its disks its children, until they have landed.
  co_await Land(target, std::move(disks));
  feedback::Play(Cue::Merge);
  thrown->transform()->SetParent(nullptr, true);
  thrown->ReleaseToPool();

  ObjectPooling* pools = engine::Required(ObjectPooling::instance, "ObjectPooling");
  StackSlotSequenceController* sequence = pools ? pools->GetStackSlotSequenceController() : nullptr;
  if (!sequence) co_return;
  sequence->OneJumpRaisedEvent.Subscribe([this] { OneJumpRaisedCallback(); });
  sequence->CompletedEvent.Subscribe([this] { CompletedEventCallback(); });
  ++SequenceControllerCount;
  // On this component, so that the chain sequence going back to its pool does not stop its own run.
  StartRoutine(sequence->StartSequence(target, currentRowIndex));
}

void StackSlotManager::FinishThrow(MultiObjectController* current) {
  if (landingThrows_ > 0) return;
  // A later run finds the current cell already returned.
  if (IsActive(current)) current->ReleaseToPool();
  if (SequenceControllerCount != 0 || IsReleasing) return;
  IsReleasing = true;
  ReleaseMultiObjectControllersFromGrid();
}

void StackSlotManager::OneJumpRaisedCallback() { StartRoutine(CheckCurrentMultiObjectController()); }

void StackSlotManager::CompletedEventCallback() {
  --SequenceControllerCount;
  StartRoutine(CheckCurrentMultiObjectController());
}

// Tidying the board.

void StackSlotManager::ReleaseMultiObjectControllersFromGrid() {
  Grid& board = Board();
  for (int lane = 0; lane < GridExtensions::GetRowLength(board); ++lane) {
    for (int column = 0; column < GridExtensions::GetColumnLength(board); ++column) {
      MultiObjectController* cell = GridExtensions::GetElement<MultiObjectController>(board, lane, column);
      if (cell == nullptr || cell->StackUpGroupCount != 0) continue;
      if (IsActive(cell)) cell->ReleaseToPool();
      GridExtensions::RemoveElement(board, lane, column);
    }
  }
  StartRoutine(DropDownAlignGrid());
}

engine::Routine StackSlotManager::DropDownAlignGrid() {
  // The new cells' colours are drawn from the goal tiles' counts: those wait for every group on its way,
  // so the draw does not hang on how fast the turn played.
  const GoalNumbers& goals = LevelNumbers::Current().goals;
  while (goals.groupsOnTheirWay > 0) co_await engine::NextFrame{};
  Grid& board = Board();
  for (int lane = 0; lane < GridExtensions::GetRowLength(board); ++lane) GridExtensions::ShiftElementsDown(board, lane);

  missingTotalItemCount = GridExtensions::GetTotalMissingCount(board);
  filledMissingItemCount = 0;
  FillGridWithMissingItems();
  while (filledMissingItemCount != missingTotalItemCount) co_await engine::NextFrame{};

  movingTotalItemCount = GridExtensions::GetTotalMovingItemCount(board);
  MovingItemCount = 0;
  MoveToDownward();
  while (MovingItemCount != movingTotalItemCount) co_await engine::NextFrame{};

  co_await CheckTheFirstRow(false);
}

void StackSlotManager::FillGridWithMissingItems() {
  const Grid& board = Board();
  const int height = GridExtensions::GetColumnLength(board);
  for (int lane = 0; lane < GridExtensions::GetRowLength(board); ++lane) {
    const int missing = GridExtensions::GetMissingItemCount(board, lane);
    // The k-th missing slot of a lane comes in from virtual column height + k, so each travels as far.
    for (int k = 0; k < missing; ++k) StartRoutine(InstantiateMissingItem(lane, height - missing + k, height + k));
  }
}

engine::Routine StackSlotManager::InstantiateMissingItem(int row, int column, int virtualcolumn) {
  const LevelManager* levels = engine::Required(LevelManager::instance, "LevelManager");
  MultiObjectController* cell = levels ? NewCell(row, column, Board().GetWorldPosition(row, virtualcolumn)) : nullptr;
  if (!cell) co_return;
  cell->IsInitializeStackUpControllerDone = false;
  cell->InitializeStackUpController(*levels->CurrentGridLevel, row, column);
  // Absent from the grid until it has its stacks.
  while (!cell->IsInitializeStackUpControllerDone) co_await engine::NextFrame{};
  cell->transform()->SetTag(GlobalVariables::BaseObjectTag);
  cell->PreviousColumnIndex(virtualcolumn);
  GridExtensions::SetItem(Board(), cell, row, column);
  ++filledMissingItemCount;
}

void StackSlotManager::MoveToDownward() {
  Grid& board = Board();
  for (int lane = 0; lane < GridExtensions::GetRowLength(board); ++lane) {
    for (int column = 0; column < GridExtensions::GetColumnLength(board); ++column) {
      MultiObjectController* cell = GridExtensions::GetElement<MultiObjectController>(board, lane, column);
      if (cell == nullptr) continue;
      cell->ShowText();
      StartRoutine(cell->MoveDownward());
    }
  }
}

}  // namespace tenstack
