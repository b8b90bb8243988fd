/*
 * Checks the static Random generator against fixed sequences, range bounds and rough statistics.
 * The generator is one shared state, so the fixture seeds it before each test and the statistical
 * checks see the same draws on every run. Tests that compare exact values seed it again
 * themselves. Ranges include both ends, and the bounds may be given in either order.
 */
#include "engine/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <ostream>
#include <set>
#include <vector>

namespace engine {
namespace {

// Enough draws for the range tests to hit each value of a small range and come near both ends of a
// float range.
constexpr int kDraws = 2000;

class RandomTest : public ::testing::Test {
 protected:
  void SetUp() override { Random::InitState(1234); }
};

// Seed 42 on stream 54 is the reference PCG32 demonstration; these are its published first
// outputs, so a change to the generator cannot slip through as a "new golden".
TEST_F(RandomTest, RawDrawsMatchTheReferenceGenerator) {
  Random::InitState(42);
  const std::vector<std::uint32_t> expected = {0xa15c02b7, 0x7b47f409, 0xba1d3330,
                                               0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (std::uint32_t value : expected) EXPECT_EQ(Random::NextUInt(), value);
}

// For a range of 10 the rejection threshold is 6, which none of these raw draws falls under, so
// each result is the last decimal digit of the reference draw above.
TEST_F(RandomTest, IntegerRangeGoldenSequence) {
  Random::InitState(42);
  std::vector<int> drawn;
  // The first raw draw, 0xa15c02b7, is 2707161783 in decimal, so the first result is 3.
  for (int i = 0; i < 6; ++i) drawn.push_back(Random::Range(0, 9));
  EXPECT_EQ(drawn, (std::vector<int>{3, 7, 4, 5, 5, 6}));
}

TEST_F(RandomTest, SameSeedGivesTheSameSequence) {
  // Seeds again on each call and mixes the three kinds of draw, so a difference in how many raw
  // values one of them uses would shift all that follows.
  auto draw = [](std::uint64_t seed) {
    Random::InitState(seed);
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
      values.push_back(static_cast<float>(Random::Range(-100, 100)));
      values.push_back(Random::Range(-1.5f, 3.0f));
      values.push_back(Random::Value());
    }
    return values;
  };
  EXPECT_EQ(draw(7), draw(7));
  EXPECT_NE(draw(7), draw(8));
}

// A state taken mid-sequence and set back later, after other draws and another seed, goes on as the
// sequence would have.
TEST_F(RandomTest, ASavedStateGoesOnAsTheSequenceWould) {
  Random::InitState(42);
  // Uses up the first three reference values, so the saved state stands just before 0x83d2f293.
  for (int i = 0; i < 3; ++i) Random::NextUInt();
  const Random::State saved = Random::GetState();
  const std::vector<std::uint32_t> rest = {0x83d2f293, 0xbfa4784b, 0xcbed606e};
  Random::InitState(99);
  Random::NextUInt();
  // Shows that the state really moved away, since otherwise setting it back would prove nothing.
  EXPECT_NE(Random::GetState(), saved);
  Random::SetState(saved);
  for (std::uint32_t value : rest) EXPECT_EQ(Random::NextUInt(), value);
}

// The arguments as passed, followed by the inclusive bounds expected of the draws, which differ
// when the arguments are reversed.
struct IntRangeCase {
  int a;
  int b;
  int lowest;
  int highest;
  friend void PrintTo(const IntRangeCase& c, std::ostream* os) {
    *os << "Range(" << c.a << ", " << c.b << ")";
  }
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from RandomTest.
class RandomIntRangeTest : public RandomTest, public ::testing::WithParamInterface<IntRangeCase> {};

TEST_P(RandomIntRangeTest, DrawsStayInsideAndHitEveryValue) {
  const IntRangeCase c = GetParam();
  std::set<int> seen;
  for (int i = 0; i < kDraws; ++i) {
    const int v = Random::Range(c.a, c.b);
    ASSERT_GE(v, c.lowest);
    ASSERT_LE(v, c.highest);
    seen.insert(v);
  }
  // Both ends count, so -3 to 3 must give 3 - (-3) + 1 = 7 different values.
  EXPECT_EQ(static_cast<int>(seen.size()), c.highest - c.lowest + 1);
}

// Covers reversed bounds, a single value and ranges touching the limits of int, where computing
// one past the upper bound as an int would overflow.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomIntRangeTest,
                         ::testing::Values(IntRangeCase{0, 1, 0, 1}, IntRangeCase{-3, 3, -3, 3},
                                           IntRangeCase{5, 1, 1, 5}, IntRangeCase{7, 7, 7, 7},
                                           IntRangeCase{INT_MAX, INT_MAX, INT_MAX, INT_MAX},
                                           IntRangeCase{INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX},
                                           IntRangeCase{INT_MIN, INT_MIN + 2, INT_MIN,
                                                        INT_MIN + 2}));

// This range has 2^32 values, a count that wraps to 0 in 32 bits, so it cannot be handled as an
// ordinary range size.
TEST_F(RandomTest, FullIntRangeReachesBothSigns) {
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 100; ++i) {
    const int v = Random::Range(INT_MIN, INT_MAX);
    negative = negative || v < 0;
    positive = positive || v > 0;
  }
  EXPECT_TRUE(negative);
  EXPECT_TRUE(positive);
}

// With a range of 3 * 2^30 a plain modulo would give the lowest 2^30 values half of all draws
// instead of a third.
TEST_F(RandomTest, IntegerRangeIsUnbiasedForAWideRange) {
  // Worked out in 64 bits, because 3 * 2^30 does not fit in an int. The range runs from INT_MIN to
  // 1073741823, and its lowest third ends just below -1073741824.
  constexpr std::int64_t kQuarter = std::int64_t{1} << 30;
  constexpr int kWide = static_cast<int>(std::int64_t{INT_MIN} + 3 * kQuarter - 1);
  constexpr std::int64_t kLowThird = std::int64_t{INT_MIN} + kQuarter;
  int low = 0;
  for (int i = 0; i < kDraws * 3; ++i) {
    if (Random::Range(INT_MIN, kWide) < kLowThird) ++low;
  }
  const double share = static_cast<double>(low) / (kDraws * 3);
  // The tolerance is wide enough for chance over 6000 draws, yet far smaller than the gap of about
  // 0.17 to the share of one half that a plain modulo would give.
  EXPECT_NEAR(share, 1.0 / 3.0, 0.04);
}

struct FloatRangeCase {
  float a;
  float b;
  float lowest;
  float highest;
  friend void PrintTo(const FloatRangeCase& c, std::ostream* os) {
    *os << "Range(" << c.a << "f, " << c.b << "f)";
  }
};

class RandomFloatRangeTest : public RandomTest,
                             public ::testing::WithParamInterface<FloatRangeCase> {};

TEST_P(RandomFloatRangeTest, DrawsStayInsideAndSpreadAcrossTheRange) {
  const FloatRangeCase c = GetParam();
  // Each starts at the opposite end, so the draws have to pull it across the range.
  float smallest = c.highest;
  float largest = c.lowest;
  for (int i = 0; i < kDraws; ++i) {
    const float v = Random::Range(c.a, c.b);
    ASSERT_GE(v, c.lowest);
    ASSERT_LE(v, c.highest);
    smallest = std::min(smallest, v);
    largest = std::max(largest, v);
  }
  // For -2.5 to 0.5 a tenth is 0.3, so some draw must fall below -2.2 and some other above 0.2.
  const float tenth = (c.highest - c.lowest) / 10;
  EXPECT_LT(smallest, c.lowest + tenth);
  EXPECT_GT(largest, c.highest - tenth);
}

// In the last case the bounds differ so much in size that 1e7f - 0.1f rounds back to 1e7f. Scaling
// and adding must still not leave the range.
INSTANTIATE_TEST_SUITE_P(Ranges, RandomFloatRangeTest,
                         ::testing::Values(FloatRangeCase{0.0f, 1.0f, 0.0f, 1.0f},
                                           FloatRangeCase{-2.5f, 0.5f, -2.5f, 0.5f},
                                           FloatRangeCase{4.0f, -4.0f, -4.0f, 4.0f},
                                           FloatRangeCase{0.1f, 1e7f, 0.1f, 1e7f}));

TEST_F(RandomTest, DegenerateFloatRangeGivesItsOneValue) {
  // Compared exactly, so equal bounds must come back without any rounding.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Random::Range(2.25f, 2.25f), 2.25f);
}

TEST_F(RandomTest, ValueStaysWithinZeroAndOne) {
  // A double keeps rounding from building up over the 2000 additions.
  double sum = 0;
  for (int i = 0; i < kDraws; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += v;
  }
  // The mean of 2000 even draws strays by about 0.0065 as a standard deviation, so 0.03 leaves
  // more than four of them.
  EXPECT_NEAR(sum / kDraws, 0.5, 0.03);
}

}  // namespace
}  // namespace engine
