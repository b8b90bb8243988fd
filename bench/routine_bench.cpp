// What routines cost: resuming one routine a frame against calling a plain callback, and the heap
// allocations of a steady scene full of routines and tweens (the goal is none), counted by this program's
// own global operator new.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <vector>

#include "allocation_counter.hpp"
#include "engine/engine.hpp"

namespace {

using engine::Engine;
using engine::Node;
using engine::Routine;
using engine::Vec3;
using Clock = std::chrono::steady_clock;

class Host : public engine::Component {};

// Enough frames per measurement that the clock's own cost does not matter.
constexpr int kFramesPerBatch = 1000;

double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

Engine& StartEngine(Engine& engine) {
  engine.RegisterScene(0, [](engine::Scene&) {});
  engine.LoadSceneImmediately(0);
  return engine;
}

Routine CountFrames(long* frames) {
  while (true) {
    ++*frames;
    co_await engine::NextFrame{};
  }
}

void BM_ResumeOneRoutinePerFrameAgainstACallback(benchmark::State& state) {
  Engine engine;
  StartEngine(engine);
  Host* host = engine.activeScene()->CreateNode("host")->AddComponent<Host>();
  long routineFrames = 0;
  long callbackFrames = 0;
  (void)host->StartRoutine(CountFrames(&routineFrames));
  std::function<void()> callback = [&callbackFrames] { ++callbackFrames; };
  engine::RoutineScheduler& routines = engine.routines();
  int frame = 0;
  double routineSeconds = 0.0;
  double callbackSeconds = 0.0;
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < kFramesPerBatch; ++i) {
      ++frame;
      routines.SetClock(frame, frame * static_cast<double>(Engine::kFixedStep));
      routines.RunFrameWaiters();
    }
    const Clock::time_point middle = Clock::now();
    for (int i = 0; i < kFramesPerBatch; ++i) callback();
    const Clock::time_point end = Clock::now();
    benchmark::DoNotOptimize(callbackFrames);
    routineSeconds += Seconds(start, middle);
    callbackSeconds += Seconds(middle, end);
  }
  const double frames = static_cast<double>(state.iterations()) * kFramesPerBatch;
  state.counters["resume_ns"] = routineSeconds * 1e9 / frames;
  state.counters["callback_ns"] = callbackSeconds * 1e9 / frames;
  state.counters["resume_to_callback"] = routineSeconds / callbackSeconds;
  if (routineFrames != callbackFrames + 1) state.SkipWithError("the routine did not resume once a frame");
}
BENCHMARK(BM_ResumeOneRoutinePerFrameAgainstACallback);

// Shuttles between two points, awaiting a fresh tween each way: tweens are made and finished all the time.
Routine Shuttle(Node* node, Vec3 a, Vec3 b) {
  while (true) {
    co_await engine::Tweens::Move(node, b, 0.25f).SetEase(engine::Ease::InFlash);
    co_await engine::NextFrame{};
    co_await engine::Tweens::Move(node, a, 0.2f);
    co_await engine::WaitSeconds{0.1f};
  }
}

constexpr int kShuttles = 200;
// Long enough for every pool to reach the size the scene needs.
constexpr int kWarmUpFrames = 120;

void BM_SteadySceneHeapAllocationsPerFrame(benchmark::State& state) {
  if (!CounterSeesAllocations()) {
    state.SkipWithError("the allocation counter does not see operator new");
    return;
  }
  Engine engine;
  StartEngine(engine);
  for (int i = 0; i < kShuttles; ++i) {
    Node* node = engine.activeScene()->CreateNode("shuttle");
    Host* host = node->AddComponent<Host>();
    (void)host->StartRoutine(Shuttle(node, Vec3(0, 0, 0), Vec3(static_cast<float>(i), 1, 0)));
    engine::Tweens::Scale(node, {2, 2, 2}, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
  }
  MeasureSteadyFrames(state, engine, kWarmUpFrames);
}
BENCHMARK(BM_SteadySceneHeapAllocationsPerFrame);

}  // namespace

BENCHMARK_MAIN();
