// The cost of the tween phase: a thousand position tweens stepped per frame, against a thousand plain
// callbacks doing the same interpolation, measured in the same iterations so that the ratio holds whatever
// the machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

#include "engine/engine.hpp"

namespace {

using engine::Engine;
using engine::Node;
using engine::Vec3;
using Clock = std::chrono::steady_clock;

constexpr int kTweens = 1000;
const Vec3 kFrom{0, 0, 0};
const Vec3 kTo{1, 2, 3};

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void BM_PositionTweensAgainstPlainCallbacks(benchmark::State& state) {
  Engine engine;
  engine.RegisterScene(0, [](engine::Scene&) {});
  engine.LoadSceneImmediately(0);
  std::vector<std::function<void(float)>> callbacks;
  // Each pass makes two nodes, so a tween and its rival callback never write the same position.
  for (int i = 0; i < kTweens; ++i) {
    Node* tweened = engine.activeScene()->CreateNode("tweened");
    engine::Tweens::Move(tweened, kTo, 1.0f)
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1, engine::LoopType::Yoyo);
    Node* called = engine.activeScene()->CreateNode("called");
    // The node pointer is captured by value because the variable ends with this pass; a reference
    // to it would dangle by the time the callbacks run.
    callbacks.push_back([called](float t) { called->SetPosition(glm::mix(kFrom, kTo, t)); });
  }
  double tweenSeconds = 0.0;
  double callbackSeconds = 0.0;
  float t = 0.0f;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    engine.tweens().Advance(Engine::kFixedStep);
    // This one reading ends the tween span and starts the callback span, so stepping t is charged
    // to the callbacks, once per thousand calls.
    const Clock::time_point middle = Clock::now();
    // All callbacks in an iteration share this t, which restarts at 0 on the iteration after it
    // reaches 1.
    t = t >= 1.0f ? 0.0f : t + Engine::kFixedStep;
    for (auto& callback : callbacks) callback(t);
    const Clock::time_point end = Clock::now();
    tweenSeconds += Seconds(start, middle);
    callbackSeconds += Seconds(middle, end);
  }
  // One step is one node moved once: 500 iterations make 500,000 steps, so 0.01 s of tween time
  // reports as 20 ns.
  const double steps = static_cast<double>(state.iterations()) * kTweens;
  state.counters["tween_ns"] = tweenSeconds * 1e9 / steps;
  state.counters["callback_ns"] = callbackSeconds * 1e9 / steps;
  state.counters["tween_to_callback"] = tweenSeconds / callbackSeconds;
}
BENCHMARK(BM_PositionTweensAgainstPlainCallbacks);

}  // namespace

BENCHMARK_MAIN();
