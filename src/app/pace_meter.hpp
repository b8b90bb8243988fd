#pragma once
// How long the bot's (or another player's) play of one level takes in game time: the frames of the level, the frames each
// throw kept input closed, and the frames from the last goal being met to the finish panel. It also keeps
// what the player saw each time input opened (the board, the goals, the moves), so that two runs can be
// compared turn by turn.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/game_session.hpp"
#include "app/player_kind.hpp"
#include "scenes/scenes.hpp"

namespace tenstack::app {

struct LevelPace {
  int level = 0;
  std::uint64_t seed = 0;
  bool finished = false;
  bool won = false;
  int throws = 0;
  int movesLeft = 0;
  // From the scene's load to the finish event.
  std::int64_t frames = 0;
  // Per throw: from the accepted release to the next current cell.
  std::vector<std::int64_t> closedFrames;
  // Turns that a touch put to the fastest scale.
  int fastForwardedTurns = 0;
  // From the frame every goal had all its groups sent to the frame a finish panel showed (wins only).
  std::optional<std::int64_t> goalsDoneToPanelFrames;
  // The board, the current cell, the groups still to send to each goal and the moves each time input
  // opened; at the end, once the finish panel has shown, the same with the goal tiles' shown counts. (While
  // a turn plays the tiles' counts trail behind: a group is shown when its trail arrives.)
  std::vector<std::string> turnStates;

  std::int64_t LongestClosedFrames() const;
};

struct PaceSettings {
  // False plays every turn at the time scale of 1, untouched.
  bool turnTimeScale = true;
  // A tap on the board this many frames into every turn (0: none), which plays the rest of it at the
  // fastest scale.
  int tapIntoTurns = 0;
  PlayerKind player = PlayerKind::Bot;
  // False leaves turnStates empty (a measure that only wants the times).
  bool keepTurnStates = true;
};

// The player plays `level` with `seed` (the onboarding done, the store in memory) to its finish panel.
LevelPace MeasureLevel(const scenes::GameContent& content, int level, std::uint64_t seed,
                       const PaceSettings& settings = {});

// The board as `turnStates` holds it, one line.
std::string DescribeTurnState(bool withShownCounts);

}  // namespace tenstack::app
