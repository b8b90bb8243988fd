#pragma once
// Levels are authored as one JSON file per level in a folder and played in file-name order. Every
// file is checked against the limits the game relies on; a set with any bad file is refused as a
// whole, so the game never starts on a level it could hang or crash on. Nothing here throws.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/level.hpp"

namespace tenstack {

namespace level_limits {
inline constexpr int kMinLanes = 1;
// The camera framing has positions for up to this many lanes.
inline constexpr int kMaxLanes = 7;
// The backdrop behind the board is placed for these depths only.
inline constexpr int kMinDepth = 3;
inline constexpr int kMaxDepth = 8;
// Goal values and moves are bounded so that the goal-weighted colour draw cannot overflow.
inline constexpr int kMaxGoalValue = 999;
// A level with no move is lost before its first throw.
inline constexpr int kMinMoves = 1;
inline constexpr int kMaxMoves = 999;
inline constexpr int kMaxGridObjects = 100;
inline constexpr int kPossibilitiesTotal = 100;
inline constexpr std::size_t kMaxFileBytes = 1 << 20;
// A win leaves at least no move; two stars ask for at least this many, and three for more than two.
inline constexpr int kLeastStarMovesLeft = 1;
}  // namespace level_limits

// Whether a level's star thresholds are in order: 1 <= two < three < movesCount (a win spends a move).
inline bool StarThresholdsFit(const StarThresholds& stars, int movesCount) {
  return stars.two >= level_limits::kLeastStarMovesLeft && stars.two < stars.three && stars.three < movesCount;
}

struct LevelLoadResult {
  // Set only when the level has no problem.
  std::optional<Level> level;
  std::vector<std::string> problems;
  bool ok() const { return problems.empty(); }
};

struct LevelSetResult {
  // In play order, index 0 first; empty when the set is refused.
  std::vector<Level> levels;
  std::vector<std::string> problems;
  // Valid levels that will play badly (long chains), one line each; they do not refuse the set.
  std::vector<std::string> warnings;
  bool ok() const { return problems.empty(); }
};

// Reads one level file's text; `fileName` only names the file in the problems. Plain files are read
// without a JSON document (plain_level_reader.hpp); any other goes through the JSON reader.
LevelLoadResult LoadLevelFromText(std::string_view fileName, std::string_view text);
// The JSON reader alone, which reads any text and names its problems; LoadLevelFromText gives the same.
LevelLoadResult LoadLevelThroughJson(std::string_view fileName, std::string_view text);

// The play order of level files: by their names, a run of digits counting as its number
// (level_999.json before level_1000.json, level_2.json before level_10.json), names of the same
// numbers (level_7.json and level_007.json) in byte order.
bool LevelFileNameBefore(std::string_view a, std::string_view b);

// Reads every *.json file of `dir` (hidden files aside), ordered by LevelFileNameBefore. A numbering
// with a gap (level_001, level_002, level_005) is warned about.
LevelSetResult LoadLevelSet(const std::filesystem::path& dir);
// The level files LoadLevelSet reads, in play order; a folder that cannot be listed adds its problem.
std::vector<std::filesystem::path> LevelFilePaths(const std::filesystem::path& dir, std::vector<std::string>& problems);

// The levels shipped with the game.
std::filesystem::path DefaultLevelDirectory();

// The warning for a level whose board makes long one-colour chains likely; none for other levels.
std::optional<std::string> LongChainWarning(std::string_view fileName, const Level& level);

// Writes the line saying that the set in `dir` is valid to `out`, or its problems to `err`, after a line
// to `err` for each warning (a message of the program's, "tenstack: " first); returns the exit code, 0 when
// every level is valid (warnings or not) and 1 otherwise.
int RunCheckLevels(const std::filesystem::path& dir, std::ostream& out, std::ostream& err);

}  // namespace tenstack
