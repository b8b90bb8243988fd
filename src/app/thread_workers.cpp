#include "app/thread_workers.hpp"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace tenstack::app {

int ThreadWorkerCount(int count, int workers) { return std::max(1, std::min(workers, count)); }

namespace detail {

namespace {
// What the workers hand to the calling thread: the tasks done, in the order they finished, and the first
// task that failed.
class Finished {
 public:
  void Done(int task) {
    {
      std::lock_guard lock(mutex_);
      done_.push_back(task);
    }
    changed_.notify_one();
  }
  void Failed(int task, std::string what) {
    {
      std::lock_guard lock(mutex_);
      if (!failure_) failure_.emplace(task, std::move(what));
    }
    changed_.notify_one();
  }
  void WorkerEnded() {
    {
      std::lock_guard lock(mutex_);
      ++workersEnded_;
    }
    changed_.notify_one();
  }
  // The next task done, or none once every worker has ended and all were taken.
  std::optional<int> Next(int workers) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !done_.empty() || workersEnded_ == workers; });
    if (done_.empty()) return std::nullopt;
    const int task = done_.front();
    done_.pop_front();
    return task;
  }
  const std::optional<std::pair<int, std::string>>& failure() const { return failure_; }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<int> done_;
  int workersEnded_ = 0;
  std::optional<std::pair<int, std::string>> failure_;
};

void RunWorker(int worker, int stride, int count, const std::function<void(int, int)>& run, Finished& finished) {
  for (int task = worker; task < count; task += stride) {
    try {
      run(worker, task);
    } catch (const std::exception& error) {
      finished.Failed(task, error.what());
      break;
    } catch (...) {
      finished.Failed(task, "an unknown exception");
      break;
    }
    finished.Done(task);
  }
  finished.WorkerEnded();
}
}  // namespace

engine::Status RunThreads(int count, int workers, const std::function<void(int, int)>& run,
                          const std::function<void(int)>& take, const std::function<std::string(int)>& describe) {
  if (count <= 0) return engine::Ok();
  const int stride = ThreadWorkerCount(count, workers);
  Finished finished;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // A page built without threads plays the tasks one after the other on its own thread (a worker's).
  for (int worker = 0; worker < stride; ++worker) RunWorker(worker, stride, count, run, finished);
  while (const std::optional<int> task = finished.Next(stride)) take(*task);
#else
  std::vector<std::thread> threads;
  threads.reserve(static_cast<std::size_t>(stride));
  for (int worker = 0; worker < stride; ++worker)
    threads.emplace_back(RunWorker, worker, stride, count, std::cref(run), std::ref(finished));
  while (const std::optional<int> task = finished.Next(stride)) take(*task);
  for (std::thread& thread : threads) thread.join();
#endif
  if (const auto& failure = finished.failure())
    return engine::Error("a worker thread threw " + failure->second + " during " + describe(failure->first));
  return engine::Ok();
}

}  // namespace detail

}  // namespace tenstack::app
