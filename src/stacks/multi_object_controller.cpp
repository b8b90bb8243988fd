/*
 * Fills a stack cell with coloured stacks and keeps its pile, count label, node name and shadow in
 * step. InitializeStackUpController (board cell) or InitializeCenterController (current cell)
 * draws colours and disk counts, top stack first; BottomFirst reverses them and
 * InitializeStackUpControllerAsync builds them from pooled stacks over several frames. Draws may
 * run only after DrawsCanRun has passed, because they dereference the scene's singletons
 * unchecked. Cells share two things: the run of first colours in GridManager, and the countdown in
 * InteractionController that opens the board.
 */
#include "stacks/multi_object_controller.hpp"

#include <algorithm>
#include <cassert>
#include <string>

#include "board/grid_manager.hpp"
#include "board/object_pooling.hpp"
#include "core/first_onboarding_step.hpp"
#include "core/colour_symbols.hpp"
#include "core/level_numbers.hpp"
#include "core/player_settings.hpp"
#include "core/speed_manager.hpp"
#include "engine/random.hpp"
#include "movement/movement_manager.hpp"
#include "play/interaction_controller.hpp"
#include "play/stack_slot_manager.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

namespace {

bool Holds(const std::vector<ItemType>& colours, ItemType colour) {
  return std::find(colours.begin(), colours.end(), colour) != colours.end();
}

void AddOnce(std::vector<ItemType>& colours, ItemType colour) {
  if (!Holds(colours, colour)) colours.push_back(colour);
}

template <typename T>
const T& UniformEntry(const std::vector<T>& entries) {
  assert(!entries.empty() && "a uniform draw needs at least one entry");
  return entries[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(entries.size()) - 1))];
}

// The goal-weighted colour draw picks r from 1 to k*L + T: each goal tile weighs its shown count plus
// one (T in all), and the level's colour list as a whole weighs k*L, with L its length and k growing
// with what the goals still need.
struct GoalWeightedDraw {
  const std::vector<GoalImageHandler*>& tiles;
  const std::vector<BaseObjectDefinition>& colourList;
  int top;

  // The goals and the level are there: DrawsCanRun checked them where the cell's draws began.
  static GoalWeightedDraw AsTheGoalsStand() {
    const UIController& ui = *UIController::instance;
    const Level& level = *LevelNumbers::Current().level;
    const int total = ui.GetTotalGoalValues();
    // k is 1 below a total of 10, then a fifth of it, rounded down: a total of 23 gives k = 4, and
    // with five listed colours top = 4 * 5 + 23 = 43.
    const int k = total < 10 ? 1 : total / 5;
    return {ui.goalImageHandlers, level.gridObjects, k * static_cast<int>(level.gridObjects.size()) + total};
  }

  // Stops at the first running sum that reaches r. With tiles showing 4 and 2 the sums are 5 and
  // 8: r from 1 to 5 takes the first, 6 to 8 the second, and a higher r falls through to the
  // colour list.
  ItemType Draw() const {
    const int r = engine::Random::Range(1, top);
    int sum = 0;
    for (const GoalImageHandler* tile : tiles) {
      sum += tile->CurrentValue() + 1;
      if (sum >= r) return tile->itemType;
    }
    return UniformEntry(colourList).ItemType;
  }

  // Every colour Draw can give: a tile is reached by the values of r above every earlier running sum
  // and up to its own, the colour list by those above them all. The random source swaps reversed ends,
  // and so does this.
  std::vector<ItemType> Reachable() const {
    const int lowest = std::min(1, top);
    const int highest = std::max(1, top);
    std::vector<ItemType> colours;
    int sum = 0;
    int highestSumSoFar = lowest - 1;
    for (const GoalImageHandler* tile : tiles) {
      sum += tile->CurrentValue() + 1;
      // A tile counts only if some r lies above the earlier sums and within its own. A first tile
      // showing -1 weighs 0, so its span would run from 1 to 0 and it is skipped.
      if (std::max(lowest, highestSumSoFar + 1) <= std::min(highest, sum)) AddOnce(colours, tile->itemType);
      highestSumSoFar = std::max(highestSumSoFar, sum);
    }
    if (highestSumSoFar < highest)
      for (const BaseObjectDefinition& entry : colourList) AddOnce(colours, entry.ItemType);
    return colours;
  }
};

bool AnyNotHeld(const std::vector<ItemType>& candidates, const std::vector<ItemType>& held) {
  return std::any_of(candidates.begin(), candidates.end(), [&held](ItemType c) { return !Holds(held, c); });
}

