/*
 * Watches a running game for broken rules and reports the first one found, with the frame it was
 * seen at. OnSceneLoaded resets the state and subscribes to the finish event; AfterFrame then
 * tests for repeated finishes and for input that stays closed too long. When input reopens, the
 * board counts as settled and AtCheckpoint runs the full set of checks; with full checks on every
 * frame it also runs in mid-turn, without those that hold only on a settled board. The game is
 * read through its static instances, and a check whose manager is absent passes.
 */
#include "app/invariant_checker.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <vector>

#include "app/game_queries.hpp"
#include "board/grid_manager.hpp"
#include "board/object_pooling.hpp"
#include "core/event_manager.hpp"
#include "core/kept_level.hpp"
#include "core/global_variables.hpp"
#include "play/interaction_controller.hpp"
#include "play/level_manager.hpp"
#include "play/level_keeper.hpp"
#include "play/stack_slot_manager.hpp"
#include "stacks/multi_object_controller.hpp"
#include "stacks/object_stack_up_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::app {

namespace {
constexpr const char* kNoNegativeCount = "no count below zero";
constexpr const char* kGridSlots = "every grid cell's row and column match its slot";
constexpr const char* kFinishOnce = "the finish event at most once";
// IsStall recognises a stall by this constant, so the closed-input violation has to be raised with
// it and no other violation may use it.
constexpr const char* kInputReopens = "input reopens after every turn";
constexpr const char* kConserved = "disks, stacks and cells are neither lost nor duplicated";
constexpr const char* kPoolOrUse = "no object is both stored in its pool and in use";
constexpr const char* kCountsMatch = "every count matches what it counts";
constexpr const char* kStacksInPlace = "every stack stands on its cell's column, at its height";
constexpr const char* kWithinBounds = "the board between turns is one the level can make (a kept level of it plays on)";
// Positions are compared in the cell's own frame, to this distance.
constexpr float kPlaceTolerance = 1e-3f;
// Turns the stall limit from seconds into a number of frames.
constexpr double kFramesPerSecond = 60.0;
// Counts that start at this value have not been set yet.
constexpr int kNotSet = -5;

std::string CellName(const MultiObjectController* cell) {
  return cell->transform()->name() + " (row " + std::to_string(cell->RowIndex()) + ", column " +
         std::to_string(cell->ColumnIndex()) + ")";
}

// Searches the pool's list of stored objects from front to back; a pool that does not exist keeps
// nothing.
template <typename T>
bool Kept(const std::unique_ptr<engine::ObjectPool<T*>>& pool, const T* object) {
  if (!pool) return false;
  const auto& kept = pool->Kept();
  return std::find(kept.begin(), kept.end(), object) != kept.end();
}

// Objects taken from the pool and not yet returned, as the pool itself counts them; zero without a
// pool.
template <typename T>
int HandedOut(const std::unique_ptr<engine::ObjectPool<T*>>& pool) {
  return pool ? pool->CountActive() : 0;
}

std::string Negative(const std::string& what, int value) { return what + " is " + std::to_string(value); }

// The cells in play: the grid's and the current cell.
std::vector<const MultiObjectController*> CellsInPlay() {
  // A cell that is both in the grid, even in two slots, and the current cell is listed each time.
  // TakeCell relies on this to find a cell in play twice.
  std::vector<const MultiObjectController*> cells;
  if (GridManager* gridManager = GridManager::instance; gridManager && gridManager->grid) {
    const Grid& grid = *gridManager->grid;
    // Rows run up to width and columns up to height. Empty slots and objects of other kinds give
    // null from the cast and are left out.
    for (int row = 0; row < grid.width; ++row)
      for (int column = 0; column < grid.height; ++column)
        if (auto* cell = dynamic_cast<const MultiObjectController*>(grid.At(row, column))) cells.push_back(cell);
  }
  if (const MultiObjectController* current = CurrentCell()) cells.push_back(current);
  return cells;
}

// Counts the node itself as well as everything below it, so a lowest disk carrying nine others
// gives ten.
int CountDisksIn(const engine::Node* node) {
  int count = node->GetComponent<BaseObjectController>() ? 1 : 0;
  for (const engine::Node* child : node->children()) count += CountDisksIn(child);
  return count;
}

// These three helpers pair a detail with the rule it breaks, so that CheckInventory can report
// several rules through one return type.
Problem Lost(std::string detail) { return {kConserved, std::move(detail)}; }
Problem InPoolAndInUse(std::string detail) { return {kPoolOrUse, std::move(detail)}; }
Problem Miscounted(std::string detail) { return {kCountsMatch, std::move(detail)}; }

// What stands in the cells in play, each object seen once.
class Inventory {
 public:
  // With `settled` false, the comparisons that may be off while a turn runs are skipped: the
  // stack's own count and the item types of its disks.
  explicit Inventory(bool settled) : settled_(settled) {}

