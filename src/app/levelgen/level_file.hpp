#pragma once
// Level files as the generator writes them: the layout of the shipped files, the numbered names, and
// the output folder, which must not already hold level files unless they may be overwritten.
#include <filesystem>
#include <string>

#include "core/level.hpp"
#include "engine/result.hpp"

namespace tenstack::app::levelgen {

// The file's text: one goal or colour a line, two-space indents, a newline at the end.
std::string LevelJsonText(const Level& level);

// "level_007.json" for level number 7 (counted from 1).
std::string LevelFileName(int levelNumber);

// Creates the folder if need be. A folder that already holds level files is refused unless `force`.
engine::Status PrepareOutputFolder(const std::filesystem::path& dir, bool force);

// Writes the level's text to its numbered file in `dir`, having read it back through the level loader.
engine::Status WriteLevelFile(const std::filesystem::path& dir, int levelNumber, const Level& level);

}  // namespace tenstack::app::levelgen
