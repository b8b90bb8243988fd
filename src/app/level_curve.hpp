#pragma once
// The difficulty curve: for each level number, the casual player's win-rate band. Levels 1 to 10 teach
// (the casual player wins at least nine times in ten); from level 11 on the levels come in blocks of
// ten whose aimed casual win rate falls from 95 % on a block's first level to 55 % on its last (the hard
// level), the next block starting easy again; no band reaches below 35 %.
namespace tenstack::app {

struct LevelTarget {
  int levelNumber = 1;  // counted from 1, as the player sees it
  double aimedWinRate = 0;  // the casual player's win rate the level aims at
  double casualLeast = 0;  // the band the casual player's measured win rate must lie in
  double casualMost = 1;

  bool CasualRateFits(double winRate) const { return winRate >= casualLeast && winRate <= casualMost; }
};

// Half the band's width around the aimed rate.
inline constexpr double kBandHalfWidth = 0.12;
// No level is harder than this for the casual player.
inline constexpr double kLeastCasualWinRate = 0.35;
// The bot wins every level at least this often, so that each is fair to a player who plays well.
inline constexpr double kLeastBotWinRate = 0.90;
// No throw may keep input closed longer than this, in game seconds.
inline constexpr double kMostInputClosedSeconds = 6.0;
inline constexpr int kTeachingLevels = 10;
inline constexpr int kBlockLength = 10;

// The target of the level numbered `levelNumber` (1 or more).
LevelTarget CurveBand(int levelNumber);

}  // namespace tenstack::app
