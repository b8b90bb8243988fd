// The finish flow: reward, panels, stars by moves left, reason line and the level-finish report.
#include <gtest/gtest.h>

#include <memory>

#include "core/event_manager.hpp"
#include "game/spine_test_support.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/star.hpp"
#include "ui/ui_controller.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/interface/slider.hpp"

namespace tenstack {
namespace {

using testing_support::SpineGame;

// StepSeconds turns its seconds into frames at this rate, so 0.45 s is 27 frames and 2.55 s is
// 153.
constexpr int kFramesPerSecond = 60;

// Every test gets an opened scene from SetUp. Table tests call Build again for each row, which
// replaces both the game and the canvas pointer.
class FinishFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }

  // A fresh game scene with its authored finish panels; cases of a table each start from one.
  void Build() {
    // The old game has to go first. Assigning straight away would construct the new one while the
    // old is still alive, and the controllers are reached through static instance pointers.
    game_.reset();
    game_ = std::make_unique<SpineGame>();
    SpineGame& game = *game_;
    // The stored values go in before Open, because the scene takes its starting purse from them.
    // The 100 coins are the base for later sums: 250 after a win, still 100 after a loss.
    game.store.SetFloat("Currency", 100.0f);
    game.store.SetInt("TUTORIAL1", 1);
    game.Open();
    game.Step();
    canvas = CanvasController::instance;
  }

  // As the goal part raises it: once, marking the level completed, so that the turn's own check after the
  // first current cell is made raises nothing more.
  void Finish(bool isWin, int movesLeft) {
    // The moves are set before the event is raised, since both the number of stars and the reason
    // for a loss are drawn from them.
    UIController::instance->movesCount = movesLeft;
    UIController::instance->isLevelCompleted = true;
    EventManager::instance->FinishLevel(isWin);
  }
  // Adding a half rounds to the nearest frame. A bare cast truncates, so a product landing just
  // under a whole number would lose a frame and shift the narrow time windows below.
  void StepSeconds(double seconds) { game_->Step(static_cast<int>(seconds * kFramesPerSecond + 0.5)); }
  int StarsAnimated() const {
    int count = 0;
    for (Star* star : canvas->stars) count += star->animDone ? 1 : 0;
    return count;
  }

  std::unique_ptr<SpineGame> game_;
  // Not owned: it points into the scene held by game_ and is valid until the next Build.
  CanvasController* canvas = nullptr;
};

// The steps add up to checks at 0.45, 0.55, 2.45, 2.65 and 3.65 s after the finish. They sit close
// on both sides of the payment at 0.5 s and the panel at 2.5 s, so a delay that drifts by more
// than a tenth or so fails here.
TEST_F(FinishFlowTest, WinPaysAfterHalfASecondShowsThePanelTwoSecondsLaterAndThenReports) {
  ASSERT_TRUE(canvas->hasStars) << "the shipped win panel shows the stars";
  EXPECT_FALSE(canvas->hasAccuracySlider) << "and not the accuracy bar";
  Finish(true, 5);
  StepSeconds(0.45);
  EXPECT_FLOAT_EQ(canvas->Currency(), 100.0f);
  StepSeconds(0.1);
  // The purse goes from 100 to 250, and the same 150 is what the win panel later names as the
  // reward.
  EXPECT_FLOAT_EQ(canvas->Currency(), 250.0f);
  const engine::Node* confetti = game_->engine->activeScene()->Find("Confetti");
  ASSERT_NE(confetti, nullptr) << "confetti bursts over the board";
  EXPECT_EQ(confetti->parent(), nullptr);
  EXPECT_EQ(confetti->position(), (engine::Vec3{0.0f, 3.0f, 0.0f}));
  auto* front = canvas->node()->GetComponent<engine::Canvas>();
  EXPECT_EQ(front->sortingOrder, 100);
  // This is 2.45 s after the finish, the last check before the panel is due.
  StepSeconds(1.9);
  EXPECT_FALSE(canvas->winPanel->activeSelf());
  StepSeconds(0.2);
  EXPECT_TRUE(canvas->finishPanel->activeSelf());
  EXPECT_TRUE(canvas->winPanel->activeSelf());
  EXPECT_FALSE(canvas->failPanel->activeSelf());
  EXPECT_EQ(canvas->winCurrencyText->text(), "150");
  EXPECT_EQ(canvas->levelCompletedLabel->text(), "Level 1");
  EXPECT_TRUE(game_->publisher->finishes.empty()) << "stars come before the report";
  StepSeconds(1.0);
  ASSERT_EQ(game_->publisher->finishes.size(), 1u);
  EXPECT_EQ(game_->publisher->finishes[0], "win 1 1");
}

