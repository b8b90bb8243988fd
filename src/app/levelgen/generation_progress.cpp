/*
 * Shows the generator's totals as a redrawn bar or as occasional lines. Round stores the latest
 * totals, and Games redraws from them with the share of the running round, so kept levels and
 * candidates change only between rounds.
 */
#include "app/levelgen/generation_progress.hpp"

#include <algorithm>
#include <cstdio>

namespace tenstack::app::levelgen {

GenerationProgressBar::GenerationProgressBar(std::ostream& out, bool terminal, int levels)
    : out_(out), terminal_(terminal), nextLine_(TenthOf(levels)), bar_(out) {
  progress_.levels = std::max(levels, 1);
}

std::string GenerationProgressBar::Line(int gamesDone, int games) const {
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  const double rate = seconds > 0 ? progress_.candidates / seconds : 0.0;
  char counts[160];
  std::snprintf(counts, sizeof counts, "%d/%d levels, %d candidates, %.1f candidates/s", progress_.kept,
                progress_.levels, progress_.candidates, rate);
  std::string line = counts;
  if (progress_.failed > 0) line += ", " + std::to_string(progress_.failed) + " given up";
  // Round passes 0 games, which leaves the share out and avoids dividing by zero; 30 of 120 games
  // reads 25%.
  if (games > 0) line += ", round " + std::to_string(gamesDone * 100 / games) + "%";
  if (!terminal_) return "generate: " + line;
  return TerminalBar::Line("levels", progress_.kept, progress_.levels, line);
}

void GenerationProgressBar::Round(const GenerationProgress& progress) {
  progress_ = progress;
  progress_.levels = std::max(progress.levels, 1);
  if (terminal_) {
    bar_.Draw(Line(0, 0));
    return;
  }
  // Once kept and given-up levels together reach the total, a line is printed even short of the
  // next tenth.
  if (progress.kept < nextLine_ && progress.kept + progress.failed < progress.levels) return;
  out_ << Line(0, 0) << "\n" << std::flush;
  while (nextLine_ <= progress.kept) nextLine_ += TenthOf(progress.levels);
}

void GenerationProgressBar::Games(int done, int total) {
  if (terminal_) bar_.Draw(Line(done, total));
}

void GenerationProgressBar::Finish() {
  bar_.Finish();
}

}  // namespace tenstack::app::levelgen
