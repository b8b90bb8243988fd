#pragma once
// The screen-space interface of the game scene and the keeper of the player's progress: the level index
// to play, the level number shown and the soft currency, all kept in the persistent store. It shows the
// header, the game panel, the finish panels, the onboarding, the tutorial screens and the clear-cards
// panel; its sources are split by concern (progress, header, currency, panels, onboarding, tutorial
// screens, finish flow, undo and continue).
#include <optional>
#include <string>
#include <vector>

#include "core/enums.hpp"
#include "core/level_numbers.hpp"
#include "engine/animation_curve.hpp"
#include "engine/component.hpp"
#include "engine/interface/image.hpp"
#include "engine/interface/rect_transform.hpp"
#include "engine/interface/slider.hpp"
#include "engine/interface/text_label.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/static_slot.hpp"
#include "ui/kept_stars.hpp"
#include "ui/star.hpp"

namespace tenstack {

class CanvasController : public engine::Component {
 public:
  using OnboardingType = onboarding::OnboardingType;
  static inline thread_local CanvasController* instance = nullptr;

  // The scene's authored progress values; the component reads its progress as soon as it is created.
  struct ProgressSettings {
    // The shipped levels' last index; after it the player loops over the last two blocks of ten.
    int maxLevel = 299;
    int loopStartLevel = 280;
    bool isFixedLevel = false;
    int fixedLevel = 0;
    // How many level definitions there are, to keep a stored index inside them (0: unchecked).
    int levelCount = 0;
  };
  CanvasController() : CanvasController(ProgressSettings{}) {}
  explicit CanvasController(const ProgressSettings& settings)
      : maxLevel(settings.maxLevel),
        loopStartLevel(settings.loopStartLevel),
        isFixedLevel(settings.isFixedLevel),
        fixedLevel(settings.fixedLevel),
        levelCount(settings.levelCount) {
    level = 0;
    currentLevel = 0;
  }

  // Header: the level, the reach slider and the currency at the top. It comes in when the scene starts;
  // the blocking panel keeps touches off the board meanwhile.
  engine::RectTransform* header = nullptr;
  engine::Node* blockingPanel = nullptr;
  engine::RoutineHandle currencyCo;
  bool hasLevelInfo = false;
  engine::TextLabel* levelInfo = nullptr;
  bool hasLevelSlider = false;
  engine::Node* levelSlider = nullptr;
  bool hasCurrency = false;
  engine::Node* currencyObj = nullptr;
  engine::TextLabel* currencyText = nullptr;
  engine::Image* sliderFillImage = nullptr;
  // The currency amount's scale while it counts up; it settles at kCurrencyRestScale.
  engine::Vec3 currencyTextAnimScale{1.0f, 1.0f, 1.0f};
  engine::Slider* wordSlider = nullptr;
  engine::TextLabel* reachText = nullptr;
  // Backgrounds that take the theme's interface colour; a scene may leave any of them out.
  engine::Image* currencyBG = nullptr;
  engine::Image* reachBG = nullptr;
  engine::Image* restartBG = nullptr;

  // Panels: the game panel and the clear-cards panel. They open along scaleUpCurve and close along
  // scaleDownCurve, one animation at a time.
  engine::Node* gamePanel = nullptr;
  engine::AnimationCurve scaleUpCurve;
  engine::AnimationCurve scaleDownCurve;
  engine::RoutineHandle scaleEnumarator;
  engine::Node* clearCardsPanel = nullptr;
  engine::Node* noEnoughMoneyText = nullptr;

  // Onboarding: the first-time player's steps.
  engine::Node* onboardingPanel = nullptr;
  engine::Node* onboardingAnimationPanel = nullptr;
  engine::TextLabel* onboardingText = nullptr;
  OnboardingType currentOnboardingType = OnboardingType::TUTORIAL1;

