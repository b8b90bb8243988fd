// What keeping the level in play costs at a turn boundary, on the largest shipped board (7 lanes by 8):
// reading the scene into the kept level and encoding it, and the whole write into a SQLite save (one
// transaction, synced) and into a memory store. Each reports its wall time in percent of the 1/60 s
// frame budget ("percent_of_frame"), and the baseline is one frame of the same game scene, waiting for
// the throw, stepped in the same run. "bytes" is the kept level's size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_queries.hpp"
#include "app/game_session.hpp"
#include "core/kept_level.hpp"
#include "engine/engine.hpp"
#include "engine/random.hpp"
#include "engine/storage.hpp"
#include "play/level_keeper.hpp"

namespace {

using tenstack::app::GameSession;
using tenstack::app::SessionSettings;

constexpr int kLargestBoardLevel = 10;

const tenstack::scenes::GameContent& Content() {
  static const tenstack::scenes::GameContent content = [] {
    engine::Result<tenstack::scenes::GameContent> content = tenstack::app::LoadContent("");
    return content ? std::move(*content) : tenstack::scenes::GameContent{};
  }();
  return content;
}

// A game on the largest board, its first current cell waiting; with a save file when `save` is set.
std::unique_ptr<GameSession> GameWaitingForTheFirstThrow(const std::string& save) {
  SessionSettings settings;
  settings.seed = 7;
  settings.echoLog = false;
  settings.save = save;
  settings.sets = {{"TUTORIAL1", "1"}, {"level", std::to_string(kLargestBoardLevel)}};
  auto session = std::make_unique<GameSession>(Content(), settings);
  session->StepUntil(tenstack::app::InputAccepted, 60.0);
  return session;
}

// Wall time, as the frame budget is: a synced write waits for the disk without using the processor.
using Clock = std::chrono::steady_clock;

void ReportFrameBudgetShare(benchmark::State& state, Clock::duration spent) {
  const double seconds = std::chrono::duration<double>(spent).count();
  state.counters["percent_of_frame"] =
      100.0 * seconds / static_cast<double>(state.iterations()) / engine::Engine::kFixedStep;
  state.counters["bytes"] = static_cast<double>(tenstack::EncodeKeptLevel(tenstack::LevelKeeper::Capture()).size());
}

bool Ready(benchmark::State& state, const GameSession& session) {
  if (Content().levels.size() <= kLargestBoardLevel || !session.status().ok() || !tenstack::app::InputAccepted()) {
    state.SkipWithError("the largest shipped board could not be set up");
    return false;
  }
  return true;
}

// The baseline: one frame of the game scene, nothing in flight.
void BM_GameFrameWaitingForTheThrow(benchmark::State& state) {
  std::unique_ptr<GameSession> session = GameWaitingForTheFirstThrow(":memory:");
  if (!Ready(state, *session)) return;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) session->Step();
  ReportFrameBudgetShare(state, Clock::now() - start);
}
BENCHMARK(BM_GameFrameWaitingForTheThrow)->UseRealTime();

void BM_CaptureAndEncode(benchmark::State& state) {
  std::unique_ptr<GameSession> session = GameWaitingForTheFirstThrow(":memory:");
  if (!Ready(state, *session)) return;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) benchmark::DoNotOptimize(tenstack::EncodeKeptLevel(tenstack::LevelKeeper::Capture()));
  ReportFrameBudgetShare(state, Clock::now() - start);
}
BENCHMARK(BM_CaptureAndEncode)->UseRealTime();

// The turn boundary's whole write. Each round moves the random generator on, so that the kept level
// differs from the one stored and is written again.
void KeepTurns(benchmark::State& state, const std::string& save) {
  std::unique_ptr<GameSession> session = GameWaitingForTheFirstThrow(save);
  if (!Ready(state, *session)) return;
  const Clock::time_point start = Clock::now();
  for (auto _ : state) {
    engine::Random::NextUInt();
    tenstack::LevelKeeper::instance->KeepTurn();
  }
  const Clock::duration spent = Clock::now() - start;
  if (engine::Storage::Current().HadWriteError()) state.SkipWithError("a write failed");
  ReportFrameBudgetShare(state, spent);
}

void BM_KeepTurnInAMemoryStore(benchmark::State& state) { KeepTurns(state, ":memory:"); }
BENCHMARK(BM_KeepTurnInAMemoryStore)->UseRealTime();

void BM_KeepTurnInASqliteSave(benchmark::State& state) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tenstack_kept_level_bench_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  KeepTurns(state, (folder / "save.db").string());
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeepTurnInASqliteSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
