/*
 * Drives one chain from start to finish: it waits until no run holds the starting stack, finds a
 * path, holds the stacks on it, pours each into the next and hands the last to consumption. It
 * then lets go, raises CompletedEvent and returns to the pool, even when there was nothing to
 * chain. Holds keep concurrent runs apart: each run stores its own in holds_, while IsHeld and
 * HoldsOn look through the shared running_ list, so holds count only while their run is listed
 * there. A stack's cell is found through its parent node, so a stack has to leave its cell's pile
 * before ReturnStack unparents it.
 */
#include "play/stack_slot_sequence_controller.hpp"

#include <algorithm>
#include <array>

#include "board/grid.hpp"
#include "board/grid_extensions.hpp"
#include "board/grid_manager.hpp"
#include "core/feedback.hpp"
#include "core/speed_manager.hpp"
#include "play/longest_path_search.hpp"
#include "stacks/multi_object_controller.hpp"
#include "stacks/object_stack_up_controller.hpp"

namespace tenstack {

namespace {
// Side neighbours in the order the search tries them: previous lane, nearer column, deeper column, next lane.
constexpr std::array<std::pair<int, int>, 4> kSideNeighbours{{{-1, 0}, {0, -1}, {0, 1}, {1, 0}}};
}  // namespace

engine::Routine StackSlotSequenceController::StartSequence(ObjectStackUpController* objectStackUpToStartSequence,
                                                           int currentRowIndex) {
  ObjectStackUpController* start = objectStackUpToStartSequence;
  // A pooled object keeps the values of its last run, so these fields are set afresh before the
  // first wait.
  objectStackUps = start;
  this->currentRowIndex = currentRowIndex;
  const GridManager* board = engine::Required(GridManager::instance, "GridManager");
  // Without a board TopStackAt gives null, so the path stays empty and the run goes straight to
  // its end.
  grid = board ? board->grid.get() : nullptr;
  totalConsumeCount = 0;
  // Another run may still be sending disks to, or consuming, the stack this throw merged into; taking
  // its disks meanwhile would pull them from under that run.
  while (IsHeld(start)) co_await engine::NextFrame{};
  // Once that run is over the stack may be gone, or covered by a stack thrown since: nothing to chain.
  // The speed manager times every jump and group of the chain: checked here, taken as given after.
  const bool timed = engine::Required(SpeedManager::Instance, "SpeedManager") != nullptr;
  // The start is compared by address before its colour is read, so a null or replaced start is
  // never dereferenced here.
  if (timed && start && TopStackAt(currentRowIndex, 0) == start) {
    longestObjectStackUpControllers = FindLongestPath(start->ItemType, currentRowIndex, 0);
  } else {
    longestObjectStackUpControllers.clear();
  }
  // Nothing is awaited between the last IsHeld check and these holds, so no other routine can
  // claim a stack of the path in between.
  for (const ObjectStackUpController* stack : longestObjectStackUpControllers) HoldStack(stack);

  // This routine belongs to the turn controller; what it starts belongs to the chain sequence.
  if (IsPathLongISGreatherThanOne()) {
    co_await StartRoutine(StartJumpingAndMoving(longestObjectStackUpControllers));
  } else if (!longestObjectStackUpControllers.empty()) {
    co_await StartRoutine(ConsumeStackedObjectTenByTen(longestObjectStackUpControllers.back()));
  }
  // Let go before telling the turn controller, which may start the next run from its listener.
  LetGo();
  CompletedEvent.Invoke();
  ReleaseToPool();
}

bool StackSlotSequenceController::IsPathLongISGreatherThanOne() const {
  return longestObjectStackUpControllers.size() > 1;
}

// The list is taken by value: the routine keeps its own copy across its waits, whatever happens to
// the member. It must not be empty, since its last stack is consumed at the end.
engine::Routine StackSlotSequenceController::StartJumpingAndMoving(StackList objectStackUpControllers) {
  const StackList& path = objectStackUpControllers;
  // Disks pile up along the way: stacks of 4, 3 and 5 become 7 on the second, then 12 on the
  // third, and only that last stack is checked for groups.
  for (std::size_t m = 0; m + 1 < path.size(); ++m) {
    co_await JumpOnto(path[m], path[m + 1]);
    feedback::Play(Cue::ChainJump, static_cast<int>(m));
    if (m + 1 == 1) OneJumpRaisedEvent.Invoke();
  }
  co_await ConsumeStackedObjectTenByTen(path.back());
}

engine::Routine StackSlotSequenceController::JumpOnto(ObjectStackUpController* from, ObjectStackUpController* to) {
  co_await to->InsertItems(from->GetItems(), SpeedManager::Instance->JumpDuration, false, 0.0f);
  // The cell is looked up while the stack still has its parent, and kept so that its text can be
  // refreshed once the stack is off its pile.
  MultiObjectController* cell = CellOf(from);
  TakeOffItsCell(from);
  if (cell) cell->ShowText();
  ReturnStack(from);
}

StackSlotSequenceController::StackList StackSlotSequenceController::FindLongestPath(tenstack::ItemType targetType,
                                                                                      int startRow, int startCol) {
  currentPath.clear();
  bestPath = SearchLongestPath(targetType, startRow, startCol);
  return bestPath;
}

StackSlotSequenceController::StackList StackSlotSequenceController::SearchLongestPath(tenstack::ItemType targetType,
                                                                                        int startRow,
                                                                                        int startCol) const {
  if (!grid || !TopStackAt(startRow, startCol)) return {};
  // A held top stack reads as no colour, just like an empty cell, so the search cannot lead the
  // path into another run's work.
  const ColourBoard board = ColourBoard::Read(grid->width, grid->height, [this](int row, int col) {
    const ObjectStackUpController* top = TopStackAt(row, col);
    return top && !IsHeld(top) ? static_cast<int>(top->ItemType) : ColourBoard::kNoColour;
  });
  StackList path;
  // The namespace is spelled out because the member of the same name would otherwise hide the free
  // function.
  for (const PathCell& cell : tenstack::FindLongestPath(board, static_cast<int>(targetType), startRow, startCol))
    path.push_back(TopStackAt(cell.row, cell.col));
  return path;
}

// Expects currentPath, bestPath and visited to be empty at the first call, and a start cell inside
// the grid. In a square of four matching cells starting at (0, 0), it first finds (0, 1), (1, 1),
// (1, 0); the opposite way round is also four long and does not replace it.
void StackSlotSequenceController::ExplorePath(tenstack::ItemType targetType, int row, int col, Coordinates& visited) {
  currentPath.push_back(TopStackAt(row, col));
  if (currentPath.size() > bestPath.size()) bestPath = currentPath;
  visited.insert({row, col});
  for (const auto& [rowStep, colStep] : kSideNeighbours) {
    const int nextRow = row + rowStep;
    const int nextCol = col + colStep;
    if (CanEnter(targetType, nextRow, nextCol) && !visited.contains({nextRow, nextCol}))
      ExplorePath(targetType, nextRow, nextCol, visited);
  }
  // Stepping back frees the cell for other routes; left in visited, it would block every later
  // path through it.
  currentPath.pop_back();
  visited.erase({row, col});
}

bool StackSlotSequenceController::IsValidCoordinate(int row, int col) const {
  return grid && row >= 0 && row < GridExtensions::GetRowLength(*grid) && col >= 0 &&
         col < GridExtensions::GetColumnLength(*grid);
}

bool StackSlotSequenceController::CanEnter(tenstack::ItemType targetType, int row, int col) const {
  // The range is checked first because TopStackAt makes no such check itself.
  const ObjectStackUpController* top = IsValidCoordinate(row, col) ? TopStackAt(row, col) : nullptr;
  return top && top->ItemType == targetType && !IsHeld(top);
}

MultiObjectController* StackSlotSequenceController::CellAt(int row, int col) const {
  return grid ? GridExtensions::GetElement<MultiObjectController>(*grid, row, col) : nullptr;
}

ObjectStackUpController* StackSlotSequenceController::TopStackAt(int row, int col) const {
  const MultiObjectController* cell = CellAt(row, col);
  return cell ? cell->GetTopFromObjectStackUpControllerStack() : nullptr;
}

MultiObjectController* StackSlotSequenceController::CellOf(const ObjectStackUpController* stack) {
  engine::Node* parent = stack->transform()->parent();
  return parent ? parent->GetComponent<MultiObjectController>() : nullptr;
}

void StackSlotSequenceController::TakeOffItsCell(ObjectStackUpController* stack) {
  MultiObjectController* cell = CellOf(stack);
  if (!cell) return;
  // The usual case goes through the cell's own removal; only a buried stack needs the detour
  // below.
  if (cell->GetTopFromObjectStackUpControllerStack() == stack) {
    cell->RemoveTopbjectStackUpControllerStack();
    return;
  }
  // Stacks above are set aside and put back in their old order: with A, B, C from the bottom,
  // removing A moves C and B away, drops A, then returns B and C. A stack not found leaves the
  // pile as it was.
  MultiObjectController::StackPile above;
  auto& pile = cell->ObjectStackUpControllerStack;
  while (!pile.Empty() && pile.Peek() != stack) above.Push(pile.Pop());
  if (!pile.Empty()) pile.Pop();
  while (!above.Empty()) pile.Push(above.Pop());
  // The pile was changed directly, so the cell's count has to be brought into line here.
  cell->StackUpGroupCount = pile.Count();
}

void StackSlotSequenceController::ReturnStack(ObjectStackUpController* stack) {
  // Holds compare addresses, so one left behind would mark the stack as held when the pool hands
  // it out again. Holds of other runs are not touched.
  std::erase_if(holds_, [stack](const Hold& hold) { return hold.stack == stack; });
  stack->transform()->SetParent(nullptr, true);
  stack->ReleaseToPool();
}

bool StackSlotSequenceController::IsHeld(const ObjectStackUpController* stack) {
  return std::any_of(running_.begin(), running_.end(), [stack](const StackSlotSequenceController* run) {
    return std::any_of(run->holds_.begin(), run->holds_.end(), [stack](const Hold& hold) { return hold.stack == stack; });
  });
}

int StackSlotSequenceController::HoldStack(const ObjectStackUpController* stack,
                                          const ObjectStackUpController* joinableLeftover) {
  // A stack may carry several holds at once: the last of a path is held by the run and again by
  // its consumption, and stays held until both are gone.
  holds_.push_back({++lastHoldId_, stack, joinableLeftover});
  return lastHoldId_;
}

std::vector<StackSlotSequenceController::Hold> StackSlotSequenceController::HoldsOn(const ObjectStackUpController* stack) {
  std::vector<Hold> found;
  for (const StackSlotSequenceController* run : running_)
    for (const Hold& hold : run->holds_)
      if (hold.stack == stack) found.push_back(hold);
  return found;
}

void StackSlotSequenceController::DropHold(int id) {
  // Matching by id removes one hold and leaves others on the same stack. An id already removed by
  // ReturnStack or LetGo is simply not found.
  std::erase_if(holds_, [id](const Hold& hold) { return hold.id == id; });
}

void StackSlotSequenceController::LetGo() { holds_.clear(); }

void StackSlotSequenceController::ReleaseToPool() {
  if (m_pool != nullptr) m_pool->Release(this);
}

void StackSlotSequenceController::OnEnable() {
  // A run listed twice would have its holds reported twice by HoldsOn, and DisksComing would count
  // a leftover's disks double.
  if (std::find(running_.begin(), running_.end(), this) == running_.end()) running_.push_back(this);
}

void StackSlotSequenceController::OnDisable() {
  // Returning to the pool stops every routine of the run, so nothing it held is being worked on any more.
  LetGo();
  std::erase(running_, this);
}

// A destroyed run left in the list would be read by the next IsHeld call; if OnDisable already
// removed it, this does nothing.
void StackSlotSequenceController::OnDestroy() { std::erase(running_, this); }

}  // namespace tenstack
