#include "ui/goal_image_handler.hpp"

#include <string>

#include "core/colour_symbols.hpp"
#include "core/feedback.hpp"
#include "core/global_variables.hpp"
#include "core/player_settings.hpp"

namespace tenstack {

void GoalImageHandler::Awake() {
  // An image assigned before Awake is kept; the lookup only fills an empty slot.
  if (!goalImage) goalImage = node()->GetComponent<engine::Image>();
}

void GoalImageHandler::SetGoalText(int, int, int goalValue_, ItemType objectColorType) {
  number = static_cast<int>(objectColorType);
  if (goalImage) goalImage->sprite = GlobalVariables::ObjectSpriteTypeSpritePair().at(objectColorType);
  CurrentValue(goalValue_);
  if (invisibleCurrentValue != 0) InvisibleCurrentValue(goalValue_);
  // Must come before ShowSymbol, which picks its sprite from itemType.
  itemType = objectColorType;
  ShowSymbol();
}

void GoalImageHandler::ShowSymbol() {
  if (symbolImage == nullptr) return;
  symbolImage->sprite = ColourSymbolSprite(itemType);
  symbolImage->node()->SetActive(settings::ColourSymbolsOn());
}

void GoalImageHandler::CurrentValue(int value) {
  // A finished tile ignores later values: after 2, 1, 0, another call plays no sound and leaves
  // the check mark up.
  if (currentValue == 0) return;
  // Set up from -5 at the start; only a count going down is heard.
  if (value < currentValue) feedback::Play(Cue::GoalCount);
  currentValue = value;
  if (goalText) goalText->SetText(std::to_string(value));
  if (value == 0) {
    if (goalText) goalText->node()->SetActive(false);
    if (checkIcon) checkIcon->SetActive(true);
    isCompleted = true;
  }
}

void GoalImageHandler::RestoreCount(int value) {
  // Back to not yet set, so that the setters let the value through as they do at the start (silently).
  currentValue = -5;
  invisibleCurrentValue = -5;
  isCompleted = false;
  isInvisibleCompleted = false;
  if (goalText) goalText->node()->SetActive(true);
  if (checkIcon) checkIcon->SetActive(false);
  CurrentValue(value);
  InvisibleCurrentValue(value);
}

void GoalImageHandler::InvisibleCurrentValue(int value) {
  if (invisibleCurrentValue == 0) return;
  invisibleCurrentValue = value;
  if (value == 0) isInvisibleCompleted = true;
}

}  // namespace tenstack