TEST_F(FinishFlowTest, StarsTellTheMovesLeft) {
  struct Case {
    int movesLeft;
    int stars;
  };
  // The rows sit on both sides of each threshold: 0 and 1 give one star, 2 and 3 give two, and
  // from 4 on it stays at three.
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 3}, Case{9, 3}}) {
    SCOPED_TRACE(c.movesLeft);
    Build();
    Finish(true, c.movesLeft);
    // Half a second to the payment, two more to the panel and one for the stars, 210 frames in
    // all.
    StepSeconds(0.5 + 2.0 + 1.0);
    EXPECT_TRUE(canvas->starGroup->activeSelf());
    EXPECT_EQ(StarsAnimated(), c.stars);
    ASSERT_EQ(game_->publisher->finishes.size(), 1u);
  }
}

TEST_F(FinishFlowTest, WithoutStarsTheReportFollowsTheWinPanelAtOnce) {
  canvas->hasStars = false;
  Finish(true, 5);
  // At 2.55 s the report is already in, whereas with stars on it is still absent at 2.65 s.
  StepSeconds(0.5 + 2.0 + 0.05);
  EXPECT_TRUE(canvas->winPanel->activeSelf());
  EXPECT_EQ(game_->publisher->finishes.size(), 1u);
  EXPECT_EQ(StarsAnimated(), 0);
}

TEST_F(FinishFlowTest, LossNamesItsReasonAndReportsAfterTheFailPanel) {
  struct Case {
    int movesLeft;
    const char* reason;
  };
  // The reason follows from the moves alone: none left means they ran out, while a loss with moves
  // to spare is put down to the circle.
  for (Case c : {Case{0, "Out of moves"}, Case{3, "Circle is full"}}) {
    SCOPED_TRACE(c.reason);
    Build();
    Finish(false, c.movesLeft);
    // The panel is still hidden at 0.7 s and shown at 0.8 s, much earlier than the 2.5 s of a win.
    StepSeconds(0.5 + 0.2);
    EXPECT_FALSE(canvas->failPanel->activeSelf());
    EXPECT_TRUE(game_->publisher->finishes.empty());
    StepSeconds(0.1);
    EXPECT_TRUE(canvas->failPanel->activeSelf());
    EXPECT_FALSE(canvas->winPanel->activeSelf());
    EXPECT_EQ(canvas->introFailedLabel->text(), c.reason);
    EXPECT_EQ(canvas->levelFailedLabel->text(), "Level 1");
    EXPECT_FLOAT_EQ(canvas->Currency(), 100.0f) << "a loss pays nothing";
    ASSERT_EQ(game_->publisher->finishes.size(), 1u);
    EXPECT_EQ(game_->publisher->finishes[0], "fail 0 1");
  }
}

TEST_F(FinishFlowTest, AccuracyBarFillsToItsRateAndLightsTheStarsItPasses) {
  canvas->hasStars = false;
  canvas->hasAccuracySlider = true;
  // The setter takes a percentage and the getter returns a fraction, so 50 reads back as 0.5.
  canvas->AccuracyRate(50.0f);
  EXPECT_FLOAT_EQ(canvas->AccuracyRate(), 0.5f);
  // Zero moves left would earn one star by the moves rule, so the two stars counted below can only
  // come from the accuracy rate.
  Finish(true, 0);
  StepSeconds(0.5 + 2.0 + 0.05);
  EXPECT_EQ(StarsAnimated(), 1) << "the bar starts above zero at once";
  // By 3.4 s the bar has stopped at one half, which has lit the second star and no further one.
  StepSeconds(0.85);
  EXPECT_FLOAT_EQ(canvas->accuracySliderIMG->fillAmount(), 0.5f);
  EXPECT_EQ(canvas->accuracySliderLabel->text(), "50%");
  EXPECT_EQ(StarsAnimated(), 2);
  EXPECT_TRUE(canvas->accuracySliderGroup->activeSelf());
  EXPECT_FALSE(canvas->starGroup->activeSelf());
}

