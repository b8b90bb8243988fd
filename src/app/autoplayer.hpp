#pragma once
// The bot: plays level after level through the same touch input as a player, choosing each lane with
// the throw advisor (or as the casual player or random throws would), going on to the next level after a
// win and restarting after a loss. Prints one JSON line per finished level.
#include <cstdint>
#include <ostream>

#include "app/command_player.hpp"
#include "app/game_session.hpp"
#include "app/lane_chooser.hpp"
#include "app/player_kind.hpp"

namespace tenstack::app {

struct LevelResult {
  int levelIndex = 0;
  int levelNumber = 0;
  bool won = false;
  int movesLeft = 0;
  // Frames from the scene's load to the finish event.
  std::int64_t frames = 0;
  int throws = 0;
};

class Autoplayer {
 public:
  // Throws in a row that the game may refuse (no move spent, nothing thrown) before the run counts as stuck.
  static constexpr int kMostRefusedThrows = 3;

  Autoplayer(GameSession& session, std::uint64_t seed, PlayerKind kind = PlayerKind::Bot)
      : session_(session), player_(session), chooser_(kind, seed) {}

  // Plays until `levels` levels have finished, writing a line per level to out.
  RunStatus Play(int levels, std::ostream& out);
  // Plays the level in the session to its finish event.
  RunStatus PlayLevel(LevelResult& result);

 private:
  RunStatus ThrowOnce(int& refusedInARow);

  GameSession& session_;
  CommandPlayer player_;
  LaneChooser chooser_;
  std::uint64_t turn_ = 0;
};

std::string ToJsonLine(const LevelResult& result);

}  // namespace tenstack::app
