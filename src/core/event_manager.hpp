#pragma once
// The game scene's event hub: whoever raises a notification need not know who reacts.
#include "core/enums.hpp"
#include "engine/component.hpp"
#include "engine/event.hpp"
#include "engine/static_slot.hpp"

namespace tenstack {

class EventManager : public engine::Component {
 public:
  static inline thread_local EventManager* instance = nullptr;

  engine::Event<TutorialTypes> OnStartTutorial;
  engine::Event<> OnStartLevel;
  engine::Event<bool> OnFinishLevel;
  engine::Event<> OnClickNextButton;
  engine::Event<> OnClickRestartButton;

  void StartTutorial(TutorialTypes tutorialType);
  void StartLevel();
  void FinishLevel(bool isWin);
  void ClickNextButton();
  void ClickRestartButton();

 private:
  engine::StaticSlot<EventManager> slot_{instance, this};
};

}  // namespace tenstack
