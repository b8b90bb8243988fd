#pragma once
// The colour-symbol switch as the screen follows it: the counts on the board and the goal tiles.
#include "core/colour_symbols.hpp"

namespace tenstack {

// Brings every shown count and goal tile in line with the switch (after it has changed).
void RefreshColourSymbols();

}  // namespace tenstack
