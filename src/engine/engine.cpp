/*
 * Keeps a per-thread current engine and drives its frames over one scene at a time. Step works out
 * how many steps the speed is owed, and for each of them AdvanceTime moves the clock before
 * RunStep lets input, scene, routines and tweens run. LoadScene merely notes the wanted index in
 * pendingScene_; the swap comes once the steps are over, so that a scene is not torn down while
 * its own updates run.
 */
#include "engine/engine.hpp"

#include <algorithm>
#include <cassert>

#include "engine/log.hpp"
#include "engine/publisher.hpp"

namespace engine {

namespace {
thread_local Engine* gEngine = nullptr;
// Weight of the newest frame in the smoothed frame time.
constexpr float kSmoothing = 0.2f;
}  // namespace

Engine::Engine() : previous_(gEngine) { gEngine = this; }

Engine::~Engine() {
  // The scene goes first, while gEngine still points here and the routines, tweens and input are
  // alive.
  if (scene_) {
    scene_->Unload();
    scene_.reset();
  }
  if (gEngine == this) gEngine = previous_;
}

Engine& Engine::Current() {
  assert(gEngine && "no engine is running");
  return *gEngine;
}

bool Engine::HasCurrent() { return gEngine != nullptr; }

void Engine::RegisterScene(int buildIndex, SceneBuilder builder) { builders_[buildIndex] = std::move(builder); }

void Engine::LoadScene(int buildIndex) {
  // An unknown index leaves an earlier request of the same frame standing.
  if (!builders_.count(buildIndex)) {
    Log::Write("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
    return;
  }
  pendingScene_ = buildIndex;
}

void Engine::LoadSceneImmediately(int buildIndex) {
  assert(!inFrame_ && "use LoadScene inside a frame");
  auto it = builders_.find(buildIndex);
  if (it == builders_.end()) {
    Log::Write("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
    return;
  }
  // Cleared before the builder runs, so a LoadScene called from the builder stays pending until
  // the end of the next frame.
  pendingScene_.reset();
  if (scene_) {
    scene_->Unload();
    scene_.reset();
  }
  scene_ = std::make_unique<Scene>(this, buildIndex);
  ++sceneLoads_;
  it->second(*scene_);
  if (onSceneLoaded) onSceneLoaded(*scene_);
}

void Engine::OnSceneUnloaded(Scene& scene) {
  tweens_.KillAllIn(&scene);
  input_.OnSceneUnloaded();
}

void Engine::AdvanceTime(float unscaled, int steps) {
  const float dt = unscaled * timeScale_;
  // The frame's real length is shared among its steps; game time runs a whole step in each.
  time_.unscaledDeltaTime = unscaled / static_cast<float>(steps);
  // With 2 steps, a frame of 0.02 s and a time scale of 1, each step gets deltaTime 0.02,
  // unscaledDeltaTime 0.01 and timeScale 2.
  time_.timeScale = timeScale_ * static_cast<float>(steps);
  time_.deltaTime = dt;
  time_.smoothDeltaTime = time_.frameCount == 0 ? dt : time_.smoothDeltaTime + (dt - time_.smoothDeltaTime) * kSmoothing;
  time_.time += static_cast<double>(dt);
  time_.unscaledTime += static_cast<double>(time_.unscaledDeltaTime);
  ++time_.frameCount;
}

int Engine::TakeSteps() {
  // A speed of 1 owes nothing; the tolerance keeps a speed of a whole number from owing a sliver less.
  constexpr float kTolerance = 1e-4f;
  // At a speed of 2.5 frames play 2 and 3 steps in turn: 2.5 gives 2 and leaves 0.5, then 3.0
  // gives 3 and leaves nothing.
  owedSteps_ += speed_;
  const int steps = std::max(1, static_cast<int>(owedSteps_ + kTolerance));
  owedSteps_ = std::max(0.0f, owedSteps_ - static_cast<float>(steps));
  return steps;
}

void Engine::Step(float dt) {
  if (onFrameBegin) onFrameBegin();
  inFrame_ = true;
  ++framesPlayed_;
  // Kept from the frame's start: a speed raised by an update waits for the next frame, while one
  // lowered below this value ends the frame early.
  const float frameSpeed = speed_;
  const int steps = TakeSteps();
  for (int step = 1; step <= steps; ++step) {
    AdvanceTime(dt, steps);
    RunStep(step, steps, frameSpeed);
    if (speed_ < frameSpeed || pendingScene_) {
      owedSteps_ = 0.0f;
      break;
    }
  }
  inFrame_ = false;
  if (pendingScene_) LoadSceneImmediately(*pendingScene_);
}

void Engine::RunStep(int step, int steps, float frameSpeed) {
  // Set before input, because a button click in BeginFrame already runs game code.
  routines_.SetClock(time_.frameCount, time_.time);
  input_.BeginFrame(scene_.get());
  PublisherPackage::Current().Tick(time_.time);
  if (scene_) {
    scene_->RunStart();
    scene_->RunUpdate();
  }
  routines_.RunFrameWaiters();
  tweens_.Advance(time_.deltaTime);
  if (scene_) scene_->RunLateUpdate();
  // Whether the frame ends here is known once the updates have set the speed.
  if (onRender && EndsFrame(step, steps, frameSpeed)) onRender();
  routines_.RunEndOfFrameWaiters();
}

float Time::deltaTime() { return Engine::Current().time().deltaTime; }
float Time::smoothDeltaTime() { return Engine::Current().time().smoothDeltaTime; }
float Time::unscaledDeltaTime() { return Engine::Current().time().unscaledDeltaTime; }
float Time::timeScale() { return Engine::Current().time().timeScale; }
double Time::time() { return Engine::Current().time().time; }
double Time::unscaledTime() { return Engine::Current().time().unscaledTime; }
int Time::frameCount() { return Engine::Current().time().frameCount; }

}  // namespace engine
