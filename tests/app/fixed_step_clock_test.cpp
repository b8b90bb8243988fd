#include "app/fixed_step_clock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace tenstack::app {
namespace {

constexpr double kStep = FixedStepClock::kStep;

struct Pace {
  const char* name;
  std::vector<double> intervals;  // seconds between frames, repeated
  std::vector<int> steps;         // the steps expected for each of them
};

// Displays of every common rate, and a 60 Hz one whose frames come up to a tenth of a frame early or
// late: each gets the game's 60 steps a second, spread evenly, without drifting over a minute.
TEST(FixedStepClockTest, DisplayRatesGetEvenSteps) {
  const Pace paces[] = {
      {"60 Hz", {1.0 / 60}, {1}},
      {"120 Hz", {1.0 / 120}, {0, 1}},
      {"30 Hz", {1.0 / 30}, {2}},
      {"60 Hz jittering", {1.0 / 60 - 0.0007, 1.0 / 60 + 0.0006, 1.0 / 60 - 0.0011, 1.0 / 60 + 0.0012}, {1, 1, 1, 1}},
  };
  for (const Pace& pace : paces) {
    FixedStepClock clock;
    int total = 0;
    double elapsed = 0;
    for (int frame = 0; elapsed < 60.0; ++frame) {
      const std::size_t i = static_cast<std::size_t>(frame) % pace.intervals.size();
      const int steps = clock.Advance(pace.intervals[i]);
      ASSERT_EQ(steps, pace.steps[static_cast<std::size_t>(frame) % pace.steps.size()]) << pace.name << " frame " << frame;
      elapsed += pace.intervals[i];
      total += steps;
    }
    EXPECT_NEAR(total, elapsed / kStep, 1.0) << pace.name;
  }
}

// 144 Hz: two or three frames a step, never two steps in one frame, and 60 steps a second.
TEST(FixedStepClockTest, OddRatesNeverRunTwoStepsInAFrame) {
  FixedStepClock clock;
  int total = 0;
  for (int frame = 0; frame < 144 * 10; ++frame) {
    const int steps = clock.Advance(1.0 / 144);
    ASSERT_LE(steps, 1) << "frame " << frame;
    total += steps;
  }
  EXPECT_NEAR(total, 600, 1);
}

// A tab that comes back after minutes, or a frame that stalled, runs a few steps and then the normal
// pace: the time away is not made up.
TEST(FixedStepClockTest, LongGapsAreNotMadeUp) {
  for (double gap : {0.2, 5.0, 600.0, 1e12}) {
    FixedStepClock clock;
    clock.Advance(kStep);
    EXPECT_EQ(clock.Advance(gap), FixedStepClock::kMostStepsPerFrame) << gap;
    for (int frame = 0; frame < 5; ++frame) EXPECT_EQ(clock.Advance(kStep), 1) << gap << " frame " << frame;
  }
}

TEST(FixedStepClockTest, NoTimeGivesNoSteps) {
  FixedStepClock clock;
  for (double elapsed : {0.0, -1.0, -1e-9, std::nan("")}) EXPECT_EQ(clock.Advance(elapsed), 0) << elapsed;
  EXPECT_EQ(clock.Advance(kStep), 1);
}

}  // namespace
}  // namespace tenstack::app
