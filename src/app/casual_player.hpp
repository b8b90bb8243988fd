#pragma once
// The casual player: a model of someone who plays this game for fun rather than to win every level. It
// throws into the throw advisor's best lane with a fixed chance and otherwise into a plausible lane: a
// neighbour of the best one (the finger lands a lane off, or the player misjudges which of two lanes
// lines up) or another lane where the throw merges with a stack of its colour (the first merge the
// player sees, not the best one). The level curve's win-rate bands are measured with this player.
#include <vector>

#include "play/throw_advisor.hpp"

namespace tenstack::app {

// The chance that a casual throw goes into the best lane. A casual player rarely misses the throw that
// completes a ten, but does not weigh what a throw leaves in the front row for the next ones, settles
// for the first merge in sight, and lets the finger slip a lane now and then. Half of the throws being
// the best one puts this player half-way between the bot (every throw the best) and someone who takes
// any merge they see. The value was chosen once, before any level was measured with it, and is not
// changed to make levels pass: the levels are made to fit the player, never the other way round.
inline constexpr double kCasualBestLaneChance = 0.5;

// The lanes other than `best` that a casual player might take instead: the open neighbours of `best`
// and the open lanes whose throw merges disks, in lane order. `open` lists the lanes a throw may go
// into (every lane of `advice` when empty).
std::vector<int> PlausibleLanes(const std::vector<LaneAdvice>& advice, int best, const std::vector<int>& open);

}  // namespace tenstack::app
