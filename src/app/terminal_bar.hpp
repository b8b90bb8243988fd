#pragma once
// The progress of a long run (soak, level generation, level report) on standard error. On a terminal
// one line is redrawn in place, "LABEL [#####.........] COUNTS"; elsewhere (a log, a CI run) the runs
// write a line at every tenth of the way instead.
#include <ostream>
#include <string>

namespace tenstack::app {

class TerminalBar {
 public:
  static constexpr int kWidth = 30;

  explicit TerminalBar(std::ostream& out) : out_(out) {}

  // The bar's line with `done` of `total` filled.
  static std::string Line(const std::string& label, long long done, long long total, const std::string& counts);
  // Shows the line in place of the last one, when it differs.
  void Draw(std::string line);
  // A line of its own (a problem met on the way), kept above the bar.
  void Note(const std::string& line);
  // Ends the bar's line, if one is shown.
  void Finish();
  bool drawn() const { return !last_.empty(); }

 private:
  std::ostream& out_;
  std::string last_;
};

// How many steps make a tenth of `total`: the stride of the lines written when not on a terminal.
int TenthOf(int total);

}  // namespace tenstack::app
