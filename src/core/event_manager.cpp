/*
 * Raises the hub's events on behalf of its callers; the two events that carry a value are raised
 * only when someone has subscribed to them.
 */
#include "core/event_manager.hpp"

namespace tenstack {

void EventManager::StartTutorial(TutorialTypes tutorialType) {
  if (OnStartTutorial.HasSubscribers()) OnStartTutorial(tutorialType);
}

void EventManager::StartLevel() { OnStartLevel(); }

void EventManager::FinishLevel(bool isWin) {
  if (OnFinishLevel.HasSubscribers()) OnFinishLevel(isWin);
}

void EventManager::ClickNextButton() { OnClickNextButton(); }

void EventManager::ClickRestartButton() { OnClickRestartButton(); }

void EventManager::ContinueLevel() { OnContinueLevel(); }

}  // namespace tenstack
