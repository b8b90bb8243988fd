// The finish flow: reward, panels, stars by moves left, reason line and the level-finish report.
#include <gtest/gtest.h>

#include <memory>

#include "core/event_manager.hpp"
#include "game/spine_test_support.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/star.hpp"
#include "ui/ui_controller.hpp"
#include "engine/interface/canvas.hpp"

namespace tenstack {
namespace {

using testing_support::SpineGame;

constexpr int kFramesPerSecond = 60;

class FinishFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { Build(); }

  // A fresh game scene with authored finish panels; cases of a table each start from one.
  void Build() {
    game_.reset();
    game_ = std::make_unique<SpineGame>();
    SpineGame& game = *game_;
    game.store.SetFloat("Currency", 100.0f);
    game.Open();
    game.Step();
    canvas = CanvasController::instance;
    engine::Scene& scene = *game_->engine->activeScene();
    canvas->finishPanel = Hidden(scene, "FinishPanel");
    canvas->winPanel = Hidden(scene, "WinPanel");
    canvas->failPanel = Hidden(scene, "FailPanel");
    canvas->starGroup = Hidden(scene, "Stars");
    canvas->winCurrencyText = scene.CreateNode("WinCurrency")->AddComponent<engine::TextLabel>();
    canvas->levelCompletedLabel = scene.CreateNode("LevelCompleted")->AddComponent<engine::TextLabel>();
    canvas->levelFailedLabel = scene.CreateNode("LevelFailed")->AddComponent<engine::TextLabel>();
    canvas->introFailedLabel = scene.CreateNode("IntroFailed")->AddComponent<engine::TextLabel>();
    for (int i = 0; i < 3; ++i) {
      engine::Node* star = scene.CreateNode("Star", canvas->starGroup);
      star->AddComponent<engine::Image>();
      canvas->stars.push_back(star->AddComponent<Star>());
    }
    canvas->lastLevelCurreny = 100.0f;
  }

  static engine::Node* Hidden(engine::Scene& scene, const char* name) {
    engine::Node* node = scene.CreateNode(name);
    node->SetActive(false);
    return node;
  }
  // As the goal part raises it: once, marking the level completed, so that the turn's own check after the
  // first current cell is made raises nothing more.
  void Finish(bool isWin, int movesLeft) {
    UIController::instance->movesCount = movesLeft;
    UIController::instance->isLevelCompleted = true;
    EventManager::instance->FinishLevel(isWin);
  }
  void StepSeconds(double seconds) { game_->Step(static_cast<int>(seconds * kFramesPerSecond + 0.5)); }
  int StarsAnimated() const {
    int count = 0;
    for (Star* star : canvas->stars) count += star->animDone ? 1 : 0;
    return count;
  }

  std::unique_ptr<SpineGame> game_;
  CanvasController* canvas = nullptr;
};

TEST_F(FinishFlowTest, WinPaysAfterHalfASecondShowsThePanelTwoSecondsLaterAndThenReports) {
  canvas->hasStars = true;
  Finish(true, 5);
  StepSeconds(0.45);
  EXPECT_FLOAT_EQ(canvas->Currency(), 100.0f);
  StepSeconds(0.1);
  EXPECT_FLOAT_EQ(canvas->Currency(), 250.0f);
  auto* front = canvas->node()->GetComponent<engine::Canvas>();
  EXPECT_EQ(front->sortingOrder, 100);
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
  for (Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 3}, Case{9, 3}}) {
    SCOPED_TRACE(c.movesLeft);
    Build();
    canvas->hasStars = true;
    Finish(true, c.movesLeft);
    StepSeconds(0.5 + 2.0 + 1.0);
    EXPECT_TRUE(canvas->starGroup->activeSelf());
    EXPECT_EQ(StarsAnimated(), c.stars);
    ASSERT_EQ(game_->publisher->finishes.size(), 1u);
  }
}

TEST_F(FinishFlowTest, WithoutStarsTheReportFollowsTheWinPanelAtOnce) {
  Finish(true, 5);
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
  for (Case c : {Case{0, "Out of moves"}, Case{3, "Circle is full"}}) {
    SCOPED_TRACE(c.reason);
    Build();
    Finish(false, c.movesLeft);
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
  canvas->hasAccuracySlider = true;
  canvas->accuracyRate = 50.0f;
  canvas->accuracySliderIMG = game_->engine->activeScene()->CreateNode("Accuracy")->AddComponent<engine::Image>();
  canvas->accuracySliderLabel = game_->engine->activeScene()->CreateNode("AccuracyText")->AddComponent<engine::TextLabel>();
  Finish(true, 0);
  StepSeconds(0.5 + 2.0 + 0.05);
  EXPECT_EQ(StarsAnimated(), 1) << "the bar starts above zero at once";
  StepSeconds(0.85);
  EXPECT_FLOAT_EQ(canvas->accuracySliderIMG->fillAmount(), 0.5f);
  EXPECT_EQ(canvas->accuracySliderLabel->text(), "50%");
  EXPECT_EQ(StarsAnimated(), 2);
}

}  // namespace
}  // namespace tenstack
