#pragma once
// The game state as JSON: for tests, bug reports and tools.
#include <nlohmann/json.hpp>

#include "engine/engine.hpp"

namespace tenstack::app {

nlohmann::json DumpState(const engine::Engine& engine);

}  // namespace tenstack::app