  // Walks cells, then their stacks, then their disks, and stops at the first problem. It must
  // finish without one before CheckTotals, which compares the pools with the sets filled here.
  std::optional<Problem> Take() {
    const ObjectPooling* pools = ObjectPooling::instance;
    if (!pools) return std::nullopt;
    for (const MultiObjectController* cell : CellsInPlay())
      if (auto problem = TakeCell(*pools, cell)) return problem;
    return std::nullopt;
  }

  // Between turns every handed-out object is accounted for.
  std::optional<Problem> CheckTotals(const engine::Scene& scene) const {
    const ObjectPooling* pools = ObjectPooling::instance;
    if (!pools) return std::nullopt;
    // The set holds distinct cells, so a difference means a cell was taken from the pool and
    // dropped, or stands in play without having been handed out.
    if (HandedOut(pools->multiOjectControllerPool) != static_cast<int>(cells_.size()))
      return Lost("the cell pool has " + std::to_string(HandedOut(pools->multiOjectControllerPool)) +
                  " cells out, but " + std::to_string(cells_.size()) + " are in the grid or the current cell");
    if (HandedOut(pools->objectStackUpControllerPool) != static_cast<int>(stacks_.size()))
      return Lost("the stack pool has " + std::to_string(HandedOut(pools->objectStackUpControllerPool)) +
                  " stacks out, but " + std::to_string(stacks_.size()) + " stand in cells" + StrayStack(scene));
    // Must be tested for -1 before it is used in the sum below, where it would pass for a count.
    const int flying = FlyingDisks(scene);
    if (flying < 0) return Lost("a disk is off every stack and in no group of ten");
    const int disks = static_cast<int>(disks_.size());
    // With 20 disks on stacks and one group of ten in flight, the pool must have 30 out. Disks in
    // flight are allowed even though input is open again.
    if (HandedOut(pools->baseObjectPool) != disks + flying)
      return Lost("the disk pool has " + std::to_string(HandedOut(pools->baseObjectPool)) + " disks out, but " +
                  std::to_string(disks) + " stand on stacks and " + std::to_string(flying) + " fly in groups");
    if (HandedOut(pools->stackSlotSequenceControllerPool) != 0)
      return Lost(std::to_string(HandedOut(pools->stackSlotSequenceControllerPool)) +
                  " chain sequences are still out between turns");
    return std::nullopt;
  }

 private:
  // Names a stack in the scene that is out of its pool but in no cell in play, for the message.
  std::string StrayStack(const engine::Scene& scene) const {
    // Gives the first stack in the scene that Take did not meet, or empty text when there is none,
    // so the message still reads well without it.
    for (const engine::Node* root : scene.roots())
      for (const ObjectStackUpController* stack : root->GetComponentsInChildren<ObjectStackUpController>()) {
        if (stacks_.contains(stack)) continue;
        const engine::Node* parent = stack->transform()->parent();
        return ": a " + std::string(ItemTypeName(stack->ItemType)) + " stack of " +
               std::to_string(stack->stackedDisks->Count()) + " disks stands under " +
               (parent ? "\"" + parent->name() + "\"" : std::string("nothing"));
      }
    return {};
  }

