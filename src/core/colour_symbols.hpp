#pragma once
// The symbol of each disk colour, shown beside the stacks' counts and on the goal tiles when the player
// switches the colour symbols on, so that no two colours are told apart by hue alone. The window makes
// the pictures from these names.
#include <string>

#include "core/enums.hpp"

namespace tenstack {

inline std::string ColourSymbolSprite(ItemType colour) {
  return "colour_symbol_" + std::to_string(static_cast<int>(colour));
}

}  // namespace tenstack
