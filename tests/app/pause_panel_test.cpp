// The pause panel of the back key, played by touch at every moment of a level's opening and finish: it
// shows over everything, its controls answer, the settings open from it close back into it, and the game
// goes on where it was.
#include <gtest/gtest.h>

#include <string>

#include "app/app_test_support.hpp"
#include "app/command_player.hpp"
#include "app/lane_chooser.hpp"
#include "play/board_snapshot.hpp"
#include "ui/canvas_controller.hpp"

namespace tenstack::app {
namespace {

using testing_support::HeadlessGame;

const engine::Node* Under(const engine::Node* root, const std::string& name) {
  if (root == nullptr) return nullptr;
  for (const engine::Node* child : root->children()) {
    if (child->name() == name) return child;
    if (const engine::Node* found = Under(child, name)) return found;
  }
  return nullptr;
}

// A tap on a control of the panel.
void Tap(GameSession& session, const engine::Node* panel, const std::string& control) {
  SCOPED_TRACE(control);
  testing_support::TapControl(session, Under(panel, control));
}

// Esc, then the panel's controls: Settings and its close on the way when asked, then Resume.
void PauseAndResume(GameSession& session, bool throughTheSettings) {
  CanvasController& canvas = *CanvasController::instance;
  session.engine().input().QueueBack();
  ASSERT_TRUE(session.Step());
  ASSERT_TRUE(canvas.Paused());
  if (throughTheSettings) {
    Tap(session, canvas.pausePanel, "SettingsButton");
    ASSERT_TRUE(canvas.SettingsPanelOpen());
    EXPECT_TRUE(canvas.Paused()) << "the game stays paused under the settings";
    Tap(session, canvas.settingsPanel, "CloseButton");
    ASSERT_FALSE(canvas.SettingsPanelOpen());
    ASSERT_TRUE(canvas.Paused()) << "closing the settings returns to the pause panel";
  }
  Tap(session, canvas.pausePanel, "ResumeButton");
  EXPECT_FALSE(canvas.Paused());
}

SessionSettings OnLevel(int level, std::uint64_t seed) {
  SessionSettings settings = testing_support::QuietSettings(seed);
  settings.sets.emplace_back("level", std::to_string(level));
  return settings;
}

TEST(PausePanel, AnswersAtEveryFrameOfALevelsFirstTwoSeconds) {
  const scenes::GameContent content = testing_support::ShippedContent();
  for (int frame = 0; frame < 120; ++frame) {
    SCOPED_TRACE("paused at frame " + std::to_string(frame) + " of the game scene");
    HeadlessGame game(content, OnLevel(3, 0));
    GameSession& session = *game.session;
    ASSERT_TRUE(session.StepUntil([] { return CanvasController::instance != nullptr; }, 5.0));
    for (int i = 0; i < frame; ++i) ASSERT_TRUE(session.Step());
    PauseAndResume(session, frame % 3 == 0);
    // The level opens as it would have, the header in its place.
    ASSERT_TRUE(game.StepUntilInput());
    EXPECT_FALSE(CanvasController::instance->blockingPanel->activeSelf());
    EXPECT_EQ(CanvasController::instance->header->anchoredPosition, CanvasController::kHeaderRestPosition);
  }
}

// The bot's throws up to the level's finish event.
void PlayToTheFinish(GameSession& session, std::uint64_t seed) {
  CommandPlayer player(session);
  LaneChooser chooser(PlayerKind::Bot, seed);
  for (std::uint64_t turn = 0; session.invariants().finishEvents() == 0; ++turn) {
    ASSERT_TRUE(session.StepUntil([&] { return session.InputOpen() || session.invariants().finishEvents() > 0; }, 60.0));
    if (session.invariants().finishEvents() > 0) break;
    ScriptCommand command;
    command.kind = ScriptCommandKind::Throw;
    command.lane = chooser.Choose(BoardSnapshot::Read(), turn, LanesTheOnboardingAccepts());
    ASSERT_TRUE(player.Execute(command).ok());
  }
}

TEST(PausePanel, AnswersThroughoutTheFinishFlowWhichThenEndsAsItWould) {
  const scenes::GameContent content = testing_support::ShippedContent();
  for (int frame = 0; frame < 240; frame += 8) {
    SCOPED_TRACE("paused " + std::to_string(frame) + " frames after the finish event");
    HeadlessGame game(content, OnLevel(0, 1));
    GameSession& session = *game.session;
    PlayToTheFinish(session, 1);
    ASSERT_GT(session.invariants().finishEvents(), 0);
    for (int i = 0; i < frame; ++i) ASSERT_TRUE(session.Step());
    PauseAndResume(session, frame % 16 == 0);
    EXPECT_TRUE(session.StepUntil([&] { return session.FinishReported() && NextControlShown(); }, 10.0));
  }
}

}  // namespace
}  // namespace tenstack::app