  std::optional<Problem> TakeCell(const ObjectPooling& pools, const MultiObjectController* cell) {
    // insert reports false for a cell already in the set, which makes the set both the duplicate
    // test and the total.
    if (!cells_.insert(cell).second) return Lost("cell " + CellName(cell) + " is in play twice");
    // Either sign is enough: the cell is inactive, itself or through a parent, or the pool's
    // stored list has it.
    if (!cell->transform()->activeInHierarchy() || Kept(pools.multiOjectControllerPool, cell))
      return InPoolAndInUse("cell " + CellName(cell) + " is in play and kept by its pool");
    if (cell->StackUpGroupCount != cell->ObjectStackUpControllerStack.Count())
      return Miscounted("cell " + CellName(cell) + " counts " + std::to_string(cell->StackUpGroupCount) +
                        " stacks but holds " + std::to_string(cell->ObjectStackUpControllerStack.Count()));
    // Numbers the stacks for messages, with 0 for the top one.
    int level = 0;
    for (const ObjectStackUpController* stack : cell->ObjectStackUpControllerStack)
      if (auto problem = TakeStack(pools, cell, stack, level++)) return problem;
    return std::nullopt;
  }

  std::optional<Problem> TakeStack(const ObjectPooling& pools, const MultiObjectController* cell,
                                       const ObjectStackUpController* stack, int fromTop) {
    // Named only for a message: this runs at every turn.
    auto name = [&] { return "stack " + std::to_string(fromTop) + " from the top of cell " + CellName(cell); };
    // The set is shared by all cells, so this also finds one stack held by two different cells.
    if (!stacks_.insert(stack).second) return Lost(name() + " stands in two places");
    if (!stack->transform()->activeInHierarchy() || Kept(pools.objectStackUpControllerPool, stack))
      return InPoolAndInUse(name() + " is in a cell and kept by its pool");
    const int disks = stack->stackedDisks->Count();
    // The count a stack reports is separate from the disks it holds, and the two need to agree
    // only once the turn is over.
    if (settled_ && stack->Value() != disks)
      return Miscounted(name() + " counts " + std::to_string(stack->Value()) + " disks but holds " +
                        std::to_string(disks));
    for (engine::Node* disk : *stack->stackedDisks) {
      // The set spans all stacks, so a disk listed twice is found whether it is on one stack or on
      // two.
      if (!disks_.insert(disk).second) return Lost("a disk of " + name() + " stands on two stacks");
      // A node without a disk controller is reported under the pool rule too; testing for null
      // first also protects the calls that follow.
      const auto* controller = disk->GetComponent<BaseObjectController>();
      if (!controller || !disk->activeSelf() || Kept(pools.baseObjectPool, controller))
        return InPoolAndInUse("a disk of " + name() + " is on the stack and kept by its pool");
      if (settled_ && controller->GetItemType() != stack->ItemType)
        return Miscounted(name() + " (" + std::string(ItemTypeName(stack->ItemType)) + ") holds a " +
                          std::string(ItemTypeName(controller->GetItemType())) + " disk");
    }
    return std::nullopt;
  }

  // Disks out of the pool that stand on no stack: a group of ten flies under its lowest disk, which has
  // left its stack for the scene's top level. -1 when such a disk is not in a group of ten.
  int FlyingDisks(const engine::Scene& scene) const {
    int flying = 0;
    for (const engine::Node* root : scene.roots()) {
      // A root that is itself a disk on a known stack is skipped, or it would be counted twice in
      // CheckTotals.
      if (!root->activeSelf() || !root->GetComponent<BaseObjectController>() || disks_.contains(root)) continue;
      const int group = CountDisksIn(root);
      if (settled_ && group != GlobalVariables::MajorGameValue) return -1;
      flying += group;
    }
    return flying;
  }

  // The sets are filled by Take and hold plain pointers that are not owned, so an inventory is
  // good only for the moment it was taken.
  bool settled_;
  std::unordered_set<const MultiObjectController*> cells_;
  std::unordered_set<const ObjectStackUpController*> stacks_;
  std::unordered_set<const engine::Node*> disks_;
};
}  // namespace