// The definitions in build order: the colour drawn first ends on the top stack.
std::vector<StackObjectDefinition> BottomFirst(const std::vector<ItemType>& colours, const std::vector<int>& counts) {
  std::vector<StackObjectDefinition> definitions;
  for (std::size_t i = colours.size(); i > 0; --i) {
    StackObjectDefinition definition;
    definition.ItemType = colours[i - 1];
    definition.InitialStackedUpValue = counts[i - 1];
    definitions.push_back(definition);
  }
  return definitions;
}
}  // namespace

void MultiObjectController::TotalCircleCount(int count) {
  totalCircleCount = count;
  if (shadowHandler) shadowHandler->ShadowLength(static_cast<float>(count));
}

std::string MultiObjectController::SlotName(int row, int column) {
  std::string name = "x";
  name += std::to_string(row);
  name += "y";
  name += std::to_string(column);
  return name;
}

// Set the row first: the name uses the row held at this moment, and RowIndex does not rename.
// MoveDownward sees a slide owed while the two columns differ, so setting the same column twice
// drops it. Renaming also makes UpdateTotalCircleCount ignore a cell that was the current one.
void MultiObjectController::ColumnIndex(int value) {
  previousColumnIndex = columnIndex;
  columnIndex = value;
  transform()->SetName(SlotName(rowIndex, columnIndex));
}

// Sums only stacks already in the pile. A stack's Value calls this on each change, but a stack
// under construction is not pushed yet, so the builder calls it once more at the end.
void MultiObjectController::UpdateTotalCircleCount() {
  if (transform()->name() != kCurrentCellName) return;
  int total = 0;
  for (const ObjectStackUpController* stack : ObjectStackUpControllerStack) total += stack->Value();
  TotalCircleCount(total);
}

int MultiObjectController::GetStageCount(const StageDefinition& stageDefinition) {
  return DrawStackCount(stageDefinition, UIController::instance->movesCount,
                        [](int a, int b) { return engine::Random::Range(a, b); });
}

// Only first colours touch the shared run. Equal ones lengthen it, a different one empties it
// without being recorded, and after four alike a matching fifth is redrawn among the goal tiles:
// A, A, A, A, A becomes A, A, A, A, B when B is the other goal colour.
ItemType MultiObjectController::GetItemTypeWithObjectPossiblity(bool isFirstObject) {
  const GoalWeightedDraw draw = GoalWeightedDraw::AsTheGoalsStand();
  ItemType colour = draw.Draw();
  if (!isFirstObject) return colour;

  std::vector<ItemType>& run = GridManager::instance->gridItemTypes;
  if (run.size() >= 4) {
    // A run of four first colours is broken by a goal colour, when there is one that differs.
    const bool anotherGoalColour = std::any_of(draw.tiles.begin(), draw.tiles.end(),
                                               [&run](const GoalImageHandler* tile) { return tile->itemType != run.front(); });
    while (anotherGoalColour && colour == run.front()) colour = UniformEntry(draw.tiles)->itemType;
    run.clear();
  } else if (!run.empty()) {
    if (colour == run.front())
      run.push_back(colour);
    else
      run.clear();
  } else {
    run.push_back(colour);
  }
  return colour;
}

int MultiObjectController::DrawDiskCount() const {
  int count = engine::Random::Range(3, 6);
  if (UIController::instance->movesCount <= 4) count = engine::Random::Range(4, kMostDisksOfANewStack);
  return count;
}

std::vector<ItemType> MultiObjectController::ColoursTheDrawCanGive() const {
  return GoalWeightedDraw::AsTheGoalsStand().Reachable();
}

bool MultiObjectController::DrawsCanRun() {
  // The draws read the goal tiles, the move counter, the level's colour list and the run of first colours.
  return engine::Required(UIController::instance, "UIController") && LevelNumbers::Current().level &&
         engine::Required(GridManager::instance, "GridManager");
}

void MultiObjectController::InitializeStackUpController(const Level& level, int row, int column) {
  if (!DrawsCanRun()) return;
  const ItemType first = GetItemTypeWithObjectPossiblity(true);
  std::vector<ItemType> colours;
  std::vector<int> counts;
  const int scriptedDisks = onboarding::FirstStepRuns() ? onboarding::ScriptedCellDisks(row, column) : 0;
  if (scriptedDisks > 0) {
    colours.push_back(onboarding::kScriptedColour);
    counts.push_back(scriptedDisks);
  } else {
    // The stack count is drawn anew before each pass, which runs only if its own draw exceeds i: a
    // draw of 3 followed by a draw of 1 leaves one stack. Drawing once before the loop would
    // change the odds.
    for (int i = 0; i < GetStageCount(level.stage); ++i) {
      ItemType colour = first;
      if (i > 0) {
        // The stacks of a cell differ in colour: with none new to be had, the cell gets no more.
        if (!AnyNotHeld(ColoursTheDrawCanGive(), colours)) break;
        // No frame is yielded here, so only the check above keeps this loop from running forever.
        do colour = GetItemTypeWithObjectPossiblity(false);
        while (Holds(colours, colour));
      }
      colours.push_back(colour);
      counts.push_back(DrawDiskCount());
    }
  }
  StartRoutine(InitializeStackUpControllerAsync(BottomFirst(colours, counts)));
}

