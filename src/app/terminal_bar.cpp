/*
 * Builds and shows a one-line progress bar, keeping the text last shown so that an unchanged line
 * is not rewritten and a note can be printed above it.
 */
#include "app/terminal_bar.hpp"

#include <algorithm>

namespace tenstack::app {

namespace {
// Back to the start of the line and clear it.
constexpr const char* kClearLine = "\r\033[K";
}  // namespace

std::string TerminalBar::Line(const std::string& label, long long done, long long total, const std::string& counts) {
  // Clamped before scaling, so a count outside 0 to total cannot overrun the bar; 7 of 20 gives 7
  // * 30 / 20 = 10 marks.
  const int filled = total > 0 ? static_cast<int>(std::clamp(done, 0LL, total) * kWidth / total) : 0;
  std::string line = label + " [";
  line.append(static_cast<std::size_t>(filled), '#');
  line.append(static_cast<std::size_t>(kWidth - filled), '.');
  line += "] ";
  line += counts;
  return line;
}

void TerminalBar::Draw(std::string line) {
  if (line == last_) return;
  out_ << kClearLine << line << std::flush;
  last_ = std::move(line);
}

void TerminalBar::Note(const std::string& line) {
  if (drawn()) {
    out_ << kClearLine << line << "\n" << last_ << std::flush;
    return;
  }
  out_ << line << "\n" << std::flush;
}

void TerminalBar::Finish() {
  if (drawn()) out_ << "\n" << std::flush;
  last_.clear();
}

// Rounds up: 25 gives 3, and 0 still gives 1.
int TenthOf(int total) { return std::max(1, (total + 9) / 10); }

}  // namespace tenstack::app
