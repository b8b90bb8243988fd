// The time scale: routines' waits of seconds, tweens and the frame's deltaTime run on scaled game time,
// waits of a frame and the real frame length do not.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace engine