// Reads, for example, "broken invariant at frame 120: no count below zero: the moves left is -1".
std::string InvariantViolation::Describe() const {
  return "broken invariant at frame " + std::to_string(frame) + ": " + invariant + ": " + detail;
}

bool InvariantViolation::IsStall() const { return invariant == kInputReopens; }

// Call once for each scene load, after its EventManager exists: without one, finishes go
// uncounted, and a second subscription to the same manager would count one finish twice. The
// handler captures this checker, so the checker must live as long as the event can be raised.
void InvariantChecker::OnSceneLoaded() {
  finishEvents_ = 0;
  finishResult_.reset();
  // Starting as closed makes the first opening of input count as the end of a turn, so the
  // starting board gets the full check.
  inputWasOpen_ = false;
  inputOpened_ = false;
  closedFrames_ = 0;
  if (EventManager* hub = EventManager::instance)
    hub->OnFinishLevel.Subscribe([this](bool isWin) {
      // A count rather than a flag, since AfterFrame has to tell a second finish from the first.
      // The result kept is that of the latest one.
      ++finishEvents_;
      finishResult_ = isWin;
    });
}

std::optional<std::string> InvariantChecker::CheckCounts() {
  // Messages are made only for a count that is off: with --check-every-frame this runs after every frame.
  if (const StackSlotManager* turn = StackSlotManager::Instance) {
    // The names are plain literals and become a string only in Negative, when a value is below
    // zero.
    for (auto [what, value] : {std::pair{"the running chain sequences", turn->SequenceControllerCount},
                               std::pair{"the cells arrived after closing up", turn->MovingItemCount},
                               std::pair{"the cells to drop", turn->movingTotalItemCount},
                               std::pair{"the refilled cells", turn->filledMissingItemCount},
                               std::pair{"the cells to refill", turn->missingTotalItemCount}})
      if (value < 0) return Negative(what, value);
  }
  if (const UIController* ui = UIController::instance) {
    // Exactly -5 passes as not yet set, while -1 is reported.
    if (ui->movesCount < 0 && ui->movesCount != kNotSet) return Negative("the moves left", ui->movesCount);
    for (const GoalImageHandler* tile : ui->goalImageHandlers) {
      for (auto [what, value] : {std::pair{"shown count", tile->currentValue},
                                 std::pair{"pending count", tile->invisibleCurrentValue}})
        if (value < 0 && value != kNotSet)
          return Negative("the " + std::string(ItemTypeName(tile->itemType)) + " goal's " + what, value);
    }
  }
  // Zero is allowed in all of these; whether a count matches what is really there is left to the
  // inventory.
  for (const MultiObjectController* cell : CellsInPlay()) {
    if (cell->StackUpGroupCount < 0) return Negative("the stack count of cell " + CellName(cell), cell->StackUpGroupCount);
    for (const ObjectStackUpController* stack : cell->ObjectStackUpControllerStack) {
      if (stack->Value() < 0) return Negative("a stack's disk count in cell " + CellName(cell), stack->Value());
      if (stack->isWaitingTenItemsCount < 0)
        return Negative("a stack's groups on their way in cell " + CellName(cell), stack->isWaitingTenItemsCount);
    }
  }
  return std::nullopt;
}

std::optional<std::string> InvariantChecker::CheckGridSlots() {
  const GridManager* gridManager = GridManager::instance;
  if (!gridManager || !gridManager->grid) return std::nullopt;
  // A cell that says its own slot is in no other: the same cell in two slots would say two.
  const Grid& grid = *gridManager->grid;
  for (int row = 0; row < grid.width; ++row)
    for (int column = 0; column < grid.height; ++column) {
      // An empty slot passes here, as a board in mid-turn may have some; CheckInventory refuses
      // them once the turn is over.
      const IBaseGridObject* object = grid.At(row, column);
      if (object && (object->RowIndex() != row || object->ColumnIndex() != column))
        return "slot (" + std::to_string(row) + ", " + std::to_string(column) + ") holds a cell that says row " +
               std::to_string(object->RowIndex()) + ", column " + std::to_string(object->ColumnIndex());
    }
  return std::nullopt;
}

