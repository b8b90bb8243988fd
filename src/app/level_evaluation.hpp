#pragma once
// How hard a level is, measured: one kind of player plays it many times over, each game with a seed of
// its own, and the games are summed up as the win rate, the throws, the moves left over and the longest
// a throw kept input closed. The level generator and the difficulty report measure levels with it.
//
// Game g of a job plays the level at `levelIndex` with seed job.seed + g, the first onboarding step done
// and the store in memory, so that
//   tenstack --levels DIR --autoplay 1 --seed <job.seed + g> --set TUTORIAL1=1 --set level=<levelIndex> --player P
// replays it (DIR holding the level at that index).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/player_kind.hpp"
#include "core/level.hpp"
#include "effects/theme.hpp"
#include "engine/result.hpp"

namespace tenstack::app {

struct LevelFigures {
  int games = 0;
  int wins = 0;
  // Games that stalled or broke an invariant: counted among the games, never among the wins.
  int unfinished = 0;
  // Over all games.
  double meanThrows = 0;
  // Over the won games (0 without any).
  double meanMovesLeft = 0;
  // The longest a single throw kept input closed, over all games, in seconds of game time.
  double longestInputClosedSeconds = 0;
  // Entry m: the won games that ended with m moves left.
  std::vector<int> winsByMovesLeft;

  double winRate() const { return games > 0 ? static_cast<double>(wins) / games : 0.0; }
};

struct EvaluationJob {
  Level level;
  // Where the level stands in the level list (the game plays it at that index).
  int levelIndex = 0;
  PlayerKind player = PlayerKind::Bot;
  int games = 0;
  std::uint64_t seed = 0;
};

// How one game of a job went.
struct GameFigures {
  bool finished = false;
  bool won = false;
  int throws = 0;
  int movesLeft = 0;
  std::int64_t longestClosedFrames = 0;
};

// The seed of game g of a job.
std::uint64_t EvaluationGameSeed(const EvaluationJob& job, int game);

// Plays game g of a job in this process.
GameFigures PlayEvaluationGame(const EvaluationJob& job, int game, const Theme& theme);

// Sums up games into a level's figures; the order the games are added in does not change them.
class FiguresTally {
 public:
  void Add(const GameFigures& game);
  LevelFigures Figures() const;

 private:
  int games_ = 0;
  int wins_ = 0;
  int unfinished_ = 0;
  std::int64_t throws_ = 0;
  std::int64_t movesLeftOnWins_ = 0;
  std::int64_t longestClosedFrames_ = 0;
  std::vector<int> winsByMovesLeft_;
};

struct EvaluationProgress {
  int jobsDone = 0;
  int jobs = 0;
  int gamesDone = 0;
  int games = 0;
  // The job whose game has just come in, and whether that was its last.
  int job = -1;
  bool jobFinished = false;
};
using EvaluationProgressFn = std::function<void(const EvaluationProgress&)>;

// Where the games run: on threads of this process (each game's context is its thread), or in forked
// processes (kept to check that both give the same figures, and to measure one against the other).
enum class Workers { kThreads, kProcesses };

// Plays every job's games on `workers` threads (or processes) and returns the figures in job order, the
// same for any worker count and either kind of worker. `progress` is called after each game, on the
// calling thread. A game that throws, or a worker process that crashes, is an error naming the game.
engine::Result<std::vector<LevelFigures>> EvaluateLevels(const std::vector<EvaluationJob>& jobs, const Theme& theme,
                                                         int workers, const EvaluationProgressFn& progress = {},
                                                         Workers kind = Workers::kThreads);

}  // namespace tenstack::app
