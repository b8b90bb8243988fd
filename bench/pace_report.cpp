// The pace of play over a fixed set: the bot plays each level with each seed and the program prints, per
// level, the game seconds per throw (all frames / all throws / 60, the level's start and finish
// included), the longest a throw kept input closed and the longest time from the last goal being met to
// the win panel; then the same over the whole set.
//
//   pace_report [LEVELS [SEEDS]]          levels 0..LEVELS-1 (default 12), seeds 0..SEEDS-1 (default 4)
//   pace_report --compare [LEVELS [SEEDS]] also plays every run at the time scale of 1, and with a tap on
//                                          the board during every turn, and reports any run whose boards,
//                                          goals or outcome differ between them (default: every
//                                          level, seeds 0..63); --compare-verbose prints the first
//                                          differing turn of both; it prints how long the comparison took
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/game_session.hpp"
#include "app/pace_meter.hpp"
#include "engine/engine.hpp"

namespace {

using tenstack::app::LevelPace;
using tenstack::app::MeasureLevel;
using tenstack::app::PaceSettings;

double Seconds(std::int64_t frames) { return static_cast<double>(frames) * engine::Engine::kFixedStep; }

struct Totals {
  std::int64_t frames = 0;
  int throws = 0;
  std::int64_t closed = 0;
  std::int64_t longestClosed = 0;
  std::int64_t longestToPanel = 0;
  int unfinished = 0;

  void Add(const LevelPace& pace) {
    frames += pace.frames;
    throws += pace.throws;
    for (std::int64_t frames : pace.closedFrames) closed += frames;
    longestClosed = std::max(longestClosed, pace.LongestClosedFrames());
    longestToPanel = std::max(longestToPanel, pace.goalsDoneToPanelFrames.value_or(0));
    unfinished += pace.finished ? 0 : 1;
  }
  void Print(const std::string& name) const {
    const double perThrow = throws ? 1.0 / throws : 0.0;
    std::printf("%-6s %6.2f s/throw  %4d throws  closed %5.2f s/throw, longest %5.2f s  goals to panel %5.2f s%s\n",
                name.c_str(), Seconds(frames) * perThrow, throws, Seconds(closed) * perThrow, Seconds(longestClosed),
                Seconds(longestToPanel),
                unfinished ? "  (some runs did not finish)" : "");
  }
};

int Report(const tenstack::scenes::GameContent& content, int levels, int seeds) {
  Totals all;
  for (int level = 0; level < levels; ++level) {
    Totals row;
    for (int seed = 0; seed < seeds; ++seed) row.Add(MeasureLevel(content, level, static_cast<std::uint64_t>(seed)));
    row.Print(std::to_string(level));
    all.frames += row.frames;
    all.throws += row.throws;
    all.closed += row.closed;
    all.longestClosed = std::max(all.longestClosed, row.longestClosed);
    all.longestToPanel = std::max(all.longestToPanel, row.longestToPanel);
    all.unfinished += row.unfinished;
  }
  all.Print("all");
  return 0;
}

bool SameGame(const LevelPace& played, const LevelPace& plain) {
  return played.turnStates == plain.turnStates && played.won == plain.won && played.finished == plain.finished;
}

void PrintFirstDifference(const char* how, const LevelPace& played, const LevelPace& plain, bool verbose) {
  const auto mismatch = std::mismatch(played.turnStates.begin(), played.turnStates.end(), plain.turnStates.begin(),
                                      plain.turnStates.end());
  std::printf("level %d seed %llu differs %s from turn %td on (%s at scale 1, %s %s)\n", plain.level,
              static_cast<unsigned long long>(plain.seed), how, mismatch.first - played.turnStates.begin(),
              plain.won ? "won" : "lost", played.won ? "won" : "lost", how);
  if (verbose && mismatch.first != played.turnStates.end() && mismatch.second != plain.turnStates.end())
    std::printf("  at scale 1: %s\n  %s: %s\n", mismatch.second->c_str(), how, mismatch.first->c_str());
}

int Compare(const tenstack::scenes::GameContent& content, int levels, int seeds, bool verbose) {
  const auto started = std::chrono::steady_clock::now();
  int scaledDiffer = 0;
  int tappedDiffer = 0;
  int fastForwarded = 0;
  PaceSettings untouched;
  untouched.turnTimeScale = false;
  PaceSettings tapped;
  tapped.tapIntoTurns = 20;
  for (int level = 0; level < levels; ++level)
    for (int seed = 0; seed < seeds; ++seed) {
      const LevelPace plain = MeasureLevel(content, level, static_cast<std::uint64_t>(seed), untouched);
      const LevelPace scaled = MeasureLevel(content, level, static_cast<std::uint64_t>(seed));
      const LevelPace touched = MeasureLevel(content, level, static_cast<std::uint64_t>(seed), tapped);
      fastForwarded += touched.fastForwardedTurns;
      if (!SameGame(scaled, plain)) {
        ++scaledDiffer;
        PrintFirstDifference("scaled", scaled, plain, verbose);
      }
      if (!SameGame(touched, plain)) {
        ++tappedDiffer;
        PrintFirstDifference("tapped", touched, plain, verbose);
      }
    }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%d of %d runs differ scaled, %d tapped (%d turns fast-forwarded by a tap); %d levels x %d seeds "
              "played three ways in %.1f s\n",
              scaledDiffer, levels * seeds, tappedDiffer, fastForwarded, levels, seeds, seconds);
  return scaledDiffer == 0 && tappedDiffer == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool verbose = argc > 1 && std::strcmp(argv[1], "--compare-verbose") == 0;
  const bool compare = verbose || (argc > 1 && std::strcmp(argv[1], "--compare") == 0);
  const int first = compare ? 2 : 1;
  const auto content = tenstack::app::LoadContent("");
  if (!content) {
    std::fprintf(stderr, "pace_report: %s", content.error().c_str());
    return 1;
  }
  const int shipped = static_cast<int>(content->levels.size());
  const int levels = argc > first ? std::min(std::atoi(argv[first]), shipped) : (compare ? shipped : 12);
  const int seeds = argc > first + 1 ? std::atoi(argv[first + 1]) : (compare ? 64 : 4);
  return compare ? Compare(*content, levels, seeds, verbose) : Report(*content, levels, seeds);
}
