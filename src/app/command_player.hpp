#pragma once
// Carries out script commands on a game session, stepping frames as each command needs: raw touches of
// the first finger, throws into a lane, waits for events, dumps and the finish controls. The scripted
// run, the bot and the terminal game all play through it, so they all touch the game the same way.
#include <string>
#include <utility>

#include "app/game_session.hpp"
#include "app/input_script.hpp"
#include "engine/math.hpp"

namespace tenstack::app {

class CommandPlayer {
 public:
  // Longest a throw drags before it gives up on the current cell reaching the lane.
  static constexpr double kDragSeconds = 5.0;
  // Longest the finish flow may take, from the finish to its report (the win panel alone comes 2.5 s in).
  static constexpr double kFinishFlowSeconds = 10.0;

  // `source` names where the commands come from (the script file) in the messages about them.
  explicit CommandPlayer(GameSession& session, std::string source = {})
      : session_(session), source_(std::move(source)) {}

  // Runs the command to its end. Not ok when the command cannot be carried out (exit 1, the message
  // names the script line), when an `until` is not met (exit 2), or when the run broke (exit 3).
  RunStatus Execute(const ScriptCommand& command);
  // After a level's finish: steps through the finish flow (the reward paid, the panel shown, the report
  // sent) until its panel's control shows. Does nothing while the level is on.
  void WaitForTheFinishFlow();

 private:
  RunStatus Touch(engine::PointerAction action, const ScriptCommand& command);
  RunStatus Throw(const ScriptCommand& command);
  RunStatus Drag(const ScriptCommand& command, float laneX);
  RunStatus Until(const ScriptCommand& command);
  RunStatus PressFinishControl(const ScriptCommand& command);
  // The undo control once input is open, the fail panel's continue once the finish flow has shown it;
  // a refusal (its reason shown on the screen) stops the script like a control that is not there.
  RunStatus PressUndo(const ScriptCommand& command);
  RunStatus PressContinue(const ScriptCommand& command);
  RunStatus Dump(const ScriptCommand& command) const;
  RunStatus Screenshot(const ScriptCommand& command) const;
  // "FILE:12: throw 7" for a message about the command, or "line 12: throw 7" without a source.
  std::string Context(const ScriptCommand& command) const;
  // The session's status when it broke, or the given failure.
  RunStatus Failed(RunStatus failure) const;

  GameSession& session_;
  std::string source_;
  engine::Vec2 finger_{0.0f, 0.0f};
};

// Why a headless run cannot take a script's screenshot.
inline constexpr const char* kScreenshotNeedsAWindow = "needs a window (run without --headless or --text)";

}  // namespace tenstack::app
