#pragma once
// The game state as JSON: for tests, bug reports and tools.
#include <nlohmann/json.hpp>

#include <string>

#include "engine/engine.hpp"
#include "engine/result.hpp"

namespace tenstack::app {

nlohmann::json DumpState(const engine::Engine& engine);

// JSON as text, one line or indented by `indent`. Store keys, paths and quoted names may hold any
// bytes: one that is not UTF-8 is written as U+FFFD instead of stopping the game.
std::string JsonText(const nlohmann::json& json, int indent = -1);
// The state, indented, into the file at `path`, whole (engine::WriteWholeFile); the error names the file.
engine::Status WriteStateFile(const engine::Engine& engine, const std::string& path);

}  // namespace tenstack::app
