#pragma once
// What a soak found: the levels played and how they ended, the frames stepped, the problems, and the
// process's peak memory.
#include <cstdint>
#include <ostream>
#include <string>

namespace tenstack::app {

// How one level of a soak ended.
struct SoakLevel {
  enum class Problem { None, Violation, Stall };

  // The soak's run number: the level and the seed are both made from it.
  std::uint64_t run = 0;
  int level = 0;
  std::uint64_t seed = 0;
  bool won = false;
  // Frames stepped from the level's load to its finish report (or to where it stopped).
  std::int64_t frames = 0;
  Problem problem = Problem::None;
  // What went wrong, for a level with a problem.
  std::string message;
};

struct SoakSummary {
  int levels = 0;
  int wins = 0;
  int losses = 0;
  std::int64_t frames = 0;
  int violations = 0;
  // Levels that did not reach their end: input stayed closed, or the bot could not go on.
  int stalls = 0;
  long peakResidentKiB = 0;
  double wallSeconds = 0;

  void Add(const SoakLevel& level);
  int problems() const { return violations + stalls; }
  // A few "name: value" lines, so that the summaries of runs in parallel can be added up.
  void Print(std::ostream& out) const;
};

// The process's peak resident set size so far, in KiB (0 where the system cannot tell).
long PeakResidentKiB();

}  // namespace tenstack::app
