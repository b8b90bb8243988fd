#pragma once
// The length alone of the longest same-colour path from a start cell, found without walking paths: a
// sweep over the board cell by cell that keeps, for every way the cells swept so far can be joined to
// those still to come, the most cells a path could have used. It costs about the same on every board of
// a size, however the colours lie, which is what the path search lacks on boards of almost one colour:
// there the longest path is found at once and the time goes into proving that nothing is longer. With the
// length known, that proof is not needed.
#include "play/longest_path_search.hpp"

namespace tenstack {

// The number of cells of the longest simple path of targetColour cells from (startRow, startCol), the
// start cell counted and taken whatever its colour; 0 when the start is off the board. `known` is the
// length of a path already found from that start (0 when none is): the sweep drops every way that cannot
// beat it, which on boards of almost one colour leaves few, and returns `known` when nothing is longer.
// Keeps its tables per thread from one call to the next.
int LongestPathLength(const ColourBoard& board, int targetColour, int startRow, int startCol, int known = 0);

}  // namespace tenstack
