/*
 * Splits numbered tasks over forked child processes and collects their results in the parent, over
 * one pipe per child. RunForked starts the children, which write fixed-size records; Gather polls
 * the pipes and hands whole records to the caller, and Reap then waits for the children and turns
 * the first failure into an error. Gathering must come before reaping, since a child blocked on a
 * full pipe would never exit. With a single worker or task nothing is forked and RunHere does the
 * work.
 */
#include "app/forked_workers.hpp"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <thread>
#include <vector>

namespace tenstack::app {

namespace {
// What a worker sends per task: the task's number, then its result's bytes.
using TaskNumber = std::int32_t;
constexpr int kWorkerCouldNotWrite = 70;

struct Worker {
  pid_t pid = -1;
  int fd = -1;  // the read end of its pipe; -1 once it has closed
  int first = 0;  // its tasks are first, first + workers, ...
  int assigned = 0;
  int received = 0;
  std::vector<char> pending;  // bytes of a record not yet complete
};

// A pipe may take only part of the bytes, so this goes on from where the last write stopped; an
// interrupted write is tried again.
bool WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, bytes, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

[[noreturn]] void RunWorker(int count, int stride, int first, std::size_t resultSize,
                            const std::function<void(int, void*)>& run, int fd) {
  // The result starts right behind the task number, so `run` must not count on its alignment. The
  // buffer is reused and still holds the previous result when the next task starts.
  std::vector<char> record(sizeof(TaskNumber) + resultSize);
  for (int task = first; task < count; task += stride) {
    run(task, record.data() + sizeof(TaskNumber));
    const auto number = static_cast<TaskNumber>(task);
    std::memcpy(record.data(), &number, sizeof(TaskNumber));
    if (!WriteAll(fd, record.data(), record.size())) _exit(kWorkerCouldNotWrite);
  }
  // _exit skips the exit handlers and stream flushing inherited from the parent.
  _exit(0);
}

// Takes the whole records among the bytes read so far.
void TakeRecords(Worker& worker, std::size_t resultSize, const std::function<void(int, const void*)>& take) {
  const std::size_t recordSize = sizeof(TaskNumber) + resultSize;
  std::size_t used = 0;
  // With 16-byte records and 40 bytes pending, two records are taken and 8 bytes stay for the next
  // read to complete.
  while (worker.pending.size() - used >= recordSize) {
    TaskNumber task = 0;
    std::memcpy(&task, worker.pending.data() + used, sizeof(TaskNumber));
    take(task, worker.pending.data() + used + sizeof(TaskNumber));
    ++worker.received;
    used += recordSize;
  }
  worker.pending.erase(worker.pending.begin(), worker.pending.begin() + static_cast<std::ptrdiff_t>(used));
}

// Reads every worker's pipe until each has closed.
void Gather(std::vector<Worker>& workers, std::size_t resultSize, const std::function<void(int, const void*)>& take) {
  std::vector<char> chunk(64 * 1024);
  for (;;) {
    // Rebuilt each round so that closed pipes drop out; owners[i] is the worker behind polled[i].
    std::vector<pollfd> polled;
    std::vector<Worker*> owners;
    for (Worker& worker : workers)
      if (worker.fd >= 0) {
        polled.push_back({worker.fd, POLLIN, 0});
        owners.push_back(&worker);
      }
    if (polled.empty()) return;
    // No timeout is needed: a worker that dies closes its write end, which wakes the poll.
    if (poll(polled.data(), polled.size(), -1) < 0) {
      if (errno == EINTR) continue;
      for (Worker* worker : owners) close(worker->fd), worker->fd = -1;
      return;
    }
    for (std::size_t i = 0; i < polled.size(); ++i) {
      // A hang-up counts as well as data: the read then returns what is left in the pipe, and 0
      // once it is empty.
      if (polled[i].revents == 0) continue;
      Worker& worker = *owners[i];
      const ssize_t got = read(worker.fd, chunk.data(), chunk.size());
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        close(worker.fd);
        worker.fd = -1;
        continue;
      }
      worker.pending.insert(worker.pending.end(), chunk.begin(), chunk.begin() + got);
      TakeRecords(worker, resultSize, take);
    }
  }
}

std::string HowItEnded(int status) {
  if (WIFSIGNALED(status)) {
    const int signal = WTERMSIG(status);
    const char* name = strsignal(signal);
    return "was stopped by signal " + std::to_string(signal) + (name ? std::string(" (") + name + ")" : std::string());
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == kWorkerCouldNotWrite) return "could not send its results";
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) return "exited with status " + std::to_string(WEXITSTATUS(status));
  // Reached with exit status 0 but results missing, as when a task itself calls exit(0).
  return "ended early";
}

