#pragma once
// One goal tile: the colour's icon, the number of groups still to collect, and a check mark at zero.
// Both counts start at -5 (not yet set), only move down, and freeze once they reach 0.
#include "core/enums.hpp"
#include "engine/component.hpp"
#include "engine/interface/image.hpp"
#include "engine/node.hpp"
#include "engine/interface/text_label.hpp"

namespace tenstack {

class GoalImageHandler : public engine::Component {
 public:
  engine::TextLabel* goalText = nullptr;
  engine::Image* goalImage = nullptr;
  engine::Node* checkIcon = nullptr;
  // The colour's symbol over the icon, shown while the colour symbols are switched on.
  engine::Image* symbolImage = nullptr;
  int currentValue = -5;
  int goalValue = 0;
  int number = 0;
  bool isCompleted = false;
  bool isInvisibleCompleted = false;
  int invisibleCurrentValue = -5;
  ItemType itemType = ItemType::Red;

  // The first two arguments are not used; the controller passes 0 and 0.
  void SetGoalText(int number_, int currentValue_, int goalValue_, ItemType objectColorType);

  // The shown count: lowered when a group's effect arrives at the tile.
  int CurrentValue() const { return currentValue; }
  void CurrentValue(int value);
  // The pending count: lowered when a group is sent toward the tile.
  int InvisibleCurrentValue() const { return invisibleCurrentValue; }
  void InvisibleCurrentValue(int value);
  // A throw taken back: both counts return to `value`, a tile that had reached zero included (its check
  // mark goes and its count shows again).
  void RestoreCount(int value);
  void ShowSymbol();

 protected:
  void Awake() override;
};

}  // namespace tenstack
