/*
 * Plays one level in a headless session and measures it in frames. MeasureLevel starts a
 * GameSession, installs a PaceWatcher as its host and lets an Autoplayer play. Around each frame
 * the watcher may queue a tap, then compares the game's state with what it saw a frame earlier and
 * writes the differences straight into the LevelPace. Figures for the level as a whole are copied
 * from the player's result once play ends, and board states are kept as text so that two runs can
 * be compared.
 */
#include "app/pace_meter.hpp"

#include <algorithm>
#include <sstream>

#include "app/autoplayer.hpp"
#include "app/frame_host.hpp"
#include "app/game_queries.hpp"
#include "engine/screen.hpp"
#include "play/board_snapshot.hpp"
#include "play/interaction_controller.hpp"
#include "play/stack_slot_manager.hpp"
#include "play/turn_time_scale.hpp"
#include "ui/canvas_controller.hpp"
#include "stacks/multi_object_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::app {

namespace {
// Each stack leaves a trailing space, so two stacks give "[3:2 1:4 ]" and none gives "[]".
void Describe(std::ostringstream& out, const std::vector<StackSnapshot>& stacks) {
  out << '[';
  for (const StackSnapshot& stack : stacks) out << static_cast<int>(stack.colour) << ':' << stack.disks << ' ';
  out << ']';
}

bool Shown(const engine::Node* node) { return node && node->activeInHierarchy(); }

// Watches every frame of a headless session without showing it.
class PaceWatcher : public FrameHost {
 public:
  PaceWatcher(LevelPace& pace, const PaceSettings& settings) : pace_(pace), settings_(settings) {}

  void Attach(engine::Engine& engine) override { engine_ = &engine; }
  bool BeforeFrame() override {
    // Set again before every frame, so a TurnTimeScale that appears later still gets the setting.
    if (TurnTimeScale* scale = TurnTimeScale::instance) scale->scalesTurns = settings_.turnTimeScale;
    // closed_ and closedSince_ date from the last AfterFrame, so the first call in a turn passes
    // 0. With tapIntoTurns 20 and input seen closed at frame 100, Down is queued when frame_ is
    // 120 and Up when it is 121.
    if (settings_.tapIntoTurns > 0 && closed_) TapTheBoard(frame_ - closedSince_);
    return true;
  }
  engine::Status WriteScreenshot(const std::string&) override { return engine::Error("the pace meter draws no frames"); }

  void AfterFrame() override {
    ++frame_;
    WatchInput();
    WatchFinish();
  }

 private:
  // Down and up on the board above the lanes, where no control of the interface lies.
  void TapTheBoard(std::int64_t intoTurn) {
    const float x = static_cast<float>(engine::Screen::width()) * 0.5f;
    const float y = static_cast<float>(engine::Screen::height()) * 0.55f;
    if (intoTurn == settings_.tapIntoTurns) engine_->input().QueueTouch(kTapFinger, engine::PointerAction::Down, x, y);
    if (intoTurn == settings_.tapIntoTurns + 1) engine_->input().QueueTouch(kTapFinger, engine::PointerAction::Up, x, y);
  }

  void WatchInput() {
    const InteractionController* input = InteractionController::instance;
    // Without a controller, input counts as open.
    const bool closed = input && input->isMousedUp;
    if (closed && !closed_) {
      closedSince_ = frame_;
      fastForwarded_ = false;
    }
    const TurnTimeScale* scale = TurnTimeScale::instance;
    // goalsDone_ is set by WatchFinish, which runs after this, so the frame that meets the last
    // goal can still count here.
    const bool touched = scale && scale->FastForwarding() && !goalsDone_;
    if (closed && touched && !fastForwarded_) {
      fastForwarded_ = true;
      ++pace_.fastForwardedTurns;
    }
    if (!closed && closed_) {
      // Closed at frame 100 and open at 130 records 30. A closure that never reopens adds no
      // entry.
      pace_.closedFrames.push_back(frame_ - closedSince_);
      if (settings_.keepTurnStates) pace_.turnStates.push_back(DescribeTurnState(false));
    }
    closed_ = closed;
  }

  void WatchFinish() {
    const UIController* ui = UIController::instance;
    // Only the first such frame is kept, as the start of the wait for the panel.
    if (!goalsDone_ && ui && ui->isInvisibleLevelCompleted) goalsDone_ = frame_;
    const CanvasController* canvas = CanvasController::instance;
    if (goalsDone_ && !pace_.goalsDoneToPanelFrames && canvas && Shown(canvas->winPanel))
      pace_.goalsDoneToPanelFrames = frame_ - *goalsDone_;
    const StackSlotManager* turn = StackSlotManager::Instance;
    const MultiObjectController* current = turn ? turn->CurrentMultiObjectController : nullptr;
    if (ui && ui->isLevelCompleted && current && Shown(current->transform())) ++pace_.framesWithACellAfterTheEnd;
  }

  static constexpr int kTapFinger = 0;
  LevelPace& pace_;
  PaceSettings settings_;
  engine::Engine* engine_ = nullptr;
  std::int64_t frame_ = 0;
  bool closed_ = false;
  bool fastForwarded_ = false;
  std::int64_t closedSince_ = 0;
  std::optional<std::int64_t> goalsDone_;
};
}  // namespace

std::int64_t LevelPace::LongestClosedFrames() const {
  // max_element returns end() for an empty vector, which must not be dereferenced.
  return closedFrames.empty() ? 0 : *std::max_element(closedFrames.begin(), closedFrames.end());
}

std::string DescribeTurnState(bool withShownCounts) {
  const BoardSnapshot board = BoardSnapshot::Read();
  std::ostringstream out;
  for (const CellSnapshot& cell : board.cells) {
    // The dash marks an absent cell, keeping it distinct from a present one without stacks.
    if (!cell.present) out << '-';
    Describe(out, cell.stacks);
  }
  out << " current ";
  Describe(out, board.currentCell);
  out << " goals";
  for (const GoalSnapshot& goal : board.goals) {
    out << ' ' << static_cast<int>(goal.colour) << ':' << goal.pending;
    if (withShownCounts) out << " shown " << goal.shown << (goal.completed ? "+" : "");
  }
  out << " moves " << board.moves;
  return out.str();
}

LevelPace MeasureLevel(const scenes::GameContent& content, int level, std::uint64_t seed, const PaceSettings& settings) {
  LevelPace pace;
  pace.level = level;
  pace.seed = seed;
  SessionSettings session;
  session.seed = seed;
  session.echoLog = false;
  session.sets = {{"TUTORIAL1", "1"}, {"level", std::to_string(level)}};
  GameSession game(content, session);
  PaceWatcher watcher(pace, settings);
  game.SetHost(&watcher);
  Autoplayer player(game, seed, settings.player);
  LevelResult result;
  pace.finished = player.PlayLevel(result).ok();
  pace.won = result.won;
  pace.throws = result.throws;
  pace.movesLeft = result.movesLeft;
  pace.frames = result.frames;
  // Read while the session is still in scope. This makes turnStates one entry longer than
  // closedFrames.
  if (settings.keepTurnStates) pace.turnStates.push_back(DescribeTurnState(true));
  return pace;
}

}  // namespace tenstack::app