  // Tutorial screens. The hand of the horizontal screen sweeps between minPosX and maxPosX (its anchored
  // x: its anchors meet in the middle of its panel) at swipeAnimSpeed units a second while movable.
  engine::Node* tutorialPanel = nullptr;
  engine::Node* endlessTutorialPanel = nullptr;
  engine::Node* horizontalTutorialPanel = nullptr;
  engine::RectTransform* handIcon = nullptr;
  bool movable = true;
  float maxPosX = 300.0f;
  float minPosX = -184.0f;
  float swipeAnimSpeed = 400.0f;
  engine::RoutineHandle horizontalMoveHandIcon;

  // Finish flow: the win and fail panels. The panels and labels are authored; any of them may be absent.
  engine::TextLabel* levelCompletedLabel = nullptr;
  engine::TextLabel* levelFailedLabel = nullptr;
  engine::TextLabel* introFailedLabel = nullptr;
  engine::Image* accuracySliderIMG = nullptr;
  engine::TextLabel* accuracySliderLabel = nullptr;
  // In the order in which they light up.
  std::vector<Star*> stars;
  bool hasAccuracySlider = false;
  engine::Node* accuracySliderGroup = nullptr;
  bool hasStars = false;
  engine::Node* starGroup = nullptr;
  engine::Node* finishPanel = nullptr;
  engine::Node* winPanel = nullptr;
  engine::Node* failPanel = nullptr;
  engine::Prefab confetti;
  engine::TextLabel* winCurrencyText = nullptr;
  engine::RoutineHandle wordSliderAnimation;

  // Progress: the level rule's values and what the store keeps.
  int maxLevel = 299;
  int loopStartLevel = 280;
  bool isFixedLevel = false;
  int fixedLevel = 0;
  int levelCount = 0;
  // Currency at the start of the level, for the win panel's earnings.
  float lastLevelCurreny = 0;
  float currency = 0;
  // Views of the level's numbers (progress), where the floors below read them.
  int& level = LevelNumbers::Current().progress.level;
  int& currentLevel = LevelNumbers::Current().progress.currentLevel;
  float sliderValue = 0;
  // Accuracy in percent, 0 to 100.
  float accuracyRate = 0;
  // The best stars of every level index, read with the progress.
  KeptStars keptStars;
  // A won level played again from the map (its index), or -1: it is not the progress level, pays no
  // currency and moves no progress; its next control returns to the map. Kept in the store as
  // "replayLevel" until the player leaves it, so that restart and retry replay it too.
  int replayLevel = -1;

  // Settings panel (canvas_controller_settings.cpp): one switch per store key.
  struct SettingSwitch {
    const char* key;
    engine::Node* row;
    engine::Image* track;
    engine::RectTransform* knob;
  };
  engine::Node* settingsPanel = nullptr;
  std::vector<SettingSwitch> settingSwitches;
  void OpenSettingsPanel();
  void CloseSettingsPanel();
  bool SettingsPanelOpen() const;
  // Flips the setting in the store and shows it.
  void ToggleSetting(const char* key);
  void RefreshSettingSwitches();

  // What a tip and a clearing of cards cost.
  static constexpr float kSpendPrice = 500.0f;
  static constexpr float kCurrencyRestScale = 0.82586f;
  // Where the header comes to rest, from its anchors.
  static constexpr engine::Vec2 kHeaderRestPosition{-29.63f, -63.78027f};

  // Progress (canvas_controller.cpp). The purse holds 0 to 2147483520 coins: a stored amount outside
  // (an infinity, a NaN, a negative one) reads as the nearest it holds (0 for a NaN), said once as the
  // progress loads, and a write is kept within it.
  float Currency() const;
  void Currency(float value);
  int Level() const { return level; }
  void Level(int value);
  int CurrentLevel() const { return currentLevel; }
  void CurrentLevel(int value);
  float SliderValue() const { return sliderValue; }
  void SliderValue(float value);
  // A fraction: the stored percentage over 100.
  float AccuracyRate() const { return accuracyRate / 100.0f; }
  void AccuracyRate(float percent) { accuracyRate = percent; }
  // Advances the level index by the level rule and reloads the game scene.
  void NextLevel();
  // Reloads the game scene; progress is not touched.
  void RestartLevel();
  // The index of the level this scene plays: the replayed one, else `level`.
  int PlayedLevel() const { return Replaying() ? replayLevel : level; }
  bool Replaying() const { return replayLevel >= 0; }
  // The level number shown: the replayed level's own, else the count of levels passed plus one.
  int ShownLevelNumber() const { return Replaying() ? replayLevel + 1 : currentLevel + 1; }
  // Plays a won level again (a scene reload); a level never won is refused.
  bool ReplayLevel(int levelIndex);
  // Back to the player's progress: leaves a replay, or goes on from a finished level.
  void PlayProgressLevel();

