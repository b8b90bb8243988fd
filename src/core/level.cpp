/*
 * Answers questions about an authored level without changing it: how many stacks and disks its
 * tables can give, which colours can be drawn, how many stars a win earns and whether its board
 * invites long chains. The functions keep no state; DrawStackCount takes its random numbers from
 * the caller.
 */
#include "core/level.hpp"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace tenstack {

int MostDisksOfANewCell(const Level& level) {
  return std::max(MaxStackCount(level.stage), MaxStackCount(level.centerStage)) * kMostDisksOfANewStack;
}

int DrawStackCount(const StageDefinition& stage, int movesCount,
                   const std::function<int(int, int)>& rangeInclusive) {
  // Drawn before the move rule so that the random sequence does not depend on the move counter.
  const int drawn = rangeInclusive(1, 100);
  if (movesCount < kSingleStackMovesBelow) return 1;
  // Wide enough that no table, checked or not, can overflow the running sum.
  std::int64_t sum = 0;
  // Walks the running sum until it reaches the draw. With 50, 30, 20 a draw of 50 gives 1 stack,
  // 51 gives 2 and 81 gives 3; a table adding up to less than the draw gives 0.
  for (std::size_t i = 0; i < stage.possibilities.size(); ++i) {
    sum += stage.possibilities[i];
    if (sum >= drawn) return static_cast<int>(i) + 1;
  }
  return 0;
}

std::uint64_t LevelContentHash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}

int MaxStackCount(const StageDefinition& stage) {
  for (std::size_t i = stage.possibilities.size(); i > 0; --i)
    if (stage.possibilities[i - 1] > 0) return static_cast<int>(i);
  return 0;
}

std::vector<ItemType> DrawableColours(const Level& level) {
  std::vector<ItemType> colours;
  const auto add = [&colours](ItemType colour) {
    if (std::find(colours.begin(), colours.end(), colour) == colours.end()) colours.push_back(colour);
  };
  for (const GoalDefinition& goal : level.goals) add(goal.ItemType);
  for (const BaseObjectDefinition& entry : level.gridObjects) add(entry.ItemType);
  return colours;
}

int DrawableColourCount(const Level& level) {
  // One bit for each colour, so repeats count once. This agrees with DrawableColours while the
  // colour values stay within 0 to 31.
  std::uint32_t seen = 0;
  for (const GoalDefinition& goal : level.goals) seen |= 1u << (static_cast<std::uint32_t>(goal.ItemType) & 31u);
  for (const BaseObjectDefinition& entry : level.gridObjects) seen |= 1u << (static_cast<std::uint32_t>(entry.ItemType) & 31u);
  return std::popcount(seen);
}

int StarsForWin(const Level& level, int movesLeft) {
  const StarThresholds thresholds = level.stars.value_or(StarThresholds{kFixedTwoStarMovesLeft, kFixedThreeStarMovesLeft});
  if (movesLeft >= thresholds.three) return 3;
  return movesLeft >= thresholds.two ? 2 : 1;
}

bool LongChainsLikely(const Level& level) {
  const int cells = level.levelData.gridRow * level.levelData.gridColoumn;
  const int colours = DrawableColourCount(level);
  // With two colours the limit is 20 cells: 4 x 5 passes, 5 x 5 does not.
  return cells > kMostCellsPerColour * colours;
}

}  // namespace tenstack
