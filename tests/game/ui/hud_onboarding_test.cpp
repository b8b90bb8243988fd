// The onboarding panel: its messages and the keys that keep the steps, the first step on a first run,
// the hand's owner, and the one panel scale animation that the panels share.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/camera.hpp"
#include "game/ui/hud_test_support.hpp"
#include "play/stack_slot_manager.hpp"
#include "stacks/multi_object_controller.hpp"
#include "ui/tutorial_manager.hpp"

namespace tenstack {
namespace {

using testing_support::HudGame;
using Step = CanvasController::OnboardingType;

// Opens and closes the HUD's panels through the canvas controller, steps frames at 60 a second,
// and reads back the active flag, the scale and the stored keys. Opening activates the panel and,
// after its wait, scales it up; closing writes the key of the step then current, scales the panel
// away and only afterwards deactivates it. The panels share one scale routine, so a new animation
// ends the one before it. The tutorial hand has its own cycle, followed by its alpha and its place
// on the screen. The delays checked here are bracketed by frame counts on both sides.
TEST(Onboarding, EachStepShowsItsMessageAndIsKeptUnderItsOwnKeyWhenClosed) {
  struct Case {
    Step type;
    // None: the label keeps what it showed.
    std::optional<std::string> message;
    // None: closing this step writes no key at all.
    std::optional<std::string> key;
  };
  const Case cases[] = {
      {Step::TUTORIAL1, "Throw disks to <color=#8D00DE>form stacks of 10</color> or more to collect them", "TUTORIAL1"},
      {Step::TUTORIAL2, "There\u2019s nothing left to do. It\u2019s time to move any card to stock area!", "TUTORIAL2"},
      {Step::TUTORIAL3, "New cards will come automatically after the card is moved to the stock area.", "TUTORIAL3"},
      {Step::TUTORIAL4, "If your stock area is full and you have no moves, the game may be over.", "TUTORIAL4"},
      {Step::TUTORIAL5, std::nullopt, "TUTORIAL5"},
      {Step::TUTORIAL6, std::nullopt, "TUTORIAL6"},
      {Step::TUTORIAL7, std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // A fresh game for each case, so no key or panel state carries over from the step before.
    HudGame hud(/*firstOnboardingDone=*/false);
    hud.Open();
    hud.StepPastIntro();
    CanvasController& canvas = hud.canvas();
    // The first step has opened by itself; close it, then open the step under test.
    canvas.CloseOnboardingPanel();
    // Long enough for the closing animation to end, so the panel is down before the step under
    // test opens.
    hud.StepSeconds(0.5);
    ASSERT_FALSE(canvas.onboardingPanel->activeSelf());
    // Closing the first step has just stored this key. It is removed so that the loop at the end
    // sees only what the step under test writes.
    hud.game.store.DeleteKey("TUTORIAL1");
    // A marker text: the steps without a message of their own must leave it standing.
    canvas.onboardingText->SetText("what it showed before");

    canvas.OpenOnboardingPanel(c.type, 0.0f);
    EXPECT_TRUE(canvas.onboardingPanel->activeSelf());
    EXPECT_EQ(canvas.onboardingText->text(), c.message.value_or("what it showed before"));
    hud.StepSeconds(0.5);
    EXPECT_EQ(canvas.currentOnboardingType, c.type);
    EXPECT_FLOAT_EQ(canvas.onboardingAnimationPanel->localScale().x, 1.0f);

    canvas.CloseOnboardingPanel();
    // Six frames, which is still inside the closing animation; the 0.4 seconds below go past its
    // end.
    hud.StepSeconds(0.1);
    EXPECT_TRUE(canvas.onboardingPanel->activeSelf()) << "shown while it scales away";
    hud.StepSeconds(0.4);
    EXPECT_FALSE(canvas.onboardingPanel->activeSelf());
    EXPECT_FLOAT_EQ(canvas.onboardingAnimationPanel->localScale().x, 0.0f);
    // Checks all seven keys, so a step that also wrote a neighbour's key would fail. A string
    // compared with an empty optional is unequal, so for TUTORIAL7 every key is expected to be 0.
    for (int step = 1; step <= 7; ++step) {
      const std::string key = "TUTORIAL" + std::to_string(step);
      EXPECT_EQ(hud.game.store.GetInt(key), key == c.key ? 1 : 0) << key;
    }
  }
}

TEST(Onboarding, AFirstRunOpensTheFirstStepWithTheHandAboutThreeSecondsIn) {
  HudGame hud(/*firstOnboardingDone=*/false);
  hud.Open();
  CanvasController& canvas = hud.canvas();
  engine::Node* hand = TutorialManager::instance->hand;
  // 174 frames. The next 12 bring it to 186, so the opening must fall between 2.9 and 3.1 seconds.
  hud.StepSeconds(2.9);
  EXPECT_FALSE(canvas.onboardingPanel->activeSelf());
  EXPECT_FALSE(hand->activeSelf());
  hud.StepSeconds(0.2);
  EXPECT_TRUE(canvas.onboardingPanel->activeSelf());
  EXPECT_TRUE(hand->activeSelf());
  // The first 15 characters end just before the colour tag, so the check does not depend on the
  // markup.
  EXPECT_EQ(canvas.onboardingText->text().substr(0, 15), "Throw disks to ");
  hud.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(canvas.onboardingAnimationPanel->localScale().x, 1.0f);
  EXPECT_FALSE(hud.game.store.HasKey("TUTORIAL1")) << "kept only once the right throw closes it";
}

TEST(Onboarding, TheHandShowsTheThrowFromTheCurrentCellToTheLaneAtOne) {
  HudGame hud(/*firstOnboardingDone=*/false);
  hud.Open();
  hud.StepPastIntro();
  engine::Node* hand = TutorialManager::instance->hand;
  const auto* picture = hand->GetComponent<engine::Image>();
  const engine::Camera& camera = *engine::Camera::main;
  const engine::Vec3 cell = StackSlotManager::Instance->CurrentMultiObjectController->transform()->position();
  const float cellX = camera.WorldToScreenPoint(cell).x;
  // The lane at world x = 1, projected with the cell's own y and z so that only the sideways
  // distance differs.
  const float laneX = camera.WorldToScreenPoint({1.0f, cell.y, cell.z}).x;
  // Reads the transform on each call, so the waits below follow the hand as it moves.
  auto fingertipX = [hand] { return hand->GetComponent<engine::RectTransform>()->ScreenPosition().x; };
  // It fades in over the cell, slides to the lane, and fades out there; then again.
  ASSERT_GE(hud.StepUntil([picture] { return picture->color.a >= 1.0f; }, 60), 0);
  EXPECT_NEAR(fingertipX(), cellX, 1.0f);
  // At least 40 frames are asked for. A jump would arrive sooner, and a hand that never arrives
  // gives -1, so either one fails.
  ASSERT_GE(hud.StepUntil([&] { return std::abs(fingertipX() - laneX) < 1.0f; }, 70), 40) << "a slide, not a jump";
  ASSERT_GE(hud.StepUntil([picture] { return picture->color.a <= 0.0f; }, 60), 0);
  // Each wait starts where the last one ended, so this is the next round fading in, and the hand
  // must be back over the cell.
  ASSERT_GE(hud.StepUntil([picture] { return picture->color.a > 0.0f; }, 60), 0);
  EXPECT_NEAR(fingertipX(), cellX, 1.0f);
}

TEST(Onboarding, ADoneFirstStepDoesNotOpenAgain) {
  HudGame hud;
  hud.Open();
  // A second past the moment at which a first run opens the step.
  hud.StepSeconds(4.0);
  EXPECT_FALSE(hud.canvas().onboardingPanel->activeSelf());
  EXPECT_FALSE(TutorialManager::instance->hand->activeSelf());
}

TEST(Onboarding, AManagerWithoutTheTutorialMarksTheFirstStepDone) {
  HudGame hud(/*firstOnboardingDone=*/false);
  hud.Open();
  ASSERT_FALSE(hud.game.store.HasKey("TUTORIAL1"));
  // The key is expected as soon as the component is added, with no frame stepped in between.
  hud.game.engine->activeScene()->CreateNode("NoTutorial")->AddComponent<TutorialManager>(/*hasTutorial=*/false);
  EXPECT_EQ(hud.game.store.GetInt("TUTORIAL1"), 1);
}

TEST(PanelScale, OnePanelAnimatesAtATimeAndANewOneStopsTheOther) {
  HudGame hud;
  hud.Open();
  hud.StepPastIntro();
  CanvasController& canvas = hud.canvas();
  canvas.OpenClearCardsPanel(0.0f);
  // Five frames of an animation that takes about 15, so the scale is caught between its ends.
  hud.Step(5);
  const float partway = canvas.clearCardsPanel->localScale().x;
  EXPECT_GT(partway, 0.0f);
  EXPECT_LT(partway, 1.0f);
  // The new animation starts after the opening's wait of a frame, and stops the old one then.
  canvas.OpenOnboardingPanel(Step::TUTORIAL3, 0.0f);
  hud.Step(2);
  const float stopped = canvas.clearCardsPanel->localScale().x;
  EXPECT_LT(stopped, 1.0f);
  hud.StepSeconds(0.5);
  // The interrupted panel stays at the scale it had reached; it neither finishes nor goes back.
  EXPECT_FLOAT_EQ(canvas.clearCardsPanel->localScale().x, stopped);
  EXPECT_FLOAT_EQ(canvas.onboardingAnimationPanel->localScale().x, 1.0f);
}

TEST(Onboarding, AClosingThatComesWhileThePanelWaitsToOpenStandsAndKeepsTheStep) {
  HudGame hud;
  hud.Open();
  hud.StepPastIntro();
  CanvasController& canvas = hud.canvas();
  // HudGame has set this key in its constructor. It is removed so that finding it again proves
  // that the closing wrote it.
  hud.game.store.DeleteKey("TUTORIAL1");
  canvas.OpenOnboardingPanel(Step::TUTORIAL2, 1.0f);
  hud.StepSeconds(0.3);
  // The wait of one second is not over, so the current step is still the first one, and the
  // closing keeps that step's key.
  canvas.CloseOnboardingPanel();
  // 1.8 seconds in all, well past the wait, so an opening that had survived the closing would show
  // by now.
  hud.StepSeconds(1.5);
  EXPECT_FALSE(canvas.onboardingPanel->activeSelf());
  EXPECT_EQ(hud.game.store.GetInt("TUTORIAL1"), 1) << "the step on screen until the open's wait was over";
  EXPECT_FALSE(hud.game.store.HasKey("TUTORIAL2"));
}

TEST(PanelScale, AWaitComesFirstAndTheCurveThenPlaysInAQuarterOfASecond) {
  HudGame hud;
  hud.Open();
  hud.StepPastIntro();
  CanvasController& canvas = hud.canvas();
  // Starts from zero, so that a scale still at zero during the wait shows that the animation has
  // not begun.
  canvas.clearCardsPanel->SetLocalScale({0.0f, 0.0f, 0.0f});
  canvas.OpenClearCardsPanel(0.5f);
  // 27 of the 30 frames of the wait. The panel is already active, only scaled to nothing.
  hud.StepSeconds(0.45);
  EXPECT_FLOAT_EQ(canvas.clearCardsPanel->localScale().x, 0.0f);
  EXPECT_TRUE(canvas.clearCardsPanel->activeSelf());
  // Frame 36, about six frames into the curve.
  hud.StepSeconds(0.15);
  const float growing = canvas.clearCardsPanel->localScale().x;
  EXPECT_GT(growing, 0.0f);
  // Frame 48, about 18 frames after the wait and so past the quarter second that the curve takes.
  hud.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(canvas.clearCardsPanel->localScale().x, canvas.scaleUpCurve.Evaluate(1.0f));
  EXPECT_FALSE(canvas.scaleEnumarator.IsRunning());
}

}  // namespace
}  // namespace tenstack
