// CIEDE2000 against the published reference pairs, and the dichromacy simulation's fixed points.
#include "effects/colour_vision.hpp"

#include <gtest/gtest.h>

namespace tenstack::colour_vision {
namespace {

TEST(Ciede2000, MatchesThePublishedReferencePairs) {
  struct Case {
    Lab first, second;
    double expected;
  };
  // From Sharma, Wu and Dalal's test data: the blue pairs, a hue across 0 degrees, a large difference,
  // a green pair and a neutral pair.
  const Case cases[] = {
      {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
      {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
      {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0011}, 7.2195},
      {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
      {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
      {{50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Ciede2000(c.first, c.second), c.expected, 1e-4) << c.expected;
    EXPECT_NEAR(Ciede2000(c.second, c.first), c.expected, 1e-4) << "symmetric: " << c.expected;
  }
  EXPECT_EQ(Ciede2000({40.0, 10.0, -5.0}, {40.0, 10.0, -5.0}), 0.0);
}

TEST(ColourVision, GreysLookTheSameToEveryEyeAndRedAndGreenMeetForTheRedGreenBlind) {
  const engine::Color red{0.91f, 0.22f, 0.24f, 1.0f}, green{0.27f, 0.76f, 0.31f, 1.0f};
  for (Vision vision : kVisions) {
    for (float grey : {0.0f, 0.5f, 1.0f}) {
      const engine::Color seen = Simulate({grey, grey, grey, 1.0f}, vision);
      EXPECT_NEAR(seen.r, grey, 0.01f) << VisionName(vision);
      EXPECT_NEAR(seen.g, grey, 0.01f) << VisionName(vision);
      EXPECT_NEAR(seen.b, grey, 0.01f) << VisionName(vision);
    }
  }
  const double normal = Difference(red, green, Vision::Normal);
  EXPECT_LT(Difference(red, green, Vision::Protanopia), normal * 0.6);
  EXPECT_LT(Difference(red, green, Vision::Deuteranopia), normal * 0.6);
  EXPECT_GT(Difference(red, green, Vision::Tritanopia), normal * 0.6) << "a blue-yellow defect keeps red and green apart";
}

}  // namespace
}  // namespace tenstack::colour_vision
