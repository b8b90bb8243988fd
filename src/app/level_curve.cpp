/*
 * Computes a level's target from its number alone, with no state kept between calls. CurveBand
 * sends the number to the teaching or the block formula; both fill the ranges directly and leave
 * the win-rate bands to SetBand.
 */
#include "app/level_curve.hpp"

#include <algorithm>
#include <cmath>

namespace tenstack::app {

namespace {
// The block from which on the boards, colours and goals stop growing.
constexpr int kFullGrowthBlock = 25;
constexpr double kEasiestAim = 0.95;
constexpr double kHardestAim = 0.55;
constexpr double kTeachingAim = 0.96;
constexpr double kTeachingLeast = 0.90;

// Interpolates from `from` to `to` and rounds halves up: at growth 0.5, 4 to 7 gives 4 +
// lround(1.5) = 6.
int Grown(double growth, int from, int to) { return from + static_cast<int>(std::lround(growth * (to - from))); }

// An aim of 0.55 with least 0.43 gives the band 0.43 to 0.67, kept at 0.47 to 0.63. A band capped
// at 1.0 has no upper margin, otherwise a candidate won in every game would be turned away.
void SetBand(LevelTarget& target, double aim, double least) {
  target.aimedWinRate = aim;
  target.casualLeast = std::max(least, kLeastCasualWinRate);
  target.casualMost = std::min(1.0, aim + kBandHalfWidth);
  target.keepLeast = target.casualLeast + kKeepMargin;
  target.keepMost = target.casualMost < 1.0 ? target.casualMost - kKeepMargin : 1.0;
}

LevelTarget TeachingTarget(int levelNumber) {
  LevelTarget target;
  target.levelNumber = levelNumber;
  target.teaching = true;
  target.placeInBlock = levelNumber - 1;
  SetBand(target, kTeachingAim, kTeachingLeast);
  const bool firstHalf = levelNumber <= kTeachingLevels / 2;
  target.lanes = {3, 5};
  target.depth = firstHalf ? IntRange{3, 4} : IntRange{4, 5};
  target.colours = {2, 3};
  target.goals = {1, 2};
  target.moves = firstHalf ? IntRange{15, 20} : IntRange{18, 25};
  target.mostStacksPerCell = 2;
  return target;
}

LevelTarget BlockTarget(int levelNumber) {
  LevelTarget target;
  target.levelNumber = levelNumber;
  // Counted from 0, so level 20 gives 9, which is block 1, place 9, and level 21 starts block 2 at
  // place 0.
  const int sinceTeaching = levelNumber - kTeachingLevels - 1;
  target.block = sinceTeaching / kBlockLength + 1;
  target.placeInBlock = sinceTeaching % kBlockLength;
  // Dividing by one less than the block length makes the last place reach exactly 1, and so the
  // hardest aim.
  const double fall = static_cast<double>(target.placeInBlock) / (kBlockLength - 1);
  const double aim = kEasiestAim - fall * (kEasiestAim - kHardestAim);
  SetBand(target, aim, aim - kBandHalfWidth);
  // Block 1 has growth 0 and block 25, from level 251, has growth 1; the cap holds later blocks
  // there.
  const double growth = std::min(1.0, static_cast<double>(target.block - 1) / (kFullGrowthBlock - 1));
  target.lanes = {Grown(growth, 3, 5), Grown(growth, 4, 7)};
  target.depth = {Grown(growth, 4, 6), Grown(growth, 5, 8)};
  target.colours = {Grown(growth, 2, 5), Grown(growth, 3, 6)};
  target.goals = {Grown(growth, 1, 2), Grown(growth, 2, 4)};
  target.moves = {Grown(growth, 15, 25), Grown(growth, 25, 40)};
  target.mostStacksPerCell = 3;
  return target;
}
}  // namespace

LevelTarget CurveBand(int levelNumber) {
  levelNumber = std::max(levelNumber, 1);
  return levelNumber <= kTeachingLevels ? TeachingTarget(levelNumber) : BlockTarget(levelNumber);
}

}  // namespace tenstack::app
