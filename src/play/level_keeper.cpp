/*
 * Carries a level across turns and restarts with two saved texts and their decoded copies: the
 * latest turn boundary and the one before the last throw. On load the texts are decoded and
 * checked, and the latest waits in resuming_ until ResumeDraws, which must run before KeepTurn at
 * that boundary. KeepTurn captures the level and, when a throw led there, moves the former
 * boundary into beforeThrow_. Undo puts that one back into resuming_ and has the board built
 * again, so ResumeDraws is due once more. Forget stops the keeping until Continue allows it again.
 */
#include "play/level_keeper.hpp"

#include <string>

#include "board/grid_manager.hpp"
#include "core/event_manager.hpp"
#include "core/first_onboarding_step.hpp"
#include "core/level_controller.hpp"
#include "core/level_numbers.hpp"
#include "core/screen_hooks.hpp"
#include "play/level_manager.hpp"
#include "engine/log.hpp"
#include "engine/random.hpp"
#include "engine/static_slot.hpp"
#include "engine/storage.hpp"
#include "play/board_snapshot.hpp"
#include "play/interaction_controller.hpp"
#include "play/stack_slot_manager.hpp"

namespace tenstack {

namespace {
// The colour of the first onboarding step's scripted cells.
constexpr ItemType kScriptedColour = ItemType::Blue;

// Keeps the order of the stacks; an empty list gives an empty list.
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

// The finish event's flag is ignored, so a lost level is forgotten like a won one. Without a hub
// nothing is subscribed.
void LevelKeeper::Awake() {
  EventManager* hub = engine::Required(EventManager::instance, "EventManager");
  if (hub == nullptr) return;
  hub->OnFinishLevel.Subscribe([this](bool) { Forget(); });
  hub->OnClickRestartButton.Subscribe([this] { Forget(); });
  hub->OnClickNextButton.Subscribe([this] { Forget(); });
}

namespace {
// The kept text under `key`, decoded and checked against the level; the error says why it cannot be used.
engine::Result<KeptLevel> KeptFitting(const char* key, const Level& level, int levelIndex, int levelNumber,
                                      std::optional<ItemType> scripted) {
  // This error stands when GetText yields nothing, although the callers have already found the key
  // with HasKey.
  engine::Result<KeptLevel> kept = engine::Error("it is unreadable: it is a number, not a text");
  if (std::optional<std::string> text = engine::Storage::Current().GetText(key)) kept = DecodeKeptLevel(*text);
  if (!kept) return kept;
  if (engine::Status fits = CheckKeptLevelFits(*kept, level, levelIndex, levelNumber, scripted); !fits)
    return engine::Error(fits.error());
  return kept;
}
}  // namespace

// Leaves resuming_ empty when nothing usable is kept. A before-throw text without its main text is
// deleted, since it has no turn to be taken back from.
void LevelKeeper::TakeKeptLevel(const Level& level, int levelIndex, int levelNumber) {
  if (standingAside_) return;
  engine::KeyValueStore& store = engine::Storage::Current();
  if (!store.HasKey(kKeptLevelKey)) {
    store.DeleteKey(kKeptBeforeThrowKey);
    return;
  }
  // The first onboarding step lays out stacks of its own colour on the levels it can run on.
  const std::optional<ItemType> scripted =
      onboarding::FirstStepFits(level) ? std::optional<ItemType>(kScriptedColour) : std::nullopt;
  engine::Result<KeptLevel> kept = KeptFitting(kKeptLevelKey, level, levelIndex, levelNumber, scripted);
  if (!kept) {
    engine::Log::Write("Dropped the kept level: " + kept.error() + "; the level starts afresh.");
    engine::StoreTransaction drop(store);
    store.DeleteKey(kKeptLevelKey);
    store.DeleteKey(kKeptBeforeThrowKey);
    return;
  }
  resuming_ = std::move(*kept);
  continued_ = resuming_->continued;
  // The resumed level already counts as the last turn, so the first throw after loading can be
  // taken back to it.
  lastTurn_ = resuming_;
  lastTurnText_ = EncodeKeptLevel(*resuming_);
  TakeStateBeforeThrow(level, levelIndex, levelNumber, scripted);
}

// Runs after the main text was accepted. A text that does not fit costs just the take-back; the
// resumed level stays.
void LevelKeeper::TakeStateBeforeThrow(const Level& level, int levelIndex, int levelNumber,
                                       std::optional<ItemType> scripted) {
  engine::KeyValueStore& store = engine::Storage::Current();
  if (!store.HasKey(kKeptBeforeThrowKey)) return;
  engine::Result<KeptLevel> before = KeptFitting(kKeptBeforeThrowKey, level, levelIndex, levelNumber, scripted);
  if (!before) {
    engine::Log::Write("Dropped the turn before the last throw: " + before.error() + "; that throw cannot be taken back.");
    store.DeleteKey(kKeptBeforeThrowKey);
    return;
  }
  beforeThrow_ = std::move(*before);
}

// Does nothing on a level drawn afresh. Clearing resuming_ ends Resuming() and lifts one of the
// bars in WhyNoUndo.
void LevelKeeper::ResumeDraws() {
  if (!resuming_) return;
  if (GridManager* grid = engine::Required(GridManager::instance, "GridManager"))
    grid->gridItemTypes = resuming_->firstColourRun;
  // Set once the cell is ready, so draws made during the rebuild do not shift the ones that
  // follow.
  engine::Random::SetState(resuming_->random);
  resuming_.reset();
  resumedTurn_ = true;
}

void LevelKeeper::KeepTurn() {
  if (ended_ || standingAside_) return;
  KeptLevel now = Capture();
  std::string text = EncodeKeptLevel(now);
  engine::KeyValueStore& store = engine::Storage::Current();
  engine::StoreTransaction keep(store);
  // A throw led here: the boundary before it is what taking it back returns to.
  if (!resumedTurn_ && lastTurn_) {
    // With A before the throw, B now last and C just captured, B moves here and C becomes last; A
    // is gone. The text moves along, which saves encoding B again.
    beforeThrow_ = std::move(lastTurn_);
    store.SetText(kKeptBeforeThrowKey, std::move(lastTurnText_));
  }
  // Holds for one boundary: the next is reached by a throw and must shift the states again.
  resumedTurn_ = false;
  store.SetText(kKeptLevelKey, text);
  lastTurn_ = std::move(now);
  lastTurnText_ = std::move(text);
}

void LevelKeeper::Forget() {
  // Set even when standing aside, so KeepTurn stays shut after the level has ended.
  ended_ = true;
  resuming_.reset();
  lastTurn_.reset();
  lastTurnText_.clear();
  beforeThrow_.reset();
  // A level played again keeps nothing, and leaves the level in progress as it was kept.
  if (standingAside_) return;
  engine::KeyValueStore& store = engine::Storage::Current();
  engine::StoreTransaction forget(store);
  store.DeleteKey(kKeptLevelKey);
  store.DeleteKey(kKeptBeforeThrowKey);
}

std::optional<std::string> LevelKeeper::WhyNoUndo() const {
  const LevelController* state = LevelController::instance;
  if (ended_ || (state != nullptr && state->currentGameState == GameStates::Finish)) return "The level is over";
  if (!beforeThrow_) return "No throw to take back";
  const InteractionController* input = InteractionController::instance;
  const StackSlotManager* turns = StackSlotManager::Instance;
  // An unfinished rebuild counts as no boundary through resuming_, so a second take-back cannot
  // start on a half-built board.
  const bool turnBoundary = input != nullptr && turns != nullptr && input->IsGridInitialized &&
                            input->IsCenterObjectInitialized && !input->isMousedUp && !input->isDragging &&
                            turns->CurrentMultiObjectController != nullptr && !resuming_;
  if (!turnBoundary || (state != nullptr && state->currentGameState != GameStates::Start)) return "Wait for the throw to end";
  return std::nullopt;
}

void LevelKeeper::Undo() {
  // Past this check beforeThrow_ holds a value, which the dereference below relies on.
  if (WhyNoUndo()) return;
  // What the save keeps at once is the boundary returned to: a game closed now goes on from there.
  lastTurnText_ = EncodeKeptLevel(*beforeThrow_);
  {
    engine::KeyValueStore& store = engine::Storage::Current();
    engine::StoreTransaction keep(store);
    store.SetText(kKeptLevelKey, lastTurnText_);
    store.DeleteKey(kKeptBeforeThrowKey);
  }
  resuming_ = std::move(beforeThrow_);
  // A moved-from optional still holds a value, so without the reset WhyNoUndo would offer the same
  // throw again.
  beforeThrow_.reset();
  lastTurn_ = resuming_;
  // Reads the counts from resuming_, as beforeThrow_ is already empty. The rebuild comes last,
  // when Resuming() answers with the restored boundary.
  if (const auto restore = ScreenHooks::Current().restoreCounts) restore(resuming_->movesLeft, resuming_->goalsPending);
  if (StackSlotManager* turns = engine::Required(StackSlotManager::Instance, "StackSlotManager")) turns->BuildBoardAgain();
}

// Forget has emptied lastTurn_, so the first KeepTurn after this has no earlier boundary to shift,
// and a take-back needs a new throw.
void LevelKeeper::Continue() {
  ended_ = false;
  continued_ = true;
}

KeptLevel LevelKeeper::Capture() {
  const BoardSnapshot board = BoardSnapshot::Read();
  KeptLevel kept;
  const ProgressNumbers& progress = LevelNumbers::Current().progress;
  kept.levelIndex = progress.level;
  // Counted from one above currentLevel: a currentLevel of 4 is kept as 5, while levelIndex is
  // stored unchanged.
  kept.levelNumber = progress.currentLevel + 1;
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
  // A static method has no keeper of its own, so the flag comes from the instance and is false
  // without one.
  kept.continued = instance != nullptr && instance->continued_;
  return kept;
}

}  // namespace tenstack
