#pragma once
// The board as text for a terminal: the deepest column on top and the entry cells at the bottom, one
// field per cell listing its stacks bottom first ("R3:B2": three red disks under two blue ones, the blue
// stack on top), the current cell below the board, then the goals and the moves left.
#include <string>

#include "play/board_snapshot.hpp"

namespace tenstack::app {

struct BoardTextStyle {
  // ANSI colours for the stacks.
  bool colours = false;
};

// One letter per colour: R B G C Y P V(iolet, purple) O L(ight green) D(ark blue), X for Dummy.
char ColourLetter(ItemType colour);
std::string RenderBoardText(const BoardSnapshot& board, BoardTextStyle style = {});
// What one turn did, from the boards before and after it: the groups of ten it sent (of any colour), what each
// goal still wants, the moves used and left ("2 groups of ten: Blue 3 left; 1 move used, 14 left").
std::string TurnSummary(const BoardSnapshot& before, const BoardSnapshot& after);

}  // namespace tenstack::app
