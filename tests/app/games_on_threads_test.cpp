// Several games in one process: each game's context is its thread (the current engine, its routines and
// tweens, the store, the random generator, the log and the single instances), so two games played at
// the same time on two threads end exactly as each does alone.
#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "app/app_test_support.hpp"

namespace tenstack::app {
namespace {

struct Game {
  int level;
  int seed;
};

// Two levels the bot plays through, one JSON line each.
testing_support::RunResult Play(const Game& game) {
  return testing_support::RunCommandLine({"--headless", "--save", ":memory:", "--set", "TUTORIAL1=1", "--set",
                                          "level=" + std::to_string(game.level), "--seed", std::to_string(game.seed),
                                          "--autoplay", "2"});
}

TEST(GamesOnThreadsTest, TwoGamesSideBySideEndAsEachAlone) {
  const Game games[] = {{3, 1}, {8, 2}};
  testing_support::RunResult alone[2];
  for (int i = 0; i < 2; ++i) {
    alone[i] = Play(games[i]);
    ASSERT_EQ(alone[i].exitCode, 0) << alone[i].err;
  }
  ASSERT_NE(alone[0].out, alone[1].out) << "the two games must differ to show that neither sees the other";

  testing_support::RunResult together[2];
  std::latch start(2);
  std::thread threads[2];
  for (int i = 0; i < 2; ++i)
    threads[i] = std::thread([&, i] {
      start.arrive_and_wait();
      together[i] = Play(games[i]);
    });
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("level " + std::to_string(games[i].level));
    EXPECT_EQ(together[i].exitCode, 0) << together[i].err;
    EXPECT_EQ(together[i].out, alone[i].out);
  }
}

}  // namespace
}  // namespace tenstack::app
