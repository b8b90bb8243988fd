#include "app/star_thresholds.hpp"

#include <cmath>
#include <fstream>
#include <iterator>
#include <numeric>

#include "app/levelgen/level_file.hpp"
#include "core/level_loader.hpp"

namespace tenstack::app {

namespace {
// The threshold from `least` to `most` whose share of the wins (those with at least that many moves
// left) lies nearest `share`. A tie goes to the lower one: along a run of thresholds that reward the same
// wins it asks the least, and between two shares as far off it gives stars to more wins rather than none.
int NearestShare(const std::vector<int>& atLeast, int wins, int least, int most, double share) {
  int best = least;
  double bestGap = static_cast<double>(wins) + 1.0;
  for (int movesLeft = least; movesLeft <= most; ++movesLeft) {
    const int count = movesLeft < static_cast<int>(atLeast.size()) ? atLeast[static_cast<std::size_t>(movesLeft)] : 0;
    // In wins rather than as a fraction, so that equal gaps compare equal.
    const double gap = std::abs(static_cast<double>(count) - share * wins);
    if (gap < bestGap) {
      best = movesLeft;
      bestGap = gap;
    }
  }
  return best;
}
}  // namespace

std::optional<StarThresholds> StarThresholdsFromWins(const std::vector<int>& winsByMovesLeft, int movesCount) {
  const int wins = std::accumulate(winsByMovesLeft.begin(), winsByMovesLeft.end(), 0);
  const int least = level_limits::kLeastStarMovesLeft;
  // Two thresholds in order, both below the moves.
  if (wins < kLeastWinsForStars || movesCount < least + 2) return std::nullopt;
  // atLeast[m]: the wins with m moves left or more.
  std::vector<int> atLeast(winsByMovesLeft.size() + 1, 0);
  for (std::size_t m = winsByMovesLeft.size(); m > 0; --m) atLeast[m - 1] = atLeast[m] + winsByMovesLeft[m - 1];
  const int three = NearestShare(atLeast, wins, least + 1, movesCount - 1, kThreeStarShare);
  const int two = NearestShare(atLeast, wins, least, three - 1, kTwoStarShare);
  return StarThresholds{two, three};
}

engine::Status WriteStarThresholds(const std::filesystem::path& path, const std::optional<StarThresholds>& stars) {
  const std::string name = path.filename().string();
  std::ifstream in(path, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) return engine::Error("cannot read " + path.string());
  LevelLoadResult loaded = LoadLevelFromText(name, text);
  if (!loaded.level) return engine::Error(name + " is not a valid level file");
  Level level = std::move(*loaded.level);
  if (levelgen::LevelJsonText(level) != text)
    return engine::Error(name + " is not laid out as the generator writes level files; its stars were not written");
  if (stars && !StarThresholdsFit(*stars, level.movesCount))
    return engine::Error(name + ": star thresholds out of order for " + std::to_string(level.movesCount) + " moves");
  level.stars = stars;
  const std::string written = levelgen::LevelJsonText(level);
  if (written == text) return engine::Ok();
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << written;
  out.close();
  if (!out) return engine::Error("cannot write " + path.string());
  return engine::Ok();
}

}  // namespace tenstack::app
