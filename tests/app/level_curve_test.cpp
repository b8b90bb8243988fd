// The difficulty curve: the bands and ranges each level number asks for.
#include "app/level_curve.hpp"

#include <gtest/gtest.h>

namespace tenstack::app {
namespace {

TEST(LevelCurveTest, TeachingLevelsAreSmallAndWonNineTimesInTen) {
  for (int number = 1; number <= kTeachingLevels; ++number) {
    SCOPED_TRACE(number);
    // Level numbers count from 1, and the band follows from the number alone, so no seed or loaded
    // level is needed here.
    const LevelTarget target = CurveBand(number);
    EXPECT_TRUE(target.teaching);
    EXPECT_GE(target.casualLeast, 0.90);
    EXPECT_LE(target.lanes.most, 5);
    EXPECT_LE(target.depth.most, 5);
    EXPECT_EQ(target.colours.least, 2);
    // The ceiling is exact while the lane, depth and goal ceilings are upper limits, so a change
    // of palette in the teaching levels has to be made here too.
    EXPECT_EQ(target.colours.most, 3);
    EXPECT_LE(target.goals.most, 2);
  }
}

struct PlaceCase {
  int levelNumber;
  int block;
  int place;
  double aim;
};

class LevelCurvePlaceTest : public ::testing::TestWithParam<PlaceCase> {};

// A block's first level aims at 95 %, its last at 55 %, and the next block starts easy again.
TEST_P(LevelCurvePlaceTest, AimFallsThroughEachBlock) {
  const PlaceCase& c = GetParam();
  const LevelTarget target = CurveBand(c.levelNumber);
  EXPECT_FALSE(target.teaching);
  EXPECT_EQ(target.block, c.block);
  EXPECT_EQ(target.placeInBlock, c.place);
  EXPECT_NEAR(target.aimedWinRate, c.aim, 1e-9);
  EXPECT_NEAR(target.casualLeast, c.aim - kBandHalfWidth, 1e-9);
  // The band is cut off at 1.0 because a win rate cannot pass it: with a half width of 0.12, an
  // aim of 0.95 would otherwise end at 1.07.
  EXPECT_NEAR(target.casualMost, std::min(1.0, c.aim + kBandHalfWidth), 1e-9);
  EXPECT_TRUE(target.CasualRateFits(c.aim));
  EXPECT_FALSE(target.CasualRateFits(c.aim - kBandHalfWidth - 0.01));
  // The generator keeps its candidates inside the band, by its margin.
  EXPECT_TRUE(target.CasualRateKept(c.aim));
  EXPECT_NEAR(target.keepLeast, target.casualLeast + kKeepMargin, 1e-9);
  // A band cut off at 1.0 gets no upper margin, so a level won in every game can still be kept.
  EXPECT_NEAR(target.keepMost, target.casualMost < 1.0 ? target.casualMost - kKeepMargin : 1.0, 1e-9);
}

// Blocks hold ten levels and start at level 11. Level 15 is four places in, so its aim is 0.95 -
// 0.4 * 4 / 9, about 0.772; level 300 is 289 past the start, which gives block 29, place 9.
INSTANTIATE_TEST_SUITE_P(Table, LevelCurvePlaceTest,
                         ::testing::Values(PlaceCase{11, 1, 0, 0.95}, PlaceCase{15, 1, 4, 0.95 - 0.4 * 4 / 9},
                                           PlaceCase{20, 1, 9, 0.55}, PlaceCase{21, 2, 0, 0.95},
                                           PlaceCase{300, 29, 9, 0.55}, PlaceCase{301, 30, 0, 0.95}));

TEST(LevelCurveTest, NoLevelAimsBelowTheFrustrationLineAndBoardsGrowOverTheBlocks) {
  // Level 11 is the starting point for the comparisons below and is first compared with itself;
  // teaching levels never become the previous one.
  LevelTarget previous = CurveBand(11);
  for (int number = 1; number <= 400; ++number) {
    SCOPED_TRACE(number);
    const LevelTarget target = CurveBand(number);
    EXPECT_GE(target.casualLeast, kLeastCasualWinRate);
    EXPECT_LE(target.casualMost, 1.0);
    EXPECT_LT(target.casualLeast, target.casualMost);
    for (const IntRange range : {target.lanes, target.depth, target.colours, target.goals, target.moves})
      EXPECT_LE(range.least, range.most);
    EXPECT_GE(target.lanes.least, 3);
    EXPECT_LE(target.lanes.most, 7);
    EXPECT_LE(target.depth.most, 8);
    EXPECT_LE(target.colours.most, 6);
    EXPECT_LE(target.goals.most, 4);
    // Equal values pass, since a bound may stay put for many levels. Only the ceilings and the
    // fewest colours are held to this rule; the other lower bounds may move either way.
    if (number > kTeachingLevels) {
      EXPECT_GE(target.lanes.most, previous.lanes.most);
      EXPECT_GE(target.depth.most, previous.depth.most);
      EXPECT_GE(target.colours.least, previous.colours.least);
      EXPECT_GE(target.goals.most, previous.goals.most);
      previous = target;
    }
  }
  // The last blocks reach the biggest boards, six colours and four goals.
  const LevelTarget late = CurveBand(300);
  EXPECT_EQ(late.lanes.most, 7);
  EXPECT_EQ(late.depth.most, 8);
  EXPECT_EQ(late.colours.most, 6);
  EXPECT_EQ(late.goals.most, 4);
}

}  // namespace
}  // namespace tenstack::app
