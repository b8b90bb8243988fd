#pragma once
// A level's star thresholds, set from how the casual player wins it: three stars go to about the best
// quarter of its wins by moves left and two to about the best half. The level report writes them into
// the level files (--write-stars) and the generator into the levels it makes.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/level.hpp"
#include "engine/result.hpp"

namespace tenstack::app {

// Fewer casual wins than this say too little about a level's spread of moves left: it keeps the fixed rule.
inline constexpr int kLeastWinsForStars = 8;
inline constexpr double kThreeStarShare = 0.25;
inline constexpr double kTwoStarShare = 0.5;

// From the casual player's wins by moves left (entry m: wins with m moves left) on a level of
// `movesCount` moves: the thresholds whose shares of the wins come nearest a quarter and a half (a tie
// goes to the lower threshold), in the loader's bounds; none with too few wins or too few moves.
std::optional<StarThresholds> StarThresholdsFromWins(const std::vector<int>& winsByMovesLeft, int movesCount);

// Rewrites the level file `path` with `stars` (none: without them). Only a file in the layout the
// generator writes is rewritten, so that nothing but the thresholds changes; another is an error.
engine::Status WriteStarThresholds(const std::filesystem::path& path, const std::optional<StarThresholds>& stars);

}  // namespace tenstack::app
