#pragma once
// What a player sees of a level at one moment, as plain values: the board's cells with their stacks,
// the current cell, the goals and the moves left. Read from the game scene; the bot's lane choice, the
// text board and the state dump work on it, and so can a hint on the HUD.
#include <vector>

#include "core/enums.hpp"

namespace tenstack {

struct StackSnapshot {
  ItemType colour = ItemType::Red;
  int disks = 0;
  friend bool operator==(const StackSnapshot&, const StackSnapshot&) = default;
};

struct CellSnapshot {
  // False for an empty slot (a slot between tidy-ups may hold no cell).
  bool present = false;
  // Bottom first: the last one is the top stack, the one a throw lands on.
  std::vector<StackSnapshot> stacks;

  const StackSnapshot* Top() const { return stacks.empty() ? nullptr : &stacks.back(); }
};

struct GoalSnapshot {
  ItemType colour = ItemType::Red;
  // Groups of ten still shown on the tile, and still to be sent to it.
  int shown = 0;
  int pending = 0;
  bool completed = false;
};

struct BoardSnapshot {
  int width = 0;   // lanes
  int height = 0;  // columns of depth
  // Lane by lane: cell (row, column) at row * height + column.
  std::vector<CellSnapshot> cells;
  bool hasCurrentCell = false;
  // The current cell's stacks, bottom first: the last one is thrown first.
  std::vector<StackSnapshot> currentCell;
  std::vector<GoalSnapshot> goals;
  int moves = 0;
  // Groups of ten taken off the board so far this level, for any colour, goal or not.
  int groupsOfTenSent = 0;

  const CellSnapshot& At(int row, int column) const { return cells[static_cast<std::size_t>(row * height + column)]; }
  CellSnapshot& At(int row, int column) { return cells[static_cast<std::size_t>(row * height + column)]; }

  // The board of the running game scene; empty (width 0) while there is none.
  static BoardSnapshot Read();
};

}  // namespace tenstack
