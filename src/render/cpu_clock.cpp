/*
 * Reads the POSIX thread clock and the steady clock; only the difference between two readings, for
 * processor time both on one thread, tells a duration.
 */
#include "render/cpu_clock.hpp"

#include <chrono>
#include <ctime>

namespace render {

double CpuClock::ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

double CpuClock::WallMilliseconds() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace render
