/*
 * Maps a board snapshot to a lane number by the policy fixed at construction. The casual path asks
 * the advisor first and may then replace its answer, while the random path works from the board
 * and the allowed list alone. Both advance the same draws_, so a lane depends on the earlier calls
 * as well as on the seed.
 */
#include "app/lane_chooser.hpp"

#include "app/casual_player.hpp"

namespace tenstack::app {

namespace {
// Keeps the player's draws apart from the advisor's tie-breaks, which hash the same seed.
constexpr std::uint64_t kDrawsStream = 0x5DEECE66Dull;
}  // namespace

LaneChooser::LaneChooser(PlayerKind kind, std::uint64_t seed) : kind_(kind), advisor_(seed), draws_(seed ^ kDrawsStream) {}

int LaneChooser::Choose(const BoardSnapshot& board, std::uint64_t turn, const std::vector<int>& allowed) {
  switch (kind_) {
    case PlayerKind::Bot: return advisor_.RecommendedLane(board, turn, allowed);
    case PlayerKind::Casual: return CasualLane(board, turn, allowed);
    case PlayerKind::Random: return RandomLane(board, allowed);
  }
  return -1;
}

int LaneChooser::CasualLane(const BoardSnapshot& board, std::uint64_t turn, const std::vector<int>& allowed) {
  const int best = advisor_.RecommendedLane(board, turn, allowed);
  // A negative lane returns before Unit is called, so a board without a choice uses up no draw.
  if (best < 0 || draws_.Unit() < kCasualBestLaneChance) return best;
  const std::vector<int> plausible = PlausibleLanes(advisor_.Evaluate(board), best, allowed);
  if (plausible.empty()) return best;
  return plausible[static_cast<std::size_t>(draws_.Below(static_cast<int>(plausible.size())))];
}

int LaneChooser::RandomLane(const BoardSnapshot& board, const std::vector<int>& allowed) {
  // Below needs a lane to pick from, so a board without width or current cell ends here.
  if (board.width <= 0 || !board.hasCurrentCell) return -1;
  if (!allowed.empty()) return allowed[static_cast<std::size_t>(draws_.Below(static_cast<int>(allowed.size())))];
  return draws_.Below(board.width);
}

}  // namespace tenstack::app
