#pragma once
// Turns the real time between a display's frames into whole fixed steps of the game: a 60 Hz display
// gets one step a frame, a 120 Hz one a step every other frame, a 30 Hz one two. Time the page was
// away (a hidden tab, a stall) is not made up: a frame runs at most a few steps and drops the rest, so
// the game slows down instead of racing through seconds in one frame. The window and the page both run
// their frames on it; scripts, the bot and runs of a set length do not (one step a frame, or as fast as
// the machine goes).
#include <optional>

namespace tenstack::app {

class FixedStepClock {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr int kMostStepsPerFrame = 4;

  // The steps to run for a frame that came `elapsedSeconds` after the previous one.
  int Advance(double elapsedSeconds);
  // The steps to run for a frame that begins at `nowSeconds` on a clock of the caller's: the first frame
  // runs one, so that the game shows at once.
  int StepsAt(double nowSeconds);

 private:
  // A frame that comes a little early still runs its step, and the next one is owed that much less:
  // a 60 Hz display whose frames jitter would otherwise alternate between no step and two.
  static constexpr double kEarly = 0.1;
  // Longer gaps count as this much, so that the arithmetic stays small.
  static constexpr double kLongestGap = 1.0;

  double owed_ = 0;
  std::optional<double> lastFrame_;
};

}  // namespace tenstack::app
