#pragma once
// The screen-space interface of the game scene and the keeper of the player's progress: the level index
// to play, the level number shown and the soft currency, all kept in the persistent store.
#include <vector>

#include "core/enums.hpp"
#include "engine/component.hpp"
#include "engine/interface/image.hpp"
#include "engine/interface/text_label.hpp"
#include "engine/node.hpp"
#include "engine/routine.hpp"
#include "engine/scene.hpp"
#include "engine/math.hpp"
#include "engine/static_slot.hpp"
#include "ui/star.hpp"

namespace tenstack {

class CanvasController : public engine::Component {
 public:
  using OnboardingType = onboarding::OnboardingType;
  static inline CanvasController* instance = nullptr;

  // The scene's authored progress values; the component reads its progress as soon as it is created.
  struct ProgressSettings {
    int maxLevel = 10;
    int loopStartLevel = 10;
    bool isFixedLevel = false;
    int fixedLevel = 0;
    // How many level definitions there are, to keep a stored index inside them (0: unchecked).
    int levelCount = 0;
  };
  CanvasController() = default;
  explicit CanvasController(const ProgressSettings& settings)
      : maxLevel(settings.maxLevel),
        loopStartLevel(settings.loopStartLevel),
        isFixedLevel(settings.isFixedLevel),
        fixedLevel(settings.fixedLevel),
        levelCount(settings.levelCount) {}

  // Progress.
  int maxLevel = 10;
  int loopStartLevel = 10;
  bool isFixedLevel = false;
  int fixedLevel = 0;
  float currency = 0;
  int level = 0;
  int currentLevel = 0;
  int levelCount = 0;

  // Finish flow. The panels and labels are authored; any of them may be absent.
  engine::TextLabel* currencyText = nullptr;
  engine::TextLabel* winCurrencyText = nullptr;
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
  // Currency at the start of the level, for the win panel's earnings.
  float lastLevelCurreny = 0;
  // Accuracy in percent, 0 to 100.
  float accuracyRate = 0;
  // Backgrounds that take the theme's interface colour; a scene may leave any of them out.
  engine::Image* currencyBG = nullptr;
  engine::Image* reachBG = nullptr;
  engine::Image* restartBG = nullptr;

  float Currency() const;
  void Currency(float value);
  int Level() const { return level; }
  void Level(int value);
  int CurrentLevel() const { return currentLevel; }
  void CurrentLevel(int value);

  // Advances the level index by the level rule and reloads the game scene.
  void NextLevel();
  // Reloads the game scene; progress is not touched.
  void RestartLevel();

  void FinishLevel(bool isWin);
  // The finish routine: reward, panels and stars, then the level-finish report.
  engine::Routine ShowFinishPanel(bool isWin);
  engine::Routine StartSliderAndStarAnimation();
  // The theme's hook: the three backgrounds take uiColor, the main camera clears to backgroundColor.
  void SetColorUIObjects(const engine::Color& uiColor, const engine::Color& backgroundColor);

 protected:
  void Awake() override;

 private:
  void LoadProgress();
  int PlayableLevelIndex(int stored) const;
  engine::Routine ShowWin();
  engine::Routine ShowFail();
  void BringCanvasToFront();
  void RefreshAccuracyLabel();
  void AnimateStar(std::size_t index);

  engine::StaticSlot<CanvasController> slot_{instance, this};
};

}  // namespace tenstack
