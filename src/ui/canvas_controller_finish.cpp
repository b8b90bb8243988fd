// The finish flow of the canvas controller: what the player sees when a level is over; and the word
// progress bar with its target label, offered to scenes that show one.
#include <array>
#include <string>

#include "core/feedback.hpp"
#include "play/level_manager.hpp"
#include "engine/storage.hpp"
#include "engine/interface/canvas.hpp"
#include "engine/publisher.hpp"
#include "engine/time.hpp"
#include "ui/canvas_controller.hpp"
#include "ui/number_format.hpp"
#include "ui/ui_controller.hpp"

namespace tenstack {

namespace {
constexpr float kWinReward = 150.0f;
constexpr float kFinishDelay = 0.5f;
constexpr float kWinPanelDelay = 2.0f;
constexpr float kFailPanelDelay = 0.25f;
constexpr float kStarInterval = 0.2f;
constexpr int kFrontSortingOrder = 100;
// Fill per second of the accuracy bar.
constexpr float kAccuracyFillRate = 0.01f * 60.0f;
// The word progress bar moves at most this much a second.
constexpr float kWordSliderSpeed = 0.8f;
constexpr float kWordSliderHeight = 23.88f;
// Bar widths for words of 2 to 9 letters.
constexpr int kShortestWord = 2;
// Indexed by the letter count less kShortestWord; a new width at the end extends the longest word
// by itself, as the bounds check uses the array's size.
constexpr std::array<float, 8> kWordSliderWidths{156, 237, 330, 400, 470, 560, 627, 709};

void SetText(engine::TextLabel* label, std::string text) {
  if (label != nullptr) label->SetText(std::move(text));
}
// Without the goals this gives 0, which the fail panel words as "Out of moves".
int MovesLeft() {
  const UIController* goals = engine::Required(UIController::instance, "UIController");
  return goals != nullptr ? goals->movesCount : 0;
}
// Takes a count from zero, which is why callers pass ShownLevelNumber() - 1: a replay of index 4
// is shown as number 5, passes 4 and reads "Level 5".
std::string LevelLine(int currentLevel) { return "Level " + std::to_string(currentLevel + 1); }
}  // namespace

// The outcome is set at once, while the panels follow later from the routine, so code asking how
// the level ended need not wait for them.
void CanvasController::FinishLevel(bool isWin) {
  levelFinished_ = true;
  levelWon_ = isWin;
  StartRoutine(ShowFinishPanel(isWin));
}

// Stars come from the grid level and the moves left; with no level to judge by, a win still gets
// one. They are recorded under PlayedLevel(), so a replay improves the replayed level and not the
// progress level.
int CanvasController::RecordWinStars() {
  const LevelManager* levels = engine::Required(LevelManager::instance, "LevelManager");
  const int won = levels != nullptr && levels->CurrentGridLevel ? StarsForWin(*levels->CurrentGridLevel, MovesLeft())
                                                                 : 1;
  keptStars.Record(engine::Storage::Current(), PlayedLevel(), won);
  return won;
}

engine::Routine CanvasController::ShowFinishPanel(bool isWin) {
  co_await engine::WaitSeconds{kFinishDelay};
  BringCanvasToFront();
  feedback::Play(isWin ? Cue::Win : Cue::Loss);
  if (isWin)
    co_await ShowWin();
  else
    co_await ShowFail();
}

void CanvasController::BringCanvasToFront() {
  if (auto* canvas = node()->GetComponent<engine::Canvas>()) {
    canvas->renderMode = engine::CanvasRenderMode::ScreenSpaceOverlay;
    canvas->sortingOrder = kFrontSortingOrder;
  }
}

engine::Routine CanvasController::ShowWin() {
  if (confetti) scene()->Instantiate(confetti, engine::Vec3{0.0f, 3.0f, 0.0f}, glm::identity<engine::Quat>());
  // A level played again from the map has paid its reward already.
  if (!Replaying()) Currency(Currency() + kWinReward);
  // Reward and stars are booked before the wait, so they do not depend on the panel being reached,
  // and the earnings below already include the reward.
  const int won = RecordWinStars();
  co_await engine::WaitSeconds{kWinPanelDelay};
  ActivateObject(finishPanel, true);
  ActivateObject(winPanel, true);
  // Earnings are the purse now less the purse at the start. With 1000 at the start and 500 spent
  // on clearing cards, both stand at 500; the reward makes the purse 650 and the panel shows 150.
  SetText(winCurrencyText, FormatNumber(Currency() - lastLevelCurreny));
  SetText(levelCompletedLabel, LevelLine(ShownLevelNumber() - 1));
  if (hasAccuracySlider) ActivateObject(accuracySliderGroup, true);
  if (hasStars) {
    ActivateObject(starGroup, true);
    // The wait comes before each star, so three stars light up 0.2, 0.4 and 0.6 s after the group
    // appears.
    for (int star = 0; star < won; ++star) {
      co_await engine::WaitSeconds{kStarInterval};
      AnimateStar(static_cast<std::size_t>(star));
    }
  }
  if (hasAccuracySlider || hasStars) StartRoutine(StartSliderAndStarAnimation());
  engine::PublisherPackage::Current().LevelFinish(true, 1, std::to_string(ShownLevelNumber()));
}

// Texts and the continue control are settled before the panel is shown, so it appears complete.
// Any loss with moves still left is put down to the full circle.
engine::Routine CanvasController::ShowFail() {
  SetText(levelFailedLabel, LevelLine(ShownLevelNumber() - 1));
  SetText(introFailedLabel, MovesLeft() == 0 ? "Out of moves" : "Circle is full");
  ActivateObject(continueButton, ContinueOffered());
  co_await engine::WaitSeconds{kFailPanelDelay};
  ActivateObject(finishPanel, true);
  ActivateObject(failPanel, true);
  engine::PublisherPackage::Current().LevelFinish(false, 0, std::to_string(ShownLevelNumber()));
}

void CanvasController::AnimateStar(std::size_t index) {
  // A scene may author fewer stars than a win earns; the surplus is skipped.
  if (index < stars.size() && stars[index] != nullptr) stars[index]->StarAnim();
}

void CanvasController::RefreshAccuracyLabel() {
  if (accuracySliderIMG == nullptr) return;
  // The cast drops the fraction, so a fill of 0.837 reads "83%".
  SetText(accuracySliderLabel, std::to_string(static_cast<int>(accuracySliderIMG->fillAmount() * 100.0f)) + "%");
}

// Fills the bar at 0.6 a second and lights the stars as it passes their marks. An accuracy of 80
// gives a target of 0.8, reached in about 1.3 s, with the second star after about 0.55 s and the
// third after 1.1 s. An accuracy of 0 skips the loop and leaves "0%".
engine::Routine CanvasController::StartSliderAndStarAnimation() {
  if (accuracySliderIMG == nullptr) co_return;
  const float target = accuracyRate / 100.0f;
  accuracySliderIMG->SetFillAmount(0.0f);
  RefreshAccuracyLabel();
  while (accuracySliderIMG->fillAmount() < target) {
    float fill = accuracySliderIMG->fillAmount() + engine::Time::deltaTime() * kAccuracyFillRate;
    accuracySliderIMG->SetFillAmount(fill);
    RefreshAccuracyLabel();
    if (fill > 0.0f) AnimateStar(0);
    if (fill > 0.33f) AnimateStar(1);
    if (fill > 0.66f) AnimateStar(2);
    co_await engine::NextFrame{};
  }
  // The last step may overshoot, so the bar and its label are set back to the exact target.
  accuracySliderIMG->SetFillAmount(target);
  RefreshAccuracyLabel();
}

void CanvasController::StartWordSliderAnimation(float targetSliderValue) {
  // Two animations with different targets would pull the bar against each other, so the earlier
  // one goes first.
  StopWordSliderAnimation();
  wordSliderAnimation = StartRoutine(WordSliderAnimation(targetSliderValue));
}

void CanvasController::StopWordSliderAnimation() {
  if (wordSliderAnimation == engine::RoutineHandle{}) return;
  StopRoutine(wordSliderAnimation);
  wordSliderAnimation = {};
}

engine::Routine CanvasController::WordSliderAnimation(float targetSliderValue) {
  if (wordSlider == nullptr) co_return;
  // The slider keeps its value in its range; a target outside it would never be reached.
  const float target = engine::mathf::Clamp(targetSliderValue, wordSlider->minValue(), wordSlider->maxValue());
  // Comparing floats exactly works here because the last step assigns the target itself instead of
  // adding to the value.
  while (wordSlider->value() != target) {
    const float step = engine::Time::deltaTime() * kWordSliderSpeed;
    const float value = wordSlider->value();
    // Moves one step towards the target from either side. A frame of 0.02 s allows 0.016: from
    // 0.50 to 0.60 it goes to 0.516, while from 0.50 to 0.51 it lands at once.
    wordSlider->SetValue(target - value > step ? value + step : value - target > step ? value - step : target);
    co_await engine::NextFrame{};
  }
}

void CanvasController::ChangeWordSliderSize(int letterCount) {
  // Five letters give index 3 and a width of 400; one letter or ten fall outside the table and
  // leave the bar as it is.
  const int index = letterCount - kShortestWord;
  if (wordSlider == nullptr || index < 0 || index >= static_cast<int>(kWordSliderWidths.size())) return;
  if (auto* bar = wordSlider->node()->GetComponent<engine::RectTransform>())
    bar->sizeDelta = {kWordSliderWidths[static_cast<std::size_t>(index)], kWordSliderHeight};
}

void CanvasController::SetReachText(int reachNumber) { SetText(reachText, "Reach " + std::to_string(reachNumber)); }

}  // namespace tenstack
