#pragma once
// The frame loop. Engine::Step(dt) runs one frame: at the speed of 1, one step in this fixed order:
//   1. time        deltaTime, smoothDeltaTime, time (all at the time scale), frameCount (counts steps)
//   2. input       touches and pointer state for the frame; the publisher package's tick
//   3. start       Start of components not started yet
//   4. update      Update of active components, in creation order
//   5. routines    those waiting for the next frame or for seconds that have elapsed, in suspension order
//   6. tweens      advance by the scaled deltaTime; completions fire callbacks and resume routines waiting on them
//   7. late update LateUpdate of active components
//   8. render      the window's hook, if any
//   9. end of frame routines waiting for the end of the frame
//  10. scene load  a scene requested during the frame replaces the current one
// At a higher speed (SetSpeed) a frame plays several such steps, 1 to 9 in each (8 in the last only), then 10.
// Headless runs step with a fixed 1/60 s and are deterministic for a seed and an input script.
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/input.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"
#include "engine/tween.hpp"

namespace engine {

class Engine {
 public:
  static constexpr float kFixedStep = 1.0f / 60.0f;
  using SceneBuilder = std::function<void(Scene&)>;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine last created on this thread and still alive: each thread runs a game of its own.
  static Engine& Current();
  static bool HasCurrent();

  void RegisterScene(int buildIndex, SceneBuilder builder);
  // Replaces the scene at the end of the current frame (the last request of a frame wins).
  void LoadScene(int buildIndex);
  // Replaces the scene now; for start-up and tests, never from inside a frame.
  void LoadSceneImmediately(int buildIndex);
  Scene* activeScene() const { return scene_.get(); }
  int sceneLoadCount() const { return sceneLoads_; }

  void Step(float dt = kFixedStep);

  const TimeState& time() const { return time_; }
  // How fast game time runs against real time from the next frame on (1 by default; 0 or more).
  void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  float timeScale() const { return timeScale_; }
  // How many steps a frame plays from the next frame on (1 by default, at least 1). Each step is exactly a
  // frame at the speed of 1 (its input, updates, routines, tweens, end of frame; only the last one renders)
  // and a fraction carries over to later frames, so the same inputs give the same game at any speed, where
  // a time scale would stretch each step and move events across frames. Lowered during a frame, the frame
  // ends after the step that lowered it.
  void SetSpeed(float stepsPerFrame) { speed_ = stepsPerFrame < 1.0f ? 1.0f : stepsPerFrame; }
  float speed() const { return speed_; }
  // Frames played (calls of Step), whatever their steps; time().frameCount counts the steps.
  int framesPlayed() const { return framesPlayed_; }
  RoutineScheduler& routines() { return routines_; }
  TweenManager& tweens() { return tweens_; }
  Input& input() { return input_; }

  // Called in the render phase, after LateUpdate.
  std::function<void()> onRender;
  // Called at the very start of every frame, before the time phase (scripted input feeds touches here).
  std::function<void()> onFrameBegin;
  // Called after a new scene has been built.
  std::function<void(Scene&)> onSceneLoaded;

 private:
  friend class Scene;
  void OnSceneUnloaded(Scene& scene);
  void AdvanceTime(float unscaled, int steps);
  // One step of a frame that plays `steps` of them at `frameSpeed`: the frame ends after it when it is the
  // last, or when the updates slowed the game down or asked for another scene.
  void RunStep(int step, int steps, float frameSpeed);
  bool EndsFrame(int step, int steps, float frameSpeed) const {
    return step == steps || speed_ < frameSpeed || pendingScene_;
  }
  // The steps this frame plays at the speed it starts with.
  int TakeSteps();

  TimeState time_;
  float timeScale_ = 1.0f;
  float speed_ = 1.0f;
  // The fraction of a step the speed has owed so far.
  float owedSteps_ = 0.0f;
  int framesPlayed_ = 0;
  RoutineScheduler routines_;
  TweenManager tweens_;
  Input input_;
  std::unique_ptr<Scene> scene_;
  std::map<int, SceneBuilder> builders_;
  std::optional<int> pendingScene_;
  int sceneLoads_ = 0;
  bool inFrame_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace engine
