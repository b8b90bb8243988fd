#pragma once
// Turns the real time between a display's frames into whole fixed steps of the game: a 60 Hz display
// gets one step a frame, a 120 Hz one a step every other frame, a 30 Hz one two. Time the page was
// away (a hidden tab, a stall) is not made up: a frame runs at most a few steps and drops the rest, so
// the game slows down instead of racing through seconds in one frame.
namespace tenstack::app {

class FixedStepClock {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  static constexpr int kMostStepsPerFrame = 4;

  // The steps to run for a frame that came `elapsedSeconds` after the previous one.
  int Advance(double elapsedSeconds);

 private:
  // A frame that comes a little early still runs its step, and the next one is owed that much less:
  // a 60 Hz display whose frames jitter would otherwise alternate between no step and two.
  static constexpr double kEarly = 0.1;
  // Longer gaps count as this much, so that the arithmetic stays small.
  static constexpr double kLongestGap = 1.0;

  double owed_ = 0;
};

}  // namespace tenstack::app
