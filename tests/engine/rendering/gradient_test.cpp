/*
 * Evaluates gradients at single times and compares the result with colours worked out by hand.
 * Colour keys and alpha keys are separate lists, each pairing a value with a time, and they are
 * blended independently of each other. The table covers blending, clamping outside the keys,
 * unsorted keys, the fixed mode and a gradient with no keys.
 */
#include "engine/rendering/gradient.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace engine {
namespace {

constexpr Color kRed{1, 0, 0, 1};
constexpr Color kBlue{0, 0, 1, 1};
constexpr Color kWhite{1, 1, 1, 1};

struct GradientCase {
  std::string name;
  Gradient gradient;
  float t;
  Color expected;
};

// Names the case in failure messages instead of dumping its bytes.
void PrintTo(const GradientCase& c, std::ostream* os) { *os << c.name; }

class GradientEvaluateTest : public ::testing::TestWithParam<GradientCase> {};

TEST_P(GradientEvaluateTest, GivesTheBlendedColourAndAlpha) {
  Color c = GetParam().gradient.Evaluate(GetParam().t);
  Color e = GetParam().expected;
  // Blended channels carry float rounding, so they are compared with a tolerance.
  EXPECT_NEAR(c.r, e.r, 1e-5f);
  EXPECT_NEAR(c.g, e.g, 1e-5f);
  EXPECT_NEAR(c.b, e.b, 1e-5f);
  EXPECT_NEAR(c.a, e.a, 1e-5f);
}

const Gradient kRedToBlueFading({{kRed, 0}, {kBlue, 1}}, {{1, 0}, {0, 1}});
// Keys given out of order, and alpha keys at other times than the colour keys.
const Gradient kThreeKeys({{kBlue, 1}, {kRed, 0.5f}, {kWhite, 0}}, {{0.2f, 0.25f}, {1, 0.75f}});
// Fixed mode does not blend: between two keys it gives the later one, so 0.45 is already blue,
// while 0.3 is still red.
const Gradient kFixed({{kRed, 0.3f}, {kBlue, 0.6f}}, {{1, 0}}, GradientMode::Fixed);

// For the unsorted keys, time 0.25 is halfway from white at 0 to red at 0.5, which gives green and
// blue 0.5, and alpha is exactly on its first key, 0.2. Time 0.1 is a fifth of the way, which
// gives 0.8.
INSTANTIATE_TEST_SUITE_P(
    Gradients, GradientEvaluateTest,
    ::testing::Values(GradientCase{"Start", kRedToBlueFading, 0, {1, 0, 0, 1}},
                      GradientCase{"Middle", kRedToBlueFading, 0.5f, {0.5f, 0, 0.5f, 0.5f}},
                      GradientCase{"End", kRedToBlueFading, 1, {0, 0, 1, 0}},
                      GradientCase{"ClampedBelow", kRedToBlueFading, -2, {1, 0, 0, 1}},
                      GradientCase{"ClampedAbove", kRedToBlueFading, 7, {0, 0, 1, 0}},
                      GradientCase{"UnsortedKeysFirstSpan", kThreeKeys, 0.25f, {1, 0.5f, 0.5f, 0.2f}},
                      GradientCase{"UnsortedKeysSecondSpan", kThreeKeys, 0.75f, {0.5f, 0, 0.5f, 1}},
                      GradientCase{"AlphaHeldBeforeItsFirstKey", kThreeKeys, 0.1f, {1, 0.8f, 0.8f, 0.2f}},
                      GradientCase{"FixedHoldsTheNextKey", kFixed, 0.45f, {0, 0, 1, 1}},
                      GradientCase{"FixedOnAKey", kFixed, 0.3f, {1, 0, 0, 1}},
                      GradientCase{"FixedAfterTheLastKey", kFixed, 0.9f, {0, 0, 1, 1}},
                      GradientCase{"NoKeysIsOpaqueWhite", Gradient(), 0.4f, {1, 1, 1, 1}},
                      GradientCase{"Constant", Gradient::Constant({0.2f, 0.4f, 0.6f, 0.8f}), 0.9f, {0.2f, 0.4f, 0.6f, 0.8f}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
