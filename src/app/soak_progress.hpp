#pragma once
// The soak's progress on standard error: a bar redrawn in place on a terminal, or else (a log, a CI
// run) a line at every tenth of the way.
#include <ostream>
#include <string>

#include "app/soak_summary.hpp"
#include "app/terminal_bar.hpp"

namespace tenstack::app {

class SoakProgress {
 public:
  SoakProgress(std::ostream& out, bool terminal, int total);

  void Update(const SoakSummary& summary);
  // A line of its own (a level's problem), kept above the bar.
  void Note(const std::string& line);
  // Ends the bar's line.
  void Finish();

 private:
  std::string Counts(const SoakSummary& summary) const;

  std::ostream& out_;
  bool terminal_;
  int total_;
  int nextLine_;
  TerminalBar bar_;
};

}  // namespace tenstack::app