void MultiObjectController::BuildStacks(std::vector<StackObjectDefinition> bottomFirst) {
  StartRoutine(InitializeStackUpControllerAsync(std::move(bottomFirst)));
}

// Must mirror the redraw in InitializeCenterController, or that loop could give up early or never
// end. Size counts entries, not distinct colours, so a list of {A, A} is drawn uniformly and does
// not turn to the goals.
bool MultiObjectController::CenterDrawCanGiveNewColour(const std::vector<ItemType>& itemTypes,
                                                       const std::vector<ItemType>& held,
                                                       const StageDefinition& stage) const {
  if (itemTypes.size() != 1) return AnyNotHeld(itemTypes, held);
  // One front-row colour: a stage draw above one turns to the goal-weighted draw instead.
  bool canExceedOne = false;
  bool canStayAtOne = false;
  const int moves = UIController::instance->movesCount;
  // Runs the stage draw for each r from 1 to 100 with the callback answering r, leaving the random
  // source untouched.
  for (int r = 1; r <= 100; ++r) {
    const int count = DrawStackCount(stage, moves, [r](int, int) { return r; });
    (count > 1 ? canExceedOne : canStayAtOne) = true;
  }
  // A count of one leads back to the single front-row colour. With {A} offered and A held, all
  // rests on a count above one and a goal draw that can give something else.
  if (canStayAtOne && !Holds(held, itemTypes.front())) return true;
  return canExceedOne && AnyNotHeld(ColoursTheDrawCanGive(), held);
}

engine::Routine MultiObjectController::InitializeCenterController(std::vector<ItemType> itemTypes) {
  if (!DrawsCanRun()) co_return;
  const Level& level = *LevelNumbers::Current().level;
  ItemType colour = UniformEntry(itemTypes);
  std::vector<ItemType> colours;
  std::vector<int> counts;
  if (!onboarding::FirstStepRuns()) {
    for (int i = 0; i < GetStageCount(level.centerStage); ++i) {
      bool newColourFound = true;
      while (!colours.empty() && Holds(colours, colour)) {
        // The stacks of a cell differ in colour: with none new to be had, the cell gets no more.
        if (!CenterDrawCanGiveNewColour(itemTypes, colours, level.centerStage)) {
          newColourFound = false;
          break;
        }
        const int stages = GetStageCount(level.centerStage);
        colour = (stages > 1 && itemTypes.size() == 1) ? GetItemTypeWithObjectPossiblity(false) : UniformEntry(itemTypes);
        // Each redraw costs a frame, in which goals and moves may change, so the check is made
        // again before every try.
        co_await engine::NextFrame{};
      }
      if (!newColourFound) break;
      colours.push_back(colour);
      counts.push_back(DrawDiskCount());
    }
  } else {
    colours.push_back(onboarding::kScriptedColour);
    counts.push_back(onboarding::kScriptedCurrentCellDisks);
  }
  co_await StartRoutine(InitializeStackUpControllerAsync(BottomFirst(colours, counts)));
  co_await engine::NextFrame{};
}

