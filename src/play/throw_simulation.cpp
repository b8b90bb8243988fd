/*
 * Plays one throw to its end on its own copy of the board and counts what merged and what left.
 * Throw lands the stacks one by one; a landing that merges runs Chain, which hands the last stack
 * of the path to Consume, and Consume and CheckRemaining then call each other until the cascade
 * dies out. All of them change the same board through board_, so each step sees what the one
 * before left. A row is a lane and column 0 its front cell; the lanes close up only at the end, so
 * positions hold still during the cascade.
 */
#include "play/throw_simulation.hpp"

#include <algorithm>
#include <utility>

#include "core/global_variables.hpp"
#include "play/longest_path_search.hpp"

namespace tenstack {

namespace {
constexpr int kGroup = GlobalVariables::MajorGameValue;

// The eight surrounding cells, in the order the sharing-out visits them.
constexpr std::pair<int, int> kSurrounding[] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};

bool Inside(const BoardSnapshot& board, int row, int column) {
  return row >= 0 && row < board.width && column >= 0 && column < board.height;
}

// The pointer holds only until the cell's stacks grow or shrink.
StackSnapshot* TopOf(BoardSnapshot& board, int row, int column) {
  CellSnapshot& cell = board.At(row, column);
  return cell.stacks.empty() ? nullptr : &cell.stacks.back();
}

// The colours are read afresh on each call, as every merge or removal can bring another stack to
// the top.
std::vector<PathCell> LongestPath(const BoardSnapshot& board, int row, int column) {
  const StackSnapshot* start = board.At(row, column).Top();
  if (!start) return {};
  ColourBoard colours = ColourBoard::Read(board.width, board.height, [&board](int r, int c) {
    const StackSnapshot* top = board.At(r, c).Top();
    return top ? static_cast<int>(top->colour) : ColourBoard::kNoColour;
  });
  return FindLongestPath(colours, static_cast<int>(start->colour), row, column);
}
}  // namespace

// outcome_ is declared before board_, so it exists when the reference is bound; the assignment
// then fills the very board that board_ names. A copied simulation would still refer to the first
// one's board.
ThrowSimulation::ThrowSimulation(const BoardSnapshot& before) : board_(outcome_.after) { outcome_.after = before; }

ThrowOutcome ThrowSimulation::Throw(const BoardSnapshot& before, int lane) {
  ThrowSimulation simulation(before);
  // With no such lane the result is the board unchanged, current cell included, and every count 0.
  if (lane < 0 || lane >= before.width || before.height <= 0) return simulation.outcome_;
  std::vector<StackSnapshot> thrown = std::move(simulation.board_.currentCell);
  simulation.board_.currentCell.clear();
  for (auto it = thrown.rbegin(); it != thrown.rend(); ++it) simulation.Land(*it, lane);
  simulation.CloseUpLanes();
  return simulation.outcome_;
}

int ThrowSimulation::ChainDisks(const BoardSnapshot& board, int row, int column) {
  int disks = 0;
  for (const PathCell& cell : LongestPath(board, row, column)) disks += board.At(cell.row, cell.col).Top()->disks;
  return disks;
}

void ThrowSimulation::Land(const StackSnapshot& stack, int lane) {
  CellSnapshot& entry = board_.At(lane, 0);
  entry.present = true;
  StackSnapshot* top = TopOf(board_, lane, 0);
  if (top && top->colour == stack.colour) {
    top->disks += stack.disks;
    outcome_.mergedDisks += stack.disks;
    Chain(lane);
    return;
  }
  entry.stacks.push_back(stack);
}

// Needs a stack at the lane's front, or path.back() would have nothing to return; Land has just
// merged into one. Each stack is tipped onto the next: 4, 3 and 5 become 7, then 12 on the last
// cell, where one group of ten leaves and 2 remain.
void ThrowSimulation::Chain(int lane) {
  std::vector<PathCell> path = LongestPath(board_, lane, 0);
  outcome_.longestChain = std::max(outcome_.longestChain, static_cast<int>(path.size()));
  for (std::size_t m = 0; m + 1 < path.size(); ++m) {
    CellSnapshot& from = board_.At(path[m].row, path[m].col);
    TopOf(board_, path[m + 1].row, path[m + 1].col)->disks += from.stacks.back().disks;
    from.stacks.pop_back();
  }
  Consume(path.back().row, path.back().col);
}

