#include "app/fixed_step_clock.hpp"

#include <algorithm>
#include <cmath>

namespace tenstack::app {

int FixedStepClock::Advance(double elapsedSeconds) {
  // A clock that stepped back, or no clock at all, gives no time.
  if (!(elapsedSeconds > 0)) elapsedSeconds = 0;
  owed_ += std::min(elapsedSeconds, kLongestGap);
  const int due = static_cast<int>(std::floor(owed_ / kStep + kEarly));
  const int steps = std::clamp(due, 0, kMostStepsPerFrame);
  owed_ -= steps * kStep;
  // A frame that ran its most steps leaves the rest of its backlog behind.
  if (steps == kMostStepsPerFrame) owed_ = std::min(owed_, 0.0);
  return steps;
}

int FixedStepClock::StepsAt(double nowSeconds) {
  const int steps = lastFrame_ ? Advance(nowSeconds - *lastFrame_) : 1;
  lastFrame_ = nowSeconds;
  return steps;
}

}  // namespace tenstack::app
