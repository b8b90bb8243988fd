#pragma once
// A bare scene with what the board's pieces need and nothing that builds a board by itself: tuning,
// colour data, movement, one level, goal tiles added by hand, the input's board counters, the turn
// controller's counter, the grid manager with the game's templates and the pools.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/grid_manager.hpp"
#include "board/object_pooling.hpp"
#include "board/utils_class.hpp"
#include "core/data_manager.hpp"
#include "play/level_manager.hpp"
#include "core/speed_manager.hpp"
#include "engine/engine.hpp"
#include "engine/key_value_store.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/storage.hpp"
#include "movement/movement_manager.hpp"
#include "play/interaction_controller.hpp"
#include "play/stack_slot_manager.hpp"
#include "scenes/authored_theme.hpp"
#include "scenes/stack_prefabs.hpp"
#include "stacks/multi_object_controller.hpp"
#include "ui/goal_image_handler.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::testing_support {

// Three lanes, four deep, one stack per cell; colours Red and Blue.
inline Level SmallLevel() {
  Level level;
  level.gridObjects = {{ItemType::Red}, {ItemType::Blue}};
  level.movesCount = 10;
  level.levelData = {3, 4};
  level.stage.possibilities = {100};
  level.centerStage.possibilities = {100};
  return level;
}

struct BoardScene {
  explicit BoardScene(Level level = SmallLevel(), std::uint64_t seed = 1) {
    engine::Log::SetEcho(false);
    engine::Log::ClearLines();
    engine::Storage::SetCurrent(&store);
    engine::Random::InitState(seed);
    engine.RegisterScene(0, [this, level](engine::Scene& scene) { Build(scene, level); });
    engine.LoadSceneImmediately(0);
    // The pools take their disk template when the scene starts.
    engine.Step();
  }
  ~BoardScene() { engine::Storage::SetCurrent(nullptr); }
  BoardScene(const BoardScene&) = delete;
  BoardScene& operator=(const BoardScene&) = delete;

  engine::Scene& scene() const { return *engine.activeScene(); }
  Level& level() const { return levels->GridLevels.front(); }

  GoalImageHandler* AddGoal(ItemType colour, int value) {
    auto* tile = scene().CreateNode("GoalTile")->AddComponent<GoalImageHandler>();
    tile->SetGoalText(0, 0, value, colour);
    ui->goalImageHandlers.push_back(tile);
    return tile;
  }

  // A cell from the pool in slot (row, column), or the current cell with (-1, -1).
  MultiObjectController* NewCell(int row, int column, engine::Vec3 position = {0.0f, 0.0f, 0.0f}) {
    MultiObjectController* cell = nullptr;
    UtilsClass::CreateGridObject(grid->StackContainer, row, column, position, {1.0f, 1.0f, 1.0f}, false, cell);
    return cell;
  }

  // A cell holding stacks of these colours and counts, bottom first, once its build has ended.
  MultiObjectController* BuiltCell(const std::vector<std::pair<ItemType, int>>& stacks, engine::Vec3 position,
                                   int row, int column) {
    MultiObjectController* cell = NewCell(row, column, position);
    std::vector<StackObjectDefinition> definitions;
    for (const auto& [colour, count] : stacks) {
      StackObjectDefinition definition;
      definition.ItemType = colour;
      definition.InitialStackedUpValue = count;
      definitions.push_back(definition);
    }
    EXPECT_GE(RunToEnd(cell->StartRoutine(cell->InitializeStackUpControllerAsync(definitions))), 0);
    return cell;
  }

  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Step();
  }
  // Frames stepped until the condition holds; -1 when it still does not after the limit.
  int StepUntil(const std::function<bool()>& done, int limit = 1200) {
    for (int frames = 0; frames <= limit; ++frames) {
      if (done()) return frames;
      engine.Step();
    }
    return -1;
  }
  int RunToEnd(engine::RoutineHandle handle, int limit = 1200) {
    return StepUntil([handle] { return !handle.IsRunning(); }, limit);
  }

  engine::KeyValueStore store;
  engine::Engine engine;
  LevelManager* levels = nullptr;
  UIController* ui = nullptr;
  GridManager* grid = nullptr;
  ObjectPooling* pools = nullptr;
  InteractionController* input = nullptr;
  StackSlotManager* turns = nullptr;

 private:
  void Build(engine::Scene& scene, const Level& authored) {
    scene.CreateNode("SpeedManager")->AddComponent<SpeedManager>();
    AddColourData(scene);
    scene.CreateNode("MovementManager")->AddComponent<MovementManager>();
    levels = scene.CreateNode("LevelManager")->AddComponent<LevelManager>();
    levels->GridLevels = {authored};
    levels->CurrentGridLevel = &levels->GridLevels.front();
    ui = scene.CreateNode("UIController")->AddComponent<UIController>();
    input = scene.CreateNode("InteractionController")->AddComponent<InteractionController>();
    turns = scene.CreateNode("StackSlotManager")->AddComponent<StackSlotManager>();
    grid = scene.CreateNode("GridManager")->AddComponent<GridManager>();
    grid->StackContainer = scene.CreateNode("StackContainer");
    grid->baseContainer = scene.CreateNode("BaseContainer");
    scenes::AddBoardPieces(scene, *grid);
    pools = ObjectPooling::instance;
  }

  // The game scene's colour assets, named the same way (the registries keep the first ones they see).
  static void AddColourData(engine::Scene& scene) {
    static const char* const names[] = {"red",  "blue",   "green",  "cyan",       "yellow",
                                        "pink", "purple", "orange", "lightgreen", "darkblue"};
    auto* data = scene.CreateNode("DataManager")->AddComponent<DataManager>();
    for (std::size_t i = 0; i < scenes::kDiskColours.size(); ++i) {
      const std::string name = names[i];
      data->objectColors.push_back(scenes::kDiskColours[i]);
      data->objectMaterials.push_back({scenes::kDiskColours[i], "disk_" + name});
      data->objectTextures.push_back("disk_" + name);
      data->goalSprites.push_back("goal_" + name);
    }
  }
};

}  // namespace tenstack::testing_support
