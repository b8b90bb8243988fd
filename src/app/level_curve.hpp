#pragma once
// The difficulty curve of the shipped levels, as data: for each level number, the casual player's
// win-rate band and the ranges a level at that place draws its board, colours, goals and moves from.
//
// Levels 1 to 10 teach: small boards, two or three colours, one or two goals, and the casual player
// wins at least nine times in ten. From level 11 on the levels come in blocks of ten: the casual win
// rate aims at 95 % on a block's first level and falls evenly to 55 % on its last (the hard level);
// the next block starts easy again. Over the blocks the boards grow from 3-4 lanes of 4-5 cells to
// 5-7 lanes of 6-8 cells, the colours from 2-3 to 5-6 and the goals from 1-2 to 2-4. docs/levels.md
// explains the curve and the width of its bands.
namespace tenstack::app {

struct IntRange {
  int least = 0;
  int most = 0;
  bool Holds(int value) const { return value >= least && value <= most; }
};

struct LevelTarget {
  int levelNumber = 1;  // counted from 1, as the player sees it
  bool teaching = false;  // one of the first ten
  int block = 0;  // 0 for the teaching levels, then 1, 2, ... for each block of ten
  int placeInBlock = 0;  // 0 .. 9 within its block (or within the teaching levels)
  double aimedWinRate = 0;  // the casual player's win rate the level aims at
  double casualLeast = 0;  // the band the casual player's measured win rate must lie in
  double casualMost = 1;
  // The narrower band the generator keeps a candidate in, so that the level stays in its band when it
  // is measured again with other seeds.
  double keepLeast = 0;
  double keepMost = 1;
  IntRange lanes;
  IntRange depth;
  IntRange colours;  // different colours on the board, goals' and clutter's together
  IntRange goals;
  IntRange moves;
  // The most stacks a board cell's table may ask for.
  int mostStacksPerCell = 3;

  bool CasualRateFits(double winRate) const { return winRate >= casualLeast && winRate <= casualMost; }
  bool CasualRateKept(double winRate) const { return winRate >= keepLeast && winRate <= keepMost; }
};

// The games each player plays of a candidate level.
inline constexpr int kGamesPerPlayer = 64;
// Half the band's width: with 64 games a level whose true casual win rate is the aimed one measures
// inside the band at least 95 times in 100 (binomial, worst case p = 0.5: 12 points = 1.9 sigma).
inline constexpr double kBandHalfWidth = 0.12;
// No level is harder than this for the casual player.
inline constexpr double kLeastCasualWinRate = 0.35;
// The bot wins every level at least this often, so that each is fair to a player who plays well.
inline constexpr double kLeastBotWinRate = 0.90;
// No throw may keep input closed longer than this, in game seconds.
inline constexpr double kMostInputClosedSeconds = 6.0;
// The margins of the generator: a candidate is kept only 4 points inside its band, with the bot winning
// 95 % and no throw over 5.5 s, so that a shipped level measured again with other seeds still keeps
// the promises above. (Without them, 82 of the first 300 levels generated missed one of the promises
// when measured again with other seeds: long throws of 6 to 8 s, the bot at 83 to 89 %.)
inline constexpr double kKeepMargin = 0.04;
inline constexpr double kKeepLeastBotWinRate = 0.95;
inline constexpr double kKeepMostInputClosedSeconds = 5.5;
inline constexpr int kTeachingLevels = 10;
inline constexpr int kBlockLength = 10;

// The target of the level numbered `levelNumber` (1 or more; past the last block the curve keeps the
// last block's ranges).
LevelTarget CurveBand(int levelNumber);

}  // namespace tenstack::app
