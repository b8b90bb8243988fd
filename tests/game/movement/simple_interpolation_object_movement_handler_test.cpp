/*
 * Runs the speed, timed, circle and scale routines of the simple interpolation handler frame by
 * frame and checks where the node is and in which frame each routine ends. StartInFrame starts a
 * routine inside an engine step, so its first move is already done when the handle comes back.
 * Speed moves run at the default fixed step, while timed ones use a quarter second, passed to
 * every step.
 */
#include "movement/simple_interpolation_object_movement_handler.hpp"

#include <gtest/gtest.h>

#include "movement_fixture.hpp"

namespace tenstack {
namespace {

using engine::Vec3;
using testing_support::MovementFixture;

class SimpleInterpolationTest : public ::testing::Test {
 protected:
  MovementFixture game{MovementType::SimpleInterpolation};
  // Called directly by the tests, apart from the handler that the fixture's manager installs.
  SimpleInterpolationObjectMovementHandler handler;
};

TEST_F(SimpleInterpolationTest, OneDiskStepAtInitialSpeedTakesTwoFrames) {
  auto handle = game.StartInFrame(handler.MoveObjectSpeed(game.disk, {0, 0, 0}, {0, 0.22f, 0}, 200.0f));
  // Rate 0.22 x 200 = 44: the first step covers 44/60 of the way and lands within snapping distance.
  EXPECT_NEAR(game.disk->position().y, 0.22f * 44.0f / 60.0f, 1e-5f);
  // The rest is 0.22 - 0.161 = 0.059, already below the snapping distance of 0.1, but the snap
  // waits for the next frame, so the routine is still running.
  EXPECT_TRUE(handle.IsRunning());
  game.engine.Step();
  EXPECT_EQ(game.disk->position(), Vec3(0, 0.22f, 0));
  EXPECT_FALSE(handle.IsRunning());
}

TEST_F(SimpleInterpolationTest, SpeedMoveCoversItsShareOfTheRestEachFrame) {
  // Rate 2 x 10 = 20: a third of what is left every frame, so the node slows down as it nears the end.
  auto handle = game.StartInFrame(handler.MoveObjectSpeed(game.disk, {0, 0, 5}, {0, 0, 3}, 10.0f));
  float remaining = 2.0f;
  // StartInFrame has already run the first step.
  int steps = 1;
  while (handle.IsRunning()) {
    remaining *= 2.0f / 3.0f;
    // After step 7 the rest is 0.117 and is still compared; after step 8 it is 0.078, so only the
    // snap in step 9 remains.
    if (remaining > 0.1f) {
      EXPECT_NEAR(game.disk->position().z, 3.0f + remaining, 1e-4f) << "step " << steps;
    }
    game.engine.Step();
    ++steps;
    ASSERT_LT(steps, 50);
  }
  EXPECT_EQ(game.disk->position(), Vec3(0, 0, 3));
  // 2 x (2/3)^8 is the first rest below 0.1; the snap comes one frame after it.
  EXPECT_EQ(steps, 9);
}

TEST_F(SimpleInterpolationTest, SpeedMoveEndsAtOnceWhenAlreadyWithinSnappingDistance) {
  // Put far from both points, so that ending on the target shows the routine placed the node
  // itself.
  game.disk->SetPosition({9, 9, 9});
  auto handle = game.StartInFrame(handler.MoveObjectSpeed(game.disk, {1, 0, 0}, {1, 0.05f, 0}, 200.0f));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(game.disk->position(), Vec3(1, 0.05f, 0));
}

TEST_F(SimpleInterpolationTest, SpeedMoveWithoutPositiveSpeedPutsTheNodeOnTheEndInsteadOfHanging) {
  // The rate is distance times speed: 0 would never close the gap of 2, and -3 would give -6 and
  // move away from the end.
  for (float speed : {0.0f, -3.0f}) {
    auto handle = game.StartInFrame(handler.MoveObjectSpeed(game.disk, {0, 0, 0}, {0, 2, 0}, speed));
    EXPECT_FALSE(handle.IsRunning()) << "speed " << speed;
    EXPECT_EQ(game.disk->position(), Vec3(0, 2, 0)) << "speed " << speed;
  }
}

// Both timed interpolations: a quarter second a frame makes every elapsed time exact.
struct TimedCase {
  const char* name;
  float duration;
  // Frames after the starting one until the routine has ended.
  int framesAfterStart;
};

// Only the parameter interface is added, because TestWithParam would bring in ::testing::Test a
// second time.
class TimedInterpolationTest : public SimpleInterpolationTest, public ::testing::WithParamInterface<TimedCase> {};

TEST_P(TimedInterpolationTest, MoveObjectIsLinearAndEndsOneFrameAfterArriving) {
  const TimedCase& c = GetParam();
  // MoveObject takes no start point and begins from the node's current position.
  game.disk->SetPosition({0, 0, 0});
  auto handle = game.StartInFrame(handler.MoveObject(game.disk, {4, 0, -8}, c.duration), 0.25f);
  for (int frame = 1; frame <= c.framesAfterStart; ++frame) {
    // One second gives t = 0.25, 0.5, 0.75 and 1 in four frames. For 0.125 s the first frame gives
    // 2, clamped to 1. A zero duration never enters the loop, so nothing is divided by zero.
    const float t = std::min(1.0f, 0.25f * static_cast<float>(frame) / c.duration);
    EXPECT_EQ(game.disk->position(), Vec3(4 * t, 0, -8 * t)) << "frame " << frame;
    EXPECT_TRUE(handle.IsRunning()) << "frame " << frame;
    game.engine.Step(0.25f);
  }
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(game.disk->position(), Vec3(4, 0, -8));
}

TEST_P(TimedInterpolationTest, CircleMoveRunsTheAngleStraightAndEndsOneFrameAfterArriving) {
  const TimedCase& c = GetParam();
  const Vec3 center{1, 2, 3};
  const float start = 0.5f;
  const float end = 2.5f;
  auto handle = game.StartInFrame(handler.MoveObjectAlongCircleShortPath(game.disk, center, 2.0f, start, end,
                                                                         c.duration),
                                  0.25f);
  for (int frame = 1; frame <= c.framesAfterStart; ++frame) {
    const float t = std::min(1.0f, 0.25f * static_cast<float>(frame) / c.duration);
    // The angle is interpolated, not the position, so the node stays on the circle: t = 0.25 gives
    // 0.5 + 2 x 0.25 = 1 radian.
    const Vec3 expected = handler.GetPositionOnCircle(center, 2.0f, start + (end - start) * t);
    EXPECT_NEAR(glm::length(game.disk->position() - expected), 0.0f, 1e-5f) << "frame " << frame;
    EXPECT_TRUE(handle.IsRunning()) << "frame " << frame;
    game.engine.Step(0.25f);
  }
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(game.disk->position(), handler.GetPositionOnCircle(center, 2.0f, end));
}

INSTANTIATE_TEST_SUITE_P(Durations, TimedInterpolationTest,
                         ::testing::Values(TimedCase{"one_second", 1.0f, 4}, TimedCase{"half_a_frame", 0.125f, 1},
                                           TimedCase{"zero", 0.0f, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimpleInterpolationTest, ScaleIsLinearOverItsDuration) {
  game.disk->SetLocalScale({2, 2, 2});
  auto handle = game.StartInFrame(handler.ScaleObject(game.disk, {0, 0, 0}, 1.0f), 0.25f);
  EXPECT_EQ(game.disk->localScale(), Vec3(1.5f, 1.5f, 1.5f));
  game.engine.Step(0.25f);
  EXPECT_EQ(game.disk->localScale(), Vec3(1, 1, 1));
  // Half the time is used up: two more frames bring the scale to 0.5 and 0, and the routine ends
  // in the third.
  EXPECT_EQ(game.FramesUntilEnd(handle, 10, 0.25f), 3);
  EXPECT_EQ(game.disk->localScale(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace tenstack