TEST_F(FinishFlowTest, EarnedStarsTurnYellowAndSettleAtTheirSize) {
  Finish(true, 2);
  StepSeconds(0.5 + 2.0 + 1.5);
  // Two moves left earn two stars, so indices 0 and 1 turn yellow and the rest keep the blue
  // sprite. The unearned ones must end at full scale too.
  for (std::size_t i = 0; i < canvas->stars.size(); ++i) {
    const Star& star = *canvas->stars[i];
    EXPECT_EQ(star.node()->GetComponent<engine::Image>()->sprite, i < 2 ? star.yellowSprite : star.blueSprite) << i;
    EXPECT_EQ(star.node()->localScale(), (engine::Vec3{1.0f, 1.0f, 1.0f})) << i;
  }
}

// ---- The word progress bar and its target label ----

TEST_F(FinishFlowTest, TheWordBarTakesItsWidthFromTheLetterCount) {
  auto* bar = canvas->wordSlider->node()->GetComponent<engine::RectTransform>();
  // Kept so that the bar can be put back before each call. Otherwise a width left by the previous
  // row could hide a call that changed nothing.
  const engine::Vec2 before = bar->sizeDelta;
  struct Case {
    int letters;
    float width;
  };
  // The widths are a table rather than a formula: the step from 2 to 3 letters is 81, from 3 to 4
  // it is 93, and from 4 to 5 it is 70.
  for (Case c : {Case{2, 156}, Case{3, 237}, Case{4, 330}, Case{5, 400}, Case{6, 470}, Case{7, 560}, Case{8, 627},
                 Case{9, 709}}) {
    bar->sizeDelta = before;
    canvas->ChangeWordSliderSize(c.letters);
    EXPECT_EQ(bar->sizeDelta, (engine::Vec2{c.width, 23.88f})) << c.letters;
  }
  // Counts outside 2 to 9 leave the size untouched; 1 and 10 are the nearest on either side.
  for (int letters : {1, 10, 0, -3}) {
    bar->sizeDelta = before;
    canvas->ChangeWordSliderSize(letters);
    EXPECT_EQ(bar->sizeDelta, before) << letters;
  }
  canvas->SetReachText(12);
  EXPECT_EQ(canvas->reachText->text(), "Reach 12");
}

TEST_F(FinishFlowTest, TheWordBarMovesTowardItsTargetAtItsSpeedAndANewTargetTakesOver) {
  engine::Slider& bar = *canvas->wordSlider;
  bar.SetValue(0.0f);
  canvas->StartWordSliderAnimation(0.4f);
  StepSeconds(0.25);
  // A quarter second at 0.8 gives 0.2. The tolerance is a little over one frame's travel, 0.8 / 60
  // or about 0.013.
  EXPECT_NEAR(bar.value(), 0.2f, 0.015f) << "0.8 a second";
  StepSeconds(0.5);
  EXPECT_FLOAT_EQ(bar.value(), 0.4f) << "it lands on the target";
  EXPECT_FALSE(canvas->wordSliderAnimation.IsRunning());
  canvas->StartWordSliderAnimation(1.0f);
  StepSeconds(0.25);
  // The bar is near 0.6 when the target drops to 0.1. The way back takes about 0.63 s, so one
  // second is enough, provided the earlier animation no longer pulls it upward.
  canvas->StartWordSliderAnimation(0.1f);
  StepSeconds(1.0);
  EXPECT_FLOAT_EQ(bar.value(), 0.1f);
  // A target beyond the bar's range is reached at the range's end.
  canvas->StartWordSliderAnimation(3.0f);
  // From 0.1 to the end of the range is 0.9, or 1.125 s. The routine must also end there, though
  // the bar never reaches 3.
  StepSeconds(1.5);
  EXPECT_FLOAT_EQ(bar.value(), 1.0f);
  EXPECT_FALSE(canvas->wordSliderAnimation.IsRunning());
  // Stopping after the routine has already ended is allowed, and it resets the handle to its empty
  // value.
  canvas->StopWordSliderAnimation();
  EXPECT_EQ(canvas->wordSliderAnimation, engine::RoutineHandle{});
}

TEST_F(FinishFlowTest, TheLevelSliderFillFollowsItsValue) {
  canvas->SliderValue(0.35f);
  EXPECT_FLOAT_EQ(canvas->SliderValue(), 0.35f);
  EXPECT_FLOAT_EQ(canvas->sliderFillImage->fillAmount(), 0.35f);
}

}  // namespace
}  // namespace tenstack
