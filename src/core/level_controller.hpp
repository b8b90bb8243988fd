#pragma once
// The game state: follows the event hub and starts the level when the scene starts.
#include "core/enums.hpp"
#include "engine/component.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class LevelController : public engine::Component {
 public:
  static inline thread_local LevelController* instance = nullptr;

  GameStates currentGameState = GameStates::Tutorial;
  FinishTypes currentFinishType = FinishTypes::Win;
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
