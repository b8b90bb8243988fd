/*
 * Adds up the levels of a soak and prints the totals, together with the process's peak memory as
 * the system reports it.
 */
#include "app/soak_summary.hpp"

#include <sys/resource.h>

#include <iomanip>

namespace tenstack::app {

void SoakSummary::Add(const SoakLevel& level) {
  ++levels;
  frames += level.frames;
  switch (level.problem) {
    // Only a level without a problem counts as won or lost, so wins, losses, violations and stalls
    // add up to the levels.
    case SoakLevel::Problem::None: ++(level.won ? wins : losses); break;
    case SoakLevel::Problem::Violation: ++violations; break;
    case SoakLevel::Problem::Stall: ++stalls; break;
  }
}

void SoakSummary::Print(std::ostream& out) const {
  const auto oldFlags = out.flags();
  out << "levels: " << levels << "\n"
      << "wins: " << wins << "\n"
      << "losses: " << losses << "\n"
      << "frames: " << frames << "\n"
      << "invariant violations: " << violations << "\n"
      << "stalls: " << stalls << "\n"
      << "peak memory: " << std::fixed << std::setprecision(1) << static_cast<double>(peakResidentKiB) / 1024.0
      << " MiB (peak resident set size)\n"
      << "wall time: " << std::setprecision(1) << wallSeconds << " s\n";
  // std::fixed would otherwise stay set on the caller's stream.
  out.flags(oldFlags);
}

long PeakResidentKiB() {
  rusage usage{};
  if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
  return usage.ru_maxrss;  // KiB on Linux
}

}  // namespace tenstack::app
