#include "app/command_player.hpp"

#include <algorithm>
#include <cmath>

#include "app/game_queries.hpp"
#include "app/state_dump.hpp"
#include "core/event_manager.hpp"
#include "engine/camera.hpp"
#include "engine/screen.hpp"
#include "play/interaction_controller.hpp"
#include "stacks/multi_object_controller.hpp"

namespace tenstack::app {

namespace {
constexpr int kFinger = 0;
// The finger slides from the cell to the lane over these frames, then keeps moving a pixel up and down
// (a finger held still is not a drag) until the cell has followed.
constexpr int kGlideFrames = 6;
// Close enough for the release to snap to the lane: lanes are a whole cell apart.
constexpr float kLaneTolerance = 0.25f;
// Close enough for the finger's world point; below it the aim is not corrected any more.
constexpr float kAimTolerance = 0.02f;

bool FinishSeen(const GameSession& session) { return session.invariants().finishEvents() > 0; }

// Where the finger must be on the screen for the input to read the lane's x, found from the world point
// the input made of the finger's last two positions (the secant of a map that is linear along a row of
// pixels); from the camera alone until there are two.
class Aim {
 public:
  Aim(float laneX, float firstGuess, float pixelsPerUnit)
      : laneX_(laneX), screenX_(firstGuess), pixelsPerUnit_(pixelsPerUnit) {}

  float screenX() const { return screenX_; }

  void Observe(float worldX) {
    if (std::abs(worldX - laneX_) < kAimTolerance) return;
    float next = screenX_ + (laneX_ - worldX) * pixelsPerUnit_;
    if (hasSample_ && std::abs(worldX - sampleWorld_) > 1e-5f)
      next = screenX_ + (laneX_ - worldX) * (screenX_ - sampleScreen_) / (worldX - sampleWorld_);
    hasSample_ = true;
    sampleScreen_ = screenX_;
    sampleWorld_ = worldX;
    screenX_ = std::clamp(next, 0.0f, static_cast<float>(engine::Screen::width() - 1));
  }

