/*
 * Marks the first step on Awake when hasTutorial is false; showing or hiding the hand does nothing
 * when none is set.
 */
#include "ui/tutorial_manager.hpp"

#include "core/first_onboarding_step.hpp"
#include "engine/storage.hpp"

namespace tenstack {

void TutorialManager::Awake() {
  if (!hasTutorial) engine::Storage::Current().SetInt(onboarding::kFirstStepKey, 1);
}

void TutorialManager::StartHandAnimation() {
  if (hand != nullptr) hand->SetActive(true);
}

void TutorialManager::StopHandAnimation() {
  if (hand != nullptr) hand->SetActive(false);
}

}  // namespace tenstack
