#pragma once
// A global operator new that counts heap allocations while gCounting is set, and a steady-frame measure. It replaces the program's
// operator new, so include this header from exactly one source file of a benchmark program.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/engine.hpp"

namespace {
std::size_t gAllocations = 0;
bool gCounting = false;
}  // namespace

// Kept out of line: inlined next to a new-expression, g++ takes the free() for a mismatch with new.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (gCounting) ++gAllocations;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return ::operator new(size); }
[[gnu::noinline]] void operator delete(void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete[](void* block) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete(void* block, std::size_t) noexcept { std::free(block); }
[[gnu::noinline]] void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {
// Whether the counting operator new is the one in use: a zero count means nothing only if this holds.
bool CounterSeesAllocations() {
  gAllocations = 0;
  gCounting = true;
  void* probe = ::operator new(16);
  benchmark::DoNotOptimize(probe);
  gCounting = false;
  ::operator delete(probe);
  return gAllocations == 1;
}

// Steps the engine through its warm-up, then one frame per iteration with the counter on, and reports the
// allocations per frame and the routines alive.
[[maybe_unused]] void MeasureSteadyFrames(benchmark::State& state, engine::Engine& engine, int warmUpFrames) {
  for (int i = 0; i < warmUpFrames; ++i) engine.Step();
  gAllocations = 0;
  for (auto _ : state) {
    gCounting = true;
    engine.Step();
    gCounting = false;
  }
  state.counters["allocations_per_frame"] =
      static_cast<double>(gAllocations) / static_cast<double>(state.iterations());
  state.counters["running_routines"] = static_cast<double>(engine.routines().RunningCount());
}
}  // namespace
