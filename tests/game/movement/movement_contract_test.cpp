// What the board's callers rely on, run against both movement handlers.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/time.hpp"
#include "movement/movement_steps.hpp"
#include "movement_fixture.hpp"

namespace tenstack {
namespace {

using engine::Quat;
using engine::Vec3;
using testing_support::ExpectSameRotation;
using testing_support::MovementFixture;

// GoogleTest builds a new fixture object for every test and parameter, so each run has an engine,
// scene and disk of its own.
class MovementContractTest : public ::testing::TestWithParam<MovementType> {
 protected:
  MovementFixture game{GetParam()};
  // Has to stay below game: members are initialised in order of declaration, and this reference
  // comes from the manager that game's constructor creates.
  IObjectMovement& movement = game.movement();
};

TEST_P(MovementContractTest, SpeedMoveStartsOnTheStartPointAndEndsExactlyOnTheEnd) {
  // The path is about 0.77 long, so every point on it lies within 0.8 of the start, while this
  // position is about 12 away. That is how the first check tells the two apart.
  game.disk->SetPosition({7, 7, 7});
  auto handle = game.StartInFrame(movement.MoveObjectSpeed(game.disk, {0, 0, 0}, {0.3f, 0.7f, -0.1f}, 30.0f));
  // Already under way from the start point, not from where the node stood.
  EXPECT_LT(glm::length(game.disk->position()), 0.8f);
  // FramesUntilEnd gives 0 for a move already over in its starting frame and -1 for one still
  // running at the limit, so this refuses both.
  ASSERT_GT(game.FramesUntilEnd(handle), 0);
  EXPECT_EQ(game.disk->position(), Vec3(0.3f, 0.7f, -0.1f));
}

TEST_P(MovementContractTest, FasterSpeedMoveArrivesSooner) {
  int frames[2] = {};
  const float speeds[2] = {10.0f, 20.0f};
  for (int i = 0; i < 2; ++i) {
    auto handle = game.StartInFrame(movement.MoveObjectSpeed(game.disk, {0, 0, 5}, {0, 0, 3}, speeds[i]));
    frames[i] = game.FramesUntilEnd(handle);
    EXPECT_EQ(game.disk->position(), Vec3(0, 0, 3));
  }
  EXPECT_GT(frames[0], frames[1]);
  // Together with the line above, this also rules out a -1 for either run.
  EXPECT_GT(frames[1], 0);
}

TEST_P(MovementContractTest, SpeedMoveWithinSnappingDistanceEndsInItsFirstStep) {
  // StartInFrame already runs the routine's first step, so a move of only 0.05 has to be over when
  // it returns.
  auto handle = game.StartInFrame(movement.MoveObjectSpeed(game.disk, {1, 0, 0}, {1, 0.05f, 0}, 200.0f));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(game.disk->position(), Vec3(1, 0.05f, 0));
}

TEST_P(MovementContractTest, ScaleShrinksOverItsDurationAndEndsExactlyOnTheTarget) {
  game.disk->SetLocalScale({1.3f, 1.3f, 1.3f});
  auto handle = game.StartInFrame(movement.ScaleObject(game.disk, {0, 0, 0}, 0.1f));
  game.Steps(2);
  const float midway = game.disk->localScale().x;
  EXPECT_GT(midway, 0.0f);
  EXPECT_LT(midway, 1.3f);
  // About 0.1 s: six frames, and a frame more to notice the end.
  const int frames = game.FramesUntilEnd(handle);
  // The starting frame and the two steps above are gone before the count begins, which leaves
  // about four of the seven frames; 2 to 6 allows two either way.
  EXPECT_GE(frames, 2);
  EXPECT_LE(frames, 6);
  EXPECT_EQ(game.disk->localScale(), Vec3(0, 0, 0));
}

TEST_P(MovementContractTest, ScaleOfANodeDeactivatedMeanwhileEndsAtOnceOnTheTargetAndStaysThere) {
  game.disk->SetLocalScale({1, 1, 1});
  // Three different components, so a handler that applied one of them to all axes would be caught.
  auto handle = game.StartInFrame(movement.ScaleObject(game.disk, {0.2f, 0.4f, 0.6f}, 1.0f));
  game.engine.Step();
  // Only two frames of the one second have passed, so the end seen below can't come from the
  // duration running out.
  game.disk->SetActive(false);
  game.engine.Step();
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(game.disk->localScale(), Vec3(0.2f, 0.4f, 0.6f));
  // Seventy frames reach past the original second, so a tween still at work on the scale would
  // show.
  game.Steps(70);
  EXPECT_EQ(game.disk->localScale(), Vec3(0.2f, 0.4f, 0.6f));
}

TEST_P(MovementContractTest, ScaleOfAnInactiveNodeEndsInItsFirstStep) {
  game.disk->SetActive(false);
  auto handle = game.StartInFrame(movement.ScaleObject(game.disk, {0, 0, 0}, 0.5f));
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(game.disk->localScale(), Vec3(0, 0, 0));
}

// The way a disk lands is chosen by its direction of travel; only exact directions pick a row.
struct JumpCase {
  const char* name;
  // An offset from the start point, not a position.
  Vec3 end;
  // The angle of (x, z) in degrees minus 90, not brought into a fixed range: back_left is -135 -
  // 90 = -225, and the equal direction 135 would fail the exact comparison.
  float heading;
  // The landing orientation, as Euler angles applied z, x, then y.
  Vec3 landing;
};

// In each row the landing's y is the heading, plus 360 where that is negative: -45 becomes 315 and
// -225 becomes 135. The diagonals turn over about z, the other rows about x.
const JumpCase kJumps[] = {
    {"forward", {0, 0, 1}, 0.0f, {180, 0, 0}},
    {"right", {1, 0, 0}, -90.0f, {180, 270, 0}},
    {"left", {-1, 0, 0}, 90.0f, {180, 90, 0}},
    {"back", {0, 0, -1}, -180.0f, {180, 180, 0}},
    {"forward_right", {1, 0, 1}, -45.0f, {0, 315, 180}},
    {"forward_left", {-1, 0, 1}, 45.0f, {0, 45, 180}},
    {"back_right", {1, 0, -1}, -135.0f, {0, 225, 180}},
    {"back_left", {-1, 0, -1}, -225.0f, {0, 135, 180}},
    // Off every row: turns over about x, facing its heading of about -26.57 degrees.
    {"steep", {1, 0, 2}, std::atan2(2.0f, 1.0f) * 57.29578f - 90.0f, {180, std::atan2(2.0f, 1.0f) * 57.29578f + 270.0f, 0}},
};

TEST(JumpHeadingTest, AxisAndDiagonalDirectionsGiveExactHeadingsWhateverTheHeightAndLength) {
  for (const JumpCase& c : kJumps) {
    // These coordinates and the offsets below are exact in binary, so end minus start carries no
    // rounding error and the headings can be compared with ==.
    const Vec3 start{0.5f, 3.0f, -2.0f};
    const Vec3 end = start + c.end * 3.0f + Vec3(0, -1.5f, 0);
    EXPECT_EQ(movement::JumpHeading(start, end), c.heading) << c.name;
  }
}

TEST_P(MovementContractTest, JumpLandsOnItsEndTurnedOverByItsDirection) {
  for (const JumpCase& c : kJumps) {
    SCOPED_TRACE(c.name);
    const Vec3 start{1, 0.22f, 2};
    game.disk->SetPosition(start);
    // A crooked orientation that no row lands in, set anew for each row, so the landing can't
    // depend on how the disk lay before.
    game.disk->SetEulerAngles({12, 34, 56});
    auto handle = game.StartInFrame(movement.Jump(game.disk, start, start + c.end, 0.25f, 0.0f));
    ASSERT_GT(game.FramesUntilEnd(handle), 0);
    EXPECT_EQ(game.disk->position(), start + c.end);
    ExpectSameRotation(game.disk->rotation(), engine::mathf::EulerToQuat(c.landing));
    // Turned over: the disk's up points down.
    EXPECT_NEAR(game.disk->up().y, -1.0f, 1e-5f);
  }
}

TEST_P(MovementContractTest, JumpRisesOnTheWayAndUsesTheStartPointOnlyForItsDirection) {
  game.disk->SetPosition({0, 0, 0});
  // Said to start elsewhere but in the same direction: the disk leaves from where it stands.
  auto handle = game.StartInFrame(movement.Jump(game.disk, {5, 0, 5}, {6, 0, 6}, 0.5f, 0.0f));
  float highest = 0.0f;
  while (handle.IsRunning()) {
    highest = std::max(highest, game.disk->position().y);
    EXPECT_LE(game.disk->position().x, 6.0f);
    game.engine.Step();
  }
  // Start and end both lie at height 0, so any height comes from the arc. A jump over within its
  // starting frame would leave this at 0 and fail.
  EXPECT_GT(highest, 0.8f);
  EXPECT_EQ(game.disk->position(), Vec3(6, 0, 6));
  ExpectSameRotation(game.disk->rotation(), engine::mathf::EulerToQuat({0, 315, 180}));
}

TEST_P(MovementContractTest, JumpWaitsOutItsDelayUntouchedAndEndsOnlyOnLanding) {
  const Vec3 start{0, 0, 0};
  const Quat standing = engine::mathf::EulerToQuat({0, 20, 0});
  game.disk->SetPosition(start);
  game.disk->SetRotation(standing);
  auto handle = game.StartInFrame(movement.Jump(game.disk, start, {0, 0, 1}, 0.2f, 0.1f));
  // Read after the starting frame, so the delay is counted from the frame in which the routine
  // took its first step.
  const double started = engine::Time::time();
  // The small slack keeps rounding in the summed time from adding one more pass when the delay is
  // already over.
  while (engine::Time::time() - started < 0.1 - 1e-6) {
    EXPECT_EQ(game.disk->position(), start);
    EXPECT_EQ(game.disk->rotation(), standing);
    EXPECT_TRUE(handle.IsRunning());
    game.engine.Step();
  }
  int frames = 0;
  while (handle.IsRunning()) {
    // Being on the end point while still running would mean that the routine ends later than the
    // landing.
    EXPECT_NE(game.disk->position(), Vec3(0, 0, 1));
    game.engine.Step();
    // Stops a jump that never lands from hanging the test.
    ASSERT_LT(++frames, 30);
  }
  EXPECT_EQ(game.disk->position(), Vec3(0, 0, 1));
  // The jump itself lasts 0.2 s, twelve frames, give or take the frame it starts in.
  EXPECT_GE(frames, 11);
  EXPECT_LE(frames, 13);
}

TEST_P(MovementContractTest, MoveDownCountsOneArrivalPerCallOnlyAfterArriving) {
  game.disk->SetPosition({0, 0, 5});
  // Starting from 3 tells adding one from setting the counter to one.
  game.stackSlots->MovingItemCount = 3;
  auto handle = game.StartInFrame(movement.MoveObjectDown(game.disk, {9, 9, 9}, {0, 0, 2}, 0.3f));
  while (handle.IsRunning()) {
    EXPECT_EQ(game.stackSlots->MovingItemCount, 3);
    EXPECT_NE(game.disk->position(), Vec3(0, 0, 2));
    game.engine.Step();
  }
  EXPECT_EQ(game.disk->position(), Vec3(0, 0, 2));
  EXPECT_EQ(game.stackSlots->MovingItemCount, 4);
  // Thirty frames are more than the whole 0.3 s move, so a second, late count would show up.
  game.Steps(30);
  EXPECT_EQ(game.stackSlots->MovingItemCount, 4);

  auto again = game.StartInFrame(movement.MoveObjectDown(game.disk, {0, 0, 2}, {0, 0, 1}, 0.1f));
  ASSERT_GT(game.FramesUntilEnd(again), 0);
  EXPECT_EQ(game.stackSlots->MovingItemCount, 5);
}

TEST_P(MovementContractTest, MoveToGoalEasesInAndEndsWhenItHasArrived) {
  game.disk->SetPosition({0, 0, 0});
  // The start argument is far from the disk: a move beginning there would still have y near 9 at
  // the first check.
  auto handle = game.StartInFrame(movement.MoveObjectToGoal(game.disk, {9, 9, 9}, {0, 4, 0}, 0.5f));
  // A quarter of the way through, an ease-in has covered much less than a quarter of the way.
  game.Steps(7);
  // Eight of about thirty frames are over, counting the starting one. At constant speed y would be
  // about 4 * 8 / 30 = 1.07.
  EXPECT_LT(game.disk->position().y, 0.5f);
  int frames = 0;
  while (handle.IsRunning()) {
    EXPECT_NE(game.disk->position(), Vec3(0, 4, 0));
    game.engine.Step();
    ASSERT_LT(++frames, 60);
  }
  EXPECT_EQ(game.disk->position(), Vec3(0, 4, 0));
}

TEST_P(MovementContractTest, CircleMoveStaysOnTheCircleAndEndsOnTheEndAngle) {
  const Vec3 center{-1, 0.5f, 2};
  // The disk isn't placed on the circle beforehand; the move has to put it there in its first
  // step, which the first pass of the loop checks.
  auto handle = game.StartInFrame(movement.MoveObjectAlongCircleShortPath(game.disk, center, 1.5f, 0.0f, 3.0f, 0.4f));
  while (handle.IsRunning()) {
    const Vec3 p = game.disk->position();
    EXPECT_NEAR(std::hypot(p.x - center.x, p.z - center.z), 1.5f, 1e-5f);
    EXPECT_EQ(p.y, center.y);
    game.engine.Step();
  }
  // The expected point comes from the same function as positions on the circle, which allows an
  // exact comparison.
  EXPECT_EQ(game.disk->position(), movement::PositionOnCircle(center, 1.5f, 3.0f));
}

TEST_P(MovementContractTest, MoveObjectReachesTheTarget) {
  game.disk->SetPosition({0, 0, 0});
  auto handle = game.StartInFrame(movement.MoveObject(game.disk, {1, 2, 3}, 0.3f));
  // A fixed number of frames, because the eased handler's MoveObject routine ends long before the
  // node arrives. The move takes about 18 frames, so 25 are enough for both.
  game.Steps(25);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_EQ(game.disk->position(), Vec3(1, 2, 3));
}

INSTANTIATE_TEST_SUITE_P(BothHandlers, MovementContractTest,
                         ::testing::Values(MovementType::SimpleInterpolation, MovementType::EasedInterpolation),
                         [](const auto& info) {
                           // Becomes the suffix of the test name. A third movement type would also
                           // be called Eased here, and GoogleTest refuses duplicate names.
                           return std::string(info.param == MovementType::SimpleInterpolation ? "Simple" : "Eased");
                         });

}  // namespace
}  // namespace tenstack
