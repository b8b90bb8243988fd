#pragma once
// A game started the way the application starts it: memory store, a recording publisher package, the
// real scenes, a small level list of its own.
#include <memory>
#include <string>
#include <vector>

#include "core/level.hpp"
#include "core/speed_manager.hpp"
#include "effects/theme_loader.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/publisher.hpp"
#include "engine/storage.hpp"
#include "play/turn_time_scale.hpp"
#include "scenes/scenes.hpp"

namespace tenstack::testing_support {

class RecordingPublisher : public engine::PublisherPackage {
 public:
  // Seconds after the first tick at which init-finished is reported; negative: never.
  double reportAt = -1.0;
  int reportsLeft = 1;
  std::vector<std::string> starts;
  std::vector<std::string> finishes;

  void SubscribeInitFinished(InitFinishedHandler handler) override { handlers_.push_back(std::move(handler)); }
  void LevelStart(std::string_view levelNumber) override { starts.emplace_back(levelNumber); }
  void LevelFinish(bool completed, int score, std::string_view levelNumber) override {
    finishes.push_back(std::string(completed ? "win " : "fail ") + std::to_string(score) + " " + std::string(levelNumber));
  }
  void Tick(double now) override {
    if (reportAt < 0 || reportsLeft == 0 || now + 1e-9 < reportAt) return;
    --reportsLeft;
    auto handlers = handlers_;
    for (auto& h : handlers) h(false, false);
  }

 private:
  std::vector<InitFinishedHandler> handlers_;
};

inline Level MakeLevel(int lanes, int depth, std::vector<GoalDefinition> goals, int moves) {
  Level level;
  level.goals = std::move(goals);
  level.gridObjects = {{ItemType::Red}, {ItemType::Blue}};
  level.movesCount = moves;
  level.levelData = {lanes, depth};
  level.stage.possibilities = {100};
  level.centerStage.possibilities = {100};
  return level;
}

struct SpineGame {
  explicit SpineGame(int levelCount = 12) {
    engine::Log::SetEcho(false);
    engine::Log::ClearLines();
    engine::Storage::SetCurrent(&store);
    auto owned = std::make_unique<RecordingPublisher>();
    publisher = owned.get();
    engine::PublisherPackage::SetCurrent(std::move(owned));
    for (int i = 0; i < levelCount; ++i)
      content.levels.push_back(MakeLevel(3 + i % 5, 3 + i % 6, {{ItemType::Red, 2}, {ItemType::Blue, 1}}, 10 + i));
    // The shipped theme: the game scene's effects are coloured from it.
    ThemeLoadResult shipped = LoadThemeFile(DefaultThemePath());
    if (shipped.ok()) content.theme = shipped.theme.value();
  }
  ~SpineGame() {
    engine.reset();
    engine::Storage::SetCurrent(nullptr);
    engine::PublisherPackage::SetCurrent(nullptr);
  }
  // Builds the engine and opens a scene directly (the game scene unless told otherwise). The game scene
  // plays on the construction speeds unless `authoredSpeeds` is set, and its opening at one step a frame:
  // the frame counts the tests expect follow from those.
  void Open(int scene = scenes::kGameScene) {
    engine = std::make_unique<engine::Engine>();
    scenes::RegisterScenes(*engine, content);
    engine->LoadSceneImmediately(scene);
    if (!authoredSpeeds && SpeedManager::Instance) SpeedManager::Instance->UseConstructionValues();
    // One step a frame from the start, as the frame counts the tests expect: the level's opening plays
    // faster only where a test asks for it.
    if (TurnTimeScale::instance) TurnTimeScale::instance->openingScale = 1.0f;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine->Step();
  }

  bool authoredSpeeds = false;
  engine::KeyValueStore store;
  RecordingPublisher* publisher = nullptr;
  scenes::GameContent content;
  std::unique_ptr<engine::Engine> engine;
};

}  // namespace tenstack::testing_support
