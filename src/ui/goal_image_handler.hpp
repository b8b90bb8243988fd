#pragma once
// One goal tile: the colour's icon, the number of groups still to collect, and a check mark at zero.
// Its counts are the level's numbers (GoalTileNumbers), where play reads them; the fields below of
// those names are views of them.
#include "core/enums.hpp"
#include "core/level_numbers.hpp"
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
  // This tile's counts; made with the tile.
  GoalTileNumbers& counts = LevelNumbers::Current().goals.NewTile();
  int& currentValue = counts.currentValue;
  int& goalValue = counts.goalValue;
  int& number = counts.number;
  bool& isCompleted = counts.isCompleted;
  bool& isInvisibleCompleted = counts.isInvisibleCompleted;
  int& invisibleCurrentValue = counts.invisibleCurrentValue;
  ItemType& itemType = counts.itemType;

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