  // The level map (canvas_controller_map.cpp), opened from the header and the win panel.
  engine::Node* levelMapPanel = nullptr;
  void OpenLevelMap();
  void CloseLevelMap();
  bool LevelMapOpen() const;
  // The level the map shows as the current one: the progress level, or after a win the one next plays.
  int MapCurrentLevel() const;

  // Hub handlers.
  void StartLevel();
  void FinishLevel(bool isWin);
  void ClickNextButton() { NextLevel(); }
  void ClickRestartButton() { RestartLevel(); }
  // Shows or hides a control.
  void ActivateObject(engine::Node* control, bool active);

  // Header (canvas_controller_header.cpp). The canvas comes to the back and the blocking panel goes;
  // a first-time player then gets the first onboarding step.
  void OpenGamePanel();
  // A touch at this screen point while the level opens: when it lands on the blocking panel the header
  // comes to rest at once and the game panel opens, so that the board answers from the next frame on;
  // returns whether it did.
  bool TouchOnOpening(const engine::Vec2& screen);
  // The theme's hook: the three backgrounds take uiColor, the main camera clears to backgroundColor.
  void SetColorUIObjects(const engine::Color& uiColor, const engine::Color& backgroundColor);
  // The world point under the currency amount, as deep as the point (0, 0, 90) lies from the camera.
  engine::Vec3 GetGoalUIPosition() const;

  // Currency and spending (canvas_controller_currency.cpp).
  void SetCurrency(int value, float time);
  engine::Routine CurrencyAnimWithTime(int value, float time);
  void OnClickTipButton();
  void OpenClearCardsPanel(float waitTime);
  void OnClickClearCardsButton();
  void OnClickEndGameButton();
  engine::Routine CloseClearCardsPanel();

  // The one panel scale animation (canvas_controller_panels.cpp).
  void StartScaleAnimation(engine::Node* panel, const engine::AnimationCurve& curve, float waitTime);
  void StopScaleAnimation();
  engine::Routine ScaleAnimation(engine::Node* panel, engine::AnimationCurve curve, float waitTime);
  // Waits until the animation now in the slot has ended, or has been stopped by the next one.
  engine::Routine WhileScaling();

  // Onboarding (canvas_controller_onboarding.cpp).
  void OpenOnboardingPanel(OnboardingType onboardingType, float waitTime);
  void CloseOnboardingPanel();
  engine::Routine IOpenOnboardingPanel(OnboardingType onboardingType, float waitTime);
  engine::Routine ICloseOnboardingPanel();

  // Tutorial screens (canvas_controller_tutorial.cpp).
  void StartTutorial(TutorialTypes tutorialType);
  engine::Routine CheckScreenClicked();
  engine::Routine MoveHandIcon();

