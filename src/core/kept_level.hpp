#pragma once
// A level in play as the save keeps it at each turn boundary, so that a game closed, killed or reloaded
// mid-level goes on where it was: every board cell's stacks, the current cell's, the moves left, what
// each goal still wants, the colour draw's run of first colours and the random generator's state (so
// that the draws after it go on as they would have), and which level and level file it belongs to.
// Encoded as one line of JSON under kKeptLevelKey.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/enums.hpp"
#include "core/level.hpp"
#include "engine/random.hpp"
#include "engine/result.hpp"

namespace tenstack {

inline constexpr const char* kKeptLevelKey = "keptLevel";

struct KeptLevel {
  static constexpr int kFormatVersion = 1;

  int version = kFormatVersion;
  // The progress it belongs to: the level index and the level number shown.
  int levelIndex = 0;
  int levelNumber = 0;
  std::uint64_t levelHash = 0;
  int lanes = 0;
  int depth = 0;
  // One entry per slot, lane by lane (cells[lane * depth + column]), each cell's stacks bottom first.
  std::vector<std::vector<StackObjectDefinition>> cells;
  // The current cell's stacks, bottom first.
  std::vector<StackObjectDefinition> currentCell;
  int movesLeft = 0;
  // Each goal tile's pending count, in the order of the level's goals.
  std::vector<int> goalsPending;
  // GridManager::gridItemTypes: the run of recent first colours of new cells.
  std::vector<ItemType> firstColourRun;
  engine::Random::State random;

  const std::vector<StackObjectDefinition>& Cell(int lane, int column) const {
    return cells[static_cast<std::size_t>(lane * depth + column)];
  }
};

std::string EncodeKeptLevel(const KeptLevel& kept);

// The error says why the text is not a kept level this build can play on: unreadable, or of another
// format version.
engine::Result<KeptLevel> DecodeKeptLevel(std::string_view text);

// What a level can make, at a turn boundary. A stack holds fewer disks than a group (ten or more leave as
// groups during the turn), and a stack never lies on one of its own colour (a stack thrown onto its own
// colour merges into it), so the disks of one colour together in a cell are at most one stack's. A board
// cell receives at most its table's stacks when it is made (the onboarding's scripted cells one) and at
// most the current cell's stacks with each throw; nothing else adds a stack to a cell.
struct KeptLevelBounds {
  int disksPerStack = 0;
  int stacksPerBoardCell = 0;
  int stacksInCurrentCell = 0;
};
KeptLevelBounds BoundsOf(const Level& level);
// The first count of the kept board outside the level's bounds, said as the kept level is dropped for it.
std::optional<std::string> OutOfBounds(const KeptLevel& kept, const Level& level);

// Whether the kept level can be played on as `level`, which the progress has at `levelIndex` with the
// number `levelNumber`; the error says why not (another level, a changed level file, another board
// size, a colour the level does not use, counts the level cannot have, a board outside BoundsOf). `scriptedColour`, if any, is
// allowed beside the level's own: the first onboarding step lays out stacks of its own colour.
engine::Status CheckKeptLevelFits(const KeptLevel& kept, const Level& level, int levelIndex, int levelNumber,
                                  std::optional<ItemType> scriptedColour);

}  // namespace tenstack