// Waits for every worker; the first one that failed, as an error.
engine::Status Reap(const std::vector<Worker>& workers, const std::function<std::string(int)>& describe) {
  std::string failure;
  for (const Worker& worker : workers) {
    int status = 0;
    while (waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    const bool clean = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Only the first failure is kept, but the loop goes on so that the other children are waited
    // for too.
    if (failure.empty() && (!clean || worker.received < worker.assigned)) {
      // Records come in task order, so the count received gives the task under way: with 4
      // workers, first = 1 and 2 received, it is 1 + 2 * 4 = 9.
      const int task = worker.first + worker.received * static_cast<int>(workers.size());
      failure = "a worker process " + HowItEnded(status) + " during " + describe(task) + " (" +
                std::to_string(worker.received) + " of its " + std::to_string(worker.assigned) + " tasks done)";
    }
  }
  if (failure.empty()) return engine::Ok();
  return engine::Error(failure);
}

engine::Status RunHere(int count, std::size_t resultSize, const std::function<void(int, void*)>& run,
                       const std::function<void(int, const void*)>& take) {
  std::vector<char> result(resultSize);
  for (int task = 0; task < count; ++task) {
    run(task, result.data());
    take(task, result.data());
  }
  return engine::Ok();
}
}  // namespace

int AvailableCores() {
  // The library returns 0 when it cannot tell the number.
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(cores) : 1;
}

engine::Status RunForked(int count, int workers, std::size_t resultSize, const std::function<void(int, void*)>& run,
                         const std::function<void(int, const void*)>& take,
                         const std::function<std::string(int)>& describe) {
  if (count <= 0) return engine::Ok();
  // No more workers than tasks, so each has at least one.
  const int stride = std::min(workers, count);
  if (stride <= 1) return RunHere(count, resultSize, run, take);
  // Output still buffered here would otherwise be written once more by every child.
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::vector<Worker> started;
  std::string startFailure;
  for (int w = 0; w < stride && startFailure.empty(); ++w) {
    int ends[2];
    if (pipe(ends) != 0) {
      startFailure = std::strerror(errno);
      break;
    }
    const pid_t pid = fork();
    if (pid < 0) {
      // Read before the closes, which may change errno.
      startFailure = std::strerror(errno);
      close(ends[0]);
      close(ends[1]);
      break;
    }
    if (pid == 0) {
      close(ends[0]);
      // An inherited read end would keep an earlier worker's pipe open after the parent closed it,
      // and that worker's writes would not fail.
      for (const Worker& earlier : started) close(earlier.fd);
      RunWorker(count, stride, w, resultSize, run, ends[1]);
    }
    // Closed before the next fork; otherwise later children would hold this write end too and
    // delay the end of file that Gather waits for.
    close(ends[1]);
    // For 10 tasks and 4 workers, w = 1 gets (10 - 1 - 1) / 4 + 1 = 3 tasks: 1, 5 and 9.
    started.push_back({pid, ends[0], w, (count - 1 - w) / stride + 1, 0, {}});
  }
  if (!startFailure.empty()) {
    // The workers that did start die on their next write into a closed pipe.
    for (Worker& worker : started) close(worker.fd), worker.fd = -1;
    for (const Worker& worker : started) waitpid(worker.pid, nullptr, 0);
    return engine::Error("cannot start " + std::to_string(stride) + " worker processes (" + startFailure + ")");
  }
  Gather(started, resultSize, take);
  return Reap(started, describe);
}

}  // namespace tenstack::app
