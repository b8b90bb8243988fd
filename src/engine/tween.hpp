#pragma once
// Tweens: timed animations advanced in the frame loop's tween phase. (Minimal for now; being filled in.)

namespace engine {

class Scene;

class TweenManager {
 public:
  void Advance(float dt);
  void KillAllIn(Scene* scene);
};

}  // namespace engine
