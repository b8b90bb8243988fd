#pragma once
// Chooses the lane of each throw as one kind of player would: the bot takes the throw advisor's best
// lane, the casual player the best lane or a plausible one, random throws any open lane. Only the
// player's own draws decide between lanes (never the game's random source).
#include <cstdint>
#include <vector>

#include "app/player_draws.hpp"
#include "app/player_kind.hpp"
#include "play/board_snapshot.hpp"
#include "play/throw_advisor.hpp"

namespace tenstack::app {

class LaneChooser {
 public:
  // The seed breaks the advisor's ties and seeds the player's draws.
  LaneChooser(PlayerKind kind, std::uint64_t seed);

  // The lane for board's current cell among allowed (every lane when empty); -1 when there is none.
  int Choose(const BoardSnapshot& board, std::uint64_t turn, const std::vector<int>& allowed);
  PlayerKind kind() const { return kind_; }

 private:
  int CasualLane(const BoardSnapshot& board, std::uint64_t turn, const std::vector<int>& allowed);
  int RandomLane(const BoardSnapshot& board, const std::vector<int>& allowed);

  PlayerKind kind_;
  ThrowAdvisor advisor_;
  PlayerDraws draws_;
};

}  // namespace tenstack::app
