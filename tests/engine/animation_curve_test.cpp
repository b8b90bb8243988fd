/*
 * Evaluates curves built from explicit keys and from the Linear and EaseInOut helpers, checking
 * values at the keys, between them and outside their range.
 */
#include "engine/animation_curve.hpp"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(AnimationCurveTest, PassesThroughItsKeysAndHoldsTheEndsOutsideThem) {
  // The key at 0.7 is passed first on purpose: the curve has to sort its keys by time itself.
  const AnimationCurve curve({{0.7f, 1.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  ASSERT_EQ(curve.keys().size(), 3u);
  EXPECT_EQ(curve.keys().front().time, 0.0f) << "kept in time order";
  struct Case {
    float time, value;
  };
  for (Case c : {Case{-1.0f, 0.0f}, Case{0.0f, 0.0f}, Case{0.7f, 1.1f}, Case{1.0f, 1.0f}, Case{3.0f, 1.0f}})
    EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << c.time;
  // Flat at its top: nothing between 0.6 and 0.8 rises above the key at 0.7.
  for (float t = 0.6f; t <= 0.8f; t += 0.01f) EXPECT_LE(curve.Evaluate(t), 1.1f + 1e-5f) << t;
  EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
}

TEST(AnimationCurveTest, TangentsShapeTheSegments) {
  const AnimationCurve line = AnimationCurve::Linear(0.0f, 2.0f, 2.0f, 6.0f);
  // The slope is (6 - 2) / (2 - 0) = 2, so at 0.5 the line stands at 3.
  for (float t : {0.25f, 0.5f, 1.0f, 1.5f}) EXPECT_NEAR(line.Evaluate(t), 2.0f + 2.0f * t, 1e-5f) << t;
  const AnimationCurve ease = AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-6f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f) << "a slow start";
  EXPECT_GT(ease.Evaluate(0.9f), 0.9f) << "a slow stop";
}

}  // namespace
}  // namespace engine
