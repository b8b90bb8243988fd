/*
 * Filters the throw advice in one pass, so the lanes keep the advice's order and the result is
 * empty when none qualifies.
 */
#include "app/casual_player.hpp"

#include <algorithm>
#include <cstdlib>

namespace tenstack::app {

std::vector<int> PlausibleLanes(const std::vector<LaneAdvice>& advice, int best, const std::vector<int>& open) {
  auto isOpen = [&open](int lane) { return open.empty() || std::find(open.begin(), open.end(), lane) != open.end(); };
  std::vector<int> lanes;
  for (const LaneAdvice& entry : advice) {
    if (entry.lane == best || !isOpen(entry.lane)) continue;
    // With best = 3, lanes 2 and 4 qualify even without a merge.
    const bool neighbour = std::abs(entry.lane - best) == 1;
    if (neighbour || entry.mergedDisks > 0) lanes.push_back(entry.lane);
  }
  return lanes;
}

}  // namespace tenstack::app
