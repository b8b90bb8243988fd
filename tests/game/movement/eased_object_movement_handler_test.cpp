#include "movement/eased_object_movement_handler.hpp"

#include <gtest/gtest.h>

#include "movement_fixture.hpp"

namespace tenstack {
namespace {

using engine::Vec3;
using testing_support::MovementFixture;

class EasedMovementTest : public ::testing::Test {
 protected:
  MovementFixture game{MovementType::EasedInterpolation};
  EasedObjectMovementHandler handler;
};

TEST_F(EasedMovementTest, MoveObjectEndsAFrameAfterItStartsWhileTheNodeMovesOnUntilTheTweenEnds) {
  game.disk->SetPosition({0, 0, 0});
  auto handle = game.StartInFrame(handler.MoveObject(game.disk, {0, 0, 6}, 0.5f));
  EXPECT_TRUE(handle.IsRunning());
  game.engine.Step();
  EXPECT_FALSE(handle.IsRunning());
  const float early = game.disk->position().z;
  EXPECT_GT(early, 0.0f);
  EXPECT_LT(early, 6.0f);
  game.Steps(30);
  EXPECT_EQ(game.disk->position(), Vec3(0, 0, 6));
}

TEST_F(EasedMovementTest, SpeedMoveLastsAboutAsLongAsTheFrameLawTakesToSnap) {
  // The frame law takes two frames for one disk step at the initial speed; the tween keeps to that.
  EXPECT_NEAR(EasedObjectMovementHandler::SpeedMoveDuration(0.22f, 200.0f), 1.5f / 60.0f, 0.5f / 60.0f);
  // Ten times the speed, a tenth of the time.
  EXPECT_NEAR(EasedObjectMovementHandler::SpeedMoveDuration(2.0f, 100.0f),
              EasedObjectMovementHandler::SpeedMoveDuration(2.0f, 10.0f) / 10.0f, 1e-6f);
  EXPECT_EQ(EasedObjectMovementHandler::SpeedMoveDuration(0.1f, 200.0f), 0.0f);
  EXPECT_EQ(EasedObjectMovementHandler::SpeedMoveDuration(2.0f, 0.0f), 0.0f);
}

}  // namespace
}  // namespace tenstack
