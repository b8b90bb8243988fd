#pragma once
// The game state: follows the event hub and starts the level when the scene starts.
#include "core/enums.hpp"
#include "core/level_numbers.hpp"
#include "engine/component.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class LevelController : public engine::Component {
 public:
  static inline thread_local LevelController* instance = nullptr;

  LevelController() {
    currentGameState = GameStates::Tutorial;
    currentFinishType = FinishTypes::Win;
  }

  // Views of the level's numbers, where the floors below read them.
  GameStates& currentGameState = LevelNumbers::Current().currentGameState;
  FinishTypes& currentFinishType = LevelNumbers::Current().currentFinishType;
  TutorialTypes currentTutorialType = TutorialTypes::Endless;

  void StartTutorial(TutorialTypes tutorialType);
  void StartLevel();
  void FinishLevel(bool isWin);
  void ClickNextButton();
  void ClickRestartButton();

 protected:
  // Subscribes to the hub, which must exist already.
  void Awake() override;
  void Start() override;

 private:
  engine::StaticSlot<LevelController> slot_{instance, this};
};

}  // namespace tenstack
