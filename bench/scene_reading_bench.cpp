// What reading the game scene into a draw list costs each frame, without a GL: the part of the window's
// renderer that runs on the game's thread before any draw call. The game scene waits for the first throw
// with its board, goal tiles and labels built; each iteration reads it once and compares the list with the
// one drawn last, as every frame does before it decides to draw. The baseline is one fixed step of the same
// scene with nothing drawn. Both report their heap allocations.
#include "allocation_counter.hpp"

#include <cstdint>
#include <memory>
#include <string>

#include "app/game_colours.hpp"
#include "app/game_queries.hpp"
#include "app/game_session.hpp"
#include "core/content_location.hpp"
#include "engine/screen.hpp"
#include "render/draw_list.hpp"
#include "render/font.hpp"
#include "render/scene_collector.hpp"
#include "render/sprite_library.hpp"
#include "render/texture_atlas.hpp"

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
  tenstack::app::SessionSettings settings;
  settings.seed = 7;
  settings.echoLog = false;
  settings.screenWidth = 540;
  settings.screenHeight = 1170;
  settings.sets = {{"TUTORIAL1", "1"}};
  auto session = std::make_unique<GameSession>(Content(), settings);
  if (!session->StepUntil(tenstack::app::InputAccepted, 60.0)) return nullptr;
  return session;
}

// The renderer's CPU side: atlas, font and sprites as the window has them.
struct Reader {
  render::TextureAtlas atlas;
  std::unique_ptr<render::Font> font = [this] {
    engine::Result<render::Font::Loaded> loaded =
        render::Font::Load({"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"}, atlas);
    return loaded ? std::move(loaded->font) : nullptr;
  }();
  render::SpriteLibrary sprites{atlas, font.get(), tenstack::ShippedContentDirectory(), tenstack::app::GameColourOf};
  render::SceneCollector collector{sprites, font.get()};
  render::DrawList list;
  render::DrawList shown;
};

void ReadTheScene(benchmark::State& state) {
  std::unique_ptr<GameSession> session = Content().levels.empty() ? nullptr : GameWaitingForInput();
  if (!session || !CounterSeesAllocations()) {
    state.SkipWithError("no game scene, or no allocation counter");
    return;
  }
  Reader reader;
  const engine::Engine& engine = session->engine();
  const int width = engine::Screen::width(), height = engine::Screen::height();
  // The first frames bake the glyphs and sprites and size the buffers.
  for (int i = 0; i < 3; ++i) reader.collector.Collect(engine, width, height, reader.list);
  reader.collector.Collect(engine, width, height, reader.shown);
  gAllocations = 0;
  std::int64_t changed = 0;
  for (auto _ : state) {
    gCounting = true;
    reader.collector.Collect(engine, width, height, reader.list);
    const bool same = reader.list == reader.shown;
    gCounting = false;
    if (!same) ++changed;
    benchmark::DoNotOptimize(same);
  }
  // A still scene reads the same every time: none of the frames would be drawn.
  state.counters["frames_to_draw"] = static_cast<double>(changed);
  state.counters["allocations_per_frame"] =
      static_cast<double>(gAllocations) / static_cast<double>(state.iterations());
  state.counters["quads"] = static_cast<double>((reader.list.worldQuads.size() + reader.list.screenQuads.size()) / 4);
}
BENCHMARK(ReadTheScene);

void BaselineStepTheScene(benchmark::State& state) {
  std::unique_ptr<GameSession> session = Content().levels.empty() ? nullptr : GameWaitingForInput();
  if (!session || !CounterSeesAllocations()) {
    state.SkipWithError("no game scene, or no allocation counter");
    return;
  }
  MeasureSteadyFrames(state, session->engine(), 0);
}
BENCHMARK(BaselineStepTheScene);

}  // namespace

BENCHMARK_MAIN();
