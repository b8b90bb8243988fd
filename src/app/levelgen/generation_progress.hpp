#pragma once
// The generator's progress on standard error: a bar redrawn in place on a terminal (levels kept,
// candidates measured, candidates a second, how far the round's games are), or else a line at every
// tenth of the levels.
#include <chrono>
#include <ostream>
#include <string>

#include "app/levelgen/level_generator.hpp"
#include "app/terminal_bar.hpp"

namespace tenstack::app::levelgen {

class GenerationProgressBar {
 public:
  GenerationProgressBar(std::ostream& out, bool terminal, int levels);

  // After each round.
  void Round(const GenerationProgress& progress);
  // While a round's games are played: games done of the round's games.
  void Games(int done, int total);
  void Finish();

 private:
  std::string Line(int gamesDone, int games) const;

  std::ostream& out_;
  bool terminal_;
  GenerationProgress progress_;
  int nextLine_;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  TerminalBar bar_;
};

}  // namespace tenstack::app::levelgen
