#pragma once
// A level as authored: board size, goals, colours, moves and the tables that decide how many stacks
// a new cell receives. Level files are read and checked by the level loader; play code trusts them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "core/enums.hpp"

namespace tenstack {

struct LevelData {
  // Number of lanes.
  std::int32_t gridRow = 0;
  // Number of cells in each lane.
  std::int32_t gridColoumn = 0;
};

struct GoalDefinition {
  // Qualified: the member shares the type's name.
  tenstack::ItemType ItemType = tenstack::ItemType::Red;
  // Groups of ten disks of that colour to collect.
  std::int32_t Value = 0;
};

struct BaseObjectDefinition {
  tenstack::ItemType ItemType = tenstack::ItemType::Red;
};

// One stack to build in a cell; made by the cell itself, never authored.
struct StackObjectDefinition : BaseObjectDefinition {
  std::int32_t InitialStackedUpValue = 0;
};

struct StageDefinition {
  // Authored with the table; the game does not read it.
  std::int32_t maxCount = 0;
  // Entry k is the chance, in percent, that a cell receives k + 1 stacks.
  std::vector<std::int32_t> possibilities;
};

// The moves left a win needs for two and for three stars, set from how a casual player finishes the
// level: 1 <= two < three < movesCount.
struct StarThresholds {
  std::int32_t two = 0;
  std::int32_t three = 0;
  bool operator==(const StarThresholds&) const = default;
};

struct Level {
  std::vector<GoalDefinition> goals;
  // The level's colour list, drawn from when the goal-weighted draw misses every goal.
  std::vector<BaseObjectDefinition> gridObjects;
  std::int32_t movesCount = 0;
  LevelData levelData;
  // Stacks per board cell.
  StageDefinition stage;
  // Stacks per current cell.
  StageDefinition centerStage;
  // LevelContentHash of the file the level was read from (0 for a level made in code): a level kept
  // between runs is played on only while its file is unchanged.
  std::uint64_t contentHash = 0;
  // The level's own star thresholds; a level without them gives stars by the fixed rule.
  std::optional<StarThresholds> stars;
};

// The stars of a win with `movesLeft` moves left, 1 to 3: by the level's thresholds when it has them,
// else two from kFixedTwoStarMovesLeft and three from kFixedThreeStarMovesLeft.
inline constexpr int kMostStars = 3;
inline constexpr int kFixedTwoStarMovesLeft = 2;
inline constexpr int kFixedThreeStarMovesLeft = 4;
int StarsForWin(const Level& level, int movesLeft);

// The 64-bit FNV-1a hash of a level file's bytes.
std::uint64_t LevelContentHash(std::string_view text);

// Records of the older free-placement format. The grid game keeps them but never plays them.
struct ObjectDefinition : BaseObjectDefinition {
  std::int32_t Possibility = 0;
};

struct StackObject {
  std::vector<StackObjectDefinition> stackObjects;
};

// Below this many moves left (and before the counter is set, while it holds -5) a cell receives a
// single stack whatever its table says.
inline constexpr int kSingleStackMovesBelow = 5;

// How many stacks a new cell receives. `rangeInclusive(a, b)` draws an integer from a to b, both
// included; it is called exactly once, whatever the move counter.
int DrawStackCount(const StageDefinition& stage, int movesCount,
                   const std::function<int(int, int)>& rangeInclusive);

// The most stacks the table can ask for: the position, counted from 1, of its last positive entry.
int MaxStackCount(const StageDefinition& stage);

// A new stack is drawn with 3 to 6 disks, 4 to 7 once the moves run low: never more than this.
inline constexpr int kMostDisksOfANewStack = 7;
// The most disks a new cell of the level can stand with: its most stacks, each of the most disks.
int MostDisksOfANewCell(const Level& level);

// Every colour a new board cell can draw: the goal colours and the level's colour list, each once, in
// that order.
std::vector<ItemType> DrawableColours(const Level& level);
// How many they are (without building the list).
int DrawableColourCount(const Level& level);

// A board with more than this many cells for each of its colours fills up with long runs of one
// colour, and a throw into them sets off chains that keep input closed for many seconds. Measured with
// the bot: 7 x 8 with one or two colours 19 to 22 s on its longest throw of four games, 5 x 5 with two
// colours 7.7 s and 4 x 4 with two 5.0 s over sixteen.
inline constexpr int kMostCellsPerColour = 10;
bool LongChainsLikely(const Level& level);

}  // namespace tenstack