engine::Routine MultiObjectController::InitializeStackUpControllerAsync(std::vector<StackObjectDefinition> stackObjects) {
  IsInitializeStackUpControllerDone = false;
  ObjectPooling* pools = engine::Required(ObjectPooling::instance, "ObjectPooling");
  const SpeedManager* speed = engine::Required(SpeedManager::Instance, "SpeedManager");
  if (!pools || !speed) co_return;
  for (std::size_t j = 0; j < stackObjects.size(); ++j) {
    ObjectStackUpController* stack = pools->GetStackUpController();
    // Placed before it is pushed, because the pile's top must still be the stack below. Parenting
    // it now also lets Value find this cell.
    PlaceOnTop(stack);
    stack->ItemType = stackObjects[j].ItemType;
    stack->Value(stackObjects[j].InitialStackedUpValue);
    co_await StartRoutine(
        stack->InitalizeStackedItems(stack->Value(), stack->ItemType, speed->InitializeSpeedUp, j == 0));
    // Pushed once its disks have been moved into place: the next stack takes its position from
    // this one's top disk.
    ObjectStackUpControllerStack.Push(stack);
    StackUpGroupCount = ObjectStackUpControllerStack.Count();
  }
  ShowText();
  UpdateTotalCircleCount();
  IsInitializeStackUpControllerDone = true;

  InteractionController* input = engine::Required(InteractionController::instance, "InteractionController");
  if (input == nullptr || input->IsGridInitialized) co_return;
  // With 3 left, the first two cells to finish bring 2 and 1 and return; the third brings 0 and
  // opens the board.
  --input->RemainingGridElement;
  if (input->RemainingGridElement > 0) co_return;
  // Set before the row check is awaited, so a cell finishing meanwhile does not start a second
  // one.
  input->IsGridInitialized = true;
  if (StackSlotManager* turns = engine::Required(StackSlotManager::Instance, "StackSlotManager"))
    co_await StartRoutine(turns->CheckTheFirstRow(true));
}

void MultiObjectController::PlaceOnTop(ObjectStackUpController* stack) {
  const ObjectStackUpController* top = GetTopFromObjectStackUpControllerStack();
  engine::Node* stackNode = stack->transform();
  stackNode->SetPosition(top ? top->GetLatestItemPosition()->position() : transform()->position());
  stackNode->SetParent(transform(), true);
}

void MultiObjectController::AddStackUpControllers(ObjectStackUpController* objectStackUpController) {
  PlaceOnTop(objectStackUpController);
  ObjectStackUpControllerStack.Push(objectStackUpController);
  StackUpGroupCount = ObjectStackUpControllerStack.Count();
}

ObjectStackUpController* MultiObjectController::GetTopFromObjectStackUpControllerStack() const {
  return ObjectStackUpControllerStack.Empty() ? nullptr : ObjectStackUpControllerStack.Peek();
}

// Takes the stack off the pile only: its node stays a child of the cell, so its Value still
// reports here until it is reparented.
ObjectStackUpController* MultiObjectController::RemoveTopbjectStackUpControllerStack() {
  --StackUpGroupCount;
  return ObjectStackUpControllerStack.Pop();
}

// Shows the number of disks piled, not the stack's Value. With no stack it returns early and
// leaves the label as it was.
void MultiObjectController::ShowText() {
  const ObjectStackUpController* top = GetTopFromObjectStackUpControllerStack();
  if (top == nullptr || stackedCountLabel == nullptr) return;
  stackedCountLabel->SetText(std::to_string(top->stackedDisks->Count()));
  stackedCountLabel->icon = settings::ColourSymbolsOn() ? ColourSymbolSprite(top->ItemType) : std::string();
  engine::Node* label = stackedCountLabel->node();
  label->SetPosition(top->GetLatestItemPosition()->position() + tmpPositionOffset);
  // Read right after the placing, before CountLabelLayout can lift the label. CountRestingPlace
  // converts it back through the cell's transform, so the label's parent must share the cell's
  // space.
  countRest_ = label->localPosition();
  label->SetActive(true);
}

// Worked out from the stored local offset, so it follows a sliding cell and ignores any lift given
// to the label.
engine::Vec3 MultiObjectController::CountRestingPlace() const { return transform()->TransformPoint(countRest_); }

void MultiObjectController::HideeText() {
  if (stackedCountLabel) stackedCountLabel->node()->SetActive(false);
}

engine::Routine MultiObjectController::MoveDownward() {
  if (PreviousColumnIndex() != ColumnIndex()) {
    const GridManager* board = engine::Required(GridManager::instance, "GridManager");
    IObjectMovement* movement = engine::Required(MovementManager::instance, "MovementManager");
    const SpeedManager* speed = engine::Required(SpeedManager::Instance, "SpeedManager");
    if (!board || !board->grid || !movement || !speed) co_return;
    const engine::Vec3 slot = board->grid->GetWorldPosition(RowIndex(), ColumnIndex());
    StartRoutine(movement->MoveObjectDown(transform(), transform()->position(), slot, speed->DownwardDuration));
    // Evened out as the slide starts, not when it ends, so a call during the slide does not start
    // another. The early return above skips this, which leaves the move owed.
    PreviousColumnIndex(ColumnIndex());
  }
  co_await engine::NextFrame{};
}

void MultiObjectController::ReleaseToPool() {
  if (m_pool != nullptr) m_pool->Release(this);
}

}  // namespace tenstack
