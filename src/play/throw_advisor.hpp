#pragma once
// Judges the lanes for the current cell: which throw gathers the most groups of ten for open goals now,
// and which leaves the front row best set up for the next throws. The bot plays by it; a hint on the HUD
// can show its recommended lane.
#include <cstdint>
#include <vector>

#include "play/board_snapshot.hpp"

namespace tenstack {

struct LaneAdvice {
  int lane = 0;
  double score = 0.0;
  // What the modelled throw does (ThrowSimulation).
  int goalGroups = 0;
  int groups = 0;
  int mergedDisks = 0;
  int longestChain = 0;
};

class ThrowAdvisor {
 public:
  // The seed only breaks ties between equally good lanes.
  explicit ThrowAdvisor(std::uint64_t seed = 0) : seed_(seed) {}

  // One entry per lane, in lane order. Empty when the snapshot has no board or no current cell.
  std::vector<LaneAdvice> Evaluate(const BoardSnapshot& board) const;

  // The best lane among allowed (every lane when empty); ties go by the seed and `turn`, so that the
  // same seed and turn always pick the same lane. -1 when there is no lane to throw into.
  int RecommendedLane(const BoardSnapshot& board, std::uint64_t turn, const std::vector<int>& allowed = {}) const;

  // How promising the board is for the next throws: per goal colour still open, the disks the best
  // chain from a front-row cell of that colour would gather, as a share of what the goal still needs.
  static double FrontRowPromise(const BoardSnapshot& board);

 private:
  std::uint64_t seed_;
};

}  // namespace tenstack