// Every call that goes on to CheckRemaining has taken at least one full group off the board, so
// the cascade must end.
void ThrowSimulation::Consume(int row, int column) {
  StackSnapshot* top = TopOf(board_, row, column);
  if (!top || top->disks < kGroup) return;
  SendGroups(top->colour, top->disks / kGroup);
  top->disks %= kGroup;
  CheckRemaining(row, column);
}

void ThrowSimulation::SendGroups(ItemType colour, int groups) {
  outcome_.groups += groups;
  outcome_.groupsByColour[static_cast<std::size_t>(colour)] += groups;
  for (GoalSnapshot& goal : board_.goals) {
    if (goal.colour != colour) continue;
    // What one goal cannot take passes to the next of the colour: 3 groups against goals waiting
    // for 2 and 4 count 2 and 1. The floor of 0 keeps a negative pending from adding groups.
    const int counted = std::min(groups, std::max(goal.pending, 0));
    goal.pending -= counted;
    outcome_.goalGroups += counted;
    groups -= counted;
  }
}

void ThrowSimulation::CheckRemaining(int row, int column) {
  CellSnapshot& cell = board_.At(row, column);
  // A copy, because the stack is popped below while its colour and count are still needed.
  const StackSnapshot remainder = cell.stacks.back();
  if (remainder.disks < 1) {
    cell.stacks.pop_back();
    return;
  }
  // The biggest stack of the colour elsewhere, the first in grid order on equal counts.
  int targetRow = -1;
  int targetColumn = -1;
  bool otherTop = false;
  for (int r = 0; r < board_.width; ++r)
    for (int c = 0; c < board_.height; ++c) {
      const StackSnapshot* top = board_.At(r, c).Top();
      if ((r == row && c == column) || !top) continue;
      otherTop = true;
      if (top->colour == remainder.colour &&
          (targetRow < 0 || top->disks > board_.At(targetRow, targetColumn).Top()->disks)) {
        targetRow = r;
        targetColumn = c;
      }
    }
  // The remainder moves as a whole, and the stack it joins may now be full in its turn.
  if (targetRow >= 0) {
    cell.stacks.pop_back();
    TopOf(board_, targetRow, targetColumn)->disks += remainder.disks;
    Consume(targetRow, targetColumn);
    return;
  }
  if (!otherTop) return;

  std::vector<std::pair<int, int>> neighbours;
  for (auto [dr, dc] : kSurrounding)
    if (Inside(board_, row + dr, column + dc) && board_.At(row + dr, column + dc).Top())
      neighbours.emplace_back(row + dr, column + dc);
  // With no stack next to it the remainder stays where it is, even if there are stacks farther
  // off.
  if (neighbours.empty()) return;
  const int count = static_cast<int>(neighbours.size());
  std::vector<std::pair<int, int>> receivers;
  for (int i = 0; i < count; ++i) {
    // The first neighbours get the odd disks: 7 among 3 gives 3, 2 and 2, while 2 among 5 gives
    // one each to the first two. The disks take on the colour of the stack that receives them.
    const int share = remainder.disks / count + (i < remainder.disks % count ? 1 : 0);
    if (share == 0) continue;
    auto [r, c] = neighbours[static_cast<std::size_t>(i)];
    TopOf(board_, r, c)->disks += share;
    receivers.emplace_back(r, c);
  }
  // Popped before any receiver is settled, so that the cascade cannot pick the remainder as a
  // target and count its disks twice.
  cell.stacks.pop_back();
  // Settling one receiver can change or empty a later one; Consume looks at the top again and
  // passes over an empty cell.
  for (auto [r, c] : receivers) Consume(r, c);
}

// Keeps the order of the cells within a lane. They are gathered first and written back afterwards,
// so no cell is overwritten before it has been moved out.
void ThrowSimulation::CloseUpLanes() {
  for (int row = 0; row < board_.width; ++row) {
    std::vector<CellSnapshot> kept;
    for (int column = 0; column < board_.height; ++column) {
      CellSnapshot& cell = board_.At(row, column);
      if (cell.present && !cell.stacks.empty()) kept.push_back(std::move(cell));
    }
    for (int column = 0; column < board_.height; ++column)
      board_.At(row, column) = column < static_cast<int>(kept.size()) ? std::move(kept[static_cast<std::size_t>(column)])
                                                                      : CellSnapshot{};
  }
}

}  // namespace tenstack
