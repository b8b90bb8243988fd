#pragma once
// Runs many independent games at once, one thread each. A game's context is the thread that runs it: the
// current engine, its routines, tweens, input, store, publisher, random generator and log, and the game's
// single instances (`LevelManager::instance`, `Camera::main`, ...) are the thread's own, so games on
// different threads never see each other. Worker w plays tasks w, w + workers, ... one after the other on
// its thread; their results come back to the calling thread.
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "engine/result.hpp"

namespace tenstack::app {

namespace detail {
// Runs run(worker, task) on min(workers, count) threads (at least one, never the calling one, so that
// every task starts from a fresh thread whatever the count) and hands the task numbers to take(task) on
// the calling thread as they finish. A task that throws is an error naming it (the first one's); the
// other workers finish their tasks first.
engine::Status RunThreads(int count, int workers, const std::function<void(int, int)>& run,
                          const std::function<void(int)>& take, const std::function<std::string(int)>& describe);
}  // namespace detail

// The workers that run(worker, task) sees: worker is below this.
int ThreadWorkerCount(int count, int workers);

// Runs run(worker, task) for tasks 0 .. count - 1 and hands each result to take(task, result) on the
// calling thread, in the order they finish. `describe(task)` names a task in an error ("level 4, seed 7").
template <typename T>
engine::Status RunInThreads(int count, int workers, const std::function<T(int, int)>& run,
                            const std::function<void(int, const T&)>& take,
                            const std::function<std::string(int)>& describe) {
  std::vector<std::optional<T>> results(static_cast<std::size_t>(count > 0 ? count : 0));
  return detail::RunThreads(
      count, workers, [&](int worker, int task) { results[static_cast<std::size_t>(task)].emplace(run(worker, task)); },
      [&](int task) {
        std::optional<T>& result = results[static_cast<std::size_t>(task)];
        take(task, *result);
        result.reset();
      },
      describe);
}

}  // namespace tenstack::app
