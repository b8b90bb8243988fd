#pragma once
// `--generate-levels N --out DIR [--seed S] [--jobs J] [--first K] [--force]`: generates level files
// K + 1 .. K + N along the difficulty curve, each candidate played by the bot and the casual player in
// J worker processes, with the progress on err and a summary on out.
#include <ostream>

#include "app/level_evaluation.hpp"
#include "app/levelgen/level_generator.hpp"
#include "app/options.hpp"
#include "effects/theme.hpp"

namespace tenstack::app::levelgen {

// Measures candidates the way the command does: the bot's and the casual player's games of each, played
// in `workers` processes; `progress` hears the games as they end.
CandidateEvaluator MeasureWithBotAndCasual(const Theme& theme, int workers, const EvaluationProgressFn& progress = {});

// Exit status 0 when every level was generated and written, 1 otherwise (a refused folder, a level whose
// search gave up, a file that could not be written, a worker that failed).
int RunGenerateLevels(const Options& options, std::ostream& out, std::ostream& err, bool terminal);

}  // namespace tenstack::app::levelgen
