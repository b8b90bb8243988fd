#include "app/terminal_game.hpp"

#include <limits>
#include <string>

#include "app/game_queries.hpp"
#include "app/terminal_level_list.hpp"
#include "core/global_variables.hpp"
#include "engine/rich_text.hpp"
#include "play/board_snapshot.hpp"
#include "play/level_keeper.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/number_format.hpp"
#include "ui/onboarding_steps.hpp"
#include "ui/star.hpp"

namespace tenstack::app {

namespace {
// At most three digits, so the std::stoi in Read cannot overflow; signs and decimal points are
// refused.
bool IsLane(const std::string& word) {
  return !word.empty() && word.size() < 4 && word.find_first_not_of("0123456789") == std::string::npos;
}

// The one lane the scripted first throw may go into; none once that throw is done.
std::optional<int> OnboardingLane() {
  const std::vector<int> lanes = LanesTheOnboardingAccepts();
  if (lanes.empty()) return std::nullopt;
  return lanes.front();
}

struct Prompt {
  const char* prompt;
  const char* help;
};

// What the finish panel offers: next after a win (back to the levels after a level played again), restart
// after a loss, and continue when it offers it.
Prompt FinishPrompt() {
  const CanvasController* canvas = CanvasController::instance;
  if (NextControlShown() && canvas != nullptr && canvas->Replaying())
    return {"n = back to the levels, q = quit> ", "Type n for the levels, q to quit.\n"};
  if (NextControlShown())
    return {"n = next level, m = levels, q = quit> ", "Type n for the next level, m for the levels, q to quit.\n"};
  if (ContinueControlShown())
    return {"c = continue, r = restart, m = levels, q = quit> ",
            "Type c to play on with more moves, r to restart, m for the levels, q to quit.\n"};
  return {"r = restart, m = levels, q = quit> ", "Type r to restart, m for the levels, q to quit.\n"};
}

// The continue's offer under the result of a loss: its moves and its price.
std::string ContinueOffer() {
  const CanvasController* canvas = CanvasController::instance;
  if (!canvas || !ContinueControlShown()) return {};
  return "Continue: " + std::to_string(GlobalVariables::ContinueMoves) + " more moves for " +
         std::to_string(static_cast<int>(canvas->continuePrice)) + " coins (you have " +
         std::to_string(static_cast<int>(canvas->Currency())) + ").\n";
}

// Why a finish control cannot be pressed now, in the game's words; empty when it can.
std::string ControlRefusal(ScriptCommandKind kind, bool levelOver) {
  if (kind == ScriptCommandKind::Next && !NextControlShown())
    return levelOver ? "This level was lost: type r to play it again.\n"
                     : "There is no next level yet: collect every goal first.\n";
  if (kind == ScriptCommandKind::Restart && !RestartControlShown())
    return levelOver ? "This level is won: type n for the next level.\n" : "There is nothing to restart yet.\n";
  if (kind == ScriptCommandKind::Continue && !ContinueControlShown())
    return "There is no continue on offer: it comes when the moves run out, once a try.\n";
  return {};
}

// What a typed script command that failed leaves to say: its reason, without the line and the command
// ("line 4: dump: cannot write the file" says "That did not work: cannot write the file").
std::string FailureInGameWords(const std::string& message) {
  const std::size_t line = message.find(": ");
  const std::size_t command = line == std::string::npos ? line : message.find(": ", line + 2);
  const std::string reason = command == std::string::npos ? message : message.substr(command + 2);
  return "That did not work: " + reason + "\n";
}

// Undo and continue are bought; a refused one says the game's reason ("line 3: undo: refused: Not enough
// coins" says "Not enough coins.").
bool IsPurchase(ScriptCommandKind kind) { return kind == ScriptCommandKind::Undo || kind == ScriptCommandKind::Continue; }
std::string RefusalInGameWords(const std::string& message) {
  const std::string refused = "refused: ";
  const std::size_t at = message.find(refused);
  return at == std::string::npos ? FailureInGameWords(message) : message.substr(at + refused.size()) + ".\n";
}

// The stars the win panel lit.
int StarsLit(const CanvasController& canvas) {
  int lit = 0;
  for (const Star* star : canvas.stars) lit += star != nullptr && star->animDone ? 1 : 0;
  return lit;
}
}  // namespace

void TerminalGame::ShowBoard() {
  std::string level;
  if (const CanvasController* canvas = CanvasController::instance)
    level = "level " + std::to_string(canvas->ShownLevelNumber()) + (canvas->Replaying() ? " (played again)  " : "  ");
  out_ << "\n" << level << RenderBoardText(BoardSnapshot::Read(), style_);
  if (!stackOrderShown_) {
    out_ << "A cell lists its stacks bottom first: R3:B2 is 3 red disks under 2 blue ones.\n";
    stackOrderShown_ = true;
  }
  if (const std::optional<int> lane = OnboardingLane()) {
    const std::string message(onboarding::Message(onboarding::OnboardingType::TUTORIAL1).value_or(""));
    out_ << engine::RichText(message).VisibleText() << ": throw into lane " << *lane << ".\n";
  }
  // Said once, when there is first a throw to take back.
  const CanvasController* canvas = CanvasController::instance;
  const LevelKeeper* keeper = LevelKeeper::instance;
  if (!undoShown_ && canvas && keeper && !keeper->WhyNoUndo()) {
    out_ << "Type u to take the last throw back (" << static_cast<int>(canvas->undoPrice) << " coins).\n";
    undoShown_ = true;
  }
}

void TerminalGame::ShowResult() {
  const bool won = session_.invariants().finishResult().value_or(false);
  out_ << "\n" << (won ? "Level complete!" : "Out of moves.");
  const CanvasController* canvas = CanvasController::instance;
  if (won && canvas != nullptr) {
    // As the win panel shows them: the coins this level earned and the stars it lit.
    out_ << "  +" << FormatNumber(canvas->Currency() - canvas->lastLevelCurreny) << " coins ("
         << FormatNumber(canvas->Currency()) << " in all)";
    if (!canvas->stars.empty()) {
      const int lit = StarsLit(*canvas);
      out_ << "  " << std::string(static_cast<std::size_t>(lit), '*')
           << std::string(canvas->stars.size() - static_cast<std::size_t>(lit), '.') << " " << lit << " of "
           << canvas->stars.size() << " stars";
    }
  }
  out_ << "\n" << ContinueOffer();
}

// A restart mid-level throws the moves made away, so it asks first; after a loss it retries at once.
bool TerminalGame::ConfirmRestart() {
  out_ << "Restart this level? y/n> " << std::flush;
  std::string text;
  if (ReadLine(in_, text) == LineRead::TooLong) in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
  ++line_;
  if (TrimmedLine(text) == "y") return true;
  out_ << "Playing on.\n";
  return false;
}

TerminalGame::Answer TerminalGame::Read(const char* prompt, bool levelOver, ScriptCommand& command) {
  out_ << prompt << std::flush;
  std::string text;
  const LineRead read = ReadLine(in_, text);
  if (read == LineRead::End) {
    out_ << "\n";
    return Answer::Quit;
  }
  ++line_;
  if (read == LineRead::TooLong) {
    in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    out_ << "That line is too long.\n";
    return Answer::Retry;
  }
  text = TrimmedLine(text);
  if (text == "q" || text == "quit") return Answer::Quit;
  // The level list; next after a level played again from it leads back to it.
  const CanvasController* canvas = CanvasController::instance;
  if (text == "m" || (text == "n" && levelOver && canvas != nullptr && canvas->Replaying()))
    return TerminalLevelList(session_, in_, out_).Run() ? Answer::Listed : Answer::Quit;
  command = {};
  command.line = line_;
  if (text == "n" || text == "r") {
    command.kind = text == "n" ? ScriptCommandKind::Next : ScriptCommandKind::Restart;
    // A control that is not there is explained (next before a win, say) and nothing is asked.
    if (const std::string refusal = ControlRefusal(command.kind, levelOver); !refusal.empty()) {
      out_ << refusal;
      return Answer::Retry;
    }
    if (text == "r" && !levelOver && !ConfirmRestart()) return Answer::Retry;
    return Answer::Command;
  }
  // The game says when there is nothing to take back; a continue not on offer is explained here.
  if ((text == "u" && !levelOver) || (text == "c" && levelOver)) {
    command.kind = text == "u" ? ScriptCommandKind::Undo : ScriptCommandKind::Continue;
    if (const std::string refusal = ControlRefusal(command.kind, levelOver); !refusal.empty()) {
      out_ << refusal;
      return Answer::Retry;
    }
    return Answer::Command;
  }
  if (!levelOver && IsLane(text)) {
    command.kind = ScriptCommandKind::Throw;
    command.lane = std::stoi(text);
    if (command.lane >= LaneCount()) {
      out_ << "There are lanes 0 to " << LaneCount() - 1 << ".\n";
      return Answer::Retry;
    }
    // The onboarding would hand the cell back without a word; say which lane it waits for.
    if (const std::optional<int> lane = OnboardingLane(); lane && command.lane != *lane) {
      out_ << "The first throw goes into lane " << *lane << ".\n";
      return Answer::Retry;
    }
    return Answer::Command;
  }
  ParsedLine parsed = ParseScriptLine(text, line_);
  if (parsed.command && !(levelOver && parsed.command->kind == ScriptCommandKind::Throw)) {
    command = *parsed.command;
    return Answer::Command;
  }
  if (!text.empty()) out_ << (levelOver ? FinishPrompt().help : "Type a lane number, or q to quit.\n");
  return Answer::Retry;
}

RunStatus TerminalGame::Play() {
  const InvariantChecker& checker = session_.invariants();
  const double longestWait = session_.LongestInputWait();
  std::optional<BoardSnapshot> boardBeforeTurn;  // set while a typed throw plays
  for (;;) {
    if (!session_.StepUntil([&checker] { return InputAccepted() || checker.finishEvents() > 0; }, longestWait))
      return session_.status().ok() ? RunStatus::Broken("input did not open within " + std::to_string(longestWait) + " s")
                                    : session_.status();
    const bool levelOver = checker.finishEvents() > 0;
    if (boardBeforeTurn) out_ << "\n" << TurnSummary(*boardBeforeTurn, BoardSnapshot::Read());
    boardBeforeTurn.reset();
    if (levelOver) {
      // The reward is paid and the report sent before the panel's control can be pressed.
      player_.WaitForTheFinishFlow();
      if (!session_.status().ok()) return session_.status();
      ShowResult();
    } else {
      ShowBoard();
    }
    ScriptCommand command;
    Answer answer = Answer::Retry;
    const std::string prompt =
        levelOver ? FinishPrompt().prompt : "lane 0-" + std::to_string(LaneCount() - 1) + " (m levels, q quits)> ";
    while (answer == Answer::Retry) answer = Read(prompt.c_str(), levelOver, command);
    if (answer == Answer::Quit) return RunStatus::Ok();
    if (answer == Answer::Listed) continue;
    if (command.kind == ScriptCommandKind::Throw) boardBeforeTurn = BoardSnapshot::Read();
    RunStatus status = player_.Execute(command);
    if (status.exitCode == RunStatus::kBroken) return status;
    if (!status.ok()) out_ << (IsPurchase(command.kind) ? RefusalInGameWords(status.message) : FailureInGameWords(status.message));
    if (status.ok() && command.kind == ScriptCommandKind::Undo) out_ << "The last throw is taken back.\n";
  }
}

}  // namespace tenstack::app
