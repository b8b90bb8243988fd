// The time scale: routines' waits of seconds, tweens and the frame's deltaTime run on scaled game time,
// waits of a frame and the real frame length do not.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.hpp"
#include "engine/time.hpp"
#include "engine/tween.hpp"
#include "engine_test_support.hpp"

namespace engine {
namespace {

using testing_support::Host;

Routine WaitThenMark(float seconds, int* resumedAt) {
  co_await WaitSeconds{seconds};
  *resumedAt = Time::frameCount();
}

Routine CountFrames(int frames, int* resumedAt) {
  for (int i = 0; i < frames; ++i) co_await NextFrame{};
  *resumedAt = Time::frameCount();
}

// At 60 steps a second, one second of game time takes 60 / scale frames: 30 at scale 2, 120 at
// scale 0.5. Ten NextFrame waits take ten frames whatever the scale.
TEST(TimeScale, WaitsOfSecondsAndTweensRunOnScaledTimeWaitsOfAFrameDoNot) {
  struct Case {
    float scale;
    int secondFrames;  // frames for one second of game time
  };
  for (const Case c : {Case{1.0f, 60}, Case{2.0f, 30}, Case{3.0f, 20}, Case{0.5f, 120}}) {
    SCOPED_TRACE(c.scale);
    Engine engine;
    engine.RegisterScene(0, [](Scene&) {});
    engine.LoadSceneImmediately(0);
    auto* host = engine.activeScene()->CreateNode("Host")->AddComponent<Host>();
    // This step runs before the scale changes; the clock check at the end counts it as the 1.0.
    engine.Step();
    engine.SetTimeScale(c.scale);
    const int start = Time::frameCount();
    int waited = -1;
    int counted = -1;
    int tweened = -1;
    host->StartRoutine(WaitThenMark(1.0f, &waited));
    host->StartRoutine(CountFrames(10, &counted));
    const TweenHandle tween = Tweens::Float(0.0f, 1.0f, 1.0f, [](float) {});
    // 200 frames outlast the slowest case, 120 at scale 0.5, so a wait that never ends leaves -1
    // behind and fails instead of hanging.
    for (int frame = 1; frame <= 200 && (waited < 0 || tweened < 0); ++frame) {
      engine.Step();
      if (tweened < 0 && !tween.IsActive()) tweened = Time::frameCount();
      EXPECT_FLOAT_EQ(Time::deltaTime(), Engine::kFixedStep * c.scale);
      EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Engine::kFixedStep);
    }
    EXPECT_EQ(waited - start, c.secondFrames);
    EXPECT_EQ(tweened - start, c.secondFrames);
    EXPECT_EQ(counted - start, 10);
    // At scale 2 this is 1 + 30 * 2 = 61 fixed steps of game time.
    EXPECT_NEAR(Time::time(), Engine::kFixedStep * (1.0 + (waited - start) * c.scale), 1e-4);
  }
}

TEST(TimeScale, ANegativeScaleStopsTimeRatherThanRunningItBack) {
  Engine engine;
  engine.RegisterScene(0, [](Scene&) {});
  engine.LoadSceneImmediately(0);
  engine.Step();
  // A negative scale is held as 0, so the step below adds no game time.
  engine.SetTimeScale(-2.0f);
  const double before = Time::time();
  engine.Step();
  EXPECT_EQ(Time::time(), before);
  EXPECT_EQ(Time::timeScale(), 0.0f);
}

// Real time (unscaledTime) is the steps' real length summed: a second for sixty frames, whether the clock
// is stopped, slowed or the frames play several steps; a touch keeps where and at what real time it began.
TEST(TimeScale, RealTimeRunsOnAtEveryScaleAndSpeedAndStampsTheTouchesThatBegin) {
  struct Case {
    float scale;
    float speed;
    double gameSeconds;  // game time over those sixty frames
  };
  for (const Case c : {Case{1.0f, 1.0f, 1.0}, Case{0.0f, 1.0f, 0.0}, Case{0.5f, 1.0f, 0.5}, Case{1.0f, 8.0f, 8.0}}) {
    SCOPED_TRACE(std::to_string(c.scale) + " x" + std::to_string(c.speed));
    Engine engine;
    engine.RegisterScene(0, [](Scene&) {});
    engine.LoadSceneImmediately(0);
    engine.Step();
    engine.SetTimeScale(c.scale);
    engine.SetSpeed(c.speed);
    const double realBefore = Time::unscaledTime(), gameBefore = Time::time();
    double began = -1.0;
    for (int frame = 0; frame < 60; ++frame) {
      if (frame == 30) engine.input().QueueTouch(0, PointerAction::Down, 10.0f, 20.0f);
      if (frame == 40) engine.input().QueueTouch(0, PointerAction::Move, 30.0f, 25.0f);
      engine.Step();
      if (frame == 30) began = Time::unscaledTime();
    }
    EXPECT_NEAR(Time::unscaledTime() - realBefore, 1.0, 1e-4);
    EXPECT_NEAR(Time::time() - gameBefore, c.gameSeconds, 1e-3);
    ASSERT_EQ(engine.input().touchCount(), 1);
    const Touch& touch = engine.input().GetTouch(0);
    EXPECT_EQ(touch.startPosition, Vec2(10.0f, 20.0f));
    EXPECT_EQ(touch.position, Vec2(30.0f, 25.0f));
    // At the first step of the frame it went down in.
    EXPECT_NEAR(touch.beganAt, began - (1.0 - 1.0 / c.speed) / 60.0, 1e-6);
  }
}

}  // namespace
}  // namespace engine
