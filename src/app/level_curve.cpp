#include "app/level_curve.hpp"

#include <algorithm>

namespace tenstack::app {

namespace {
constexpr double kTeachingLeast = 0.90;
constexpr double kBlockEasiest = 0.95;
constexpr double kBlockHardest = 0.55;
}  // namespace

LevelTarget CurveBand(int levelNumber) {
  LevelTarget target;
  target.levelNumber = std::max(levelNumber, 1);
  if (target.levelNumber <= kTeachingLevels) {
    target.aimedWinRate = kBlockEasiest;
    target.casualLeast = kTeachingLeast;
    target.casualMost = 1.0;
    return target;
  }
  const int place = (target.levelNumber - kTeachingLevels - 1) % kBlockLength;
  target.aimedWinRate = kBlockEasiest - (kBlockEasiest - kBlockHardest) * place / (kBlockLength - 1);
  target.casualLeast = std::max(target.aimedWinRate - kBandHalfWidth, kLeastCasualWinRate);
  target.casualMost = std::min(target.aimedWinRate + kBandHalfWidth, 1.0);
  return target;
}

}  // namespace tenstack::app