namespace {
// to_string gives six decimals, enough to show an offset just beyond kPlaceTolerance.
std::string PointText(const engine::Vec3& point) {
  std::string text("(");
  text += std::to_string(point.x);
  text += ", ";
  text += std::to_string(point.y);
  text += ", ";
  text += std::to_string(point.z);
  text += ')';
  return text;
}

// A NaN coordinate compares false, so it is reported as out of place.
bool Near(float a, float b) { return std::abs(a - b) <= kPlaceTolerance; }

// Where a node stands in the cell's own frame.
engine::Vec3 InCell(const MultiObjectController& cell, const engine::Node& node) {
  // Taking the cell's own transform out lets the same expected places serve for the grid's cells
  // and the current cell, wherever they stand.
  return cell.transform()->InverseTransformPoint(node.position());
}

// The stack's node at `base`, its lowest disk half a step (a stack built on the ground) or a full step
// (disks thrown onto an empty stack) above it, each further disk a full step higher, all on the column.
// `name` names the stack, for a message.
template <typename Name>
std::optional<std::string> CheckStackPlace(const MultiObjectController& cell, const ObjectStackUpController& stack,
                                           const Name& name, const engine::Vec3& base) {
  const engine::Vec3 at = InCell(cell, *stack.transform());
  if (!Near(at.x, base.x) || !Near(at.y, base.y) || !Near(at.z, base.z))
  {
    std::string problem = name();
    problem += " stands at " + PointText(at);
    problem += " in its cell, not at " + PointText(base);
    return problem;
  }
  const float step = GlobalVariables::ObjectHeight;
  const std::vector<engine::Node*>& bottomUp = stack.stackedDisks->BottomUp();
  // Starts from the stack's measured height and then follows each disk, so every rise is taken
  // from the disk really below. A small offset low down is therefore not held against all the
  // disks above it.
  float below = at.y;
  for (std::size_t i = 0; i < bottomUp.size(); ++i) {
    const engine::Vec3 disk = InCell(cell, *bottomUp[i]);
    const float rise = disk.y - below;
    // With a step of 0.2, the lowest disk may rise 0.1 or 0.2 from the stack's node, and every
    // later one must rise 0.2.
    const bool risesRight = Near(rise, step) || (i == 0 && Near(rise, step * 0.5f));
    if (!Near(disk.x, base.x) || !Near(disk.z, base.z) || !risesRight)
    {
      std::string problem = "disk " + std::to_string(i);
      problem += " from the bottom of " + name();
      problem += " stands at " + PointText(disk);
      problem += " in its cell, off its place above " + PointText(engine::Vec3{base.x, below, base.z});
      return problem;
    }
    below = disk.y;
  }
  return std::nullopt;
}
}  // namespace

std::optional<std::string> InvariantChecker::CheckStackPositions() {
  for (const MultiObjectController* cell : CellsInPlay()) {
    const auto& pile = cell->ObjectStackUpControllerStack;
    const auto& bottomUp = pile.BottomUp();
    // The bottom stack belongs at the cell's origin.
    engine::Vec3 base{0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < bottomUp.size(); ++i) {
      const ObjectStackUpController& stack = *bottomUp[i];
      auto name = [&] {
        // The loop goes upwards but messages count from the top: of three stacks, the bottom one,
        // at i = 0, is number 2.
        return "stack " + std::to_string(bottomUp.size() - 1 - i) + " from the top of cell " + CellName(cell);
      };
      if (auto problem = CheckStackPlace(*cell, stack, name, base)) return problem;
      // The next stack stands on this one's top disk.
      base = InCell(*cell, *stack.GetLatestItemPosition());
    }
  }
  return std::nullopt;
}