 private:
  float laneX_;
  float screenX_;
  float pixelsPerUnit_;
  bool hasSample_ = false;
  float sampleScreen_ = 0.0f;
  float sampleWorld_ = 0.0f;
};

// "throw 7": the command as the messages about it name it.
std::string CommandName(const ScriptCommand& command) {
  switch (command.kind) {
    case ScriptCommandKind::Wait: return "wait";
    case ScriptCommandKind::Down: return "down";
    case ScriptCommandKind::Move: return "move";
    case ScriptCommandKind::Up: return "up";
    case ScriptCommandKind::Throw: return "throw " + std::to_string(command.lane);
    case ScriptCommandKind::Until: return std::string("until ") + ScriptEventName(command.event);
    case ScriptCommandKind::Dump: return "dump " + command.path;
    case ScriptCommandKind::Screenshot: return "screenshot " + command.path;
    case ScriptCommandKind::Next: return "next";
    case ScriptCommandKind::Restart: return "restart";
  }
  return {};
}
}  // namespace

std::string CommandPlayer::Context(const ScriptCommand& command) const {
  // As the script's parse errors put it: "FILE:LINE: ..."
  const std::string line = std::to_string(command.line);
  return (source_.empty() ? "line " + line : source_ + ":" + line) + ": " + CommandName(command);
}

RunStatus CommandPlayer::Failed(RunStatus failure) const {
  return session_.status().ok() ? failure : session_.status();
}

RunStatus CommandPlayer::Execute(const ScriptCommand& command) {
  switch (command.kind) {
    case ScriptCommandKind::Wait:
      session_.StepUntil([] { return false; }, command.seconds);
      return session_.status();
    case ScriptCommandKind::Down: return Touch(engine::PointerAction::Down, command);
    case ScriptCommandKind::Move: return Touch(engine::PointerAction::Move, command);
    case ScriptCommandKind::Up: return Touch(engine::PointerAction::Up, command);
    case ScriptCommandKind::Throw: return Throw(command);
    case ScriptCommandKind::Until: return Until(command);
    case ScriptCommandKind::Dump: return Dump(command);
    case ScriptCommandKind::Screenshot: return Screenshot(command);
    case ScriptCommandKind::Next:
    case ScriptCommandKind::Restart: return PressFinishControl(command);
  }
  return RunStatus::Ok();
}

RunStatus CommandPlayer::Touch(engine::PointerAction action, const ScriptCommand& command) {
  if (command.hasPosition) finger_ = {command.x, command.y};
  session_.engine().input().QueueTouch(kFinger, action, finger_.x, finger_.y);
  session_.Step();
  return session_.status();
}

RunStatus CommandPlayer::Throw(const ScriptCommand& command) {
  // Input that never opens is the stall it is (exit 3), not an expectation of the script's (exit 2).
  if (!session_.StepUntil([this] { return session_.InputOpen() || FinishSeen(session_); }, session_.LongestInputWait()) ||
      !InputAccepted())
    return Failed({RunStatus::kExpectationFailed, Context(command) + ": the level is over, input stays closed"});
  std::optional<engine::Vec3> lane = LanePosition(command.lane);
  if (!lane)
    return RunStatus::BadInput(Context(command) + ": the board has " + std::to_string(LaneCount()) + " lanes");
  return Drag(command, lane->x);
}

RunStatus CommandPlayer::Drag(const ScriptCommand& command, float laneX) {
  const engine::Camera* camera = engine::Camera::main;
  const InteractionController* input = InteractionController::instance;
  if (!camera || !input) return RunStatus::Broken(Context(command) + ": the game scene has no camera or input");
  const engine::Vec3 cell = CurrentCell()->transform()->position();
  const engine::Vec3 start = camera->WorldToScreenPoint(cell);
  const engine::Vec3 over = camera->WorldToScreenPoint({laneX, cell.y, cell.z});
  const float pixelsPerUnit = camera->WorldToScreenPoint({laneX + 1.0f, cell.y, cell.z}).x - over.x;
  Aim aim(laneX, over.x, pixelsPerUnit);

  finger_ = {start.x, start.y};
  engine::Input& touches = session_.engine().input();
  touches.QueueTouch(kFinger, engine::PointerAction::Down, finger_.x, finger_.y);
  if (!session_.Step()) return session_.status();
  const auto dragFrames = static_cast<int>(kDragSeconds / engine::Engine::kFixedStep);
  for (int frame = 1; frame <= dragFrames; ++frame) {
    const float glide = std::min(1.0f, static_cast<float>(frame) / kGlideFrames);
    const float wobble = frame % 2 == 0 ? 1.0f : -1.0f;
    finger_ = {start.x + (aim.screenX() - start.x) * glide, over.y + (glide < 1.0f ? 0.0f : wobble)};
    touches.QueueTouch(kFinger, engine::PointerAction::Move, finger_.x, finger_.y);
    if (!session_.Step()) return session_.status();
    // As the invariants read it after that step.
    if (!session_.invariants().inputOpen()) break;  // the level ended under the finger; let go
    if (frame >= kGlideFrames) aim.Observe(input->endPoint.x);
    if (frame > kGlideFrames && std::abs(input->stackStartPos.x - laneX) < kLaneTolerance) {
      touches.QueueTouch(kFinger, engine::PointerAction::Up, finger_.x, finger_.y);
      session_.Step();
      return session_.status();
    }
  }
  touches.QueueTouch(kFinger, engine::PointerAction::Up, finger_.x, finger_.y);
  if (!session_.Step()) return session_.status();
  if (GameFinished()) return RunStatus::Ok();
  return RunStatus::Broken(Context(command) + ": the current cell did not follow the finger to x " +
                           std::to_string(laneX) + " within " + std::to_string(kDragSeconds) + " s");
}

RunStatus CommandPlayer::Until(const ScriptCommand& command) {
  InvariantChecker& checker = session_.invariants();
  auto reached = [this, &checker, &command] {
    switch (command.event) {
      case ScriptEvent::Input: return session_.InputOpen();
      case ScriptEvent::Finish: return checker.finishEvents() > 0;
      case ScriptEvent::Win:
      case ScriptEvent::Fail: return checker.finishResult().has_value();
    }
    return false;
  };
  if (!session_.StepUntil(reached, command.seconds))
    return Failed({RunStatus::kExpectationFailed,
                   Context(command) + ": not reached within " + std::to_string(command.seconds) + " s"});
  const bool wantWin = command.event == ScriptEvent::Win;
  if ((wantWin || command.event == ScriptEvent::Fail) && *checker.finishResult() != wantWin)
    return {RunStatus::kExpectationFailed, Context(command) + ": the level was " + (wantWin ? "lost" : "won")};
  return RunStatus::Ok();
}

void CommandPlayer::WaitForTheFinishFlow() {
  if (!FinishSeen(session_)) return;
  session_.StepUntil([this] { return session_.FinishReported() && (NextControlShown() || RestartControlShown()); },
                     kFinishFlowSeconds);
}

RunStatus CommandPlayer::PressFinishControl(const ScriptCommand& command) {
  const bool next = command.kind == ScriptCommandKind::Next;
  WaitForTheFinishFlow();
  if (!session_.status().ok()) return session_.status();
  EventManager* hub = EventManager::instance;
  if (next && (!hub || !NextControlShown()))
    return RunStatus::BadInput(Context(command) + ": no next control is shown (it is on the win panel, once the level is won)");
  if (!next && (!hub || !RestartControlShown()))
    return RunStatus::BadInput(Context(command) +
                               ": no restart control is shown (there is one during play and on the fail panel)");
  if (next)
    hub->ClickNextButton();
  else
    hub->ClickRestartButton();
  // The scene is replaced at the end of the frame.
  session_.Step();
  return session_.status();
}

RunStatus CommandPlayer::Screenshot(const ScriptCommand& command) const {
  FrameHost* host = session_.host();
  if (!host) return RunStatus::BadInput(Context(command) + ": " + kScreenshotNeedsAWindow);
  if (engine::Status written = host->WriteScreenshot(command.path); !written)
    return RunStatus::BadInput(Context(command) + ": " + written.error());
  return RunStatus::Ok();
}

RunStatus CommandPlayer::Dump(const ScriptCommand& command) const {
  if (engine::Status written = WriteStateFile(session_.engine(), command.path); !written)
    return RunStatus::BadInput(Context(command) + ": " + written.error());
  return RunStatus::Ok();
}

}  // namespace tenstack::app
