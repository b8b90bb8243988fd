#include "app/soak_progress.hpp"

#include <algorithm>

namespace tenstack::app {

namespace {
// Back to the start of the line and clear it.
constexpr const char* kClearLine = "\r\033[K";

int TenthOf(int total) { return std::max(1, (total + 9) / 10); }
}  // namespace

SoakProgress::SoakProgress(std::ostream& out, bool terminal, int total)
    : out_(out), terminal_(terminal), total_(std::max(total, 1)), nextLine_(TenthOf(total)) {}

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

std::string SoakProgress::Bar(const SoakSummary& summary) const {
  const int filled = static_cast<int>(static_cast<long long>(summary.levels) * kBarWidth / total_);
  std::string bar = "soak [";
  bar.append(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
  bar += "] ";
  bar += Counts(summary);
  return bar;
}

void SoakProgress::Update(const SoakSummary& summary) {
  if (!terminal_) {
    if (summary.levels < nextLine_ && summary.levels < total_) return;
    out_ << "soak: " << Counts(summary) << "\n" << std::flush;
    nextLine_ = summary.levels + TenthOf(total_);
    return;
  }
  std::string bar = Bar(summary);
  if (bar == lastBar_) return;
  out_ << kClearLine << bar << std::flush;
  lastBar_ = std::move(bar);
  drawn_ = true;
}

void SoakProgress::Note(const std::string& line) {
  if (terminal_ && drawn_) {
    out_ << kClearLine << line << "\n" << lastBar_ << std::flush;
    return;
  }
  out_ << line << "\n" << std::flush;
}

void SoakProgress::Finish() {
  if (terminal_ && drawn_) out_ << "\n" << std::flush;
  drawn_ = false;
}

}  // namespace tenstack::app
