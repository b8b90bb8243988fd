// How fast the headless game runs a whole level played by the bot, as simulated seconds per wall-clock
// second on one core: with the invariants checked between turns (how the bot and the soak test run), with
// the full inventory after every frame, and, as the baseline, the same game scene stepped for as long with
// nobody playing (the board builds, the current cell waits, nothing else happens).
#include <benchmark/benchmark.h>

#include <sstream>

#include "app/autoplayer.hpp"
#include "app/game_session.hpp"
#include "engine/engine.hpp"

namespace {

using tenstack::app::Autoplayer;
using tenstack::app::GameSession;
using tenstack::app::LevelResult;
using tenstack::app::SessionSettings;

const tenstack::scenes::GameContent& Content() {
  static const tenstack::scenes::GameContent content = [] {
    engine::Result<tenstack::scenes::GameContent> content = tenstack::app::LoadContent("");
    return content ? std::move(*content) : tenstack::scenes::GameContent{};
  }();
  return content;
}

SessionSettings Settings(int level, bool everyFrame) {
  SessionSettings settings;
  settings.seed = 7;
  settings.echoLog = false;
  settings.sets = {{"TUTORIAL1", "1"}, {"level", std::to_string(level)}, {"currentLevel", std::to_string(level)}};
  settings.invariants.fullCheckEveryFrame = everyFrame;
  return settings;
}

void ReportSimulatedRate(benchmark::State& state, std::int64_t frames) {
  state.counters["sim_s_per_wall_s"] =
      benchmark::Counter(static_cast<double>(frames) * engine::Engine::kFixedStep, benchmark::Counter::kIsRate);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
}

void BotPlaysALevel(benchmark::State& state, bool everyFrame) {
  if (Content().levels.empty()) {
    state.SkipWithError("the shipped levels cannot be read");
    return;
  }
  std::int64_t frames = 0;
  for (auto _ : state) {
    GameSession session(Content(), Settings(static_cast<int>(state.range(0)), everyFrame));
    LevelResult result;
    Autoplayer bot(session, 7);
    if (!bot.PlayLevel(result).ok()) {
      state.SkipWithError(session.status().message.c_str());
      return;
    }
    frames += session.frame();
  }
  ReportSimulatedRate(state, frames);
}

void BM_BotPlaysALevel(benchmark::State& state) { BotPlaysALevel(state, false); }
void BM_BotPlaysALevelCheckingEveryFrame(benchmark::State& state) { BotPlaysALevel(state, true); }

// The same game scene for a level's worth of frames with no input.
void BM_IdleLevelBaseline(benchmark::State& state) {
  if (Content().levels.empty()) {
    state.SkipWithError("the shipped levels cannot be read");
    return;
  }
  constexpr int kFrames = 60 * 60;
  std::int64_t frames = 0;
  for (auto _ : state) {
    GameSession session(Content(), Settings(static_cast<int>(state.range(0)), false));
    for (int i = 0; i < kFrames && session.Step(); ++i) {
    }
    frames += session.frame();
  }
  ReportSimulatedRate(state, frames);
}

BENCHMARK(BM_IdleLevelBaseline)->ArgName("level")->Arg(0)->Arg(5)->Arg(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BotPlaysALevel)->ArgName("level")->Arg(0)->Arg(5)->Arg(11)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BotPlaysALevelCheckingEveryFrame)->ArgName("level")->Arg(0)->Arg(5)->Arg(11)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
