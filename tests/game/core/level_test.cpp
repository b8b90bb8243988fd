/*
 * Checks how a level fills a cell with stacks, how high a stack table can go, and how many stars a
 * win earns. The draw takes its random source as a function, so most tests hand it a fixed answer
 * and expect an exact count. One test uses a seeded generator to check the spread, and another
 * records the calls to check the range asked for.
 */
#include "core/level.hpp"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace tenstack {
namespace {

// The maximum count comes from the length of the list, so the two can't disagree: `{30, 30}` gives
// a maximum of 2.
StageDefinition Table(std::vector<std::int32_t> possibilities) {
  return StageDefinition{static_cast<std::int32_t>(possibilities.size()), possibilities};
}

// A draw that always lands on `value`.
std::function<int(int, int)> Always(int value) {
  // The range asked for is ignored, and `value` is captured by copy because the returned function
  // outlives this call.
  return [value](int, int) { return value; };
}

struct DrawCase {
  std::vector<std::int32_t> possibilities;
  int drawn;
  int stacks;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// `DrawCase`.
void PrintTo(const DrawCase& draw, std::ostream* out) {
  *out << ::testing::PrintToString(draw.possibilities) << " drawn " << draw.drawn;
}

class DrawStackCountTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawStackCountTest, WalksTheTableToTheDrawnPercent) {
  const DrawCase& draw = GetParam();
  // Five moves is the lowest count at which the table is used; with four, each case would give one
  // stack.
  EXPECT_EQ(DrawStackCount(Table(draw.possibilities), 5, Always(draw.drawn)), draw.stacks);
}

// A draw belongs to the first entry whose running sum reaches it. With `{20, 0, 80}` the sums are
// 20, 20 and 100, so 21 passes the first two and gives 3.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, DrawStackCountTest,
    ::testing::Values(DrawCase{{100}, 1, 1}, DrawCase{{100}, 100, 1}, DrawCase{{50, 50}, 50, 1},
                      DrawCase{{50, 50}, 51, 2}, DrawCase{{30, 30}, 30, 1},
                      DrawCase{{30, 30}, 31, 2}, DrawCase{{30, 30}, 60, 2},
                      // A table short of 100 leaves the cell empty above its sum.
                      DrawCase{{30, 30}, 61, 0}, DrawCase{{30, 30}, 100, 0},
                      // A zero entry is walked past, never stopped at.
                      DrawCase{{0, 100}, 1, 2}, DrawCase{{20, 0, 80}, 21, 3}, DrawCase{{}, 1, 0}));

TEST(DrawStackCountTest, SingleEntryOfHundredAlwaysGivesOneStack) {
  for (int drawn = 1; drawn <= 100; ++drawn)
    EXPECT_EQ(DrawStackCount(Table({100}), 20, Always(drawn)), 1) << "drawn " << drawn;
}

TEST(DrawStackCountTest, HalfAndHalfGivesOneOrTwoStacksEquallyOften) {
  std::mt19937 random(7);
  // Captured by reference so that each draw moves the one generator on, even if the function is
  // copied.
  const auto rangeInclusive = [&random](int a, int b) {
    return std::uniform_int_distribution<int>(a, b)(random);
  };
  std::map<int, int> counts;
  for (int i = 0; i < 10000; ++i) ++counts[DrawStackCount(Table({50, 50}), 10, rangeInclusive)];
  // Checked before the lookups below, since `counts[1]` would insert a missing key.
  ASSERT_EQ(counts.size(), 2u);
  // Four standard deviations (50) either side of 5000.
  EXPECT_NEAR(counts[1], 5000, 200);
  EXPECT_NEAR(counts[2], 5000, 200);
}

TEST(DrawStackCountTest, BelowFiveMovesEveryCellGetsOneStack) {
  // -5 is the move counter before the level sets it.
  for (const int moves : {-5, 0, 4})
    for (const int drawn : {1, 45, 61, 100})
      EXPECT_EQ(DrawStackCount(Table({30, 30}), moves, Always(drawn)), 1)
          << "moves " << moves << ", drawn " << drawn;
  // The same draw of 100 now lies above the table's sum of 60, so the cell stays empty.
  EXPECT_EQ(DrawStackCount(Table({30, 30}), 5, Always(100)), 0);
}

TEST(DrawStackCountTest, DrawsOnceFromOneToHundredWhateverTheMoves) {
  // One value lies below the five-move limit and one above: the draw is made even where its result
  // doesn't matter.
  for (const int moves : {0, 30}) {
    std::vector<std::pair<int, int>> calls;
    const auto recording = [&calls](int a, int b) {
      calls.emplace_back(a, b);
      return 50;
    };
    DrawStackCount(Table({50, 50}), moves, recording);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 100}})) << "moves " << moves;
  }
}

TEST(MaxStackCountTest, IsThePositionOfTheLastPositiveEntry) {
  EXPECT_EQ(MaxStackCount(Table({30, 30, 40})), 3);
  EXPECT_EQ(MaxStackCount(Table({50, 50, 0, 0})), 2);
  EXPECT_EQ(MaxStackCount(Table({0, 100})), 2);
  EXPECT_EQ(MaxStackCount(Table({0, 0})), 0);
  EXPECT_EQ(MaxStackCount(Table({})), 0);
}

struct StarCase {
  std::optional<StarThresholds> thresholds;
  int movesLeft;
  int stars;
};

// A level's own thresholds decide, each one included; without them two moves left give two stars and
// four three, as ever.
TEST(StarsForWinTest, FollowsTheLevelsThresholdsOrTheFixedRule) {
  const StarCase cases[] = {
      {std::nullopt, 0, 1}, {std::nullopt, 1, 1}, {std::nullopt, 2, 2}, {std::nullopt, 3, 2},
      {std::nullopt, 4, 3}, {std::nullopt, 15, 3},
      {StarThresholds{5, 9}, 0, 1}, {StarThresholds{5, 9}, 4, 1}, {StarThresholds{5, 9}, 5, 2},
      {StarThresholds{5, 9}, 8, 2}, {StarThresholds{5, 9}, 9, 3}, {StarThresholds{5, 9}, 19, 3},
      // Thresholds below the fixed rule's give more stars than it would.
      {StarThresholds{1, 2}, 1, 2}, {StarThresholds{1, 2}, 2, 3},
  };
  for (const StarCase& c : cases) {
    Level level;
    // Higher than every threshold and every moves-left value in the table.
    level.movesCount = 20;
    level.stars = c.thresholds;
    EXPECT_EQ(StarsForWin(level, c.movesLeft), c.stars)
        << "thresholds " << (c.thresholds ? std::to_string(c.thresholds->two) + "/" + std::to_string(c.thresholds->three) : "none")
        << ", " << c.movesLeft << " moves left";
  }
}

}  // namespace
}  // namespace tenstack
