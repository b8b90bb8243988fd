// What the input phase's interface hit test costs while a finger rests on the screen: every frame it asks
// whether the pointer is over the interface. Measured against the same scene's frame before the pointer has
// ever moved (nothing to test), in the same iterations, and with the heap allocations per frame, counted by
// this program's own global operator new (the goal is none).
#include <benchmark/benchmark.h>

#include <chrono>

#include "allocation_counter.hpp"
#include "engine/engine.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/interface/image.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/interface/text_label.hpp"

namespace {

using engine::Node;
using engine::Vec2;
using Clock = std::chrono::steady_clock;

// About the game's interface: a few panels, each with a row of tiles holding an icon and a count.
constexpr int kPanels = 6;
constexpr int kTilesPerPanel = 8;
// A board's worth of nodes outside every canvas, which the hit test must not walk.
constexpr int kWorldNodes = 2000;
constexpr int kWarmUpFrames = 10;

engine::RectTransform* AddRect(engine::Scene& scene, Node* parent, Vec2 position, Vec2 size) {
  auto* rect = scene.CreateNode("rect", parent)->AddComponent<engine::RectTransform>();
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return rect;
}

void BuildInterface(engine::Scene& scene) {
  Node* canvas = scene.CreateNode("Canvas");
  canvas->AddComponent<engine::Canvas>();
  for (int p = 0; p < kPanels; ++p) {
    Node* panel = AddRect(scene, canvas, {0.0f, -800.0f + 300.0f * p}, {1000, 250})->node();
    panel->AddComponent<engine::Image>();
    for (int t = 0; t < kTilesPerPanel; ++t) {
      Node* tile = AddRect(scene, panel, {-420.0f + 120.0f * t, 0.0f}, {100, 100})->node();
      tile->AddComponent<engine::Image>();
      AddRect(scene, tile, {0, 0}, {80, 80})->node()->AddComponent<engine::Image>()->raycastTarget = false;
      AddRect(scene, tile, {0, -30}, {80, 30})->node()->AddComponent<engine::TextLabel>()->SetText("10");
    }
  }
  for (int i = 0; i < kWorldNodes; ++i) scene.CreateNode("disk");
}

double FrameSeconds(engine::Engine& engine) {
  const Clock::time_point start = Clock::now();
  engine.Step();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_PointerRestingOnTheInterface(benchmark::State& state) {
  if (!CounterSeesAllocations()) {
    state.SkipWithError("the allocation counter does not see operator new");
    return;
  }
  engine::Engine idle;
  idle.RegisterScene(0, BuildInterface);
  idle.LoadSceneImmediately(0);
  engine::Engine touched;
  touched.RegisterScene(0, BuildInterface);
  touched.LoadSceneImmediately(0);
  // On a tile of the middle panel, held down for the whole run.
  touched.input().QueueTouch(0, engine::PointerAction::Down, 540.0f, 960.0f);
  for (int i = 0; i < kWarmUpFrames; ++i) {
    idle.Step();
    touched.Step();
  }
  if (!touched.input().IsPointerOverInterface()) {
    state.SkipWithError("the finger is not over the interface");
    return;
  }
  double idleSeconds = 0.0;
  double touchedSeconds = 0.0;
  gAllocations = 0;
  for (auto _ : state) {
    idleSeconds += FrameSeconds(idle);
    gCounting = true;
    touchedSeconds += FrameSeconds(touched);
    gCounting = false;
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["allocations_per_frame"] = static_cast<double>(gAllocations) / frames;
  state.counters["touched_ns"] = touchedSeconds * 1e9 / frames;
  state.counters["idle_ns"] = idleSeconds * 1e9 / frames;
  state.counters["touched_to_idle"] = touchedSeconds / idleSeconds;
}
BENCHMARK(BM_PointerRestingOnTheInterface);

}  // namespace

BENCHMARK_MAIN();
