/*
 * Flattens the jobs into one list of games, plays them on threads or in forked processes, and
 * folds the results back into one set of figures per job. A task number is an index into that
 * list: the run callback plays the task, and the take callback adds its result to the tally of the
 * job it belongs to. A game's seed depends only on its job and its number within the job, and a
 * tally holds only counts, sums and a maximum. So neither the split among workers nor the order in
 * which games come in changes the figures.
 */
#include "app/level_evaluation.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "app/forked_workers.hpp"
#include "app/pace_meter.hpp"
#include "app/thread_workers.hpp"
#include "engine/engine.hpp"
#include "scenes/scenes.hpp"

namespace tenstack::app {

namespace {
// The content a job's games play: the level at its index (the places before it hold copies, which the
// game never plays), with the theme.
scenes::GameContent ContentFor(const EvaluationJob& job, const Theme& theme) {
  scenes::GameContent content;
  // Level index 3 gives four copies, at places 0 to 3, so that the index handed to MeasureLevel
  // exists. A negative index counts as 0 here and in Play; the two must agree.
  content.levels.assign(static_cast<std::size_t>(std::max(job.levelIndex, 0)) + 1, job.level);
  content.theme = theme;
  return content;
}

GameFigures Play(const EvaluationJob& job, int game, const scenes::GameContent& content) {
  PaceSettings settings;
  settings.player = job.player;
  settings.keepTurnStates = false;
  const LevelPace pace = MeasureLevel(content, std::max(job.levelIndex, 0), EvaluationGameSeed(job, game), settings);
  GameFigures figures;
  figures.finished = pace.finished;
  // FiguresTally::Add counts wins by this flag alone, so it must be false for a game that did not
  // finish.
  figures.won = pace.finished && pace.won;
  figures.throws = pace.throws;
  figures.movesLeft = pace.movesLeft;
  figures.longestClosedFrames = pace.LongestClosedFrames();
  return figures;
}

// Each job's games one after the other: game `task` of all of them.
struct GameList {
  std::vector<std::pair<int, int>> games;  // (job, game)
  std::vector<int> gamesOfJob;

  explicit GameList(const std::vector<EvaluationJob>& jobs) {
    for (std::size_t job = 0; job < jobs.size(); ++job) {
      // Every job gets an entry, also one without games, so that the counts can be indexed by job.
      // Jobs of 2, 0 and 1 games give the counts 2, 0, 1 and the games (0, 0), (0, 1), (2, 0).
      gamesOfJob.push_back(std::max(jobs[job].games, 0));
      for (int game = 0; game < jobs[job].games; ++game) games.emplace_back(static_cast<int>(job), game);
    }
  }
};
}  // namespace

// Jobs with the same seed play the same run of seeds, game for game. The sum is unsigned, so it
// wraps around at the top of the range.
std::uint64_t EvaluationGameSeed(const EvaluationJob& job, int game) { return job.seed + static_cast<std::uint64_t>(game); }

GameFigures PlayEvaluationGame(const EvaluationJob& job, int game, const Theme& theme) {
  return Play(job, game, ContentFor(job, theme));
}

void FiguresTally::Add(const GameFigures& game) {
  ++games_;
  if (!game.finished) ++unfinished_;
  if (game.won) {
    ++wins_;
    movesLeftOnWins_ += game.movesLeft;
    // The list grows to the most moves left seen so far: a win with 2 left and then one with 0
    // left give 1, 0, 1. A negative number cannot be an index and goes to entry 0.
    const auto movesLeft = static_cast<std::size_t>(std::max(game.movesLeft, 0));
    if (winsByMovesLeft_.size() <= movesLeft) winsByMovesLeft_.resize(movesLeft + 1, 0);
    ++winsByMovesLeft_[movesLeft];
  }
  throws_ += game.throws;
  longestClosedFrames_ = std::max(longestClosedFrames_, game.longestClosedFrames);
}

LevelFigures FiguresTally::Figures() const {
  LevelFigures figures;
  figures.games = games_;
  figures.wins = wins_;
  figures.unfinished = unfinished_;
  if (games_ > 0) figures.meanThrows = static_cast<double>(throws_) / games_;
  if (wins_ > 0) figures.meanMovesLeft = static_cast<double>(movesLeftOnWins_) / wins_;
  figures.winsByMovesLeft = winsByMovesLeft_;
  // Frames to seconds without the float step's rounding: 300 frames are 5 s, not 5.0000003.
  figures.longestInputClosedSeconds = static_cast<double>(longestClosedFrames_) / std::round(1.0 / engine::Engine::kFixedStep);
  return figures;
}

engine::Result<std::vector<LevelFigures>> EvaluateLevels(const std::vector<EvaluationJob>& jobs, const Theme& theme,
                                                         int workers, const EvaluationProgressFn& progress,
                                                         Workers kind) {
  const GameList list(jobs);
  const int count = static_cast<int>(list.games.size());
  // A worker plays its games job by job, so the content is built once per job and worker.
  std::vector<std::optional<std::pair<int, scenes::GameContent>>> contents(
      static_cast<std::size_t>(ThreadWorkerCount(count, workers)));
  // Each worker writes only its own slot of contents, so threads need no lock here. The slot holds
  // one job's content and is replaced when the worker comes to another job.
  auto run = [&](int worker, int task) {
    const auto [job, game] = list.games[static_cast<std::size_t>(task)];
    auto& content = contents[static_cast<std::size_t>(worker)];
    if (!content || content->first != job) content.emplace(job, ContentFor(jobs[static_cast<std::size_t>(job)], theme));
    return Play(jobs[static_cast<std::size_t>(job)], game, content->second);
  };

  std::vector<FiguresTally> tallies(jobs.size());
  EvaluationProgress done;
  done.jobs = static_cast<int>(jobs.size());
  done.games = static_cast<int>(list.games.size());
  // A job without games never reaches take, so it has to count as done from the start.
  done.jobsDone = static_cast<int>(std::count(list.gamesOfJob.begin(), list.gamesOfJob.end(), 0));
  std::vector<int> left = list.gamesOfJob;
  // Tallies are changed here and not in run, because a forked worker has its own copy of the
  // memory: what it played counts only through the figures it hands back.
  auto take = [&](int task, const GameFigures& figures) {
    const int job = list.games[static_cast<std::size_t>(task)].first;
    tallies[static_cast<std::size_t>(job)].Add(figures);
    ++done.gamesDone;
    done.job = job;
    // Reaches 0 once, with the last game to come in, which need not be the job's highest-numbered
    // one.
    done.jobFinished = --left[static_cast<std::size_t>(job)] == 0;
    if (done.jobFinished) ++done.jobsDone;
    if (progress) progress(done);
  };
  auto describe = [&](int task) {
    const auto [job, game] = list.games[static_cast<std::size_t>(task)];
    const EvaluationJob& played = jobs[static_cast<std::size_t>(job)];
    return "the game of level index " + std::to_string(played.levelIndex) + " with seed " +
           std::to_string(EvaluationGameSeed(played, game)) + " (--player " + PlayerKindName(played.player) + ")";
  };
  const engine::Status status =
      kind == Workers::kThreads
          ? RunInThreads<GameFigures>(count, workers, run, take, describe)
          // A forked worker is one process: its games all run on worker 0's content.
          : RunInWorkers<GameFigures>(count, workers, [&run](int task) { return run(0, task); }, take, describe);
  if (!status) return engine::Error(status.error());

  std::vector<LevelFigures> figures;
  figures.reserve(tallies.size());
  for (const FiguresTally& tally : tallies) figures.push_back(tally.Figures());
  return figures;
}

}  // namespace tenstack::app
