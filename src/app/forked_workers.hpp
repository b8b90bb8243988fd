#pragma once
// Runs many independent tasks in forked processes: each runs its share of the tasks (task t goes to
// worker t mod workers) and sends every result back through a pipe. Level evaluation runs its games on
// threads (thread_workers.hpp); this stays to check that processes give the same figures. A worker that crashes or stops early is an
// error naming the task it was on, never a hang.
#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/result.hpp"

namespace tenstack::app {

// The cores of this machine (at least 1).
int AvailableCores();

// Runs run(task, result) for tasks 0 .. count - 1, where `result` points at resultSize bytes, and hands
// each result to take(task, result) in this process in the order they arrive (with one worker, or one
// task, all in this process in task order). `describe(task)` names a task in the error ("level 4, seed 7").
engine::Status RunForked(int count, int workers, std::size_t resultSize, const std::function<void(int, void*)>& run,
                         const std::function<void(int, const void*)>& take,
                         const std::function<std::string(int)>& describe);

// The same for a result type that can be sent as its bytes.
template <typename T>
engine::Status RunInWorkers(int count, int workers, const std::function<T(int)>& run,
                            const std::function<void(int, const T&)>& take,
                            const std::function<std::string(int)>& describe) {
  static_assert(std::is_trivially_copyable_v<T>, "a worker's result travels as its bytes");
  return RunForked(
      count, workers, sizeof(T),
      [&run](int task, void* result) {
        const T value = run(task);
        std::memcpy(result, &value, sizeof(T));
      },
      [&take](int task, const void* result) {
        T value;
        std::memcpy(&value, result, sizeof(T));
        take(task, value);
      },
      describe);
}

}  // namespace tenstack::app
