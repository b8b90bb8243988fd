#pragma once
// What the renderer asks the game: the colour a texture or sprite name stands for.
#include <optional>
#include <string>

#include "engine/math.hpp"

namespace tenstack::app {

// The disk colour of a goal icon or a disk texture; nothing for other names or before the game's data
// is loaded.
std::optional<engine::Color> GameColourOf(const std::string& name);

}  // namespace tenstack::app
