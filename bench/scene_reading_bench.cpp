// What reading the game scene into a draw list costs each frame, without a GL: the part of the window's
// renderer that runs on the game's thread before any draw call. The game scene waits for the first throw
// with its board, goal tiles and labels built; each iteration is a frame's reading: it asks whether anything
// drawn may have changed since the last read and, if so, reads the scene and compares the list with the one
// drawn last, as every frame does before it decides to draw. The cases: the still scene, the still scene
// read whole every frame, and one thing moving. The baseline is one fixed step of the same scene with
// nothing drawn. All report their heap allocations.
#include "allocation_counter.hpp"
#include "first_level_reading.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/game_colours.hpp"
#include "app/game_queries.hpp"
#include "app/game_session.hpp"
#include "core/content_location.hpp"
#include "engine/node.hpp"
#include "engine/screen.hpp"
#include "render/draw_list.hpp"
#include "render/font.hpp"
#include "render/scene_collector.hpp"
#include "render/sprite_library.hpp"
#include "render/texture_atlas.hpp"
#include "stacks/multi_object_controller.hpp"

namespace {

using tenstack::app::GameSession;

const tenstack::scenes::GameContent& Content() {
  static const tenstack::scenes::GameContent content = [] {
    engine::Result<tenstack::scenes::GameContent> content = tenstack::app::LoadContent("");
    return content ? std::move(*content) : tenstack::scenes::GameContent{};
  }();
  return content;
}

std::unique_ptr<GameSession> GameWaitingForInput() {
  auto session = std::make_unique<GameSession>(Content(), bench_support::FirstLevelSettings());
  if (!session->StepUntil(tenstack::app::InputAccepted, 60.0)) return nullptr;
  return session;
}

// The renderer's CPU side and a collector reading with it.
struct Reader : bench_support::RendererPictures {
  render::SceneCollector collector{sprites, font.get()};
  render::DrawList list;
  render::DrawList shown;
};

// How a frame reads the scene: only when something it draws may have changed since the last read, then
// the list against the one drawn last. `move` is done to the scene before each frame.
void ReadFrames(benchmark::State& state, GameSession& session, const std::function<void(int)>& move,
                bool askFirst) {
  Reader reader;
  const engine::Engine& engine = session.engine();
  const int width = engine::Screen::width(), height = engine::Screen::height();
  // The first frames bake the glyphs and sprites and size the buffers.
  for (int i = 0; i < 3; ++i) reader.collector.Collect(engine, width, height, reader.list);
  reader.collector.Collect(engine, width, height, reader.shown);
  gAllocations = 0;
  std::int64_t read = 0, changed = 0;
  int frame = 0;
  for (auto _ : state) {
    if (move) move(frame++);
    gCounting = true;
    bool same = true;
    if (!askFirst || reader.collector.MayHaveChanged(engine, width, height)) {
      ++read;
      reader.collector.Collect(engine, width, height, reader.list);
      same = reader.list == reader.shown;
      if (!same) std::swap(reader.list, reader.shown);
    }
    gCounting = false;
    if (!same) ++changed;
    benchmark::DoNotOptimize(same);
  }
  const double frames = static_cast<double>(state.iterations());
  state.counters["frames_read"] = static_cast<double>(read) / frames;
  state.counters["frames_to_draw"] = static_cast<double>(changed) / frames;
  state.counters["allocations_per_frame"] = static_cast<double>(gAllocations) / frames;
  state.counters["quads"] = static_cast<double>((reader.shown.worldQuads.size() + reader.shown.screenQuads.size()) / 4);
  state.counters["fields_kept"] = static_cast<double>(reader.collector.fieldsKept());
}

std::unique_ptr<GameSession> SessionOrSkip(benchmark::State& state) {
  std::unique_ptr<GameSession> session = Content().levels.empty() ? nullptr : GameWaitingForInput();
  if (!session || !CounterSeesAllocations()) state.SkipWithError("no game scene, or no allocation counter");
  return session;
}

// The still scene, as every frame while the player looks at the board: none of them reads it.
void ReadTheScene(benchmark::State& state) {
  if (std::unique_ptr<GameSession> session = SessionOrSkip(state)) ReadFrames(state, *session, nullptr, true);
}
BENCHMARK(ReadTheScene);

// The same scene read whole every frame, as it was before frames asked whether anything changed.
void ReadTheSceneEveryFrame(benchmark::State& state) {
  if (std::unique_ptr<GameSession> session = SessionOrSkip(state)) ReadFrames(state, *session, nullptr, false);
}
BENCHMARK(ReadTheSceneEveryFrame);

// One thing moving, as under a tween: the cell waiting to be thrown slides to and fro a little every frame,
// and every frame reads the whole scene again.
void ReadTheSceneWhileTheCellMoves(benchmark::State& state) {
  std::unique_ptr<GameSession> session = SessionOrSkip(state);
  if (!session) return;
  engine::Node* cell = tenstack::app::CurrentCell() ? tenstack::app::CurrentCell()->transform() : nullptr;
  if (!cell) {
    state.SkipWithError("no cell waiting to be thrown");
    return;
  }
  const engine::Vec3 rest = cell->localPosition();
  const auto slide = [cell, rest](int frame) {
    cell->SetLocalPosition(rest + engine::Vec3(0.01f * static_cast<float>(frame % 30), 0, 0));
  };
  ReadFrames(state, *session, slide, true);
}
BENCHMARK(ReadTheSceneWhileTheCellMoves);

void BaselineStepTheScene(benchmark::State& state) {
  if (std::unique_ptr<GameSession> session = SessionOrSkip(state)) MeasureSteadyFrames(state, session->engine(), 0);
}
BENCHMARK(BaselineStepTheScene);

}  // namespace

BENCHMARK_MAIN();
