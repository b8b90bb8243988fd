/*
 * Keeps the player's progress and purse in engine::Storage and turns game events into panel
 * changes and scene loads. Awake restores the progress, reports the level start and then
 * subscribes to the EventManager. Next, restart and replay end in a reload of the game scene, so
 * what must survive is written to the store first and read back by LoadProgress. A replay is one
 * extra stored key beside the progress, which it leaves untouched. Stored numbers pass a range
 * check on the way in, so a damaged store still gives a playable state.
 */
#include "ui/canvas_controller.hpp"

#include <cmath>
#include <limits>
#include <string>

#include "core/event_manager.hpp"
#include "core/screen_hooks.hpp"
#include "engine/engine.hpp"
#include "engine/log.hpp"
#include "engine/publisher.hpp"
#include "engine/storage.hpp"
#include "ui/number_format.hpp"
#include "ui/tutorial_manager.hpp"

namespace tenstack {

namespace {
// Progress is saved under these names, so changing one makes existing saves look empty. "level" is
// the index of the level to play and can jump back to loopStartLevel; "currentLevel" counts the
// levels passed and keeps rising.
constexpr const char* kLevelKey = "level";
constexpr const char* kCurrentLevelKey = "currentLevel";
constexpr const char* kCurrencyKey = "Currency";
constexpr const char* kReplayLevelKey = "replayLevel";
constexpr float kFirstCurrency = 500.0f;
constexpr int kGameScene = 1;
// The most levels passed that can be counted: the level number shown is one more.
constexpr int kMostLevelsPassed = std::numeric_limits<int>::max() - 1;
// The most coins the purse holds: the largest float that a whole number of coins (an int) still holds.
constexpr float kMostCurrency = 2147483520.0f;

// A panel counts as shown only while its parents are active too; an unset panel counts as hidden.
bool Shown(const engine::Node* node) { return node != nullptr && node->activeInHierarchy(); }

// The effects' theme colours the HUD through these, and the turn's clock asks them whether it runs.
const bool kCanvasHooksSet = ScreenHooks::Set({
    .setInterfaceColours =
        [](const engine::Color& interface, const engine::Color& background) {
          if (CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController"))
            canvas->SetColorUIObjects(interface, background);
        },
    .paused =
        [] {
          const CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController");
          return canvas != nullptr && canvas->Paused();
        },
    .finishPanelShown =
        [] {
          const CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController");
          return canvas != nullptr && (Shown(canvas->winPanel) || Shown(canvas->failPanel));
        },
    .headerIn =
        [] {
          const CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController");
          // An unset blockingPanel leaves the header in, whereas a missing canvas answers false,
          // as in the other queries.
          return canvas != nullptr && !Shown(canvas->blockingPanel);
        },
    .touchOnOpening =
        [](const engine::Vec2& screen) {
          CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController");
          return canvas != nullptr && canvas->TouchOnOpening(screen);
        },
    .firstOnboardingThrow =
        [] {
          if (TutorialManager::instance) TutorialManager::instance->StopHandAnimation();  // optional: the hand
          if (CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController"))
            canvas->CloseOnboardingPanel();
        },
    .onboardingLaneRefused =
        [] {
          if (CanvasController* canvas = engine::Required(CanvasController::instance, "CanvasController"))
            canvas->OnboardingLaneRefused();
        },
});

// A stored amount as the purse can hold it: within 0 to kMostCurrency, 0 for a NaN.
float SoundCurrency(float stored) {
  // The limits also catch infinities: -inf becomes 0 and +inf becomes kMostCurrency.
  if (std::isnan(stored)) return 0.0f;
  return std::fmin(std::fmax(stored, 0.0f), kMostCurrency);
}

std::string AmountText(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  return FormatNumber(value);
}
}  // namespace

void CanvasController::Awake() {
  // Comes first because the level number reported next builds on the restored count. Both happen
  // before the hub is looked up, so they also take place without one.
  LoadProgress();
  engine::PublisherPackage::Current().LevelStart(std::to_string(ShownLevelNumber()));
  EventManager* hub = engine::Required(EventManager::instance, "EventManager");
  if (!hub) return;
  hub->OnStartTutorial.Subscribe([this](TutorialTypes type) { StartTutorial(type); });
  hub->OnStartLevel.Subscribe([this] { StartLevel(); });
  hub->OnFinishLevel.Subscribe([this](bool isWin) { FinishLevel(isWin); });
  hub->OnClickNextButton.Subscribe([this] { ClickNextButton(); });
  hub->OnClickRestartButton.Subscribe([this] { ClickRestartButton(); });
  hub->OnContinueLevel.Subscribe([this] { ContinueLevel(); });
}

void CanvasController::StartLevel() {
  // ActivateObject skips null, so a scene may leave out some of these panels.
  for (engine::Node* panel :
       {winPanel, failPanel, finishPanel, endlessTutorialPanel, horizontalTutorialPanel, tutorialPanel})
    ActivateObject(panel, false);
  ActivateObject(gamePanel, true);
}

void CanvasController::ActivateObject(engine::Node* control, bool active) {
  if (control != nullptr) control->SetActive(active);
}

void CanvasController::LoadProgress() {
  auto& store = engine::Storage::Current();
  if (isFixedLevel) {
    // A fixed level wipes the whole store on every load, purse, stars and replay included. With
    // fixedLevel 3, index 2 is then written under both keys and goes through the same checks below
    // as a saved game.
    store.DeleteAll();
    Level(fixedLevel - 1);
    CurrentLevel(fixedLevel - 1);
  }
  if (store.HasKey(kLevelKey)) Level(PlayableLevelIndex(store.GetInt(kLevelKey)));
  // Assigned directly, so a corrected count stays in memory until the next CurrentLevel write,
  // whereas a corrected level is written back at once by Level.
  if (store.HasKey(kCurrentLevelKey)) currentLevel = CountableLevelsPassed(store.GetInt(kCurrentLevelKey));
  if (store.HasKey(kCurrencyKey)) {
    const float stored = store.GetFloat(kCurrencyKey, 0.0f);
    // Used for the log message only: the store keeps its bad amount, and the Currency getter
    // corrects it again on each read.
    const float sound = SoundCurrency(stored);
    // NaN differs from itself, so compared by its text.
    if (AmountText(sound) != AmountText(stored))
      engine::Log::Write("Stored Currency " + AmountText(stored) + " is not an amount the purse can hold (0 to " +
                         FormatNumber(kMostCurrency) + "); playing with " + FormatNumber(sound) + " instead.");
  }
  // Must come before LoadReplay, which asks keptStars whether the stored level was won.
  keptStars = KeptStars::Read(store, levelCount);
  LoadReplay();
}

void CanvasController::LoadReplay() {
  auto& store = engine::Storage::Current();
  if (!store.HasKey(kReplayLevelKey)) return;
  const int stored = store.GetInt(kReplayLevelKey, -1);
  // Only a won level is played again; anything else returns to the progress.
  if (keptStars.Won(stored)) {
    replayLevel = stored;
    return;
  }
  engine::Log::Write("Stored replayLevel " + std::to_string(stored) + " is not a won level; playing the progress level.");
  // Dropping the key keeps the same message from returning at the next load.
  store.DeleteKey(kReplayLevelKey);
}

// Returns false and changes nothing for a level not yet won. Otherwise only the replay key is
// written, and LoadReplay picks it up after the scene load.
bool CanvasController::ReplayLevel(int levelIndex) {
  if (!keptStars.Won(levelIndex)) return false;
  engine::Storage::Current().SetInt(kReplayLevelKey, levelIndex);
  engine::Engine::Current().LoadScene(kGameScene);
  return true;
}

void CanvasController::PlayProgressLevel() {
  // Tested first: without the key, the reload falls back to the saved level.
  if (Replaying()) {
    engine::Storage::Current().DeleteKey(kReplayLevelKey);
    engine::Engine::Current().LoadScene(kGameScene);
  } else if (LevelInProgress() || !levelFinished_) {
    // The progress level is already on the board, so closing the map resumes it without a reload.
    CloseLevelMap();
  } else if (levelWon_) {
    NextLevel();
  } else {
    RestartLevel();
  }
}

int CanvasController::CountableLevelsPassed(int stored) {
  if (stored < 0) {
    engine::Log::Write("Stored currentLevel " + std::to_string(stored) + " is below 0; counting from 0 instead.");
    return 0;
  }
  if (stored <= kMostLevelsPassed) return stored;
  engine::Log::Write("Stored currentLevel " + std::to_string(stored) + " is above the " +
                     std::to_string(kMostLevelsPassed) + " levels that can be counted; counting from " +
                     std::to_string(kMostLevelsPassed) + " instead.");
  return kMostLevelsPassed;
}

int CanvasController::PlayableLevelIndex(int stored) const {
  // Without a level list there is nothing to check against, so the index passes unchanged. With 20
  // levels, a stored 25 becomes loopStartLevel, or 19 if that is out of range as well.
  if (levelCount <= 0 || (stored >= 0 && stored < levelCount)) return stored;
  // A store from a longer level list, or a damaged one: play on rather than index past the list.
  int replacement = loopStartLevel >= 0 && loopStartLevel < levelCount ? loopStartLevel : levelCount - 1;
  engine::Log::Write("Stored level " + std::to_string(stored) + " is outside the " + std::to_string(levelCount) +
                     " levels; playing level " + std::to_string(replacement) + " instead.");
  return replacement;
}

// Reads 0 until the first write, although that write then stores 500.
float CanvasController::Currency() const { return SoundCurrency(engine::Storage::Current().GetFloat(kCurrencyKey, 0.0f)); }

void CanvasController::Currency(float value) {
  // Currency(20) on an empty store therefore saves 500, not 20.
  auto& store = engine::Storage::Current();
  // The very first write seeds the purse, whatever was asked for.
  if (!store.HasKey(kCurrencyKey)) value = kFirstCurrency;
  value = SoundCurrency(value);
  currency = value;
  store.SetFloat(kCurrencyKey, value);
  std::string shown = FormatNumber(value);
  if (currencyText != nullptr) currencyText->SetText(shown);
  if (winCurrencyText != nullptr) winCurrencyText->SetText(shown);
}

void CanvasController::Level(int value) {
  level = value;
  engine::Storage::Current().SetInt(kLevelKey, value);
}

void CanvasController::CurrentLevel(int value) {
  currentLevel = value;
  engine::Storage::Current().SetInt(kCurrentLevelKey, value);
}

void CanvasController::SliderValue(float value) {
  sliderValue = value;
  if (sliderFillImage != nullptr) sliderFillImage->SetFillAmount(value);
}

void CanvasController::NextLevel() {
  // A replayed win leads back to the map and must not advance the level or the count.
  if (Replaying()) {
    OpenLevelMap();
    return;
  }
  // With maxLevel 19, level 18 leads to 19, and 19 to loopStartLevel. The count below still rises,
  // so the shown number goes on growing while levels repeat.
  int next = level < maxLevel ? level + 1 : loopStartLevel;
  Level(next);
  // The count stops at the last level number there is rather than wrapping round.
  CurrentLevel(currentLevel < kMostLevelsPassed ? currentLevel + 1 : kMostLevelsPassed);
  engine::Engine::Current().LoadScene(kGameScene);
}

void CanvasController::RestartLevel() { engine::Engine::Current().LoadScene(kGameScene); }

}  // namespace tenstack
