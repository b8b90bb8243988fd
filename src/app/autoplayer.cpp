/*
 * Plays whole levels on one session. Play runs a level, prints its result and sends the command
 * that loads the next scene; PlayLevel repeats ThrowOnce until the invariant checker has counted a
 * finish event. Touches go out through player_, and their effect is read back from the checker,
 * the UI controller and board snapshots. A status that is not ok ends the run at once and is
 * handed up unchanged.
 */
#include "app/autoplayer.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "app/game_queries.hpp"
#include "app/state_dump.hpp"
#include "play/board_snapshot.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack::app {


std::string ToJsonLine(const LevelResult& result) {
  return JsonText(nlohmann::json{{"level", result.levelIndex},
                        {"number", result.levelNumber},
                        {"result", result.won ? "win" : "fail"},
                        {"movesLeft", result.movesLeft},
                        {"frames", result.frames},
                        {"throws", result.throws}});
}

RunStatus Autoplayer::Play(int levels, std::ostream& out) {
  for (int finished = 0; finished < levels; ++finished) {
    LevelResult result;
    if (RunStatus status = PlayLevel(result); !status.ok()) return status;
    out << ToJsonLine(result) << std::endl;
    // No control is pressed after the last level, so the session stays on that level's finish.
    // With two levels and a loss first, the order is line, Restart, line.
    if (finished + 1 == levels) break;
    ScriptCommand control;
    control.kind = result.won ? ScriptCommandKind::Next : ScriptCommandKind::Restart;
    if (RunStatus status = player_.Execute(control); !status.ok()) return status;
  }
  return RunStatus::Ok();
}

RunStatus Autoplayer::PlayLevel(LevelResult& result) {
  const InvariantChecker& checker = session_.invariants();
  int refusedInARow = 0;
  const double longestWait = session_.LongestInputWait();
  while (checker.finishEvents() == 0) {
    // The finish ends the wait too, as input need not open again after it. When the wait fails
    // with the session still ok, the time ran out; otherwise the session's own failure is passed
    // on.
    if (!session_.StepUntil([&] { return session_.InputOpen() || checker.finishEvents() > 0; }, longestWait))
      return session_.status().ok() ? RunStatus::Broken("the bot waited " + std::to_string(longestWait) +
                                                        " s for input or the level's end")
                                    : session_.status();
    if (checker.finishEvents() > 0) break;
    if (RunStatus status = ThrowOnce(refusedInARow); !status.ok()) return status;
    ++result.throws;
  }
  // Read before WaitForTheFinishFlow steps on, so the frames spent on the finish panel are not
  // counted.
  result.frames = session_.framesInScene();
  result.won = checker.finishResult().value_or(false);
  if (const CanvasController* canvas = CanvasController::instance) {
    result.levelIndex = canvas->level;
    result.levelNumber = canvas->currentLevel + 1;
  }
  if (const UIController* ui = UIController::instance) result.movesLeft = ui->movesCount;
  player_.WaitForTheFinishFlow();
  return session_.status();
}

RunStatus Autoplayer::ThrowOnce(int& refusedInARow) {
  const BoardSnapshot board = BoardSnapshot::Read();
  ScriptCommand command;
  command.kind = ScriptCommandKind::Throw;
  // turn_ advances for a refused throw as well and is not reset between levels, so the chooser
  // gets a new number on each call.
  command.lane = chooser_.Choose(board, turn_++, LanesTheOnboardingAccepts());
  if (command.lane < 0) return RunStatus::Broken("the bot found no lane to throw into");
  if (RunStatus status = player_.Execute(command); !status.ok()) return status;
  // A throw that is taken spends a move once the cell has snapped to its lane; a refused one leaves the
  // count and reopens input.
  auto movesLeft = [] { return UIController::instance ? UIController::instance->movesCount : 0; };
  session_.StepUntil([&] { return movesLeft() != board.moves || session_.InputOpen() || GameFinished(); },
                     CommandPlayer::kDragSeconds);
  if (!session_.status().ok()) return session_.status();
  const bool spent = movesLeft() != board.moves;
  // Two refusals and then a spent move give 1, 2, 0; a third refusal in a row ends the run. A
  // finish clears the count even when the move count has not changed.
  refusedInARow = spent || GameFinished() ? 0 : refusedInARow + 1;
  if (refusedInARow >= kMostRefusedThrows)
    return RunStatus::Broken("the game refused " + std::to_string(refusedInARow) + " throws in a row into lane " +
                             std::to_string(command.lane));
  return RunStatus::Ok();
}
}  // namespace tenstack::app