  // Feedback and the in-level panels (canvas_controller_feedback.cpp).
  // The tip, its line for a refused tap, the restart confirmation and the pause panel; authored in the
  // scene, each may be left out.
  engine::Node* tipButton = nullptr;
  // Where the tip control rests; a shake ends there.
  engine::Vec2 tipButtonRest{0.0f, 0.0f};
  engine::TextLabel* tipRefusalText = nullptr;
  engine::Node* confirmRestartPanel = nullptr;
  engine::Node* pausePanel = nullptr;
  engine::RoutineHandle tipRefusal;
  // The level is being played: started and not finished.
  bool LevelInProgress() const;
  // The header's restart control: while a level is in progress it asks first.
  void OnClickHeaderRestart();
  void ConfirmRestart();
  void CancelRestart();
  bool Paused() const;
  // The back key (Esc in the window): opens the pause panel, or closes the panel that is open.
  void OnBackKey();
  void ResumeFromPause();
  void RestartFromPause();
  // The pause panel gives way to the settings panel, the game still paused; closing that returns to it.
  void SettingsFromPause();
  void QuitFromPause();
  // A release the first onboarding step refused: a short line on its panel for a moment, and the hand
  // again.
  void OnboardingLaneRefused();
  engine::Routine ShowOnboardingRefusal();
  engine::RoutineHandle onboardingRefusal;
  // A tap on the tip that buys nothing: the control shakes, and `why` shows under it for a moment.
  void RefuseTip(const std::string& why);
  // A control (resting at `rest`) that refuses a tap shakes, and `why` shows on its line for a moment.
  engine::Routine ShowRefusal(engine::Node* control, engine::Vec2 rest, engine::TextLabel* line, std::string why);

  // Taking back a throw and playing a lost level on (canvas_controller_undo.cpp), for coins at prices set
  // in the scene. The undo control is on the game panel, the continue control on the fail panel, each
  // with its line for a refusal; any of them may be left out.
  engine::Node* undoButton = nullptr;
  engine::Vec2 undoButtonRest{0.0f, 0.0f};
  engine::TextLabel* undoRefusalText = nullptr;
  engine::RoutineHandle undoRefusal;
  float undoPrice = 0.0f;
  engine::Node* continueButton = nullptr;
  engine::Vec2 continueButtonRest{0.0f, 0.0f};
  engine::TextLabel* continueRefusalText = nullptr;
  engine::RoutineHandle continueRefusal;
  float continuePrice = 0.0f;
  // Takes the last throw back and charges for it; what it says when it refuses, if it does (the control
  // shakes then).
  std::optional<std::string> OnClickUndoButton();
  // Plays the lost level on with more moves and charges for it; what it says when it refuses, if it does.
  std::optional<std::string> OnClickContinueButton();
  // The fail panel offers a continue: the moves ran out, and none was taken on this try of the level.
  bool ContinueOffered() const;
  // Hub handler: the finish panels go and play goes on.
  void ContinueLevel();

  // Finish flow and progress widgets (canvas_controller_finish.cpp).
  engine::Routine ShowFinishPanel(bool isWin);
  engine::Routine StartSliderAndStarAnimation();
  void StartWordSliderAnimation(float targetSliderValue);
  void StopWordSliderAnimation();
  engine::Routine WordSliderAnimation(float targetSliderValue);
  void ChangeWordSliderSize(int letterCount);
  void SetReachText(int reachNumber);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void LoadProgress();
  void LoadReplay();
  // Records the win's stars; a replay's win pays nothing.
  int RecordWinStars();
  int PlayableLevelIndex(int stored) const;
  // The stored count of levels passed, kept low enough that the level number shown, one more, still fits,
  // and not below 0; a count outside is logged.
  static int CountableLevelsPassed(int stored);
  void SetUpHeader();
  void AnimateHeaderIn();
  // Puts the header where its animation ends and opens the game panel.
  void FinishHeaderIn();
  engine::Routine ShowWin();
  engine::Routine ShowFail();
  void BringCanvasToFront();
  // The canvas goes back to its place during play, behind the finish flow's front.
  void SendCanvasToBack();
  void RefreshAccuracyLabel();
  void AnimateStar(std::size_t index);

  // The settings panel open now was opened from the pause panel.
  bool settingsFromPause_ = false;
  // Opening and closing requests of the onboarding panel, so that a close wins over an open still waiting.
  int onboardingRequests_ = 0;
  // How the level of this scene ended, once it has.
  bool levelFinished_ = false;
  bool levelWon_ = false;
  engine::StaticSlot<CanvasController> slot_{instance, this};
};

}  // namespace tenstack
