// What the board's motions cost each frame with either movement handler, and the heap allocations of a
// steady scene of disks moving, scaling and jumping (the goal is none once the pools are warm), counted by
// this program's own global operator new.
#include <benchmark/benchmark.h>

#include "allocation_counter.hpp"
#include "engine/engine.hpp"
#include "movement/movement_manager.hpp"

namespace {

using engine::Node;
using engine::Routine;
using engine::Vec3;
using tenstack::MovementManager;
using tenstack::MovementType;

class Host : public engine::Component {};

// One disk's life on the board, for ever: stacked up, slid along, shrunk and grown, jumped back.
Routine DiskShuttle(Node* disk, Vec3 home) {
  const Vec3 away = home + Vec3(0, 0, 1);
  while (true) {
    co_await MovementManager::instance->MoveObjectSpeed(disk, home, home + Vec3(0, 0.22f, 0), 200.0f);
    co_await MovementManager::instance->MoveObjectSpeed(disk, home, away, 30.0f);
    co_await MovementManager::instance->ScaleObject(disk, {0.5f, 0.5f, 0.5f}, 0.2f);
    co_await MovementManager::instance->ScaleObject(disk, {1, 1, 1}, 0.2f);
    co_await MovementManager::instance->MoveObject(disk, home, 0.2f);
    co_await MovementManager::instance->Jump(disk, home, away, 0.3f, 0.05f);
    co_await MovementManager::instance->MoveObjectDown(disk, away, home, 0.2f);
  }
}

constexpr int kDisks = 300;
// Long enough for every pool to reach the size the scene needs.
constexpr int kWarmUpFrames = 240;

void BM_MovingDisksFrame(benchmark::State& state) {
  if (!CounterSeesAllocations()) {
    state.SkipWithError("the allocation counter does not see operator new");
    return;
  }
  engine::Engine engine;
  engine.RegisterScene(0, [](engine::Scene&) {});
  engine.LoadSceneImmediately(0);
  engine::Scene& scene = *engine.activeScene();
  scene.CreateNode("MovementManager")->AddComponent<MovementManager>(static_cast<MovementType>(state.range(0)));
  for (int i = 0; i < kDisks; ++i) {
    Node* disk = scene.CreateNode("disk");
    // Spread out in time, so that every kind of motion runs in every frame.
    const Vec3 home{static_cast<float>(i % 20), 0, static_cast<float>(i / 20)};
    disk->AddComponent<Host>()->StartRoutine(DiskShuttle(disk, home));
    for (int skip = 0; skip < i % 7; ++skip) engine.Step();
  }
  MeasureSteadyFrames(state, engine, kWarmUpFrames);
}
BENCHMARK(BM_MovingDisksFrame)
    ->ArgName("eased")
    ->Arg(static_cast<int>(MovementType::SimpleInterpolation))
    ->Arg(static_cast<int>(MovementType::EasedInterpolation));

}  // namespace

BENCHMARK_MAIN();
