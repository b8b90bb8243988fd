#include "app/headless_runner.hpp"

#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <variant>

#include "app/state_dump.hpp"
#include "core/level_loader.hpp"
#include "effects/theme_loader.hpp"
#include "engine/camera.hpp"
#include "engine/local_events_publisher.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/screen.hpp"
#include "engine/storage.hpp"
#include "scenes/scenes.hpp"

namespace tenstack::app {

namespace {
// A run with neither --frames nor --seconds shows the start-up and the first seconds of the level.
constexpr double kDefaultSeconds = 3.0;

// Reads the --set KEY=VALUE pairs: a value with a decimal point is a float, any other an integer.
// All are read before the save is opened, so that a refused command line leaves it as it was.
std::optional<engine::StoreEntries> ReadSets(const Options& options) {
  engine::StoreEntries entries;
  for (const auto& [key, value] : options.sets) {
    try {
      std::size_t used = 0;
      if (value.find('.') != std::string::npos) {
        entries.emplace_back(key, std::stof(value, &used));
      } else {
        entries.emplace_back(key, std::stoi(value, &used));
      }
      if (used != value.size()) throw std::invalid_argument(value);
    } catch (const std::exception&) {
      std::cerr << "tenstack: --set " << key << "=" << value << ": the value is not a number\n";
      return std::nullopt;
    }
  }
  return entries;
}

void WriteSets(const engine::StoreEntries& entries, engine::KeyValueStore& store) {
  for (const auto& [key, value] : entries) {
    if (const int* i = std::get_if<int>(&value)) {
      store.SetInt(key, *i);
    } else {
      store.SetFloat(key, std::get<float>(value));
    }
  }
}

bool WriteState(const engine::Engine& engine, const std::string& path) {
  std::ofstream out(path);
  out << DumpState(engine).dump(2) << "\n";
  if (!out) {
    std::cerr << "tenstack: cannot write the state to " << path << "\n";
    return false;
  }
  return true;
}
}  // namespace

bool RunIsOver(const Options& options, const engine::Engine& engine, std::optional<double> defaultSeconds) {
  if (options.frames) return engine.time().frameCount >= *options.frames;
  std::optional<double> seconds = options.seconds ? options.seconds : defaultSeconds;
  return seconds && engine.time().time + 1e-9 >= *seconds;
}

int RunHeadless(const Options& options) {
  return RunGame(options, [&options](engine::Engine& engine) {
    while (!RunIsOver(options, engine, kDefaultSeconds)) engine.Step(engine::Engine::kFixedStep);
    return 0;
  }, true);
}

int RunGame(const Options& options, const FrameLoop& loop, bool printState) {
  scenes::GameContent content;
  LevelSetResult levelSet = LoadLevelSet(options.levels.empty() ? DefaultLevelDirectory() : std::filesystem::path(options.levels));
  if (!levelSet.ok()) {
    for (const std::string& problem : levelSet.problems) std::cerr << problem << "\n";
    return 1;
  }
  content.levels = std::move(levelSet.levels);
  ThemeLoadResult theme = LoadThemeFile(DefaultThemePath());
  if (!theme.ok()) {
    for (const std::string& problem : theme.problems) std::cerr << problem << "\n";
    return 1;
  }
  content.theme = std::move(*theme.theme);

  const std::optional<engine::StoreEntries> sets = ReadSets(options);
  if (!sets) return 1;

  engine::Random::InitState(options.seed.value_or(0));
  engine::OpenStoreResult opened = engine::OpenStore(options.save);
  engine::Storage::SetCurrent(&opened.store);
  WriteSets(*sets, opened.store);
  engine::PublisherPackage::SetCurrent(std::make_unique<engine::LocalEventsPublisher>(options.events));
  engine::Screen::SetResolution(options.screenWidth, options.screenHeight);

  int exitCode = 0;
  {
    engine::Engine engine;
    scenes::RegisterScenes(engine, content);
    engine.LoadSceneImmediately(scenes::kBootScene);
    exitCode = loop(engine);
    if (!options.dumpState.empty() && !WriteState(engine, options.dumpState)) exitCode = 1;
    if (printState) std::cout << DumpState(engine).dump() << "\n";
  }
  engine::Storage::SetCurrent(nullptr);
  return exitCode;
}

}  // namespace tenstack::app
