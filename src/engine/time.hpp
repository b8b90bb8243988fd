#pragma once
// The frame clock, read the way game code expects: engine::Time::deltaTime() and friends.

namespace engine {

// deltaTime, smoothDeltaTime and time run at the engine's time scale times the step's real length
// (routines' waits and tweens with them); unscaledDeltaTime is the real length, a frame's shared among its
// steps; timeScale is how fast game time runs against real time: the time scale times the frame's steps.
struct TimeState {
  float deltaTime = 0.0f;
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float smoothDeltaTime = 0.0f;
  double time = 0.0;
  // Real seconds played since the start: the sum of unscaledDeltaTime, whatever the time scale or speed.
  double unscaledTime = 0.0;
  int frameCount = 0;
};

class Time {
 public:
  static float deltaTime();
  static float smoothDeltaTime();
  static float unscaledDeltaTime();
  static float timeScale();
  static double time();
  static double unscaledTime();
  static int frameCount();
};

}  // namespace engine
