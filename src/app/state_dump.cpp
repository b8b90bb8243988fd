/*
 * Gathers the state of the running game into one JSON object, which is then turned into text or
 * written to a file. DumpState takes the frame, time and scene from the engine, lets DumpInterface
 * add what the canvas holds, then adds the board, the store, the events and the log, handing the
 * nested parts to small helpers that each build one JSON value. Some parts are left out when their
 * source is absent and others are null, so a reader must check for both.
 */
#include "app/state_dump.hpp"

#include <variant>

#include "app/game_queries.hpp"
#include "core/level_controller.hpp"
#include "engine/interface/text_label.hpp"
#include "engine/local_events_publisher.hpp"
#include "engine/log.hpp"
#include "engine/output_file.hpp"
#include "engine/storage.hpp"
#include "play/board_snapshot.hpp"
#include "ui/canvas_controller.hpp"

namespace tenstack::app {

namespace {
using nlohmann::json;

json DumpStacks(const std::vector<StackSnapshot>& stacks) {
  // Made an array explicitly, so a cell without stacks gives [] and not null. In the push below, a
  // list of pairs that each start with a string becomes a JSON object.
  json list = json::array();
  for (const StackSnapshot& stack : stacks) list.push_back({{"colour", std::string(ItemTypeName(stack.colour))}, {"disks", stack.disks}});
  return list;
}

json DumpGrid(const BoardSnapshot& board) {
  json cells = json::array();
  for (int row = 0; row < board.width; ++row)
    for (int column = 0; column < board.height; ++column) {
      const CellSnapshot& cell = board.At(row, column);
      json entry = {{"row", row}, {"column", column}, {"present", cell.present}};
      // An absent cell has no "stacks" key at all, which tells it apart from a present cell whose
      // list is empty.
      if (cell.present) entry["stacks"] = DumpStacks(cell.stacks);
      cells.push_back(std::move(entry));
    }
  return {{"width", board.width}, {"height", board.height}, {"cells", std::move(cells)}};
}

json DumpGoals(const BoardSnapshot& board) {
  json goals = json::array();
  for (const GoalSnapshot& goal : board.goals)
    goals.push_back({{"colour", std::string(ItemTypeName(goal.colour))},
                     {"shown", goal.shown},
                     {"pending", goal.pending},
                     {"completed", goal.completed}});
  return goals;
}

json DumpStore() {
  json store = json::object();
  for (const auto& entry : engine::Storage::Current().Entries()) {
    const auto& key = entry.first;
    // The visitor runs with the type the entry holds, so each value reaches the JSON as that type
    // and is not turned into text first.
    std::visit([&store, &key](auto v) { store[key] = v; }, entry.second);
  }
  return store;
}

const char* GameStateName(GameStates state) {
  switch (state) {
    case GameStates::Tutorial: return "Tutorial";
    case GameStates::Start: return "Start";
    case GameStates::Finish: return "Finish";
  }
  // Reached only by a value outside the enumerators. With no default in the switch, compilers can
  // still warn when a new state has no case.
  return "?";
}

// Walks up to the root, putting each parent's name in front: a node C under B under A gives
// "A/B/C". The node must not be null.
std::string PathOf(const engine::Node* node) {
  std::string path = node->name();
  for (const engine::Node* up = node->parent(); up; up = up->parent()) path = up->name() + "/" + path;
  return path;
}

// Every node of the interface named "...Panel", and whether it shows.
void CollectPanels(const engine::Node* node, json& panels) {
  const std::string& name = node->name();
  // The size test keeps the subtraction from wrapping on short names. For "WinPanel", 8 letters
  // long, the comparison starts at 3 and matches. Panels with the same path share one key, and the
  // last one visited stays.
  if (name.size() >= 5 && name.compare(name.size() - 5, 5, "Panel") == 0) panels[PathOf(node)] = node->activeInHierarchy();
  for (const engine::Node* child : node->children()) CollectPanels(child, panels);
}

json DumpLabels(const engine::Node* canvas) {
  // A list and not an object keyed by path, so labels that share a path are all kept.
  json labels = json::array();
  for (const engine::TextLabel* label : canvas->GetComponentsInChildren<engine::TextLabel>())
    labels.push_back({{"path", PathOf(label->transform())}, {"text", label->text()}});
  return labels;
}

// The kept stars by level index, null for a level never won.
json DumpStars(const KeptStars& kept) {
  json stars = json::array();
  for (int index = 0; index < kept.LevelCount(); ++index)
    stars.push_back(kept.Won(index) ? json(kept.Of(index)) : json(nullptr));
  return stars;
}

// Adds its keys straight into the caller's object; without a canvas none of them appear.
void DumpInterface(json& state) {
  CanvasController* canvas = CanvasController::instance;
  if (!canvas) return;
  state["levelIndex"] = canvas->level;
  state["levelNumber"] = canvas->currentLevel + 1;
  // The level played again from the map, or null.
  state["replayLevel"] = canvas->Replaying() ? json(canvas->replayLevel) : json(nullptr);
  state["stars"] = DumpStars(canvas->keptStars);
  state["currency"] = canvas->Currency();
  json panels = json::object();
  CollectPanels(canvas->transform(), panels);
  // The finish panels are authored wherever the scene puts them.
  for (const engine::Node* panel : {canvas->finishPanel, canvas->winPanel, canvas->failPanel})
    if (panel) panels[PathOf(panel)] = panel->activeInHierarchy();
  // The finish panels were added by path as well, so one that CollectPanels had already found is
  // written over with its own state and not listed twice.
  state["panels"] = std::move(panels);
  state["labels"] = DumpLabels(canvas->transform());
}
}  // namespace

std::string JsonText(const json& value, int indent) {
  // Characters outside ASCII stay as UTF-8 and are not escaped. With the library's default
  // handler, dump would throw on invalid bytes.
  return value.dump(indent, ' ', false, json::error_handler_t::replace);
}

engine::Status WriteStateFile(const engine::Engine& engine, const std::string& path) {
  return engine::WriteWholeFile(path, JsonText(DumpState(engine), 2) + "\n");
}

json DumpState(const engine::Engine& engine) {
  json state;
  state["frame"] = engine.framesPlayed();
  state["time"] = engine.time().time;
  state["scene"] = engine.activeScene() ? engine.activeScene()->buildIndex() : -1;
  if (LevelController::instance) state["gameState"] = GameStateName(LevelController::instance->currentGameState);
  DumpInterface(state);
  // Read once, so the grid, the current cell, the moves and the goals below all describe the same
  // moment.
  const BoardSnapshot board = BoardSnapshot::Read();
  if (board.width > 0) state["grid"] = DumpGrid(board);
  state["currentCell"] = board.hasCurrentCell ? DumpStacks(board.currentCell) : json(nullptr);
  state["inputOpen"] = InputAccepted();
  state["moves"] = board.moves;
  state["goals"] = DumpGoals(board);
  state["store"] = DumpStore();
  // Casting the address gives null for another kind of publisher, where casting a reference would
  // throw; "events" is then left out.
  if (auto* local = dynamic_cast<engine::LocalEventsPublisher*>(&engine::PublisherPackage::Current()))
    state["events"] = local->SentEvents();
  state["log"] = engine::Log::Lines();
  return state;
}

}  // namespace tenstack::app
