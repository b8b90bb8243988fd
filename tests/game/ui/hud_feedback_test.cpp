// Taps that do nothing at once say so: the tip that buys nothing shakes and tells why, the restart asks
// first while a level is in progress, the back key pauses the game, and the moves box pulses when few
// moves are left. All by touch, through the engine's input.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/level_controller.hpp"
#include "engine/app_settings.hpp"
#include "engine/time.hpp"
#include "game/ui/hud_test_support.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/moves_warning.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {
namespace {

using testing_support::HudGame;

// Searches below panel, never panel itself: all direct children are tried first, then each child's
// subtree in order, so a direct child wins over a deeper node of the same name. Gives nullptr when
// nothing matches; the calls below that dereference the result at once need the name to exist.
engine::Node* Child(const engine::Node& panel, const std::string& name) {
  for (engine::Node* child : panel.children())
    if (child->name() == name) return child;
  for (engine::Node* child : panel.children())
    if (engine::Node* found = Child(*child, name)) return found;
  return nullptr;
}

TEST(TipFeedback, ATipThatBuysNothingShakesSaysWhyAndLeavesTheCoins) {
  struct Case {
    const char* name;
    bool onboardingDone;
    float coins;
    std::string line;
  };
  // Each case leaves one reason to refuse. 499 is one coin short of the 500 a tip costs, with
  // onboarding done; 1000 would pay for two tips, so there only the onboarding step stands in the
  // way.
  for (const Case& c : {Case{"too few coins", true, 499.0f, "Not enough coins"},
                        Case{"during the first onboarding step", false, 1000.0f, "The hand shows the lane"}}) {
    SCOPED_TRACE(c.name);
    HudGame hud(c.onboardingDone);
    hud.Open();
    hud.StepPastIntro();
    CanvasController& canvas = hud.canvas();
    canvas.Currency(c.coins);
    // Copied before the tap, because the shake moves the control away from this point and has to
    // bring it back exactly.
    const engine::Vec2 rest = canvas.tipButtonRest;
    hud.Tap(*canvas.tipButton);
    EXPECT_FLOAT_EQ(canvas.Currency(), c.coins) << "a refused tip costs nothing";
    EXPECT_TRUE(canvas.tipRefusalText->node()->activeInHierarchy());
    EXPECT_EQ(canvas.tipRefusalText->text(), c.line);
    auto* rect = canvas.tipButton->GetComponent<engine::RectTransform>();
    bool shook = false;
    // One frame away from rest is enough. Every frame is sampled because a shake can cross its
    // resting point, so a single look could miss it.
    for (int frame = 0; frame < 20; ++frame, hud.Step()) shook = shook || rect->anchoredPosition != rest;
    EXPECT_TRUE(shook);
    hud.StepSeconds(2.0);
    EXPECT_EQ(rect->anchoredPosition, rest) << "the shake ends where the control rests";
    EXPECT_FALSE(canvas.tipRefusalText->node()->activeInHierarchy());
  }
}

TEST(RestartConfirmation, TheHeaderRestartAsksWhileALevelIsInProgress) {
  HudGame hud;
  hud.Open();
  hud.StepPastIntro();
  CanvasController& canvas = hud.canvas();
  engine::Node* restart = hud.Find("RestartButton");
  // Later counts are compared with this baseline, so a restart shows as exactly one scene load
  // more.
  const int loads = hud.game.engine->sceneLoadCount();

  hud.Tap(*restart);
  ASSERT_TRUE(canvas.confirmRestartPanel->activeSelf());
  EXPECT_EQ(hud.game.engine->sceneLoadCount(), loads) << "nothing restarted before the answer";
  hud.Tap(*Child(*canvas.confirmRestartPanel, "KeepPlayingButton"));
  EXPECT_FALSE(canvas.confirmRestartPanel->activeSelf());
  EXPECT_EQ(hud.game.engine->sceneLoadCount(), loads);

  hud.Tap(*restart);
  // The header has a RestartButton too. Searching from the panel makes sure the tap lands on the
  // answer and not on the control that asked.
  hud.Tap(*Child(*canvas.confirmRestartPanel, "RestartButton"));
  EXPECT_EQ(hud.game.engine->sceneLoadCount(), loads + 1);
}

TEST(RestartConfirmation, AfterTheLevelHasEndedTheHeaderRestartRestartsAtOnce) {
  HudGame hud;
  hud.Open();
  hud.StepPastIntro();
  // The state is set directly, without raising a finish event, so the header's restart is tested
  // against the state alone.
  LevelController::instance->currentGameState = GameStates::Finish;
  const int loads = hud.game.engine->sceneLoadCount();
  hud.Tap(*hud.Find("RestartButton"));
  EXPECT_EQ(hud.game.engine->sceneLoadCount(), loads + 1);
}

// A level in play, paused with the back key.
void PauseWithTheBackKey(HudGame& hud) {
  hud.Open();
  hud.StepPastIntro();
  hud.game.engine->input().QueueBack();
  hud.Step(2);
  // A failed ASSERT leaves only this helper, not the test that called it. Callers therefore wrap
  // it in ASSERT_NO_FATAL_FAILURE, which stops them before they use a panel that never opened.
  ASSERT_TRUE(hud.canvas().pausePanel->activeSelf());
}

TEST(PausePanel, TheBackKeyPausesTheGameClockUntilResumeAndItsControlsRestartAndQuit) {
  HudGame hud;
  ASSERT_NO_FATAL_FAILURE(PauseWithTheBackKey(hud));
  CanvasController& canvas = hud.canvas();
  const double pausedAt = engine::Time::time();
  hud.Step(30);
  // Exact equality is meant: the 30 frames are still stepped, but none of them may add to game
  // time.
  EXPECT_EQ(engine::Time::time(), pausedAt) << "game time stands while paused";

  hud.Tap(*Child(*canvas.pausePanel, "ResumeButton"));
  EXPECT_FALSE(canvas.pausePanel->activeSelf());
  hud.Step(2);
  EXPECT_GT(engine::Time::time(), pausedAt);

  // The back key again closes what it opened.
  hud.game.engine->input().QueueBack();
  // Each back press gets its own step, so the first opens the pause and the second closes it.
  hud.Step();
  hud.game.engine->input().QueueBack();
  hud.Step();
  EXPECT_FALSE(canvas.pausePanel->activeSelf());

  hud.game.engine->input().QueueBack();
  hud.Step();
  hud.Tap(*Child(*canvas.pausePanel, "QuitButton"));
  EXPECT_TRUE(engine::AppSettings::Current().QuitRequested());
  // The quit is only a request, and the pause panel stays usable after it. Withdrawing it keeps
  // the request from outliving this check, since the settings are reached through a global
  // accessor.
  engine::AppSettings::Current().CancelQuit();

  const int loads = hud.game.engine->sceneLoadCount();
  hud.Tap(*Child(*canvas.pausePanel, "RestartButton"));
  EXPECT_EQ(hud.game.engine->sceneLoadCount(), loads + 1);
}

TEST(PausePanel, OffersTheSettingsWhichTheBackKeyClosesBackIntoThePause) {
  HudGame hud;
  ASSERT_NO_FATAL_FAILURE(PauseWithTheBackKey(hud));
  CanvasController& canvas = hud.canvas();

  engine::Node* settings = Child(*canvas.pausePanel, "SettingsButton");
  ASSERT_NE(settings, nullptr);
  hud.Tap(*settings);
  EXPECT_TRUE(canvas.SettingsPanelOpen());
  EXPECT_TRUE(canvas.Paused()) << "the game stays paused under the settings";

  // Two layers are open here, the settings over the pause. One back press may take away only the
  // upper one.
  hud.game.engine->input().QueueBack();
  hud.Step();
  EXPECT_FALSE(canvas.SettingsPanelOpen());
  EXPECT_TRUE(canvas.Paused()) << "back to the pause, not to play";
}

TEST(MovesWarning, TheMovesBoxPulsesAtThreeMovesAndBelowWhileAnyAreLeft) {
  HudGame hud;
  hud.Open();
  hud.StepPastIntro();
  UIController& goals = hud.goals();
  engine::Node* box = hud.Find("Moves");
  auto* warning = box->GetComponent<MovesWarning>();
  struct Case {
    int moves;
    bool pulses;
  };
  // 4 and 3 sit on either side of the threshold, and 1 is the last count that still warns. All
  // cases run in one game, so 0 coming after 1 also checks that a running pulse stops.
  for (const Case c : {Case{5, false}, Case{4, false}, Case{3, true}, Case{1, true}, Case{0, false}}) {
    SCOPED_TRACE(c.moves);
    goals.movesCount = c.moves;
    // The peak over 40 frames is kept because a pulse swells and shrinks, and the last frame could
    // catch it small. For a box at rest the peak must be 1 from the first frame on, so scale left
    // over from the case before would show.
    float largest = 0.0f;
    for (int frame = 0; frame < 40; ++frame) {
      hud.Step();
      largest = std::max(largest, box->localScale().x);
    }
    EXPECT_EQ(warning->Pulsing(), c.pulses);
    if (c.pulses)
      EXPECT_GT(largest, 1.05f);
    else
      EXPECT_FLOAT_EQ(largest, 1.0f);
  }
}

}  // namespace
}  // namespace tenstack
