/*
 * Runs level generation from the command line: it loads the theme, prepares the output folder,
 * then hands the generator one callback that measures candidates and one that writes each kept
 * level. Measuring turns a batch of candidates into evaluation jobs and folds the played figures
 * back into one record per candidate. The two halves share only the job order, so they must change
 * together. A summary and the exit status come from the generator's result and the first write
 * error.
 */
#include "app/levelgen/generate_levels_command.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/levelgen/generation_progress.hpp"
#include "app/levelgen/level_file.hpp"
#include "app/star_thresholds.hpp"
#include "effects/theme_loader.hpp"

namespace tenstack::app::levelgen {

namespace {
// The order is part of the contract with FiguresOf, which reads even positions as the bot and odd
// ones as the casual player.
constexpr PlayerKind kMeasuringPlayers[] = {PlayerKind::Bot, PlayerKind::Casual};

// hardware_concurrency may return 0 when the count is unknown; the lower bound keeps at least one
// worker.
int DefaultWorkers() { return std::max(1u, std::thread::hardware_concurrency()); }

std::vector<EvaluationJob> JobsFor(const std::vector<CandidateGames>& candidates) {
  std::vector<EvaluationJob> jobs;
  for (const CandidateGames& candidate : candidates)
    for (const PlayerKind player : kMeasuringPlayers)
      jobs.push_back(EvaluationJob{*candidate.level, candidate.levelNumber - 1, player, candidate.games, candidate.seed});
  return jobs;
}

// The two players' figures of each candidate, in the order JobsFor lays them out.
std::vector<CandidateFigures> FiguresOf(const std::vector<LevelFigures>& played,
                                        const std::vector<CandidateGames>& candidates) {
  std::vector<CandidateFigures> figures;
  // Candidate i / 2 owns the pair at i and i + 1: played[2] and played[3] belong to candidates[1].
  // A last entry without its partner is dropped.
  for (std::size_t i = 0; i + 1 < played.size() && i / 2 < candidates.size(); i += 2) {
    const LevelFigures& bot = played[i];
    const LevelFigures& casual = played[i + 1];
    figures.push_back(CandidateFigures{casual.winRate(), bot.winRate(),
                                       std::max(bot.longestInputClosedSeconds, casual.longestInputClosedSeconds),
                                       StarThresholdsFromWins(casual.winsByMovesLeft, candidates[i / 2].level->movesCount)});
  }
  return figures;
}

// Takes a rate as a fraction and pads it to three digits so the columns line up: 0.95 gives " 95
// %".
std::string Percent(double rate) {
  char text[16];
  std::snprintf(text, sizeof text, "%3.0f %%", rate * 100);
  return text;
}

// Per block of ten: the mean casual and bot win rates of the levels kept in it.
void PrintBlocks(const GenerationResult& result, std::ostream& out) {
  std::size_t i = 0;
  while (i < result.levels.size()) {
    // Level numbers start at 1, so one is subtracted before dividing: with ten to a block, level
    // 10 falls in block 0 and level 11 in block 1.
    const int block = (result.levels[i].levelNumber - 1) / kBlockLength;
    double casual = 0, bot = 0, closed = 0;
    int count = 0;
    // The first pass always matches, so count is at least 1 for the divisions below and the outer
    // loop advances. Levels of one block must be adjacent, or the block gets several lines.
    for (; i < result.levels.size() && (result.levels[i].levelNumber - 1) / kBlockLength == block; ++i, ++count) {
      casual += result.levels[i].figures.casualWinRate;
      bot += result.levels[i].figures.botWinRate;
      closed = std::max(closed, result.levels[i].figures.longestInputClosedSeconds);
    }
    char line[160];
    std::snprintf(line, sizeof line, "levels %3d-%3d: casual %s, bot %s, longest throw %.1f s\n", block * kBlockLength + 1,
                  (block + 1) * kBlockLength, Percent(casual / count).c_str(), Percent(bot / count).c_str(), closed);
    out << line;
  }
}

void PrintSummary(const GenerationResult& result, const Options& options, double seconds, std::ostream& out) {
  out << "generated: " << result.levels.size() << " of " << *options.generateLevels << " levels in " << options.out << "\n";
  out << "candidates: " << result.candidates << " (" << result.verdicts[static_cast<int>(Verdict::TooEasy)] << " too easy, "
      << result.verdicts[static_cast<int>(Verdict::TooHard)] << " too hard, "
      << result.verdicts[static_cast<int>(Verdict::BotLoses)] << " lost by the bot, "
      << result.verdicts[static_cast<int>(Verdict::TurnTooLong)] << " with a throw over "
      << kKeepMostInputClosedSeconds << " s, " << result.alike << " like a kept level)\n";
  PrintBlocks(result, out);
  if (!result.failed.empty()) {
    out << "given up:";
    for (const int number : result.failed) out << " " << number;
    out << "\n";
  }
  char time[64];
  std::snprintf(time, sizeof time, "wall time: %.1f s\n", seconds);
  out << time;
}
}  // namespace

// The returned evaluator keeps a reference to the theme, which must outlive it; the worker count
// and the progress callback are copied. An evaluation error is passed on in place of figures.
CandidateEvaluator MeasureWithBotAndCasual(const Theme& theme, int workers, const EvaluationProgressFn& progress) {
  return [&theme, workers, progress](const std::vector<CandidateGames>& candidates) -> engine::Result<std::vector<CandidateFigures>> {
    engine::Result<std::vector<LevelFigures>> played = EvaluateLevels(JobsFor(candidates), theme, workers, progress);
    if (!played) return engine::Error(played.error());
    return FiguresOf(*played, candidates);
  };
}

// Needs options.generateLevels to be set, since it is dereferenced unchecked here and in the
// summary.
int RunGenerateLevels(const Options& options, std::ostream& out, std::ostream& err, bool terminal) {
  const ThemeLoadResult theme = LoadThemeFile(DefaultThemePath());
  for (const std::string& problem : theme.problems) err << problem << "\n";
  if (!theme.ok()) return 1;
  // Done before any game is played, so a refused folder costs no generation time.
  if (const engine::Status folder = PrepareOutputFolder(options.out, options.force); !folder) {
    err << "tenstack: " << folder.error() << "\n";
    return 1;
  }
  const int workers = options.jobs.value_or(DefaultWorkers());
  GeneratorSettings settings;
  settings.count = *options.generateLevels;
  settings.first = options.first;
  settings.seed = options.seed.value_or(0);
  GenerationProgressBar bar(err, terminal, settings.count);
  const CandidateEvaluator evaluate =
      MeasureWithBotAndCasual(*theme.theme, workers, [&bar](const EvaluationProgress& p) { bar.Games(p.gamesDone, p.games); });
  std::string writeError;
  // A failed write doesn't stop the generator: later levels are still attempted, and only the
  // first error is kept for the end.
  const auto write = [&](const GeneratedLevel& kept) {
    if (const engine::Status written = WriteLevelFile(options.out, kept.levelNumber, kept.level); !written && writeError.empty())
      writeError = written.error();
  };
  const auto start = std::chrono::steady_clock::now();
  const GenerationResult result =
      GenerateLevels(settings, evaluate, [&bar](const GenerationProgress& p) { bar.Round(p); }, write);
  bar.Finish();
  PrintSummary(result, options, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), out);
  if (!result.error.empty()) err << "tenstack: " << result.error << "\n";
  if (!writeError.empty()) err << "tenstack: " << writeError << "\n";
  // A level given up puts no message on err, only its number in the summary, yet it alone is
  // enough for status 1.
  return result.error.empty() && writeError.empty() && result.failed.empty() ? 0 : 1;
}

}  // namespace tenstack::app::levelgen
