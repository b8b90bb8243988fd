#include "app/state_dump.hpp"

#include <variant>

#include "board/grid_manager.hpp"
#include "core/level_controller.hpp"
#include "engine/log.hpp"
#include "engine/local_events_publisher.hpp"
#include "engine/storage.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::app {

namespace {
using nlohmann::json;

json DumpGoals(const UIController& ui) {
  json goals = json::array();
  for (const GoalImageHandler* tile : ui.goalImageHandlers)
    goals.push_back({{"colour", std::string(ItemTypeName(tile->itemType))},
                     {"shown", tile->currentValue},
                     {"pending", tile->invisibleCurrentValue},
                     {"completed", tile->isCompleted}});
  return goals;
}

json DumpGrid(const GridManager& gridManager) {
  if (!gridManager.grid) return nullptr;
  const Grid& grid = *gridManager.grid;
  json cells = json::array();
  for (int row = 0; row < grid.width; ++row)
    for (int column = 0; column < grid.height; ++column)
      if (grid.At(row, column)) cells.push_back({{"row", row}, {"column", column}});
  return {{"width", grid.width}, {"height", grid.height}, {"cells", cells}};
}

json DumpStore() {
  json store = json::object();
  for (const auto& [key, value] : engine::Storage::Current().Entries())
    std::visit([&store, &key](auto v) { store[key] = v; }, value);
  return store;
}

const char* GameStateName(GameStates state) {
  switch (state) {
    case GameStates::Tutorial: return "Tutorial";
    case GameStates::Start: return "Start";
    case GameStates::Finish: return "Finish";
  }
  return "?";
}
}  // namespace

json DumpState(const engine::Engine& engine) {
  json state;
  state["frame"] = engine.time().frameCount;
  state["time"] = engine.time().time;
  state["scene"] = engine.activeScene() ? engine.activeScene()->buildIndex() : -1;
  if (LevelController::instance) state["gameState"] = GameStateName(LevelController::instance->currentGameState);
  if (CanvasController* canvas = CanvasController::instance) {
    state["levelIndex"] = canvas->level;
    state["levelNumber"] = canvas->currentLevel + 1;
    state["currency"] = canvas->Currency();
  }
  if (UIController* ui = UIController::instance) {
    state["moves"] = ui->movesCount;
    state["goals"] = DumpGoals(*ui);
  }
  if (GridManager::instance) state["grid"] = DumpGrid(*GridManager::instance);
  state["store"] = DumpStore();
  if (auto* local = dynamic_cast<engine::LocalEventsPublisher*>(&engine::PublisherPackage::Current()))
    state["events"] = local->SentEvents();
  state["log"] = engine::Log::Lines();
  return state;
}

}  // namespace tenstack::app
