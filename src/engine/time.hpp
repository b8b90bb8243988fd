#pragma once
// The frame clock, read the way game code expects: engine::Time::deltaTime() and friends.

namespace engine {

struct TimeState {
  float deltaTime = 0.0f;
  float smoothDeltaTime = 0.0f;
  double time = 0.0;
  int frameCount = 0;
};

class Time {
 public:
  static float deltaTime();
  static float smoothDeltaTime();
  static double time();
  static int frameCount();
};

}  // namespace engine
