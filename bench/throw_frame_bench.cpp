// What the frames of a throw cost on the game's thread: the step and the renderer's reading of the scene
// (no GL), as the page's frame does them. The first level waits for its first throw; each iteration plays
// the same throw (into the leftmost lane) from a fresh game until input opens again, and times every frame
// of it. The baseline is the same game's frames while it waits for the throw, each reading the whole still
// scene, timed the same way in the same run: the ratios of the throw's mean, 95th and 99th percentiles
// against the baseline's mean hold whatever the machine. The heap allocations of the throw's frames are counted too (the goal is none once warm).
#include "allocation_counter.hpp"
#include "first_level_reading.hpp"

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/command_player.hpp"
#include "app/game_queries.hpp"
#include "app/game_session.hpp"
#include "engine/screen.hpp"
#include "render/draw_list.hpp"
#include "render/scene_collector.hpp"

namespace {

using tenstack::app::GameSession;
using Clock = std::chrono::steady_clock;

const tenstack::scenes::GameContent& Content() {
  static const tenstack::scenes::GameContent content = [] {
    engine::Result<tenstack::scenes::GameContent> content = tenstack::app::LoadContent("");
    return content ? std::move(*content) : tenstack::scenes::GameContent{};
  }();
  return content;
}

// The renderer's pictures: glyphs and sprites baked once, as a page bakes them once for all its games.
bench_support::RendererPictures& ThePictures() {
  static bench_support::RendererPictures pictures;
  return pictures;
}

// Reads the scene after every frame as the window and the page do, and times each frame with its reading.
class ReadingHost : public tenstack::app::FrameHost {
 public:
  void Attach(engine::Engine& engine) override { engine_ = &engine; }
  bool BeforeFrame() override {
    if (counting) gCounting = true;
    start_ = Clock::now();
    return true;
  }
  void AfterFrame() override {
    const int width = engine::Screen::width(), height = engine::Screen::height();
    if (readWhole || collector_.MayHaveChanged(*engine_, width, height)) {
      collector_.Collect(*engine_, width, height, list_);
      if (!(list_ == shown_)) std::swap(list_, shown_);
    }
    const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start_).count();
    gCounting = false;
    if (timing) frameNs.push_back(ns);
  }
  engine::Status WriteScreenshot(const std::string&) override { return engine::Error("no pictures here"); }

  bool timing = false;
  bool counting = false;
  // Read the scene whatever changed: the baseline's frames.
  bool readWhole = false;
  std::vector<double> frameNs;

 private:
  engine::Engine* engine_ = nullptr;
  Clock::time_point start_;
  render::SceneCollector collector_{ThePictures().sprites, ThePictures().font.get()};
  render::DrawList list_;
  render::DrawList shown_;
};

std::unique_ptr<GameSession> NewGame() {
  return std::make_unique<GameSession>(Content(), bench_support::FirstLevelSettings());
}

double Mean(const std::vector<double>& values) {
  double sum = 0.0;
  for (double value : values) sum += value;
  return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(share * static_cast<double>(values.size())))];
}

// The throw into the leftmost lane and the frames until input opens again (a function of its own, for
// callgrind's --toggle-collect=*ThrowAndWaitForInput*).
[[gnu::noinline]] bool ThrowAndWaitForInput(GameSession& game) {
  tenstack::app::ScriptCommand throwLeft;
  throwLeft.kind = tenstack::app::ScriptCommandKind::Throw;
  throwLeft.lane = 0;
  tenstack::app::CommandPlayer player(game);
  return player.Execute(throwLeft).ok() && game.StepUntil(tenstack::app::InputAccepted, 60.0);
}

// One game: the board waiting for its throw (60 frames, each reading the whole scene), then the throw, from
// the finger going down to input open again. The frames' times go to the lists given, if any.
bool PlayTheThrow(std::vector<double>* throwNs, std::vector<double>* waitingNs, std::int64_t* throwFrames) {
  std::unique_ptr<GameSession> game = NewGame();
  ReadingHost host;
  game->SetHost(&host);
  if (!game->StepUntil(tenstack::app::InputAccepted, 60.0)) return false;
  host.timing = host.readWhole = true;
  for (int i = 0; i < 60; ++i) game->Step();
  host.readWhole = false;
  if (waitingNs) waitingNs->insert(waitingNs->end(), host.frameNs.begin(), host.frameNs.end());
  host.frameNs.clear();
  host.counting = throwNs != nullptr;
  if (!ThrowAndWaitForInput(*game)) return false;
  host.counting = false;
  if (throwFrames) *throwFrames += static_cast<std::int64_t>(host.frameNs.size());
  if (throwNs) throwNs->insert(throwNs->end(), host.frameNs.begin(), host.frameNs.end());
  return true;
}

void BM_FramesOfTheFirstThrow(benchmark::State& state) {
  if (Content().levels.empty() || !CounterSeesAllocations()) {
    state.SkipWithError("no shipped levels, or no allocation counter");
    return;
  }
  std::vector<double> throwNs, waitingNs;
  std::int64_t throwFrames = 0;
  // One game first, untimed, bakes what the throw shows.
  if (!PlayTheThrow(nullptr, nullptr, nullptr)) {
    state.SkipWithError("the throw did not play");
    return;
  }
  gAllocations = 0;
  for (auto _ : state) {
    if (!PlayTheThrow(&throwNs, &waitingNs, &throwFrames)) {
      state.SkipWithError("the throw did not play");
      return;
    }
  }
  const double waitingMean = Mean(waitingNs);
  state.counters["throw_frames"] = static_cast<double>(throwFrames) / static_cast<double>(state.iterations());
  state.counters["throw_mean_us"] = Mean(throwNs) / 1000.0;
  state.counters["throw_p95_us"] = Percentile(throwNs, 0.95) / 1000.0;
  state.counters["throw_p99_us"] = Percentile(throwNs, 0.99) / 1000.0;
  state.counters["waiting_mean_us"] = waitingMean / 1000.0;
  state.counters["p95_to_waiting"] = Percentile(throwNs, 0.95) / waitingMean;
  state.counters["p99_to_waiting"] = Percentile(throwNs, 0.99) / waitingMean;
  state.counters["mean_to_waiting"] = Mean(throwNs) / waitingMean;
  state.counters["allocations_per_frame"] = static_cast<double>(gAllocations) / static_cast<double>(throwFrames);
}
BENCHMARK(BM_FramesOfTheFirstThrow)->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace

BENCHMARK_MAIN();
