#pragma once
// Whether a candidate level is kept: the casual player's win rate in its band, the bot winning often
// enough, and no throw keeping input closed too long. Otherwise which way it missed, so that the search
// knows where to go.
#include <optional>
#include <string>

#include "app/level_curve.hpp"
#include "core/level.hpp"

namespace tenstack::app::levelgen {

// What the two players' games of a candidate measured.
struct CandidateFigures {
  double casualWinRate = 0;
  double botWinRate = 0;
  // The longest any throw of either player's games kept input closed, in game seconds.
  double longestInputClosedSeconds = 0;
  // The star thresholds the casual player's wins give (none with too few wins); a kept level carries them.
  std::optional<StarThresholds> stars;
};

enum class Verdict {
  Kept,
  TooEasy,      // the casual player wins more often than the band allows
  TooHard,      // the casual player wins less often than the band allows
  BotLoses,     // the bot wins less often than every level asks
  TurnTooLong,  // a throw kept input closed too long
  ChainsLikely,  // refused unplayed: the board makes long chains likely for its colours
};

const char* VerdictName(Verdict verdict);

// The turn length first (a level that stalls the player is no level whatever its rates), then the bot,
// then the casual player's band, each with the generator's margin (level_curve.hpp).
Verdict JudgeCandidate(const LevelTarget& target, const CandidateFigures& figures);

// Refuses a board before it is played when long chains are likely on it.
bool WorthPlaying(const Level& level);

}  // namespace tenstack::app::levelgen
