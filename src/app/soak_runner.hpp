#pragma once
// The soak: the bot (or another player, --player) plays level after level in one process with the
// invariants on. Run g of a soak plays level g mod the level count with the random source seeded g, from
// the store a player reaching that level would have; so a soak of N runs from S visits every level with
// N different seeds, and runs in parallel from different S add up to one long soak. `--soak 1 --seed g`
// replays run g alone.
#include <cstdint>
#include <iosfwd>
#include <memory>

#include "app/game_session.hpp"
#include "app/options.hpp"
#include "app/soak_summary.hpp"

namespace tenstack::app {

class SoakRunner {
 public:
  // The content must outlive the runner.
  SoakRunner(const scenes::GameContent& content, InvariantChecker::Settings invariants,
             PlayerKind player = PlayerKind::Bot);
  ~SoakRunner();
  SoakRunner(const SoakRunner&) = delete;
  SoakRunner& operator=(const SoakRunner&) = delete;

  SoakLevel PlayRun(std::uint64_t run);
  // Loads the level afresh in the running game and lets the bot play it to its finish report. A level
  // that breaks the game ends this session: the next level starts a new one.
  SoakLevel Play(int level, std::uint64_t seed);

  // The game the last level was played in; none after a level that broke it.
  const GameSession* session() const { return session_.get(); }
  int levelCount() const;

 private:
  GameSession& Session();
  static void PrepareStore(int level);

  const scenes::GameContent& content_;
  InvariantChecker::Settings invariants_;
  PlayerKind player_;
  std::unique_ptr<GameSession> session_;
};

// `--soak N`: plays runs --seed .. --seed + N - 1 of the levels (the shipped ones or --levels), prints the
// progress to err and the summary to out. `terminal` draws the progress as a bar. Exit status 3 when any
// level broke an invariant or stalled, 1 for levels that cannot be loaded.
int RunSoak(const Options& options, std::ostream& out, std::ostream& err, bool terminal);

}  // namespace tenstack::app
