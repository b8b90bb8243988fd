// Levels measured by playing them many times: tasks spread over threads or forked workers come back
// whole and in any worker count the same, a worker that dies or a game that throws is an error, and a
// level's figures are those that the command line's own games give for the same seeds, on threads and
// in processes alike.
#include "app/level_evaluation.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <tuple>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/app_test_support.hpp"
#include "app/forked_workers.hpp"
#include "app/thread_workers.hpp"

namespace tenstack::app {
namespace {

// Carries its task number along with the square, so the receiver can tell a result handed over
// under the wrong task.
struct Square {
  int task;
  long long square;
};

// Gives the workers the text by which an error names a task, as in "during task 4".
std::string TaskName(int task) { return "task " + std::to_string(task); }

// Tasks on forked processes, or on threads (false, true).
class WorkersTest : public ::testing::TestWithParam<std::tuple<int, bool>> {};

TEST_P(WorkersTest, EveryTaskComesBackOnceWithItsOwnResult) {
  static constexpr int kTasks = 7;
  const auto [workers, threads] = GetParam();
  std::vector<int> seen(kTasks, 0);
  const std::function<Square(int)> square = [](int task) { return Square{task, 1LL * task * task}; };
  // The two ASSERT checks leave the lambda before a bad task number can index seen; they need a
  // function returning void. Neither seen nor the counters in the tests below have a lock, so the
  // tests depend on results being taken one at a time.
  const std::function<void(int, const Square&)> take = [&seen](int task, const Square& result) {
    ASSERT_GE(task, 0);
    ASSERT_LT(task, kTasks);
    EXPECT_EQ(result.task, task);
    EXPECT_EQ(result.square, 1LL * task * task);
    ++seen[static_cast<std::size_t>(task)];
  };
  // The number of threads in use may differ from the number asked for, so the expected worker is
  // computed from this value. If it is 3, task 5 must run on worker 2.
  const int threadWorkers = ThreadWorkerCount(kTasks, workers);
  const engine::Status status =
      threads ? RunInThreads<Square>(
                    kTasks, workers,
                    [&](int worker, int task) {
                      // Task t goes to worker t mod workers.
                      EXPECT_EQ(worker, task % threadWorkers);
                      return square(task);
                    },
                    take, TaskName)
              : RunInWorkers<Square>(kTasks, workers, square, take, TaskName);
  ASSERT_TRUE(status) << status.error();
  // A lost result would leave a 0 and one delivered twice a 2, so exactly one each is required.
  EXPECT_EQ(seen, std::vector<int>(kTasks, 1));
}

// Five counts, each on processes and on threads, make ten tests. With 7 tasks, 8 and 20 ask for
// more workers than there is work.
INSTANTIATE_TEST_SUITE_P(WorkerCounts, WorkersTest,
                         ::testing::Combine(::testing::Values(1, 2, 3, 8, 20), ::testing::Bool()));

TEST(ThreadWorkersTest, AGameThatThrowsIsAnErrorNamingItAndTheOthersFinish) {
  // Atomic because the worker threads themselves increment it, several at once.
  std::atomic<int> ran{0};
  int taken = 0;
  const engine::Status status = RunInThreads<Square>(
      9, 3,
      [&ran](int, int task) {
        // Thrown before ran is incremented, so task 4 is not counted. Worker 1 has tasks 1, 4 and
        // 7 and completes just task 1; the other two complete three each: 1 + 3 + 3 = 7.
        if (task == 4) throw std::runtime_error("a broken level");
        ++ran;
        return Square{task, 0};
      },
      [&taken](int, const Square&) { ++taken; }, TaskName);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error(), "a worker thread threw a broken level during task 4");
  // The worker that threw stops (tasks 4 and 7 are its); the other two finish theirs.
  EXPECT_EQ(ran.load(), 7);
  // Results finished before or beside the failure are still delivered, even though the status as a
  // whole is an error.
  EXPECT_EQ(taken, 7);
}

// A way for a worker process to end and the words the error must then contain. The function
// pointer accepts the lambdas of the table because they capture nothing.
struct DeathCase {
  const char* name;
  void (*die)();
  const char* says;
};

class WorkerDeathTest : public ::testing::TestWithParam<DeathCase> {};

TEST_P(WorkerDeathTest, IsAnErrorNamingTheTaskItWasOn) {
  const DeathCase& c = GetParam();
  int taken = 0;
  const engine::Status status = RunInWorkers<Square>(
      9, 3,
      [&c](int task) {
        // Runs in the forked worker, so it ends that process and not the test program.
        if (task == 4) c.die();
        return Square{task, 0};
      },
      [&taken](int, const Square&) { ++taken; }, TaskName);
  ASSERT_FALSE(status);
  EXPECT_NE(status.error().find(c.says), std::string::npos) << status.error();
  // The dying worker has tasks 1, 4 and 7. It had done task 1, hence "1 of its 3".
  EXPECT_NE(status.error().find("during task 4 (1 of its 3 tasks done)"), std::string::npos) << status.error();
  // The other two workers finished their tasks; the one that died had sent its first.
  EXPECT_EQ(taken, 7);
}

// abort raises SIGABRT, which is signal 6. _exit ends the child at once, without the exit handlers
// it inherited from the test program. The last row leaves with status 0, which looks like success,
// so the worker's end has to be judged by its missing results.
INSTANTIATE_TEST_SUITE_P(Table, WorkerDeathTest,
                         ::testing::Values(DeathCase{"Crash", [] { std::abort(); }, "was stopped by signal 6"},
                                           DeathCase{"Exit", [] { _exit(9); }, "exited with status 9"},
                                           DeathCase{"QuietEnd", [] { _exit(0); }, "ended early"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Games per job; fewer under the address sanitizer, which plays many times slower.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kGamesPerJob = 2;
#else
constexpr int kGamesPerJob = 5;
#endif

// Three small levels (tests/fixtures/levels/evaluation) that the players win at different rates.
scenes::GameContent EvaluationFixture() {
  engine::Result<scenes::GameContent> content = LoadContent(std::string(TENSTACK_FIXTURES_DIR) + "/levels/evaluation");
  // ASSERT can't be used in a function that returns a value, so a failed load is recorded here and
  // empty content goes back to the caller.
  EXPECT_TRUE(content) << content.error();
  return content ? std::move(*content) : scenes::GameContent{};
}

// Levels form the outer loop and players the inner one: three levels give nine jobs, and job 4 is
// the Casual player on level index 1. The three players of a level share the same last value: 0,
// 100 or 200.
std::vector<EvaluationJob> FixtureJobs(const scenes::GameContent& content, int games) {
  std::vector<EvaluationJob> jobs;
  for (int index = 0; index < static_cast<int>(content.levels.size()); ++index)
    for (PlayerKind player : {PlayerKind::Bot, PlayerKind::Casual, PlayerKind::Random})
      jobs.push_back({content.levels[static_cast<std::size_t>(index)], index, player, games, 100u * static_cast<unsigned>(index)});
  return jobs;
}

void ExpectSameFigures(const LevelFigures& a, const LevelFigures& b) {
  EXPECT_EQ(a.games, b.games);
  EXPECT_EQ(a.wins, b.wins);
  EXPECT_EQ(a.unfinished, b.unfinished);
  EXPECT_DOUBLE_EQ(a.meanThrows, b.meanThrows);
  EXPECT_DOUBLE_EQ(a.meanMovesLeft, b.meanMovesLeft);
  EXPECT_DOUBLE_EQ(a.longestInputClosedSeconds, b.longestInputClosedSeconds);
}

TEST(LevelEvaluationTest, FiguresAreTheSameForAnyNumberOfWorkersOnThreadsAndInProcesses) {
  const scenes::GameContent content = EvaluationFixture();
  ASSERT_EQ(content.levels.size(), 3u);
  const std::vector<EvaluationJob> jobs = FixtureJobs(content, kGamesPerJob);
  std::vector<EvaluationProgress> steps;
  // One worker gives the reference that the other two runs are compared with.
  auto alone = EvaluateLevels(jobs, content.theme, 1);
  auto threads = EvaluateLevels(jobs, content.theme, 4, [&steps](const EvaluationProgress& p) { steps.push_back(p); });
  auto processes = EvaluateLevels(jobs, content.theme, 3, {}, Workers::kProcesses);
  // Pointers let one loop check all three results without copying them. The size check must pass
  // before the results are indexed below.
  for (const auto* figures : {&alone, &threads, &processes}) {
    ASSERT_TRUE(*figures) << figures->error();
    ASSERT_EQ((*figures)->size(), jobs.size());
  }
  for (std::size_t job = 0; job < jobs.size(); ++job) {
    SCOPED_TRACE("job " + std::to_string(job));
    ExpectSameFigures((*alone)[job], (*threads)[job]);
    ExpectSameFigures((*alone)[job], (*processes)[job]);
    // These checks keep the comparison from passing on figures that agree only because nothing was
    // played.
    EXPECT_EQ((*alone)[job].games, kGamesPerJob);
    EXPECT_EQ((*alone)[job].unfinished, 0);
    EXPECT_GT((*alone)[job].meanThrows, 0.0);
    EXPECT_GT((*alone)[job].longestInputClosedSeconds, 0.0);
  }
  // One step per game, the last with everything done.
  ASSERT_EQ(steps.size(), jobs.size() * kGamesPerJob);
  // Threads finish games in no fixed order, but the count reported must still rise by exactly one
  // per step. With nine jobs of five games there are 45 steps.
  for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_EQ(steps[i].gamesDone, steps[i - 1].gamesDone + 1);
  EXPECT_EQ(steps.back().gamesDone, steps.back().games);
  EXPECT_EQ(steps.back().jobsDone, static_cast<int>(jobs.size()));
}

// The game the command line plays for the same level, seed and player.
nlohmann::json AutoplayLine(int levelIndex, std::uint64_t seed, PlayerKind player) {
  const testing_support::RunResult run = testing_support::RunCommandLine(
      {"--headless", "--levels", std::string(TENSTACK_FIXTURES_DIR) + "/levels/evaluation", "--save", ":memory:", "--set",
       "TUTORIAL1=1", "--set", "level=" + std::to_string(levelIndex), "--seed", std::to_string(seed), "--autoplay", "1",
       "--player", PlayerKindName(player)});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  return nlohmann::json::parse(run.out);
}

TEST(LevelEvaluationTest, FiguresAreThoseOfTheAutoplayLinesForTheSameSeeds) {
  const scenes::GameContent content = EvaluationFixture();
  const std::vector<EvaluationJob> jobs = FixtureJobs(content, kGamesPerJob);
  auto figures = EvaluateLevels(jobs, content.theme, 3);
  ASSERT_TRUE(figures) << figures.error();
  int wins = 0;
  int losses = 0;
  for (std::size_t j = 0; j < jobs.size(); ++j) {
    const EvaluationJob& job = jobs[j];
    SCOPED_TRACE(std::string(PlayerKindName(job.player)) + " on level index " + std::to_string(job.levelIndex));
    FiguresTally tally;
    for (int game = 0; game < kGamesPerJob; ++game) {
      // EvaluationGameSeed gives the seed that EvaluateLevels uses for this game of the job, so
      // both sides play the same game.
      const nlohmann::json line = AutoplayLine(job.levelIndex, EvaluationGameSeed(job, game), job.player);
      ASSERT_EQ(line["level"], job.levelIndex);
      // The time with input closed is not filled in from the line, which is why
      // longestInputClosedSeconds is not compared below.
      GameFigures played;
      played.finished = true;
      played.won = line["result"] == "win";
      played.throws = line["throws"];
      played.movesLeft = line["movesLeft"];
      tally.Add(played);
    }
    const LevelFigures fromLines = tally.Figures();
    const LevelFigures& measured = (*figures)[j];
    EXPECT_EQ(measured.wins, fromLines.wins);
    EXPECT_DOUBLE_EQ(measured.meanThrows, fromLines.meanThrows);
    EXPECT_DOUBLE_EQ(measured.meanMovesLeft, fromLines.meanMovesLeft);
    wins += measured.wins;
    // A game that isn't won counts as a loss here.
    losses += measured.games - measured.wins;
  }
  // The fixture is meant to show both outcomes.
  EXPECT_GT(wins, 0);
  EXPECT_GT(losses, 0);
}

TEST(LevelEvaluationTest, TheBotIsTheDefaultPlayerAndTheOthersPlayOtherwise) {
  // Runs the same two games with the given player options added at the end, and returns the whole
  // output for comparison as text.
  auto lines = [](std::vector<std::string> player) {
    std::vector<std::string> args = {"--headless", "--save", ":memory:", "--set", "TUTORIAL1=1", "--set", "level=7",
                                     "--seed", "3", "--autoplay", "2"};
    args.insert(args.end(), player.begin(), player.end());
    const testing_support::RunResult run = testing_support::RunCommandLine(args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out;
  };
  const std::string byDefault = lines({});
  EXPECT_EQ(lines({"--player", "bot"}), byDefault);
  // Holds only while the players really differ on this level and seed; changing either, or how a
  // player chooses, may need another pair.
  EXPECT_NE(lines({"--player", "casual"}), byDefault);
  EXPECT_NE(lines({"--player", "random"}), byDefault);
}

// The second game is lost and the third unfinished. Throws are averaged over all four games, 10 +
// 14 + 3 + 8 = 35, but moves left over the two wins, (4 + 6) / 2 = 5. The longest closed input is
// 300, which comes out as 5 seconds, at 60 to the second. The win rate is 2 of 4, so the
// unfinished game counts in it.
TEST(LevelEvaluationTest, TallySumsGamesInAnyOrder) {
  const std::vector<GameFigures> games = {{true, true, 10, 4, 120}, {true, false, 14, 0, 300}, {false, false, 3, 7, 90},
                                          {true, true, 8, 6, 60}};
  FiguresTally forward;
  FiguresTally backward;
  for (std::size_t i = 0; i < games.size(); ++i) {
    forward.Add(games[i]);
    backward.Add(games[games.size() - 1 - i]);
  }
  const LevelFigures figures = forward.Figures();
  ExpectSameFigures(figures, backward.Figures());
  EXPECT_EQ(figures.games, 4);
  EXPECT_EQ(figures.wins, 2);
  EXPECT_EQ(figures.unfinished, 1);
  EXPECT_DOUBLE_EQ(figures.winRate(), 0.5);
  EXPECT_DOUBLE_EQ(figures.meanThrows, 35.0 / 4);
  EXPECT_DOUBLE_EQ(figures.meanMovesLeft, 5.0);  // over the wins only
  EXPECT_DOUBLE_EQ(figures.longestInputClosedSeconds, 5.0);
  // With no games the rate must be 0, not the NaN of 0 / 0.
  EXPECT_DOUBLE_EQ(FiguresTally().Figures().winRate(), 0.0);
}

}  // namespace
}  // namespace tenstack::app
