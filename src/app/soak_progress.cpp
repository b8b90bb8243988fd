/*
 * Reports a soak's running counts to one stream: Update redraws the bar on a terminal, and
 * elsewhere writes a line once the next threshold is reached.
 */
#include "app/soak_progress.hpp"

#include <algorithm>

namespace tenstack::app {

SoakProgress::SoakProgress(std::ostream& out, bool terminal, int total)
    : out_(out), terminal_(terminal), total_(std::max(total, 1)), nextLine_(TenthOf(total)), bar_(out) {}

std::string SoakProgress::Counts(const SoakSummary& summary) const {
  std::string counts = std::to_string(summary.levels);
  counts += '/';
  counts += std::to_string(total_);
  counts += " levels, ";
  counts += std::to_string(summary.wins);
  counts += " wins, ";
  counts += std::to_string(summary.losses);
  counts += " losses, ";
  counts += std::to_string(summary.problems());
  counts += summary.problems() == 1 ? " problem" : " problems";
  return counts;
}

void SoakProgress::Update(const SoakSummary& summary) {
  if (!terminal_) {
    // The last level gets its line even below the threshold, so a log ends with the full counts.
    if (summary.levels < nextLine_ && summary.levels < total_) return;
    out_ << "soak: " << Counts(summary) << "\n" << std::flush;
    // Counted on from the level just reported, not from a fixed grid of tenths.
    nextLine_ = summary.levels + TenthOf(total_);
    return;
  }
  bar_.Draw(TerminalBar::Line("soak", summary.levels, total_, Counts(summary)));
}

void SoakProgress::Note(const std::string& line) {
  bar_.Note(line);
}

void SoakProgress::Finish() {
  bar_.Finish();
}

}  // namespace tenstack::app
