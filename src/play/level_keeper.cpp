#include "play/level_keeper.hpp"

#include <string>

#include "board/grid_manager.hpp"
#include "core/event_manager.hpp"
#include "core/first_onboarding_step.hpp"
#include "play/level_manager.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/static_slot.hpp"
#include "engine/storage.hpp"
#include "play/board_snapshot.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

namespace {
// The colour of the first onboarding step's scripted cells.
constexpr ItemType kScriptedColour = ItemType::Blue;

std::vector<StackObjectDefinition> Definitions(const std::vector<StackSnapshot>& stacks) {
  std::vector<StackObjectDefinition> definitions;
  for (const StackSnapshot& stack : stacks) {
    StackObjectDefinition definition;
    definition.ItemType = stack.colour;
    definition.InitialStackedUpValue = stack.disks;
    definitions.push_back(definition);
  }
  return definitions;
}
}  // namespace

void LevelKeeper::Awake() {
  EventManager* hub = engine::Required(EventManager::instance, "EventManager");
  if (hub == nullptr) return;
  hub->OnFinishLevel.Subscribe([this](bool) { Forget(); });
  hub->OnClickRestartButton.Subscribe([this] { Forget(); });
  hub->OnClickNextButton.Subscribe([this] { Forget(); });
}

void LevelKeeper::TakeKeptLevel(const Level& level, int levelIndex, int levelNumber) {
  engine::KeyValueStore& store = engine::Storage::Current();
  if (!store.HasKey(kKeptLevelKey)) return;
  engine::Result<KeptLevel> kept = engine::Error("it is unreadable: it is a number, not a text");
  if (std::optional<std::string> text = store.GetText(kKeptLevelKey)) kept = DecodeKeptLevel(*text);
  // The first onboarding step lays out stacks of its own colour on the levels it can run on.
  const std::optional<ItemType> scripted =
      onboarding::FirstStepFits(level) ? std::optional<ItemType>(kScriptedColour) : std::nullopt;
  engine::Status fits = kept ? CheckKeptLevelFits(*kept, level, levelIndex, levelNumber, scripted)
                             : engine::Status(engine::Error(kept.error()));
  if (!fits) {
    engine::Log::Write("Dropped the kept level: " + fits.error() + "; the level starts afresh.");
    store.DeleteKey(kKeptLevelKey);
    return;
  }
  resuming_ = std::move(*kept);
}

void LevelKeeper::ShowKeptGoalsAndMoves() const {
  UIController* ui = engine::Required(UIController::instance, "UIController");
  if (!resuming_ || ui == nullptr) return;
  ui->MovesCount(resuming_->movesLeft);
  // At a turn boundary nothing is in flight: the tiles show what is still to be sent.
  for (std::size_t i = 0; i < ui->goalImageHandlers.size() && i < resuming_->goalsPending.size(); ++i) {
    GoalImageHandler* tile = ui->goalImageHandlers[i];
    tile->InvisibleCurrentValue(resuming_->goalsPending[i]);
    tile->CurrentValue(resuming_->goalsPending[i]);
  }
}

void LevelKeeper::ResumeDraws() {
  if (!resuming_) return;
  if (GridManager* grid = engine::Required(GridManager::instance, "GridManager"))
    grid->gridItemTypes = resuming_->firstColourRun;
  engine::Random::SetState(resuming_->random);
  resuming_.reset();
}

void LevelKeeper::KeepTurn() {
  if (ended_) return;
  engine::KeyValueStore& store = engine::Storage::Current();
  engine::StoreTransaction keep(store);
  store.SetText(kKeptLevelKey, EncodeKeptLevel(Capture()));
}

void LevelKeeper::Forget() {
  ended_ = true;
  resuming_.reset();
  engine::Storage::Current().DeleteKey(kKeptLevelKey);
}

KeptLevel LevelKeeper::Capture() {
  const BoardSnapshot board = BoardSnapshot::Read();
  KeptLevel kept;
  if (const CanvasController* progress = engine::Required(CanvasController::instance, "CanvasController")) {
    kept.levelIndex = progress->level;
    kept.levelNumber = progress->currentLevel + 1;
  }
  if (const LevelManager* levels = engine::Required(LevelManager::instance, "LevelManager"); levels && levels->CurrentGridLevel)
    kept.levelHash = levels->CurrentGridLevel->contentHash;
  kept.lanes = board.width;
  kept.depth = board.height;
  for (const CellSnapshot& cell : board.cells) kept.cells.push_back(Definitions(cell.stacks));
  kept.currentCell = Definitions(board.currentCell);
  kept.movesLeft = board.moves;
  for (const GoalSnapshot& goal : board.goals) kept.goalsPending.push_back(goal.pending);
  if (const GridManager* grid = engine::Required(GridManager::instance, "GridManager"))
    kept.firstColourRun = grid->gridItemTypes;
  kept.random = engine::Random::GetState();
  return kept;
}

}  // namespace tenstack