// Captures the board in the form of a kept level and tests it against the limits of the level
// being played. Without a current level there is nothing to compare with, so it passes.
std::optional<std::string> InvariantChecker::CheckBoardBounds() {
  const LevelManager* levels = LevelManager::instance;
  if (!levels || !levels->CurrentGridLevel) return std::nullopt;
  return OutOfBounds(LevelKeeper::Capture(), *levels->CurrentGridLevel);
}

// In mid-turn only duplicates, pool clashes and each cell's stack count are checked. Empty slots
// and pool totals are judged on a settled board, since objects on their way may be out of the pool
// and in no cell.
std::optional<Problem> InvariantChecker::CheckInventory(const engine::Scene& scene, bool settled) {
  if (settled) {
    if (const GridManager* gridManager = GridManager::instance; gridManager && gridManager->grid) {
      const Grid& grid = *gridManager->grid;
      for (int row = 0; row < grid.width; ++row)
        for (int column = 0; column < grid.height; ++column)
          if (!grid.At(row, column))
            return Lost("slot (" + std::to_string(row) + ", " + std::to_string(column) + ") is empty between turns");
    }
  }
  Inventory inventory(settled);
  if (auto problem = inventory.Take()) return problem;
  if (settled) return inventory.CheckTotals(scene);
  return std::nullopt;
}

std::optional<InvariantViolation> InvariantChecker::Violation(const engine::Engine& engine, const char* invariant,
                                                              std::string detail) const {
  return InvariantViolation{invariant, std::move(detail), engine.framesPlayed()};
}

// Call exactly once after each frame: the closed frames are counted by calls, and the end of a
// turn is found by comparing with the call before.
std::optional<InvariantViolation> InvariantChecker::AfterFrame(const engine::Engine& engine) {
  if (finishEvents_ > 1) return Violation(engine, kFinishOnce, "raised " + std::to_string(finishEvents_) + " times");

  const bool inputOpen = InputAccepted();
  // For input closed, closed, open, open over four frames, only the third ends a turn.
  const bool turnEnded = inputOpen && !inputWasOpen_;
  inputWasOpen_ = inputOpen;
  inputOpened_ = turnEnded;
  // A finished level keeps input closed without being stuck, so the count stays at zero from the
  // first finish event on.
  closedFrames_ = inputOpen || finishEvents_ > 0 ? 0 : closedFrames_ + 1;
  // With a limit of 10 seconds, 600 closed frames pass and the 601st is reported. The small addend
  // keeps a product that lands just under a whole number from losing a frame in the cast.
  if (closedFrames_ > static_cast<std::int64_t>(settings_.stallSeconds * kFramesPerSecond + 1e-6))
    return Violation(engine, kInputReopens,
                     "input has stayed closed for " + std::to_string(closedFrames_) + " frames and the level has not finished");

  if (!turnEnded && !settings_.fullCheckEveryFrame) return std::nullopt;
  return AtCheckpoint(engine, turnEnded);
}

// Stops at the first broken rule, so the order decides which one is reported. The board is
// captured for the bounds check last, after its counts, slots, contents and positions have passed.
std::optional<InvariantViolation> InvariantChecker::AtCheckpoint(const engine::Engine& engine, bool settled) const {
  if (auto problem = CheckCounts()) return Violation(engine, kNoNegativeCount, *problem);
  if (auto problem = CheckGridSlots()) return Violation(engine, kGridSlots, *problem);
  const engine::Scene* scene = engine.activeScene();
  // The inventory needs the scene's roots to look for disks in flight and stray stacks; the counts
  // and slots above have been checked even without a scene.
  if (!scene) return std::nullopt;
  if (auto problem = CheckInventory(*scene, settled)) return Violation(engine, problem->invariant, problem->detail);
  // Stacks stand in place only once nothing is in flight.
  if (!settled) return std::nullopt;
  if (auto problem = CheckStackPositions()) return Violation(engine, kStacksInPlace, *problem);
  if (auto problem = CheckBoardBounds()) return Violation(engine, kWithinBounds, *problem);
  return std::nullopt;
}

}  // namespace tenstack::app
