#pragma once
// A model of one throw on a board snapshot: the current cell's stacks land in a lane top first, a stack
// that lands on its own colour merges and sets off a chain along the longest same-colour path, every
// full ten leaves, and the remainder goes to the biggest stack of its colour or is shared out among the
// neighbours, cascading like the game does. Afterwards emptied cells leave and the lanes close up; the
// cells that will come in from behind are unknown and left absent.
//
// The model settles each chain before the next stack lands, where the game lets the next stack follow
// after the chain's first jump; it is meant for judging lanes, not for predicting the game frame by frame.
#include <array>

#include "play/board_snapshot.hpp"

namespace tenstack {

struct ThrowOutcome {
  static constexpr std::size_t kColours = 11;
  // Groups of ten that left, by colour.
  std::array<int, kColours> groupsByColour{};
  int groups = 0;
  // Of those, groups that counted for a goal that still waited for them.
  int goalGroups = 0;
  // Disks of the thrown stacks that landed on a stack of their own colour.
  int mergedDisks = 0;
  // Stacks on the longest chain the throw set off (0 when nothing merged).
  int longestChain = 0;
  // The board once everything settled, the goals' pending counts lowered, the current cell empty.
  BoardSnapshot after;
};

class ThrowSimulation {
 public:
  // The throw of before's current cell into lane (0 to width-1).
  static ThrowOutcome Throw(const BoardSnapshot& before, int lane);

  // Disks that a chain starting at (row, column) would gather: the top stacks of the longest path of
  // the colour there. 0 for an empty cell.
  static int ChainDisks(const BoardSnapshot& board, int row, int column);

 private:
  explicit ThrowSimulation(const BoardSnapshot& before);
  void Land(const StackSnapshot& stack, int lane);
  void Chain(int lane);
  void Consume(int row, int column);
  void CheckRemaining(int row, int column);
  void SendGroups(ItemType colour, int groups);
  void CloseUpLanes();

  ThrowOutcome outcome_;
  BoardSnapshot& board_;
};

}  // namespace tenstack
